#pragma once
// A program-text line cut into pieces as it is read: each piece at most
// `longest` characters, ended at the last blank that the piece and the
// character after it hold, so that no word is broken where a blank is near
// enough (the blank itself is dropped). Only the characters of the next
// piece are held, so a line of any length takes the same memory.
#include <cstddef>
#include <string>

namespace korva {

class LinePieces {
 public:
  explicit LinePieces(std::size_t longest) : longest_(longest) {}

  // Begins a line with its first character; -1 begins an empty one.
  void begin(int first);
  // Drops what is left of the line.
  void clear();
  // True while the line begun has a piece to give.
  bool open() const { return open_; }
  // Characters taken from the line, and pieces given, so far.
  std::size_t taken() const { return taken_; }
  std::size_t given() const { return given_; }

  // The next piece into `piece`. Characters come from `next_char()`, which
  // gives -1 at the end of the line, until the piece can be cut.
  template <typename NextChar>
  void next(std::string& piece, NextChar next_char) {
    while (!ended_ && window_.size() <= longest_) {
      const int c = next_char();
      if (c < 0) {
        ended_ = true;
      } else {
        window_.push_back(static_cast<char>(c));
        ++taken_;
      }
    }
    cut(piece);
  }

 private:
  void cut(std::string& piece);

  std::size_t longest_;
  std::string window_;  // read and not given yet: at most longest_ + 1
  std::size_t taken_ = 0;
  std::size_t given_ = 0;
  bool ended_ = true;
  bool open_ = false;
};

}  // namespace korva
