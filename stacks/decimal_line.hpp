#pragma once
// Decimal numbers one to a line, as the number form of the matrix files
// holds them, read without holding a line: a line of any length takes the
// same memory.
#include <cstdint>

#include "platform/text_file.hpp"

namespace korva {

// The next line of the file read by the runtime library's decimal
// conversion: leading white space, a sign, digits up to the first other
// character (none: 0); wraps in 32 bits. False at the end of the file,
// when no line was left.
bool read_decimal_line(platform::TextReader& in, std::int32_t& value);

}  // namespace korva
