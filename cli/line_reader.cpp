/*
 * Splits a stream buffer into lines through three layers: StartLine drops what is left of the old
 * line, Peek holds one byte back, and ReadByte keeps the flags. An exception from the buffer
 * becomes an end of input with failed_ set.
 */
#include "line_reader.hpp"

namespace psr::cli {

bool LineReader::StartLine() {
  if (!line_ended_) SkipRest();
  if (input_ended_ || failed_) return false;
  bytes_ = 0;
  has_current_ = false;
  line_ended_ = false;
  too_long_ = false;
  has_nul_ = false;
  blank_ = true;
  try {
    // Looking ahead here means that a final line break does not begin one more, empty line.
    if (in_.sgetc() != kEnd) return true;
  } catch (...) {
    failed_ = true;
  }
  input_ended_ = true;
  line_ended_ = true;
  return false;
}

int LineReader::ReadByte() {
  if (line_ended_) return kEnd;
  int c = kEnd;
  try {
    c = in_.sbumpc();
  } catch (...) {
    failed_ = true;
  }
  if (c == kEnd) input_ended_ = true;
  if (c == kEnd || c == '\n') {
    line_ended_ = true;
    return kEnd;
  }
  ++bytes_;
  too_long_ = too_long_ || bytes_ > max_line_bytes_;
  has_nul_ = has_nul_ || c == 0;
  blank_ = blank_ && (c == ' ' || c == '\t' || c == '\r');
  return c;
}

int LineReader::Peek() {
  if (has_current_) return current_;
  // line_ended_ is still false here, so SkipRest can drain the long line.
  if (too_long_) return kEnd;
  const int c = ReadByte();
  if (c == kEnd || too_long_) return kEnd;
  current_ = c;
  has_current_ = true;
  return c;
}

void LineReader::SkipRest() {
  has_current_ = false;
  while (ReadByte() != kEnd) {
  }
}

bool LineReader::MoreWaiting() {
  try {
    return in_.in_avail() > 0;
  } catch (...) {
    return false;
  }
}

}  // namespace psr::cli
