#pragma once
// Work buffers of the DOS-service words and the checks that keep texts from
// the stack inside the part of a command line they were given.
#include <cstddef>

namespace korva {

// The command buffer of the words that build a command line.
inline constexpr std::size_t kExtrasSize = 515;
extern char command_buffer[kExtrasSize];
// Name buffers (stream_file_name itself belongs to the character streams).
inline constexpr std::size_t kNameBufferSize = 256;
extern char work_text1[kNameBufferSize];
extern char work_text2[kNameBufferSize];
extern char work_text3[kNameBufferSize];
extern char work_text4[kNameBufferSize];
extern char convert_input_name[kNameBufferSize];
extern char convert_output_name[kNameBufferSize];

// Formatted print into `buffer`; false (and an empty buffer) when the result
// does not fit, so no cut line or name is ever used.
[[gnu::format(printf, 3, 4)]] bool format_into(char* buffer, std::size_t size, const char* fmt, ...);

// A text that fills one argument slot of a fixed command line (a name, a
// number): it must stay one argument, so no blank, tab, control character,
// double quote or redirection / pipe sign.
bool plain_argument(const char* s);
// A text placed inside double quotes: it must not end the quotes.
bool quotable_text(const char* s);

}  // namespace korva
