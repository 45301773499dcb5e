#include "dos/work_buffers.hpp"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace korva {

char extras[kExtrasSize];
char ntext15[kNameBufferSize];
char ntext16[kNameBufferSize];
char ntext17[kNameBufferSize];
char ntext18[kNameBufferSize];
char ntext20[kNameBufferSize];
char ntext21[kNameBufferSize];

bool format_into(char* buffer, std::size_t size, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const int n = std::vsnprintf(buffer, size, fmt, args);
  va_end(args);
  if (n < 0 || static_cast<std::size_t>(n) >= size) {
    if (size > 0) buffer[0] = 0;
    return false;
  }
  return true;
}

bool plain_argument(const char* s) {
  for (; *s; ++s) {
    const auto c = static_cast<unsigned char>(*s);
    if (c <= ' ' || c == 127 || std::strchr("\"<>|", c)) return false;
  }
  return true;
}

bool quotable_text(const char* s) { return std::strchr(s, '"') == nullptr; }

}  // namespace korva
