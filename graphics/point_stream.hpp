#pragma once
// The converter of point and triangle texts into fixed-size stream files.
//
// Each input line carries one value and says by its first character what it
// is: X, Y or Z a coordinate, A, B or C a triangle's vertex number; other
// lines are skipped. The stream holds the values back to back: a coordinate
// as its characters with the sign folded into the decimal separator ("."
// positive, "-" negative) and exactly six decimals, a vertex number followed
// by "/", and a "*" or "#" where a run of points or of triangles begins. The
// stream is cut into files of 40000 bytes, padded with zero bytes.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace korva::point_stream {

inline constexpr std::size_t kFileBytes = 40000;
// A file is written once a line end finds the stream past this many bytes.
inline constexpr std::size_t kFlushAfter = 39980;
// Characters a value keeps; more are dropped. A vertex number keeps them
// all. A coordinate's characters before its decimal point stop short of the
// room its separator and six decimals need.
inline constexpr std::size_t kNumberCapacity = 21;
inline constexpr std::size_t kLeadCapacity = kNumberCapacity - 7;

class Converter {
 public:
  // Receives each full file (kFileBytes bytes); false when it could not be
  // written, which ends the conversion.
  using Write = std::function<bool(const std::vector<std::uint8_t>& bytes)>;
  // Told of every coordinate given without a decimal point.
  using Notice = std::function<void()>;

  Converter(Write write, Notice no_point);

  // One character of the text as a text-mode reader gives it: '\n' and '\r'
  // both end a line. False once a write failed.
  bool put(int c);
  // The end of the input: the last, partly filled file is written. A value
  // on a line without a line end is dropped.
  bool finish();

 private:
  void end_line();
  void append(std::uint8_t b);
  void append(const std::string& s);
  void flush();
  void reset_line();

  Write write_;
  Notice no_point_;
  std::vector<std::uint8_t> stream_;
  bool failed_ = false;
  char line_type_ = ' ';
  std::string number_;
  bool negative_ = false;
  int decimals_ = 0;
  bool in_points_ = false;
  bool in_triangles_ = false;
};

}  // namespace korva::point_stream
