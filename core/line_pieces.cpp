#include "core/line_pieces.hpp"

namespace korva {

void LinePieces::begin(int first) {
  clear();
  open_ = true;
  ended_ = first < 0;
  if (!ended_) {
    window_.push_back(static_cast<char>(first));
    taken_ = 1;
  }
}

void LinePieces::clear() {
  window_.clear();
  taken_ = 0;
  given_ = 0;
  ended_ = true;
  open_ = false;
}

// In place, so that a line of many pieces allocates nothing after its
// first.
void LinePieces::cut(std::string& piece) {
  ++given_;
  if (window_.size() <= longest_) {  // the rest of the line fits
    open_ = false;
    piece.assign(window_);
    window_.clear();
    return;
  }
  const std::size_t blank = window_.rfind(' ');
  const std::size_t end = blank != std::string::npos && blank > 0 ? blank : longest_;
  piece.assign(window_, 0, end);
  window_.erase(0, window_[end] == ' ' ? end + 1 : end);
}

}  // namespace korva
