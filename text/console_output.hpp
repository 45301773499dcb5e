#pragma once
// Console output shared by every subsystem: printing texts and numbers, the
// output pacing step, the cursor glyphs, colours and the clear by mode.
#include <cstddef>
#include <cstdint>

namespace korva {

extern std::uint8_t cursor_glyph;
extern std::uint8_t graphics_cursor_glyph;
extern std::uint8_t text_cursor_glyph;
extern std::int32_t solid_cursor;
extern std::int32_t text_colour;
extern std::int32_t background_colour;
extern std::int32_t pacing_count;
inline constexpr std::int32_t kPacingPauseUs = 88888;

// Raw output of bytes to the console, zero bytes included.
void console_write(const void* bytes, std::size_t n);
void console_puts(const char* s);  // no newline added
void console_putchar(std::uint8_t c);
[[gnu::format(printf, 1, 2)]] void console_printf(const char* fmt, ...);
void console_flush();

// `ct` is a counted text (length byte then characters); null prints nothing.
// A text is printed as a C string: its characters up to its length or up to
// an earlier zero byte, which ends it.
std::size_t printed_length(const std::uint8_t* ct);
void print_text(const std::uint8_t* ct);
void print_line(const std::uint8_t* ct);
void print_text(const char* s);
void print_line(const char* s);
void print_newline();
void pacing_step();
void print_indented_line(const std::uint8_t* ct);
void print_indented(const std::uint8_t* ct);
void print_int(std::int32_t n);
void print_int_line(std::int32_t n);
void update_cursor_glyph();
void move_cursor(std::int32_t column, std::int32_t row);
void clear_by_mode();
// The code table of the word `print_code_table`.
void print_code_table();

// Colours and cursor shape as the runtime library's console functions.
void console_textcolor(std::int32_t c);
void console_textbackground(std::int32_t c);
void console_cursor_shape(bool solid);
void console_highvideo();
// The screen as the console functions change it.
void console_clrscr();
void console_insline();
void console_delline();
// Rows 2..25 copied onto rows 1..24, as a copy within video memory.
void console_scrolltext();

}  // namespace korva
