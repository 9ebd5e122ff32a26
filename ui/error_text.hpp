// The texts of the error box: its title, made from the program file's name,
// and its message, taken from the exception that reached the top level.
#pragma once

#include <QString>

#include <exception>

namespace psr::ui {

// The application title: the file name after the last '/' or '\', cut before
// its first '.', every character after the first in lower case. For example
// "/opt/MyCalc.Test.exe" gives "Mycalc".
QString ApplicationTitle(const QString& program_path);

// The message with a '.' appended when it is not empty and its last character
// comes after '.' (U+002E): letters, digits, '?' and CJK gain a point; '.',
// '!', ',', ')', '-' and blanks do not.
QString ErrorBoxText(const QString& message);

// The message an exception shows: that of the innermost exception of a nested
// chain (std::nested_exception), or the outermost's own when the innermost
// one's is empty. Only psr::Exception carries a message; any other exception
// counts as one with an empty message.
QString ExceptionMessage(std::exception_ptr error);

// True for psr::EAbort, the exception that ends what runs without a message.
bool IsAbort(std::exception_ptr error);

}  // namespace psr::ui
