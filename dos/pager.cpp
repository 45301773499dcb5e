/*
 * Copies a text file to the console character by character, counting line ends and waiting for a
 * key when a page is full and more input follows.
 */
#include "dos/pager.hpp"

#include <cstdint>

#include "platform/dos_path.hpp"
#include "platform/text_file.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"

namespace korva {

namespace {

constexpr std::int32_t kPageLines = 22;
constexpr const char* kIndent = "      ";
// 33 blanks and the request.
constexpr const char* kPrompt = "                                 t o u c h   s p a c e  ";

}  // namespace

void page_file(const std::string& dos_path, bool indent) {
  const auto file = platform::dos_fopen(dos_path, "rt");
  if (!file) return;
  platform::TextReader reader(file.get(), true);
  if (indent) console_puts(kIndent);
  std::int32_t line = 1;
  int previous = ' ';
  for (int c; (c = reader.get()) != EOF && c != 255; previous = c) {
    // Tested only once another character is read, so a text ending at its 22nd line feed brings no
    // prompt. The character in hand is handled on the new page.
    if (line > kPageLines) {
      print_line(kPrompt);
      if (wait_key() != ' ') return;
      clear_by_mode();
      if (indent) console_puts(kIndent);
      line = 1;
    }
    if (c == '\r' || (c == '\n' && previous != '\r')) {
      console_putchar('\n');
      if (indent) console_puts(kIndent);
      ++line;
    } else if (c != '\n') {
      console_putchar(static_cast<std::uint8_t>(c));
    }
  }
}

}  // namespace korva
