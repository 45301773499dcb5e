// The console and keyboard words through the real varno234: typed lines on
// a pipe with the plain console, and keys typed on a pseudo-terminal.
#include <signal.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e.hpp"
#include "tests/pty_terminal.hpp"

namespace {

const std::string G = "\xB2\b";  // the editor's glyph and a backspace

// What the line editor prints while a line is typed and ended by Enter.
std::string echo(const std::string& line) {
  std::string s = G;
  for (char c : line) {
    s += G;
    if (c == '\b') {
      s += " \b\b" + G;
    } else if (static_cast<unsigned char>(c) >= 32) {
      s += std::string(1, c) + G;
    }
  }
  return s + G + " \b\n";
}

// The prompt and the empty line that the end of input gives.
const std::string kEnd = "   " + G + G + " \b\n";

// Output after the banner when `line` is typed and the input ends.
std::string after_one_line(const std::string& line) {
  return e2e::after_banner(e2e::korva(line + "\n").out);
}

TEST(ConsoleWords, PrintWhatTheyShould) {
  const std::string greeting = "HI. THE KORVA PROGRAMMING LANGUAGE = ALWAYS THE BEST!!\n";
  struct Case {
    std::string line, printed;
  };
  const Case cases[] = {
      {"hi", greeting},
      {"hello", greeting},
      {"what", greeting},
      {"what's", greeting},
      {"thanks", "\nYOU'RE WELCOME.\n"},
      {"stars", std::string(60, '*') + "\n"},
      {"crln", "\n"},
      {"space", " "},
      {"3 crlns", "\n\n\n"},
      {"7 0 crlns pop", "7\n"},
      {"7 -2 crlns pop", "7\n"},
      {"3 spaces", "   "},
      {"300 spaces", std::string(250, ' ')},
      {"7 -1 spaces pop", "7\n"},
      {":ab 3 several(", "ababab"},
      {":ab 0 several(", ""},
      {":" + std::string(200, 'z') + " 2 several(", std::string(400, 'z')},
      {"5 several( pop", "5\n"},
      {":x pops", "x "},
      {":x (sp", "x "},
      {":x spop", "          x\n"},
      {":x spops", "          x "},
      {"activesc latentsc", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(after_one_line(c.line), "   " + echo(c.line) + c.printed + kEnd) << c.line;
}

// Texts go to the console as C strings: every word that prints a text
// prints it up to its first zero byte, and no further.
TEST(ConsoleWords, EveryPrinterStopsAtTheFirstZeroByte) {
  const std::string a_zero_b = ":a '' concat :b concat ";
  struct Case {
    std::string line, printed;
  };
  const Case cases[] = {
      {a_zero_b + "(", "a"},
      {a_zero_b + "(ln", "a\n"},
      {a_zero_b + "pop", "a\n"},
      {a_zero_b + "pops", "a "},
      {a_zero_b + "(sp", "a "},
      {a_zero_b + "spop", "          a\n"},
      {a_zero_b + "spops", "          a "},
      {a_zero_b + "3 several(", "aaa"},
      {"'' :b concat 3 several(", ""},  // nothing before the zero byte, however often
      {a_zero_b + "stk", " \na\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(after_one_line(c.line), "   " + echo(c.line) + c.printed + kEnd) << c.line;
}

TEST(ConsoleWords, ScreenWordsPrintNothingOnThePlainConsole) {
  // Cursor, colours and screen changes belong to the screen, not the byte
  // stream: the plain console shows none of them.
  const std::string line =
      "5 10 gotoxy 7 textcolor 1 textcolorbg boldtext instextline removetextline scrolltext "
      "funcursor solidcursor l txt txt_force 5 goodpause 8 pop";
  // `solidcursor` (here through `l`) turns the editor's glyph into a blank.
  const std::string blank_glyph_end = "   " + std::string(" \b") + " \b" + " \b\n";
  EXPECT_EQ(after_one_line(line), "   " + echo(line) + "8\n" + blank_glyph_end);
  const std::string back = "solidcursor funcursor";
  EXPECT_EQ(after_one_line(back), "   " + echo(back) + kEnd) << "funcursor brings 178 back";
}

TEST(ConsoleWords, TooFewItemsDoNothing) {
  const std::string line = "crlns spaces pops (sp spop spops several( gotoxy textcolor textcolorbg goodpause";
  EXPECT_EQ(after_one_line(line), "   " + echo(line) + kEnd);
  EXPECT_EQ(after_one_line("4 gotoxy pop"), "   " + echo("4 gotoxy pop") + "4\n" + kEnd);
}

TEST(ConsoleWords, CodeTable) {
  const std::string out = after_one_line("pcascii");
  const std::string head =
      "PC ASCII 8 BIT, SHOWS CORRECTLY IF YOU HAVE A TOWER PC US STANDARD\n"
      "SPACE: 32  ENTER: 13 and/or 10  BELL: 7  BACKSPACE: 8   \n";
  const std::string tail = "\nDifferent w/wo GLIMTEK loaded and in GRAPH/TXT modes. \n";
  std::string table;
  int entries = 0;
  for (int c = 0; c < 256; ++c) {
    if (c == 7 || c == 8 || c == 10 || c == 13 || c == 32) continue;
    table += " " + std::to_string(c) + "&" + std::string(1, static_cast<char>(c));
    ++entries;
  }
  EXPECT_EQ(entries, 251);
  EXPECT_EQ(table.substr(0, 4), std::string(" 0&\0", 4));
  EXPECT_EQ(out, "   " + echo("pcascii") + head + table + tail + kEnd);
}

TEST(KeyWords, LinesAndKeysFromAPipe) {
  struct Case {
    const char* name;
    std::string input, expected_after_banner;
  };
  const std::string rp = "readln pop";
  const Case cases[] = {
      {"a typed line", rp + "\nhello there\n", "   " + echo(rp) + echo("hello there") + "hello there\n" + kEnd},
      {"backspace removes one byte", rp + "\nab\bc\n", "   " + echo(rp) + echo("ab\bc") + "ac\n" + kEnd},
      {"backspace at the start does nothing", rp + "\n\bx\n",
       "   " + echo(rp) + G + G + G + "x" + G + G + " \b\n" + "x\n" + kEnd},
      {"an empty line", rp + "\n\n", "   " + echo(rp) + echo("") + "\n" + kEnd},
      {"control bytes are kept, not echoed", rp + "\na\tb\n",
       "   " + echo(rp) + echo("a\tb") + "a\tb\n" + kEnd},
      {"key", "key pop\nq", "   " + echo("key pop") + "q\n" + kEnd},
      {"keynum", "keynum pop\n\x1b", "   " + echo("keynum pop") + "27\n" + kEnd},
      {"keynum of a high byte", "keynum pop\n\xE9", "   " + echo("keynum pop") + "233\n" + kEnd},
      {"keytouch leaves the key", "keytouch pop key pop\nz",
       "   " + echo("keytouch pop key pop") + "y\nz\n" + kEnd},
      {"clear_keybuf keeps piped input", "clear_keybuf key pop\nz",
       "   " + echo("clear_keybuf key pop") + "z\n" + kEnd},
      {"graphics-mode key state before any graphics", "fkeynum pop fkeyshift pop fkeyctrl pop fkeyalt pop\n",
       "   " + echo("fkeynum pop fkeyshift pop fkeyctrl pop fkeyalt pop") + "0\nn\nn\nn\n" + kEnd},
  };
  for (const auto& c : cases) EXPECT_EQ(e2e::after_banner(e2e::korva(c.input).out), c.expected_after_banner) << c.name;
}

TEST(KeyWords, ALineEndsByItselfAtCapacity) {
  const std::string typed(254, 'a');
  std::string editor = G;
  for (char c : typed) editor += G + std::string(1, c) + G;
  editor += " \b\n";
  const auto run = e2e::korva("readln pop\n" + typed + "7 pop\n");
  EXPECT_EQ(e2e::after_banner(run.out),
            "   " + echo("readln pop") + editor + typed + "\n" + "   " + echo("7 pop") + "7\n" + kEnd);
}

TEST(KeyWords, EndOfInputEndsTheRunWithoutWaiting) {
  // A last line without a line end still runs; a key asked for after the
  // input ended reads as Enter and ends the run as `xo` does, so the rest
  // of the line is dropped.
  auto run = e2e::korva("7 pop key pop");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(e2e::after_banner(run.out), "   " + echo("7 pop key pop") + "7\n");

  // A definition that waits for a key in an endless loop is stopped.
  const std::string define = "//sublime waitq trust// key pops |gototrust super|";
  e2e::Options quick;
  quick.timeout_seconds = 10;
  run = e2e::korva(define + "\nwaitq", quick);
  EXPECT_EQ(run.status, 0) << "did not spin for ever";
  EXPECT_NE(run.out.find("\r "), std::string::npos);
}

// ---------------------------------------------------------------------------
// On a terminal

using Terminal = fixtures::PtyTerminal;

TEST(KeysOnATerminal, ExtendedKeysCtrlCAndRawMode) {
  Terminal t;
  ASSERT_TRUE(t.wait_for("Z3"));
  ASSERT_TRUE(t.wait_for(G));  // the line editor waits
  const termios raw = t.mode();
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG), 0u) << "raw while running";

  t.type("keynum pop keynum pop keynum pop keynum pop keynum pop\r");
  t.type("\x03");          // Ctrl-C: an ordinary key
  t.type("\x1b[A");        // up arrow: 0 then 72
  t.type("\x7f");          // Backspace
  t.type("\r");
  EXPECT_TRUE(t.wait_for("3\r\n0\r\n72\r\n8\r\n13\r\n")) << t.out();

  // An arrow typed into a line is two bytes: 0, not echoed, and 75 ("K").
  t.type("readln pop\rab\x1b[Dc\r");
  EXPECT_TRUE(t.wait_for("b" + G + G + G + "K" + G + G + "c")) << t.out();

  t.type("xo\r");
  EXPECT_EQ(t.wait_exit(), 0);
  const termios after = t.mode();
  EXPECT_NE(after.c_lflag & ECHO, 0u) << "echo back after exit";
  EXPECT_NE(after.c_lflag & ICANON, 0u) << "line mode back after exit";
}

TEST(KeysOnATerminal, TerminalRestoredWhenKilled) {
  Terminal t;
  ASSERT_TRUE(t.wait_for("Z3"));
  ASSERT_TRUE(t.wait_for(G));
  t.type("keytouch pop\r");
  ASSERT_TRUE(t.wait_for("n\r\n")) << "no key waits";
  ASSERT_EQ(t.mode().c_lflag & ECHO, 0u);
  t.signal(SIGTERM);
  EXPECT_EQ(t.wait_exit(), 128 + SIGTERM);
  EXPECT_NE(t.mode().c_lflag & ECHO, 0u) << "the handler put the terminal back first";
}

TEST(KeysOnATerminal, AnsiConsoleShowsTheColoursOfTheCells) {
  fixtures::TerminalOptions ansi;
  ansi.env = {{"KORVA_CONSOLE", "ansi"}};
  Terminal t(ansi);
  ASSERT_TRUE(t.wait_until([](const vt::Terminal& s) { return s.row_text(2) == "   \xE2\x96\x93"; }))
      << t.screen().text();
  EXPECT_EQ(t.screen().at(0, 0).fg, 32) << "green";
  EXPECT_EQ(t.screen().at(79, 24).bg, 40) << "on black, to the last cell";
  // The inserted line takes the current colours; printed text keeps the
  // colours of its cell.
  t.type("4 textcolorbg 14 textcolor instextline 10 5 gotoxy :X pops keynum pop\r");
  ASSERT_TRUE(t.wait_until([](const vt::Terminal& s) { return s.at(9, 4).ch == U'X'; })) << t.screen().text();
  EXPECT_EQ(t.screen().at(9, 4).fg, 32);
  EXPECT_EQ(t.screen().at(9, 4).bg, 40);
  for (int col : {0, 79}) {
    EXPECT_EQ(t.screen().at(col, 3).fg, 93) << "yellow";
    EXPECT_EQ(t.screen().at(col, 3).bg, 41) << "on red";
  }
  t.type("a");
  t.type("xo\r");
  EXPECT_EQ(t.wait_exit(), 0);
}

}  // namespace
