/*
 * Collects converted values in a buffer and hands it on in blocks of one fixed size. put builds a
 * value character by character; at a line end, end_line turns it into stream bytes and flushes
 * once the buffer is nearly full. The caller feeds put until it returns false or the text ends,
 * then calls finish for the remainder. The run flags outlast a flush, so a run that continues in
 * the next block gets no new marker.
 */
#include "graphics/point_stream.hpp"

#include <utility>

namespace korva::point_stream {

namespace {

// Room beyond a file's bytes for the entry that crosses its end; that
// entry is cut at the file's end.
constexpr std::size_t kStreamRoom = kFileBytes + 20;

bool is_coordinate(char t) { return t == 'X' || t == 'Y' || t == 'Z'; }
bool is_vertex(char t) { return t == 'A' || t == 'B' || t == 'C'; }

}  // namespace

Converter::Converter(Write write, Notice no_point) : write_(std::move(write)), no_point_(std::move(no_point)) {
  stream_.reserve(kStreamRoom);
}

void Converter::reset_line() {
  line_type_ = ' ';
  number_.clear();
  negative_ = false;
  decimals_ = 0;
}

void Converter::append(std::uint8_t b) {
  if (stream_.size() < kStreamRoom) stream_.push_back(b);
}

void Converter::append(const std::string& s) {
  for (char ch : s) append(static_cast<std::uint8_t>(ch));
}

// The buffer is emptied after a failed write too; failed_ then keeps put and finish from calling
// write_ again.
void Converter::flush() {
  stream_.resize(kFileBytes, 0);  // cut or padded to the file's size
  if (!write_(stream_)) failed_ = true;
  stream_.clear();
}

bool Converter::put(int c) {
  if (failed_) return false;
  if (c == '\n' || c == '\r') {
    end_line();
    return !failed_;
  }
  // A leading blank leaves the type at ' ', so the next character is tried as the type and
  // indentation is skipped.
  if (line_type_ == ' ') {
    line_type_ = static_cast<char>(c);
    number_.clear();
    negative_ = false;
    decimals_ = 0;
  } else if (c == '-') {
    negative_ = true;
  } else if (c == '.') {
    // "-12.5" is held as "12-5", and the five zeros added by end_line make it "12-500000". The
    // minus must come before the point to be folded in.
    if (number_.size() < kNumberCapacity) number_ += negative_ ? '-' : '.';
    decimals_ = 1;
  } else {
    const std::size_t room = decimals_ == 0 && is_coordinate(line_type_) ? kLeadCapacity : kNumberCapacity;
    // decimals_ runs one ahead of the decimals taken, so a seventh decimal finds it at 7 and is
    // dropped.
    if (decimals_ < 7 && number_.size() < room) number_ += static_cast<char>(c);
    if (decimals_ > 0) ++decimals_;
  }
  return true;
}

void Converter::end_line() {
  if (is_coordinate(line_type_)) {
    if (!in_points_) {
      append('*');
      in_points_ = true;
      in_triangles_ = false;
    }
    if (decimals_ == 0) no_point_();
    // Six decimals after the separator; seven zeros for a value without one.
    if (decimals_ <= 6) number_.append(static_cast<std::size_t>(7 - decimals_), '0');
    append(number_);
  } else if (is_vertex(line_type_)) {
    if (!in_triangles_) {
      append('#');
      in_triangles_ = true;
      in_points_ = false;
    }
    append(number_);
    append('/');
  }
  if (stream_.size() > kFlushAfter) flush();
  reset_line();
}

bool Converter::finish() {
  if (!failed_ && !stream_.empty()) flush();
  return !failed_;
}

}  // namespace korva::point_stream
