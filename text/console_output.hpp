#pragma once
// Console output shared by every subsystem: printing texts and numbers, the
// output pacing step, the cursor glyphs, colours and the clear by mode.
#include <cstdint>

namespace korva {

extern std::uint8_t textcursorchar;
extern std::uint8_t landscapecursorchar;
extern std::uint8_t textscapecursorchar;
extern std::int32_t solidcursorflag;
extern std::int32_t BLONDESSUCCESS;
extern std::int32_t TEXTBACKGROUND;
extern std::int32_t pcs_counter;
inline constexpr std::int32_t RESONANTDURATION = 88888;

// Raw output of bytes to the console, as the runtime library's print did.
void console_write(const void* bytes, std::size_t n);
void console_puts(const char* s);  // no newline added
void console_putchar(std::uint8_t c);
[[gnu::format(printf, 1, 2)]] void console_printf(const char* fmt, ...);
void console_flush();

// `ct` is a counted text (length byte then characters); null prints nothing.
void tell(const std::uint8_t* ct);
void telln(const std::uint8_t* ct);
void tell(const char* s);
void telln(const char* s);
void crln();
void pacing_step();
void stelln(const std::uint8_t* ct);
void stells(const std::uint8_t* ct);
void ntell(std::int32_t n);
void ntellsp(std::int32_t n);
void ntelln(std::int32_t n);
void rtell(double x);
void rtelln(double x);
void cupdate();
void xgotoxy(std::int32_t column, std::int32_t row);
void xclrscr();
inline void clearscr() { xclrscr(); }
// The code table of the word `pcascii`.
void pcascii();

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
