/*
 * Turns the program's path and a caught exception into the error box's strings. ExceptionMessage
 * follows a nested chain by calling Open once per link, while IsAbort looks at the outermost
 * exception alone.
 */
#include "error_text.hpp"

#include "errors.hpp"

#include <algorithm>

namespace psr::ui {

QString ApplicationTitle(const QString& program_path) {
  // lastIndexOf gives -1 for an absent separator, so a bare file name is taken from index 0.
  const qsizetype slash = std::max(program_path.lastIndexOf(u'/'), program_path.lastIndexOf(u'\\'));
  QString name = program_path.mid(slash + 1);
  const qsizetype dot = name.indexOf(u'.');
  if (dot >= 0) name.truncate(dot);
  if (name.isEmpty()) return name;
  return name.left(1) + name.mid(1).toLower();
}

QString ErrorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
  return message;
}

namespace {

struct Link {
  QString message;
  std::exception_ptr inner;
};

// One exception of a chain: its own message and the exception it wraps.
Link Open(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const psr::Exception& e) {
    // A psr::Exception need not be nested, so the cast checks whether this one also wraps another.
    const auto* nested = dynamic_cast<const std::nested_exception*>(&e);
    return {QString::fromStdString(e.Message()), nested ? nested->nested_ptr() : nullptr};
  } catch (const std::nested_exception& e) {
    return {QString(), e.nested_ptr()};
  } catch (...) {
    return {QString(), nullptr};
  }
}

}  // namespace

QString ExceptionMessage(std::exception_ptr error) {
  if (!error) return {};
  Link link = Open(error);
  // Saved because the loop overwrites link. Messages in between are not used: "A" around "B"
  // around a std::exception shows "A".
  const QString outer = link.message;
  while (link.inner) link = Open(link.inner);
  return link.message.isEmpty() ? outer : link.message;
}

bool IsAbort(std::exception_ptr error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const psr::EAbort&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace psr::ui
