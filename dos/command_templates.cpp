/*
 * Fills command and file name templates and checks the texts meant for their slots.
 */
#include "dos/command_templates.hpp"

namespace korva {

std::optional<std::string> fill_template(std::string_view tmpl, std::initializer_list<std::string_view> texts,
                                         std::size_t room) {
  std::string out;
  auto next = texts.begin();
  for (std::size_t i = 0; i < tmpl.size(); ++i) {
    // Filled texts are not scanned again, so a "%s" inside one stays as it is, as does a slot left
    // without a text.
    if (tmpl.compare(i, 2, "%s") == 0 && next != texts.end()) {
      out += *next++;
      ++i;
    } else {
      out += tmpl[i];
    }
  }
  if (out.size() >= room) return std::nullopt;
  return out;
}

bool plain_argument(std::string_view s) {
  for (const char ch : s) {
    // Unsigned, so that bytes from 128 up do not compare as below a blank.
    const auto c = static_cast<unsigned char>(ch);
    if (c <= ' ' || c == 127 || std::string_view("\"<>|").find(ch) != std::string_view::npos) return false;
  }
  return true;
}

bool quotable_text(std::string_view s) { return s.find('"') == std::string_view::npos; }

}  // namespace korva
