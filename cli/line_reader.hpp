// Lines of a stream read one byte at a time, as a parser takes them, with a
// limit on their length: nothing is stored here, so a line of any length
// costs no memory beyond what its reader keeps.
#pragma once

#include <cstddef>
#include <iterator>
#include <streambuf>

namespace psr::cli {

class LineReader {
 public:
  static constexpr int kEnd = std::char_traits<char>::eof();

  LineReader(std::streambuf& in, std::size_t max_line_bytes) : in_(in), max_line_bytes_(max_line_bytes) {}

  // Begins the next line: false when the input has ended or a read failed.
  bool StartLine();
  // The next byte of the line (0..255) without taking it, or kEnd at the
  // line's end: its line break, the end of the input, a failed read, or a
  // byte beyond max_line_bytes.
  int Peek();
  // Takes the byte that Peek returned.
  void Take() { has_current_ = false; }
  // Reads the rest of the line, up to and including its line break, and
  // drops it.
  void SkipRest();

  // Of the line's bytes read so far: whether there are more than
  // max_line_bytes, whether one is NUL, whether all are blanks (space, tab,
  // carriage return).
  bool TooLong() const { return too_long_; }
  bool HasNul() const { return has_nul_; }
  bool Blank() const { return blank_; }
  // A read failed (the stream buffer threw); the input ends there.
  bool Failed() const { return failed_; }
  // More input is already waiting to be read without blocking.
  bool MoreWaiting();

  // The line's bytes from Peek on, for a parser that reads through
  // iterators. All iterators share the reader's position.
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = char;

    Iterator() = default;
    explicit Iterator(LineReader* reader) : reader_(reader) {}
    char operator*() const { return static_cast<char>(reader_->Peek()); }
    Iterator& operator++() {
      reader_->Take();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.AtEnd() == b.AtEnd(); }

   private:
    bool AtEnd() const { return reader_ == nullptr || reader_->Peek() == kEnd; }
    LineReader* reader_ = nullptr;
  };
  Iterator begin() { return Iterator(this); }
  static Iterator end() { return Iterator(); }

 private:
  // The next byte of the line from the stream, or kEnd at its end.
  int ReadByte();

  std::streambuf& in_;
  std::size_t max_line_bytes_;
  std::size_t bytes_ = 0;  // of the current line
  int current_ = 0;
  bool has_current_ = false;
  bool line_ended_ = true;
  bool input_ended_ = false;
  bool too_long_ = false;
  bool has_nul_ = false;
  bool blank_ = true;
  bool failed_ = false;
};

}  // namespace psr::cli
