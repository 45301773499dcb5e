#pragma once
// Command lines and file names that the DOS-service words build from texts
// on the main stack: a fixed template with a slot for each text, and the
// checks that keep a text inside its slot. Texts are counted: a zero byte in
// one is one of its characters, never its end, so no text reaches a command
// line or a name cut short.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace korva {

// The room of the command line such a word builds, and of a file name, a
// zero after them included.
inline constexpr std::size_t kCommandLineRoom = 515;
inline constexpr std::size_t kFileNameRoom = 256;

// The template with each "%s" filled by the next text, whole. Nothing when
// the result and a zero after it need more than `room` bytes, so no cut line
// or name is ever used.
std::optional<std::string> fill_template(std::string_view tmpl, std::initializer_list<std::string_view> texts,
                                         std::size_t room);

// A text that fills one argument slot of a fixed command line (a name, a
// number): it must stay one argument, so no blank, tab, control character,
// double quote or redirection / pipe sign.
bool plain_argument(std::string_view s);
// A text placed inside double quotes: it must not end the quotes.
bool quotable_text(std::string_view s);

}  // namespace korva
