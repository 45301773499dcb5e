/*
 * Holds the shared command and name buffers, and the checks on text put into them or into command
 * lines.
 */
#include "dos/work_buffers.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace korva {

char command_buffer[kExtrasSize];
char work_text1[kNameBufferSize];
char work_text2[kNameBufferSize];
char work_text3[kNameBufferSize];
char work_text4[kNameBufferSize];
char convert_input_name[kNameBufferSize];
char convert_output_name[kNameBufferSize];

bool format_into(char* buffer, std::size_t size, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const int n = std::vsnprintf(buffer, size, fmt, args);
  va_end(args);
  // vsnprintf returns the length without the closing zero, so n equal to size is already too long:
  // 8 characters do not fit 8 bytes.
  if (n < 0 || static_cast<std::size_t>(n) >= size) {
    if (size > 0) buffer[0] = 0;
    return false;
  }
  return true;
}

bool plain_argument(const char* s) {
  for (; *s; ++s) {
    // Unsigned, so that bytes above 127 do not turn negative and fail the blank test.
    const auto c = static_cast<unsigned char>(*s);
    if (c <= ' ' || c == 127 || std::strchr("\"<>|", c)) return false;
  }
  return true;
}

bool quotable_text(const char* s) { return std::strchr(s, '"') == nullptr; }

}  // namespace korva
