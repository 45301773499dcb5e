// The command interpreter as a DOS user meets it, through the real varno234:
// the forms of COPY, read-only files, renamed folders, pipes, Ctrl-C in a
// batch file, and the quiet closing command lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/drive.hpp"
#include "tests/pty_terminal.hpp"

namespace {

namespace fs = std::filesystem;
using fixtures::Drive;

// A drive where command lines really run, with a.txt and b.txt.
Drive real_drive() {
  Drive d;
  d.env = {{"KORVA_CMDDRY", ""}};
  d.put("a.txt", "A\r\n");
  d.put("b.txt", "B\r\n");
  fs::create_directories(d.path("sub"));
  return d;
}

std::string command(const std::string& line) { return "}" + line + "} korvacode"; }

// A command line and what it prints.
struct LineCase {
  std::string line;
  std::string printed;
};

TEST(CommandForms, Copy) {
  const std::string count1 = "        1 file(s) copied\n";
  const struct {
    const char* line;
    std::string printed;
    std::vector<std::pair<const char*, std::string>> files;
  } cases[] = {
      {"COPY *.txt *.bak", "a.txt\nb.txt\n        2 file(s) copied\n", {{"a.bak", "A\r\n"}, {"b.bak", "B\r\n"}}},
      {"COPY a.txt *.sav", count1, {{"a.sav", "A\r\n"}}},
      {"COPY a.txt sub", count1, {{"sub/a.txt", "A\r\n"}}},
      {"COPY *.TXT SUB\\*.OLD", "a.txt\nb.txt\n        2 file(s) copied\n", {{"sub/a.OLD", "A\r\n"}, {"sub/b.OLD", "B\r\n"}}},
      // A join reads text up to a byte 26 and ends with one.
      {"COPY a.txt+b.txt", "a.txt\nb.txt\n" + count1, {{"a.txt", "A\r\nB\r\n\x1a"}, {"b.txt", "B\r\n"}}},
      {"COPY a.txt+b.txt c.txt", "a.txt\nb.txt\n" + count1, {{"c.txt", "A\r\nB\r\n\x1a"}}},
      // Without a destination a join goes into its first name, there yet or
      // not: a later source is only read.
      {"COPY none.txt+b.txt", "b.txt\n" + count1, {{"none.txt", "B\r\n\x1a"}, {"b.txt", "B\r\n"}}},
      {"COPY none.txt+sub+*.txt", "a.txt\nb.txt\n" + count1, {{"none.txt", "A\r\nB\r\n\x1a"}, {"a.txt", "A\r\n"}}},
      {"COPY a.txt + b.txt /B c.txt", "a.txt\nb.txt\n" + count1, {{"c.txt", "A\r\nB\r\n"}}},
      {"COPY /B a.txt+b.txt c.txt", "a.txt\nb.txt\n" + count1, {{"c.txt", "A\r\nB\r\n"}}},
      {"COPY a.txt /A c.txt", count1, {{"c.txt", "A\r\n\x1a"}}},
      {"COPY *.txt all.txt", "a.txt\nb.txt\n" + count1, {{"all.txt", "A\r\nB\r\n\x1a"}}},
      // A destination that is also a source is read as it was.
      {"COPY a.txt+b.txt b.txt", "a.txt\nb.txt\n" + count1, {{"b.txt", "A\r\nB\r\n\x1a"}}},
      {"COPY a.txt A.TXT", "File cannot be copied onto itself\n        0 file(s) copied\n", {{"a.txt", "A\r\n"}}},
      {"COPY a.txt", "File cannot be copied onto itself\n        0 file(s) copied\n", {{"a.txt", "A\r\n"}}},
      {"COPY none.txt x.txt", "File not found - none.txt\n        0 file(s) copied\n", {}},
      {"COPY a.txt b.txt c.txt", "Too many parameters\n", {{"b.txt", "B\r\n"}}},
      {"COPY a.txt /Q c.txt", "Invalid switch\n", {}},
      {"COPY a.txt nosuch\\", "Invalid directory\n        0 file(s) copied\n", {}},
  };
  for (const auto& c : cases) {
    const Drive d = real_drive();
    EXPECT_EQ(d.printed(command(c.line)), c.printed) << c.line;
    for (const auto& [name, bytes] : c.files) EXPECT_EQ(d.get(name), bytes) << c.line << ": " << name;
  }
}

TEST(CommandForms, ReadOnlyFilesAndFolders) {
  const Drive d = real_drive();
  d.put("ro.txt", "keep");
  fs::permissions(d.path("ro.txt"), fs::perms::owner_read);
  const LineCase cases[] = {
      {"DEL ro.txt", "Access denied\n"},
      {"REN ro.txt new.txt", "Access denied\n"},
      {"COPY a.txt ro.txt", "Access denied\n        0 file(s) copied\n"},
      {"ECHO x > ro.txt", "File creation error\n"},
      {"DEL *.txt", "Access denied\n"},  // the others go
  };
  for (const auto& c : cases) EXPECT_EQ(d.printed(command(c.line)), c.printed) << c.line;
  EXPECT_EQ(d.get("ro.txt"), "keep");
  EXPECT_FALSE(d.has("a.txt"));
  EXPECT_FALSE(d.has("new.txt"));

  // A folder named like a file is renamed itself, never a file inside it.
  d.put("X.TXT/inner.txt", "in");
  EXPECT_EQ(d.printed(command("REN X.TXT Y.TXT")), "");
  EXPECT_FALSE(d.has("X.TXT"));
  EXPECT_EQ(d.get("Y.TXT/inner.txt"), "in");
}

// A stage's own redirection comes before the pipe's, as on DOS.
TEST(CommandForms, PipesRunThroughFiles) {
  const struct {
    const char* line;
    std::string printed;
    std::vector<std::pair<const char*, std::string>> files;
  } cases[] = {
      {"DIR /B *.txt | MORE", "a.txt\nb.txt\n", {}},
      {"TYPE b.txt|MORE", "B\n", {}},
      {"ECHO \"a|b\" | MORE", "\"a|b\" \n", {}},
      {"DIR /B *.txt | MORE > list.txt", "", {{"list.txt", "a.txt\r\nb.txt\r\n"}}},
      {"ECHO x |", "Syntax error\n", {}},
      {"ECHO x>a.txt|MORE", "", {{"a.txt", "x\r\n"}}},
      {"ECHO x >> a.txt | MORE", "", {{"a.txt", "A\r\nx  \r\n"}}},  // both blanks are its text
      {"TYPE a.txt | MORE < b.txt", "B\n", {}},
  };
  for (const auto& c : cases) {
    const Drive d = real_drive();
    EXPECT_EQ(d.printed(command(c.line)), c.printed) << c.line;
    for (const auto& [name, bytes] : c.files) EXPECT_EQ(d.get(name), bytes) << c.line << ": " << name;
    EXPECT_EQ(d.get("b.txt"), "B\r\n") << c.line;
    std::size_t root_entries = 0;
    for (const auto& e : fs::directory_iterator(d.root)) root_entries += e.path().filename() != "draun";
    EXPECT_EQ(root_entries, 0u) << c.line << ": no pipe file is left";
  }
}

// A redirection stands anywhere on the line, before the command word too.
TEST(CommandForms, RedirectionsStandAnywhere) {
  const struct {
    const char* line;
    const char* file;
    const char* contents;
  } cases[] = {
      {">x.txt ECHO x", "x.txt", "x\r\n"},
      {" > x.txt  ECHO x", "x.txt", "x\r\n"},
      {">>a.txt ECHO x", "a.txt", "A\r\nx\r\n"},
      {"<b.txt >x.txt MORE", "x.txt", "B\r\n"},
      {">x.txt TYPE b.txt", "x.txt", "B\r\n"},
      {">x.txt IF a==a ECHO y", "x.txt", "y \r\n"},
      {"IF>x.txt a==a ECHO y", "x.txt", "y \r\n"},
      {">x.txt IF NOT EXIST none.txt IF EXIST b.txt ECHO z", "x.txt", "z \r\n"},
  };
  for (const auto& c : cases) {
    const Drive d = real_drive();
    EXPECT_EQ(d.printed(command(c.line)), "") << c.line;
    EXPECT_EQ(d.get(c.file), c.contents) << c.line;
  }
}

std::string times(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A batch line is taken up to 127 characters; a longer one does not run
// (cut short, it could be a different command), the lines
// around it do.
TEST(CommandForms, BatchLinesLongerThan127CharactersDoNotRun) {
  const std::string x121(121, 'x');  // "@ECHO " and these make 127
  const LineCase cases[] = {
      {"@ECHO " + x121, x121 + "\n"},
      {"@ECHO " + x121 + "y", "Line too long\n"},
      {"@ECHO " + x121 + "y> long.txt", "Line too long\n"},
      {"@REM " + std::string(300, 'r'), ""},
      {":" + std::string(300, 'l'), ""},
      {"@" + times("IF a==a ", 1000) + "ECHO x", "Line too long\n"},
      {"@" + times("CALL ", 10000) + "ECHO x", "Line too long\n"},
  };
  for (const auto& c : cases) {
    const Drive d = real_drive();
    d.put("long.bat", "@ECHO before\r\n" + c.line + "\r\n@ECHO after\r\n");
    EXPECT_EQ(d.printed(command("long")), "before\n" + c.printed + "after\n") << c.line.substr(0, 40);
    EXPECT_FALSE(d.has("long.txt"));
  }
}

// A name holding a control byte is no DOS name; a NUL above all, which the
// host would take for the end of the name ("dd<NUL>x" as "dd"). The command
// says what it says for a name that is not there and touches nothing.
TEST(CommandForms, ControlBytesInNamesTouchNothing) {
  using namespace std::string_literals;
  const std::string not_removed = "Invalid path, not directory,\nor directory not empty\n";
  const std::string none_copied = "        0 file(s) copied\n";
  const LineCase cases[] = {
      {"RD dd\0x"s, not_removed},
      {"RD dd\x01"s, not_removed},
      {"TYPE sec\0.txt"s, "File not found - sec\0.txt\n"s},
      {"MORE sec\0.txt"s, "Cannot access file sec\0.txt\n"s},
      {"MD d\0e"s, "Unable to create directory\n"},
      {"MD new\x1f"s, "Unable to create directory\n"},
      {"CD dd\0x"s, "Invalid directory\n"},
      {"DEL sec\0.txt"s, "File not found\n"},
      {"DEL dd\\*.*\0x"s, "File not found\n"},
      {"REN sec\0.txt new"s, "Duplicate file name or file not found\n"},
      {"REN sec new\0.txt"s, "Invalid parameter\n"},
      {"COPY sec\0.txt new"s, "File not found - sec\0.txt\n"s + none_copied},
      {"COPY sec new\0.txt"s, "File creation error\n" + none_copied},
      {"COPY sec *.\x01"s, "File creation error\n" + none_copied},
      {"ECHO x > sec\0.txt"s, "File creation error\n"},
      {"TYPE < sec\0.txt a.txt"s, "File not found - sec\0.txt\n"s},
      {"IF EXIST sec\0.txt ECHO found"s, ""},
      {"cat\0x sec"s, "Bad command or file name\n"},
      {"cat sec\0.txt"s, "Bad command or file name\n"},
  };
  for (const auto& c : cases) {
    const Drive d = real_drive();
    fs::create_directories(d.path("dd"));
    d.put("sec", "secret\r\n");
    d.put("x.bat", "@" + c.line + "\r\n");
    EXPECT_EQ(d.printed(command("x")), c.printed) << c.line;
    EXPECT_TRUE(fs::is_directory(d.path("dd"))) << c.line;
    EXPECT_EQ(d.get("sec"), "secret\r\n") << c.line;
    EXPECT_EQ(std::distance(fs::directory_iterator(d.path("")), fs::directory_iterator()), 6) << c.line;
    EXPECT_EQ(std::distance(fs::directory_iterator(d.root), fs::directory_iterator()), 1) << c.line;
  }
}

TEST(CommandForms, ClosingCommandLinesAreQuietWhenTheirToolIsMissing) {
  const struct {
    const char* end;
    const char* logged;  // the command lines the end of the run ran
  } cases[] = {
      {"xo", "cmd: sing 3333 0\n"},
      {"u", "cmd: sing 3333 0\ncmd: u\n"},
      {"b", "cmd: sing 3333 0\ncmd: b\n"},
  };
  for (const auto& c : cases) {
    const Drive d = real_drive();
    const auto run = e2e::korva(command("nosuchtool") + "\n" + c.end + "\n", d.options());
    // Only the line the user typed says so.
    const std::string shown = e2e::transcript(run.out);
    const std::string message = "Bad command or file name";
    EXPECT_NE(shown.find(message), std::string::npos) << c.end;
    EXPECT_EQ(shown.find(message), shown.rfind(message)) << c.end << shown;
    EXPECT_TRUE(run.cmdlog.ends_with(c.logged)) << c.end << run.cmdlog;
  }
  // A tool that is there still runs.
  const Drive d = real_drive();
  d.put("sing.bat", "@echo %1 %2 > sang.txt\r\n");
  d.put("u.bat", "@echo menu > u.txt\r\n");
  d.run("u");
  EXPECT_EQ(d.get("sang.txt"), "3333 0 \r\n");
  EXPECT_EQ(d.get("u.txt"), "menu \r\n");
}

// Ctrl-C between the lines of a batch file that would run for ever.
TEST(CommandForms, CtrlCEndsABatchFile) {
  const Drive d = real_drive();
  d.put("loop.bat", "@echo off\r\necho looping\r\n:a\r\ngoto a\r\n");
  d.put("outer.bat", "@echo off\r\ncall loop\r\necho after the loop > after.txt\r\n");
  // N goes on, Y ends every batch file that runs, the caller too.
  fixtures::TerminalOptions on_terminal;
  on_terminal.root = d.root;
  on_terminal.env = d.env;
  fixtures::PtyTerminal term(on_terminal);
  ASSERT_TRUE(term.wait_for("Z3")) << term.out();
  term.type(command("outer") + "\r");
  ASSERT_TRUE(term.wait_for("looping")) << term.out();
  term.type("\x03");
  ASSERT_TRUE(term.wait_for("^C\r\nTerminate batch job (Y/N)?")) << term.out();
  term.type("xn");  // only Y or N answers
  ASSERT_TRUE(term.wait_for("n\r\n")) << term.out();
  term.type("\x03");
  ASSERT_TRUE(term.wait_for("Terminate batch job (Y/N)?")) << term.out();
  term.type("Y");
  ASSERT_TRUE(term.wait_for("Y\r\n")) << term.out();
  term.type("3 4 add pop\r");  // the prompt is back
  EXPECT_TRUE(term.wait_for("7\r\n")) << term.out();
  term.type("xo\r");
  EXPECT_EQ(term.wait_exit(), 0);
  EXPECT_FALSE(d.has("after.txt"));
}

}  // namespace
