#pragma once
// The text console: an 80x25 screen model standing in for DOS colour text
// video memory, and the two ways it reaches standard output.
//
// Every printed byte lands in the model by the BIOS teletype rules; the
// `ansi` renderer then draws the model on a terminal, while the `plain`
// renderer writes the printed bytes unchanged and nothing else, so output
// can be compared byte for byte.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

inline constexpr int kScreenCols = 80;
inline constexpr int kScreenRows = 25;
// Light grey on black, the attribute the console starts with.
inline constexpr std::uint8_t kDefaultAttribute = 0x07;

// Cursor shapes as the console's cursor-type call numbers them.
enum CursorType : int { kNoCursor = 0, kSolidCursor = 1, kNormalCursor = 2 };

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = kDefaultAttribute;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  Screen();

  // Printing: text keeps the attribute already in its cell.
  void put(std::uint8_t byte);
  void write(const std::uint8_t* bytes, std::size_t n);

  // Column and row counted from 1; a place off the screen is ignored.
  void gotoxy(int column, int row);
  // These fill with the current attribute.
  void clrscr();
  void insline();
  void delline();
  // Copies rows 2..25 onto rows 1..24 as a video-memory copy would: the
  // last row stays as it was and the cursor does not move.
  void copy_rows_up();

  void textcolor(int colour);
  void textbackground(int colour);
  void highvideo();
  void set_cursor_type(int type);

  int column() const { return col_; }  // 0-based
  int row() const { return row_; }     // 0-based
  std::uint8_t attribute() const { return attr_; }
  int cursor_type() const { return cursor_type_; }
  const Cell& at(int column0, int row0) const { return cells_[static_cast<std::size_t>(row0 * kScreenCols + column0)]; }
  // The characters of a row (0-based), trailing blanks removed.
  std::string row_text(int row0) const;
  // True once after a bell byte was printed.
  bool take_bell();

 private:
  Cell& cell(int column0, int row0) { return cells_[static_cast<std::size_t>(row0 * kScreenCols + column0)]; }
  void line_feed();
  void fill_row(int row0, std::uint8_t attr);

  std::array<Cell, kScreenCols * kScreenRows> cells_{};
  int col_ = 0;
  int row_ = 0;
  std::uint8_t attr_ = kDefaultAttribute;
  int cursor_type_ = kNormalCursor;
  bool bell_ = false;
};

// Code page 437 as Unicode, and back (-1 when the code point has no glyph).
char32_t cp437_to_unicode(std::uint8_t c);
int unicode_to_cp437(char32_t u);
void append_utf8(std::string& out, char32_t u);

enum class ConsoleMode { kPlain, kAnsi };

// The console of this process: the one model and the renderer chosen by
// KORVA_CONSOLE (`ansi` or `plain`; by default ansi when stdout is a
// terminal). The ansi console draws on the terminal's alternate screen from
// its first drawing on, and leaves it whenever it hands the terminal over,
// at every end of the process and while a stop from outside lasts.
ConsoleMode console_mode();
Screen& screen();
void console_out(const std::uint8_t* bytes, std::size_t n);
// Brings the terminal (or the output file) up to date; run before every key
// wait, sleep and child, and while a key is awaited after the terminal's
// size changed.
void console_sync();
// Hands the terminal to someone else (a child, a program started in place):
// output flushed, the user's own screen back with its colours and cursor.
void console_release();
// Takes the terminal back after a child and repaints the whole model.
void console_reclaim();
// The environment's own screen is done with (a batch file runs in its
// place): the user's screen comes back for good, and what is printed from
// now on goes to it as a teletype shows it.
void console_hand_over_for_good();
// True once standard output has lost its reader (`varno234 | head` after
// head is done): printing goes on into the screen model alone, and the
// keyboard takes it for the end of the input, so the session ends as it
// does there (platform/keyboard.hpp).
bool console_output_closed();
// Standard output when it is a pipe or a socket, which a poll shows with an
// error once its reader is gone; -1 otherwise.
int console_output_watch();

}  // namespace platform
