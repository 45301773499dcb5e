// The ansi console on a real terminal, judged by the screen the user sees:
// windows smaller than the 80x25 screen, resizes, programs started from the
// environment, and every way the run ends.
#include <signal.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/pty_terminal.hpp"

namespace {

using fixtures::PtyTerminal;
using fixtures::TerminalOptions;

const std::string kGlyph = "\xE2\x96\x93";  // the line editor's cursor, as UTF-8
const std::string kUserScreen = "user$ varno234\n";

// A session on a terminal of the given size; the user's screen showed one
// line before it started.
TerminalOptions ansi(int cols, int rows, std::map<std::string, std::string> env = {}) {
  TerminalOptions o;
  o.cols = cols;
  o.rows = rows;
  o.env = std::move(env);
  o.env["KORVA_CONSOLE"] = "ansi";
  o.env["KORVA_NOWAIT"] = "1";
  o.shown_before = "user$ varno234\r\n";
  return o;
}

// Started with a program text that prints the lines n01 to n40.
TerminalOptions forty_lines(int cols, int rows) {
  TerminalOptions o = ansi(cols, rows);
  std::string text;
  for (int i = 1; i <= 40; ++i) text += ":n" + std::string(i < 10 ? "0" : "") + std::to_string(i) + " pop\r\n";
  o.files["draun/draunian/FORTY.TXT"] = text;
  o.args = {"forty"};
  return o;
}

// The model's last rows after the forty lines and a typed, unfinished line:
// the lines, the two empty lines the load ends with, and the prompt line.
std::vector<std::string> model_bottom(const std::string& typed) {
  std::vector<std::string> rows;
  for (int i = 1; i <= 40; ++i) rows.push_back("n" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  rows.insert(rows.end(), {"", "", "   " + typed + "#"});  // # stands for the glyph
  return rows;
}

// "" when the terminal shows the last rows of the model that fit, from
// column `left` on, with the cursor after the typed text; else what it shows.
std::string shows_bottom(const vt::Terminal& t, const std::string& typed, int left) {
  const auto rows = model_bottom(typed);
  const int shown = std::min(t.rows(), 25);
  for (int r = 0; r < t.rows(); ++r) {
    std::string want;
    if (r < shown) {
      const std::string& line = rows[rows.size() - static_cast<std::size_t>(shown - r)];
      want = line.size() > static_cast<std::size_t>(left) ? line.substr(static_cast<std::size_t>(left)) : "";
      want = want.substr(0, static_cast<std::size_t>(std::min(t.cols(), 80)));
      if (auto g = want.find('#'); g != std::string::npos) want.replace(g, 1, kGlyph);
    }
    if (t.row_text(r) != want) return "row " + std::to_string(r) + " differs:\n" + t.text();
  }
  const int cursor = 3 + static_cast<int>(typed.size()) - left;
  if (t.cursor_row() != shown - 1 || t.cursor_col() != cursor) return "cursor misplaced:\n" + t.text();
  if (!t.unknown.empty()) return "unknown sequence " + t.unknown.front();
  return "";
}

// Waits for the load to end with the prompt waiting at the bottom.
bool loaded(PtyTerminal& t) {
  return t.wait_until([](const vt::Terminal& s) { return s.text().find("n40\n\n\n   " + kGlyph) != std::string::npos; });
}

TEST(AnsiConsole, TheTypedLineIsInViewAfterFortyPrintedLines) {
  struct Size {
    int cols, rows;
  };
  const std::string typed = "abc" + std::string(60, '-') + "wxyz";  // ends at column 71
  for (const Size size : {Size{80, 25}, Size{80, 24}, Size{60, 15}}) {
    SCOPED_TRACE(std::to_string(size.cols) + "x" + std::to_string(size.rows));
    PtyTerminal t(forty_lines(size.cols, size.rows));
    ASSERT_TRUE(loaded(t)) << t.screen().text();
    t.type("abc");
    EXPECT_TRUE(t.wait_until([](const vt::Terminal& s) { return shows_bottom(s, "abc", 0).empty(); }))
        << shows_bottom(t.screen(), "abc", 0);
    // A long line: a narrow window slides right with the cursor.
    t.type(typed.substr(3));
    const int left = size.cols < 80 ? 3 + static_cast<int>(typed.size()) - (size.cols - 1) : 0;
    EXPECT_TRUE(t.wait_until([&](const vt::Terminal& s) { return shows_bottom(s, typed, left).empty(); }))
        << shows_bottom(t.screen(), typed, left);
    EXPECT_TRUE(t.screen().alternate());
  }
}

TEST(AnsiConsole, AResizeRedrawsWhileAKeyIsAwaited) {
  PtyTerminal t(forty_lines(80, 25));
  ASSERT_TRUE(loaded(t));
  t.type("abc");
  ASSERT_TRUE(t.wait_until([](const vt::Terminal& s) { return shows_bottom(s, "abc", 0).empty(); }));
  struct Size {
    int cols, rows;
  };
  for (const Size size : {Size{60, 15}, Size{80, 24}, Size{100, 30}, Size{30, 3}, Size{80, 25}}) {
    t.resize(size.cols, size.rows);
    EXPECT_TRUE(t.wait_until([](const vt::Terminal& s) { return shows_bottom(s, "abc", 0).empty(); }))
        << size.cols << "x" << size.rows << ": " << shows_bottom(t.screen(), "abc", 0);
  }
  t.type("\r");  // the keys typed before the resizes still make one line
  EXPECT_TRUE(t.wait_until([](const vt::Terminal& s) { return s.text().find("HEAL THIS PLS") != std::string::npos; }))
      << t.screen().text();
}

// The words of stty's report: a terminal in raw mode shows -icanon and -echo.
std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) {
    if (!w.empty() && w.back() == ';') w.pop_back();
    words.push_back(w);
  }
  return words;
}

bool shows_raw_mode(const std::string& stty_report) {
  const auto w = words_of(stty_report);
  return std::find(w.begin(), w.end(), "-icanon") != w.end() || std::find(w.begin(), w.end(), "-echo") != w.end();
}

TEST(AnsiConsole, AProgramRunsOnTheUsersOwnScreen) {
  PtyTerminal t(ansi(80, 24, {{"KORVA_CMDDRY", "0"}}));
  ASSERT_TRUE(t.wait_until([](const vt::Terminal& s) { return s.text().find("   " + kGlyph) != std::string::npos; }));
  auto back_at_prompt_after = [&](const std::string& line) {
    return t.wait_until([&](const vt::Terminal& s) {
      return s.alternate() && s.text().find("   " + line + "\n   " + kGlyph) != std::string::npos;
    });
  };
  t.type(":after_from :_child :echo run3\r");
  ASSERT_TRUE(back_at_prompt_after(":after_from :_child :echo run3")) << t.screen().text();
  t.type(":stty run\r");
  ASSERT_TRUE(back_at_prompt_after(":stty run")) << t.screen().text();

  const std::string session = t.screen().text();
  EXPECT_EQ(session.find("after_from _child"), std::string::npos) << session;
  EXPECT_EQ(session.find("speed"), std::string::npos) << session;
  const std::string normal = t.screen().normal_text();
  EXPECT_EQ(normal.rfind(kUserScreen + "after_from _child\nspeed ", 0), 0u) << normal;
  EXPECT_FALSE(shows_raw_mode(normal)) << "the program got the terminal in its own mode:\n" << normal;

  t.type("l\r");  // a cleared screen holds nothing of the programs either
  EXPECT_TRUE(t.wait_until([](const vt::Terminal& s) {
    return s.text().empty() && s.cursor_row() == 0 && s.cursor_col() == 3;  // `l` blanks the glyph
  })) << t.screen().text();
  EXPECT_TRUE(t.screen().unknown.empty());
}

TEST(AnsiConsole, EveryEndGivesTheUsersScreenBack) {
  const std::string enter = "\x1b[?1049h", leave = "\x1b[?1049l";
  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::function<void(PtyTerminal&)> end;
    std::function<bool(int)> status_ok;
    std::string user_screen_after;  // what the program left on the user's own screen
  };
  auto zero = [](int s) { return s == 0; };
  const Case cases[] = {
      {"xo", {}, [](PtyTerminal& t) { t.type("xo\r"); }, zero, ""},
      {"bye", {}, [](PtyTerminal& t) { t.type("bye\r"); }, zero, ""},
      {"a batch file in place", {{"KORVA_CMDDRY", "0"}}, [](PtyTerminal& t) { t.type(":olm.bat switchto\r"); }, zero,
       "fine\n"},
      {"a program in place", {{"KORVA_CMDDRY", "0"}}, [](PtyTerminal& t) { t.type(":stty switchto\r"); }, zero, "speed"},
      {"the restart, then xo", {{"KORVA_CMDDRY", "0"}},
       [&](PtyTerminal& t) {
         t.type("varno234\r");
         // The new start enters the alternate screen again and waits.
         t.wait_until([&](const vt::Terminal& s) {
           const auto l = t.out().find(leave);
           return l != std::string::npos && t.out().find(enter, l) != std::string::npos &&
                  s.text().find("   " + kGlyph) != std::string::npos;
         });
         t.type("xo\r");
       },
       zero, ""},
      {"SIGTERM", {}, [](PtyTerminal& t) { t.signal(SIGTERM); }, [](int s) { return s == 128 + SIGTERM; }, ""},
      {"a fatal signal", {}, [](PtyTerminal& t) { t.signal(SIGSEGV); }, [](int s) { return s != 0 && s != -1; },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalOptions o = ansi(80, 24, c.env);
    o.files["draun/draunian/OLM.BAT"] = "@echo fine\r\n";
    PtyTerminal t(o);
    ASSERT_TRUE(t.wait_until([](const vt::Terminal& s) { return s.alternate() && s.text().find(kGlyph) != std::string::npos; }));
    c.end(t);
    const int status = t.wait_exit();
    EXPECT_TRUE(c.status_ok(status)) << status;
    const vt::Terminal& s = t.screen();
    EXPECT_FALSE(s.alternate());
    const std::string normal = s.normal_text();
    if (c.user_screen_after == "speed") {
      EXPECT_EQ(normal.rfind(kUserScreen + "speed ", 0), 0u) << normal;
      EXPECT_FALSE(shows_raw_mode(normal)) << normal;
    } else if (std::string(c.name) != "a fatal signal") {  // the sanitizers may report it
      EXPECT_EQ(normal, kUserScreen + c.user_screen_after);
    }
    EXPECT_TRUE(s.cursor_visible());
    EXPECT_EQ(s.cursor_style(), 0);
    EXPECT_TRUE(s.colours_default());
    EXPECT_NE(t.mode().c_lflag & ECHO, 0u);
    EXPECT_NE(t.mode().c_lflag & ICANON, 0u);
  }
}

// A stop sent from outside, then `fg`: while stopped the shell has the
// user's screen and its line mode; afterwards the session is back whole, in
// raw mode (a key typed is not echoed by the terminal as well).
TEST(AnsiConsole, AStopFromOutsideLendsTheTerminalToTheShellUntilTheContinue) {
  for (const int stop : {SIGTSTP, SIGSTOP}) {
    SCOPED_TRACE(stop == SIGTSTP ? "SIGTSTP" : "SIGSTOP");
    PtyTerminal t(forty_lines(80, 25));
    ASSERT_TRUE(loaded(t)) << t.screen().text();
    t.type("abc");
    ASSERT_TRUE(t.wait_until([](const vt::Terminal& s) { return shows_bottom(s, "abc", 0).empty(); }));
    t.signal(stop);
    ASSERT_TRUE(t.wait_stopped());
    if (stop == SIGTSTP) {
      // SIGSTOP cannot be caught: only the continue can mend its effects.
      EXPECT_TRUE(t.wait_until([](const vt::Terminal& s) { return !s.alternate(); })) << "still the session's screen";
      EXPECT_EQ(t.screen().normal_text(), kUserScreen);
      EXPECT_TRUE(t.screen().cursor_visible());
      EXPECT_TRUE(t.screen().colours_default());
      EXPECT_NE(t.mode().c_lflag & ECHO, 0u);
      EXPECT_NE(t.mode().c_lflag & ICANON, 0u);
    }
    t.shell_takes_terminal("\r\n[1]+  Stopped    varno234\r\nuser$ fg\r\nvarno234\r\n");
    ASSERT_TRUE(t.wait_until([](const vt::Terminal& s) { return s.text().find("user$ fg") != std::string::npos; }));

    t.signal(SIGCONT);
    EXPECT_TRUE(t.wait_until([](const vt::Terminal& s) { return s.alternate() && shows_bottom(s, "abc", 0).empty(); }))
        << shows_bottom(t.screen(), "abc", 0);
    EXPECT_EQ(t.mode().c_lflag & (ECHO | ICANON), 0u) << "the shell's line mode was kept";
    t.type("d\r");  // the keys before and after the stop make one line
    EXPECT_TRUE(t.wait_until([](const vt::Terminal& s) { return s.text().find("   abcd\n\nHEAL THIS PLS") != std::string::npos; }))
        << t.screen().text();
    EXPECT_TRUE(t.screen().unknown.empty());
  }
}

TEST(AnsiConsole, AQuitKeyWaitingAtStartLeavesTheTerminalUntouched) {
  TerminalOptions o = ansi(80, 24);
  o.typed_ahead = "q";
  PtyTerminal t(o);
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_EQ(t.out(), "q") << "only the terminal's own echo of the key";
}

}  // namespace
