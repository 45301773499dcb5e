// The command interpreter, program search, program starts and the command log.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/command_interpreter.hpp"
#include "platform/command_line.hpp"
#include "platform/command_log.hpp"
#include "platform/console.hpp"
#include "platform/dos_path.hpp"
#include "platform/file_matches.hpp"
#include "platform/keyboard.hpp"
#include "platform/process.hpp"
#include "platform/program_search.hpp"
#include "platform/settings.hpp"
#include "tests/e2e.hpp"
#include "text/console_output.hpp"

namespace {

namespace fs = std::filesystem;
using platform::run_command_line;

// The folders above the file are made first, so a test can name a file in a folder that is not
// there yet. The stream is a temporary: it is closed at the end of its own statement, so the bytes
// are on disk before the permissions change and before the caller runs a command on the file.
// Binary mode keeps "\r\n" and byte 26 as given.
void put(const fs::path& p, const std::string& bytes, bool executable = false) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
  if (executable) fs::permissions(p, fs::perms::owner_all, fs::perm_options::add);
}

// A file that cannot be opened gives an empty string, the same as an empty file. Tests that care
// about the difference ask fs::exists as well.
std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Gives each test a drive of its own in the temporary folder and puts the process back afterwards.
// The environment variables, the settings and the working folder belong to the whole process, so
// two of these tests must not run at the same time in one process.
class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    saved_cwd_ = fs::current_path();
    // The process id keeps test processes that run side by side apart, and the counter does so for
    // the tests within one process: the first test of process 1234 gets "korva-cmd-1234-0".
    root_ = fs::temp_directory_path() / ("korva-cmd-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root_);
    // The log lies beside the root, not in it, so it never turns up in a listing of the drive and
    // has to be removed separately.
    log_ = root_.string() + ".log";
    fs::remove(log_);
    setenv("KORVA_ROOT", root_.c_str(), 1);
    setenv("KORVA_CMDLOG", log_.c_str(), 1);
    unsetenv("KORVA_CMDDRY");
    // Has to come after the variables are set: the settings are read again here, and the lines
    // below rely on the new root and log.
    platform::reload_settings();
    home_ = root_ / "draun" / "draunian";
    run_command_line("cd \\draun\\draunian");
    // The cd above is itself logged. Dropping the log here lets a test compare the whole log with
    // just its own lines.
    fs::remove(log_);
  }
  void TearDown() override {
    // First of all the process leaves the drive. If its working folder were removed under it, the
    // current_path() call in the next SetUp would fail.
    fs::current_path(saved_cwd_);
    for (const char* v : {"KORVA_ROOT", "KORVA_CMDLOG", "KORVA_CMDDRY"}) unsetenv(v);
    platform::reload_settings();
    fs::remove_all(root_);
    fs::remove(log_);
  }
  // Runs a line with its output sent to a file and gives that output back.
  std::string output_of(const std::string& line) {
    // An old out.txt must not pass for the output of a line that wrote none.
    fs::remove(home_ / "out.txt");
    // No blank stands before '>', because ECHO would print it as part of its text. The full path
    // makes the output land in the home folder even when the line itself changes folder.
    run_command_line(line + ">\\draun\\draunian\\out.txt");
    return slurp(home_ / "out.txt");
  }
  fs::path root_, home_, saved_cwd_;
  std::string log_;
};

// Each row gives a line and the parts it must split into. In "  @ ?COPY a b" the marks '@' and '?'
// set quiet and ask, with blanks allowed around them, and the word is COPY. Quotes keep blanks and
// '>' inside one argument and are then dropped, so "" is an empty argument and not a missing one.
TEST(CommandLineParse, Forms) {
  const struct {
    const char* line;
    bool quiet, ask;
    const char* word;
    std::vector<std::string> args;
    const char* in;
    const char* out;
    bool append;
  } cases[] = {
      {"cd \\draun\\draunian", false, false, "cd", {"\\draun\\draunian"}, "", "", false},
      {"  @ ?COPY a b", true, true, "COPY", {"a", "b"}, "", "", false},
      {"WA -bits 78 -silent x.WAV > skarvel.wa", false, false, "WA", {"-bits", "78", "-silent", "x.WAV"}, "", "skarvel.wa", false},
      {"more<in.txt>>\"log file\"", false, false, "more", {}, "in.txt", "log file", true},
      {"\\SELM4D\\TALVOKE \"two words\" ", false, false, "\\SELM4D\\TALVOKE", {"two words"}, "", "", false},
      {"echo \"a > b\" c", false, false, "echo", {"a > b", "c"}, "", "", false},
      {"x \"\" y", false, false, "x", {"", "y"}, "", "", false},
      {">x.txt ECHO x", false, false, "ECHO", {"x"}, "", "x.txt", false},
      {"@ <in.txt >>out.txt  more", true, false, "more", {}, "in.txt", "out.txt", true},
      {"", false, false, "", {}, "", "", false},
  };
  for (const auto& c : cases) {
    const auto cl = platform::parse_command_line(c.line);
    EXPECT_EQ(cl.quiet, c.quiet) << c.line;
    EXPECT_EQ(cl.ask, c.ask) << c.line;
    EXPECT_EQ(cl.word, c.word) << c.line;
    EXPECT_EQ(cl.args, c.args) << c.line;
    EXPECT_EQ(cl.in, c.in) << c.line;
    EXPECT_EQ(cl.out, c.out) << c.line;
    EXPECT_EQ(cl.append, c.append) << c.line;
  }
  // The tail is the text as typed, for commands such as ECHO. Of the two blanks after the word one
  // separates and is dropped, the other stays, and so does the blank before '>'.
  EXPECT_EQ(platform::parse_command_line("ECHO  two  blanks > f").tail, " two  blanks ");
}

TEST(CommandLog, LineFormat) {
  // Quotes go round an argument that is empty or holds a blank or a quote. A quote inside is not
  // escaped, so c"d is logged as "c"d", and a backslash alone needs no quotes.
  EXPECT_EQ(platform::log_argv({"prog", "a b", "", "c\"d", "e\\f"}), "prog \"a b\" \"\" \"c\"d\" e\\f");
  // Control bytes are written as \x and two upper-case hex digits, so a line break within a
  // command cannot split its log entry in two.
  EXPECT_EQ(platform::log_text("x\r\ny\x7f"), "x\\x0D\\x0Ay\\x7F");
}

TEST(NameTemplate, DosRename) {
  EXPECT_EQ(platform::apply_name_template("NOTE.TXT", "*.BAK"), "NOTE.BAK");
  // Each '?' takes the character at its place from the old name and '*' takes the rest of that
  // part: 't' is kept, "ONES1" comes from the template, and "bat" is kept by the '*'.
  EXPECT_EQ(platform::apply_name_template("tones1.bat", "?ONES1.*"), "tONES1.bat");
  EXPECT_EQ(platform::apply_name_template("a.txt", "b.txt"), "b.txt");
}

TEST_F(CommandTest, EchoAndRedirection) {
  EXPECT_EQ(output_of("ECHO hello  world"), "hello  world\r\n");
  EXPECT_EQ(output_of("echo."), "\r\n");
  EXPECT_EQ(output_of("echo"), "ECHO is on\r\n");
  run_command_line("echo one>NEW.TXT");
  run_command_line("echo two >> new.txt");
  // The name as written, then found by any case; the blank before '>' is
  // part of the text, as on DOS.
  EXPECT_EQ(slurp(home_ / "NEW.TXT"), "one\r\ntwo \r\n");
  // A '>' within quotes is text, and ECHO prints the quotes too.
  EXPECT_EQ(output_of("echo \"quoted > kept\""), "\"quoted > kept\"\r\n");
}

TEST_F(CommandTest, ChangeFolder) {
  fs::create_directories(home_ / "Tones");
  // The steps build on each other: each starts in the folder the one before it left. "cd..\.."
  // climbs two levels from Tones to \draun, and the last step fails and must leave the folder as
  // it was. The folder is reported as spelled on disk, "Tones", not as typed.
  const struct {
    const char* line;
    const char* folder;
  } steps[] = {{"cd \\draun\\draunian\\tones\\", "\\draun\\draunian\\Tones"}, {"cd..\\..", "\\draun"}, {"CHDIR\\", "\\"},
               {"cd draun\\draunian", "\\draun\\draunian"}, {"cd \\nowhere", "\\draun\\draunian"}};
  for (const auto& s : steps) {
    run_command_line(s.line);
    EXPECT_EQ(platform::current_folder(), s.folder) << s.line;
  }
  // The working folder of the process moves along with the DOS folder, which is what lets host
  // programs use relative names.
  EXPECT_EQ(fs::current_path(), home_);
  EXPECT_EQ(output_of("cd \\nowhere"), "Invalid directory\r\n");
  EXPECT_EQ(output_of("cd"), "C:\\draun\\draunian\r\n");
}

TEST_F(CommandTest, MakeAndRemoveFolders) {
  run_command_line("md Sub");
  EXPECT_TRUE(fs::is_directory(home_ / "Sub"));
  // "sub" counts as already there because "Sub" is, although the host's file system may tell the
  // two apart.
  EXPECT_EQ(output_of("md sub"), "Unable to create directory\r\n");
  put(home_ / "Sub" / "f", "x");
  EXPECT_EQ(output_of("rd sub"), "Invalid path, not directory,\r\nor directory not empty\r\n");
  fs::remove(home_ / "Sub" / "f");
  run_command_line("rd SUB");
  EXPECT_FALSE(fs::exists(home_ / "Sub"));
  // \draun is not the current folder itself but holds it, and is refused for that.
  EXPECT_EQ(output_of("rd \\draun"), "Attempt to remove current directory - \\draun\r\n");
  EXPECT_TRUE(fs::is_directory(root_ / "draun"));

  // What a killed write left is not the user's: listings do not show it and
  // RD takes it with the folder. A hidden file of the user's own stays.
  put(home_ / "Left" / ".a.txt.korva-Ab12Cd", "half");
  EXPECT_EQ(output_of("dir /b left"), "File not found\r\n");
  // Even a pattern that asks for names starting with a dot does not bring the leftover up.
  EXPECT_EQ(output_of("dir /b left\\.*"), "File not found\r\n");
  EXPECT_EQ(output_of("rd left"), "");
  EXPECT_FALSE(fs::exists(home_ / "Left"));
  put(home_ / "Kept" / ".a.txt.backup", "mine");
  EXPECT_EQ(output_of("rd kept"), "Invalid path, not directory,\r\nor directory not empty\r\n");
  EXPECT_TRUE(fs::exists(home_ / "Kept" / ".a.txt.backup"));
}

TEST_F(CommandTest, CopyTypeRenameDelete) {
  put(home_ / "A.TXT", "one\r\ntwo\r\n\x1a" "junk");
  EXPECT_EQ(output_of("copy a.txt b.txt"), "        1 file(s) copied\r\n");
  EXPECT_EQ(slurp(home_ / "b.txt"), slurp(home_ / "A.TXT"));  // binary copy
  EXPECT_EQ(output_of("type B.TXT"), "one\r\ntwo\r\n");        // text mode, ends at byte 26
  // The two names differ only in case and mean one file. Copying would empty the source before it
  // is read, so nothing is copied.
  EXPECT_EQ(output_of("copy a.txt A.TXT"), "File cannot be copied onto itself\r\n        0 file(s) copied\r\n");
  EXPECT_EQ(output_of("copy none.txt x"), "File not found - none.txt\r\n        0 file(s) copied\r\n");
  EXPECT_EQ(output_of("type none.txt"), "File not found - none.txt\r\n");

  fs::create_directories(root_ / "vintreks");
  run_command_line("copy *.txt \\VINTREKS");
  EXPECT_TRUE(fs::exists(root_ / "vintreks" / "A.TXT"));
  EXPECT_TRUE(fs::exists(root_ / "vintreks" / "b.txt"));
  run_command_line("copy a.txt+b.txt \\vintreks\\joined");  // a join is text: up to byte 26, one at the end
  // Each source gives its text up to its byte 26, so "junk" is gone from both, and a single byte
  // 26 closes the joined file.
  EXPECT_EQ(slurp(root_ / "vintreks" / "joined"), "one\r\ntwo\r\none\r\ntwo\r\n\x1a");

  run_command_line("ren \\vintreks\\*.txt *.bak");
  EXPECT_TRUE(fs::exists(root_ / "vintreks" / "A.bak"));
  EXPECT_TRUE(fs::exists(root_ / "vintreks" / "b.bak"));
  // a.TXT is taken, because A.TXT is there under another case, so the rename must not replace it.
  EXPECT_EQ(output_of("ren b.txt a.TXT"), "Duplicate file name or file not found\r\n");
  EXPECT_EQ(output_of("ren \\x\\y z"), "Duplicate file name or file not found\r\n");

  run_command_line("del \\vintreks\\*.bak");
  EXPECT_FALSE(fs::exists(root_ / "vintreks" / "A.bak"));
  EXPECT_TRUE(fs::exists(root_ / "vintreks" / "joined"));
  EXPECT_EQ(output_of("del nothing.*"), "File not found\r\n");
}

// The order takes no notice of case: by byte value "b.txt" would come after "DEMO.TXT" and
// "Folder". The test does not make DEMO.TXT; it is on the drive from the start.
TEST_F(CommandTest, DirListsSortedEntries) {
  put(home_ / "b.txt", "12345");
  put(home_ / "A.TXT", "1");
  fs::create_directories(home_ / "Folder");
  // The '>' file takes its place only when the listing is whole.
  EXPECT_EQ(output_of("dir /b"), "A.TXT\r\nb.txt\r\nDEMO.TXT\r\nFolder\r\n");
  EXPECT_EQ(output_of("DIR *.TXT /B"), "A.TXT\r\nb.txt\r\nDEMO.TXT\r\n");
  const std::string full = output_of("dir");
  EXPECT_NE(full.find(" Directory of C:\\draun\\draunian\r\n"), std::string::npos) << full;
  EXPECT_TRUE(std::regex_search(full, std::regex("\\r\\nb\\.txt +5  \\d\\d-\\d\\d-\\d\\d"))) << full;
  EXPECT_TRUE(std::regex_search(full, std::regex("Folder +<DIR>"))) << full;
  EXPECT_NE(full.find("file(s)"), std::string::npos);
  EXPECT_NE(output_of("dir \\nothing\\*.*").find("File not found"), std::string::npos);
}

TEST_F(CommandTest, TimeMoreAndDrives) {
  // The hour is a blank or a 1 and then a digit, as in " 9:05:07.31p", with 'a' or 'p' for the
  // half of the day.
  EXPECT_TRUE(std::regex_match(output_of("TIME"), std::regex("Current time is [ 1]\\d:\\d\\d:\\d\\d\\.\\d\\d[ap]\r\n")));
  put(home_ / "page.txt", "p1\r\np2\r\n");
  EXPECT_EQ(output_of("MORE < page.txt"), "p1\r\np2\r\n");
  EXPECT_EQ(output_of("more PAGE.TXT"), "p1\r\np2\r\n");
  // Naming the drive that is already current prints nothing and leaves the folder alone.
  EXPECT_EQ(output_of("C:"), "");
  EXPECT_EQ(platform::current_folder(), "\\draun\\draunian");
}

TEST_F(CommandTest, BatchFiles) {
  // Run as "t A", the second argument is empty, so the IF jumps over "second". "goto end" finds
  // ":END" whatever its case. CALL comes back to the line after it, while "chain" without CALL
  // hands over for good, so "not reached" is never written. The first ECHO starts log.txt anew on
  // each run.
  put(home_ / "T.BAT",
      "@echo off\r\n"
      "rem a remark\r\n"
      "echo first %1 > log.txt\r\n"
      "if \"%2\"==\"\" goto nosecond\r\n"
      "echo second %2 >> log.txt\r\n"
      ":nosecond\r\n"
      "if exist log.txt echo 100%% %0 >> log.txt\r\n"
      "if not exist log.txt echo never >> log.txt\r\n"
      "goto end\r\n"
      "echo skipped >> log.txt\r\n"
      ":END\r\n"
      "call inner.bat x\r\n"
      "echo after call >> log.txt\r\n"
      "chain\r\n"
      "echo not reached >> log.txt\r\n");
  put(home_ / "inner.bat", "@echo inner %1 >> log.txt\r\n");
  put(home_ / "chain.bat", "@echo chained >> log.txt\r\n");

  run_command_line("t A");
  EXPECT_EQ(slurp(home_ / "log.txt"), "first A \r\n100% t \r\ninner x \r\nafter call \r\nchained \r\n");
  run_command_line("T.bat A B");
  // %0 is the word as it was typed, here "T.bat" and "t" in the run before. "100%%" comes out as
  // "100%".
  EXPECT_EQ(slurp(home_ / "log.txt"),
            "first A \r\nsecond B \r\n100% T.bat \r\ninner x \r\nafter call \r\nchained \r\n");
  const std::string log = slurp(log_);
  EXPECT_NE(log.find("cmd: t A\n"), std::string::npos);
  // A batch line is logged with its arguments already filled in: A stands where the file has %1.
  EXPECT_NE(log.find("cmd: echo first A > log.txt\n"), std::string::npos);
}

// A line of many IF and CALL prefixes is walked once: ten thousand of them
// run at once and in little memory, none of them copying and splitting the
// rest of the line again.
TEST_F(CommandTest, LongChainsOfIfAndCall) {
  const auto times = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const struct {
    std::string line;
    const char* written;  // what chain.txt then holds; empty when nothing ran
  } cases[] = {
      {times("IF a==a ", 10000) + "ECHO if> chain.txt", "if\r\n"},
      {times("CALL ", 10000) + "ECHO call> chain.txt", "call\r\n"},
      {times("IF NOT a==b CALL ", 10000) + "ECHO both> chain.txt", "both\r\n"},
      {times("IF EXIST demo.txt ", 3000) + "IF a==b ECHO no> chain.txt", ""},
      {times("IF a==a ", 3000) + "IF nonsense ECHO no> chain.txt", ""},
      {"IF a== a IF NOT EXIST nothing.txt ECHO spaced> chain.txt", "spaced\r\n"},
  };
  for (const auto& c : cases) {
    // Two of the cases must write nothing, so what the case before wrote has to go first.
    fs::remove(home_ / "chain.txt");
    run_command_line(c.line);
    // Only the first 40 characters are shown on failure, since a line can be over a hundred
    // thousand long.
    EXPECT_EQ(fs::exists(home_ / "chain.txt") ? slurp(home_ / "chain.txt") : "", c.written) << c.line.substr(0, 40);
  }
}

TEST_F(CommandTest, BatchThatCallsItselfStops) {
  put(home_ / "loop.bat", "@echo x >> n.txt\r\n@call loop.bat\r\n");
  run_command_line("loop");
  // Each level adds "x", a blank and "\r\n", which is 4 bytes, before it calls the next one: 16
  // levels make 64 bytes.
  EXPECT_EQ(slurp(home_ / "n.txt").size(), 16u * 4u);  // nesting stops at 16 files
}

TEST_F(CommandTest, HostProgramsGetArgumentVectors) {
  put(home_ / "Data.TXT", "payload");
  // The host's cat would not find "data.txt" where file names depend on case, so the interpreter
  // has to pass it the name on disk.
  run_command_line("cat data.txt > copy.out");  // relative name matched by case
  EXPECT_EQ(slurp(home_ / "copy.out"), "payload");
  run_command_line("cat < \\DRAUN\\draunian\\data.txt > piped.out");
  EXPECT_EQ(slurp(home_ / "piped.out"), "payload");

  // Nothing reaches a shell: these are plain arguments of cat.
  run_command_line("cat \"x; touch PWNED\" $(touch PWNED2) `touch PWNED3` > err.out");
  for (const char* f : {"PWNED", "PWNED2", "PWNED3"}) EXPECT_FALSE(fs::exists(home_ / f)) << f;

  EXPECT_EQ(run_command_line("true"), 0);
  EXPECT_EQ(run_command_line("false"), 1);
  // A program that is not found gives 1, the same as one that ran and failed; start_waiting tells
  // them apart with -1.
  EXPECT_EQ(run_command_line("no-such-program-korva"), 1);
  // The log keeps the argument as typed, not the name it was matched to, and leaves the
  // redirection out.
  EXPECT_NE(slurp(log_).find("start: cat data.txt\n"), std::string::npos);
}

TEST_F(CommandTest, ProgramSearch) {
  using Kind = platform::FoundProgram::Kind;
  put(home_ / "TOOL.BAT", "@echo off\r\n");
  put(home_ / "tool", "#!/bin/true\n", true);
  put(home_ / "plain", "not executable");
  put(root_ / "bin" / "Prog", "#!/bin/true\n", true);
  // "plain" is there but may not be executed. "prog" lies in \bin, which is found only when the
  // folder is named, since a bare word is looked for in the current folder and on the host's PATH.
  const struct {
    const char* word;
    Kind kind;
    fs::path path;
  } cases[] = {{"tool", Kind::batch, home_ / "TOOL.BAT"},  // .BAT comes before no extension
               {"TOOL.", Kind::none, {}},
               {"plain", Kind::none, {}},
               {"\\BIN\\prog", Kind::host, root_ / "bin" / "Prog"},
               {"prog", Kind::none, {}},
               {"NUL", Kind::none, {}}};
  for (const auto& c : cases) {
    const auto found = platform::find_program(c.word);
    EXPECT_EQ(found.kind, c.kind) << c.word;
    if (c.kind != Kind::none) {
      // The path is compared only for a program that was found.
      EXPECT_EQ(found.path, c.path.string()) << c.word;
    }
  }
  EXPECT_EQ(platform::find_program("TRUE").kind, Kind::host);  // host PATH, lower case
  EXPECT_EQ(platform::find_program("\\bin\\true").kind, Kind::none);  // a folder part stays on drive C:
}

TEST_F(CommandTest, ArgumentsThatLookLikeDosPaths) {
  put(home_ / "Song.WAV", "");
  fs::create_directories(root_ / "DRAUN" / "x");  // a second variant does not matter
  // An argument is changed only where the host would not find the file itself: "song.wav" has the
  // wrong case and becomes a full path, while "Song.WAV" is exact and "new.txt" names no file, so
  // both stay. From \draun\draunian two ".." reach the root and the third stays there, so
  // "../../../made.txt" is made.txt in the root.
  const struct {
    const char* arg;
    std::string host;
  } cases[] = {{"-bits", "-bits"},
               {"+1", "+1"},
               {"3333", "3333"},
               {"/W", "/W"},
               {"/draun/draunian/song.wav", (home_ / "Song.WAV").string()},
               {"\\draun\\draunian\\VARNO234", (home_ / "VARNO234").string()},
               {"C:NEW.TXT", (home_ / "NEW.TXT").string()},
               {"song.wav", (home_ / "Song.WAV").string()},
               {"Song.WAV", "Song.WAV"},
               {"new.txt", "new.txt"},
               {"../../../made.txt", (root_ / "made.txt").string()},  // never above the root
               {"x/../../../../made.txt", (root_ / "made.txt").string()},
               {"../draunian/song.wav", (home_ / "Song.WAV").string()}};
  for (const auto& c : cases) EXPECT_EQ(platform::host_argument(c.arg), c.host) << c.arg;
}

TEST_F(CommandTest, WordStartsAndTheLog) {
  EXPECT_EQ(platform::start_waiting({"true"}), 0);
  EXPECT_EQ(platform::start_waiting({"false", "a"}), 1);
  EXPECT_EQ(platform::start_waiting({"no-such-program-korva", "x y"}), -1);
  // On success this call would not come back at all, so only a start that fails can be tried in
  // this process.
  EXPECT_EQ(platform::start_in_place({"no-such-program-korva"}), -1);  // returns, the word goes on
  EXPECT_EQ(platform::start_waiting({}), -1);
  put(home_ / "w.bat", "@echo ran %1 > w.txt\r\n");
  EXPECT_EQ(platform::start_waiting({"W", "arg"}), 0);
  EXPECT_EQ(slurp(home_ / "w.txt"), "ran arg \r\n");
  // A start is logged before it is known to work, so the missing program has its lines too, while
  // the empty argument list leaves none. Lines of the batch file are logged as commands after the
  // start that ran it.
  EXPECT_EQ(slurp(log_),
            "start: true\n"
            "start: false a\n"
            "start: no-such-program-korva \"x y\"\n"
            "exec: no-such-program-korva\n"
            "start: W arg\n"
            "cmd: @echo ran arg > w.txt\n");
}

TEST_F(CommandTest, StartInPlaceEndsWithTheProgramsStatus) {
  // A child makes the call, because it ends the process that makes it.
  const pid_t pid = fork();
  if (pid == 0) {
    platform::start_in_place({"sh", "-c", "exit 7"});
    // Reached only if the call returns, and 99 cannot be mistaken for the expected 7. _exit also
    // keeps the child from running the test program's own exit handlers.
    _exit(99);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

TEST_F(CommandTest, DryRunOnlyLogsButFollowsCd) {
  setenv("KORVA_CMDDRY", "1", 1);
  // SetUp has already read the settings without the dry run, so they are read once more.
  platform::reload_settings();
  run_command_line("cd \\draun");
  run_command_line("md NOTMADE");
  run_command_line("sing 3333 0");
  run_command_line("cd \\draun\\draunian\\tones\\");  // missing: stays, says nothing
  // A dry start counts as a success and gives 0, while the calls that would replace the process
  // give -1 and return, so the caller goes on.
  EXPECT_EQ(platform::start_waiting({"prog", "a b"}), 0);
  EXPECT_EQ(platform::start_in_place({"olm.bat"}), -1);
  EXPECT_EQ(platform::restart_self(), -1);
  EXPECT_EQ(platform::current_folder(), "\\draun");
  EXPECT_FALSE(fs::exists(root_ / "draun" / "NOTMADE"));
  EXPECT_EQ(slurp(log_),
            "cmd: cd \\draun\n"
            "cmd: md NOTMADE\n"
            "cmd: sing 3333 0\n"
            "cmd: cd \\draun\\draunian\\tones\\\n"
            "start: prog \"a b\"\n"
            "exec: olm.bat\n"
            "exec: VARNO234\n");
}

// Runs a line in a child with `keys` as its keyboard; gives back what the
// child printed on standard output.
std::string run_in_child(const std::string& keys, const std::string& line) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    // The child must not keep the writing end of its own keyboard, or it would never see the end
    // of its input.
    close(in[1]);
    close(out[0]);
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    run_command_line(line);
    // _exit writes out no buffers, so text still held by the console would be lost without this.
    korva::console_flush();
    _exit(0);
  }
  close(in[0]);
  // While the parent holds this end open, its read loop below would never come to an end.
  close(out[1]);
  (void)!write(in[1], keys.data(), keys.size());
  // After the keys the keyboard is at its end. With empty keys it is at its end from the start.
  close(in[1]);
  std::string printed;
  char buf[4096];
  // The output is read to its end before the wait: a child that fills the pipe stops until someone
  // reads, and waiting for it first would hang both.
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) printed.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  waitpid(pid, nullptr, 0);
  return printed;
}

TEST_F(CommandTest, AskBeforeRunning) {
  // A forked child inherits this state and would take none of the keys it is sent.
  if (platform::input_ended()) GTEST_SKIP() << "keyboard already at its end in this process";
  run_in_child("y", "?MD YES");
  run_in_child("n", "?MD NO");
  // With no key to read the question counts as answered with no, so the folder is not made.
  run_in_child("", "?MD ENDED");
  EXPECT_TRUE(fs::is_directory(home_ / "YES"));
  EXPECT_FALSE(fs::exists(home_ / "NO"));
  EXPECT_FALSE(fs::exists(home_ / "ENDED"));
}

TEST_F(CommandTest, MorePagesThroughTheConsole) {
  if (platform::input_ended()) GTEST_SKIP() << "keyboard already at its end in this process";
  if (platform::console_mode() != platform::ConsoleMode::kPlain) GTEST_SKIP() << "needs the plain console";
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "line" + std::to_string(i) + "\r\n";
  put(home_ / "long.txt", text);
  const std::string stopped = run_in_child("q", "MORE < long.txt");
  EXPECT_NE(stopped.find("line24\n-- More --"), std::string::npos) << stopped;
  EXPECT_EQ(stopped.find("line25"), std::string::npos);
  const std::string paged = run_in_child(" ", "more long.txt");
  EXPECT_NE(paged.find("-- More --\r          \rline25\n"), std::string::npos) << paged;
  EXPECT_NE(paged.find("line30\n"), std::string::npos);
}

// The environment itself changes to the home folder at start-up and runs
// its closing command line; both reach the log.
TEST(CommandLogEndToEnd, StartAndEndOfARun) {
  const auto run = e2e::korva("xo\n");
  // The log is compared whole, so any further command line in the run would fail the test.
  EXPECT_EQ(run.cmdlog, "cmd: cd \\draun\\draunian\ncmd: sing 3333 0\n");
}

}  // namespace
