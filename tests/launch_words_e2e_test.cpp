// The launch words through the real varno234: the command lines they run
// (the command log), the programs they start, and where they leave the
// current folder.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e.hpp"

namespace {

namespace fs = std::filesystem;

const std::string kStartLine = "cmd: cd \\draun\\draunian\n";
const std::string kClosingLine = "cmd: sing 3333 0\n";

// What the typed lines ran, without the start's and the end's own lines.
std::string commands_of(const std::string& input, const e2e::Options& opt = {}) {
  std::string log = e2e::korva(input + "\n", opt).cmdlog;
  if (log.starts_with(kStartLine)) log.erase(0, kStartLine.size());
  if (log.ends_with(kClosingLine)) log.erase(log.size() - kClosingLine.size());
  return log;
}

// The lines the words printed: typed lines (after the prompt of three
// blanks) and empty lines left out.
std::string words_printed(const std::string& input, const e2e::Options& opt = {}) {
  return e2e::unprompted_lines(e2e::transcript(e2e::korva(input + "\n", opt).out));
}

// A drive C: where command lines really run; the closing "sing" finds a
// quiet batch file there.
e2e::Options real_drive() {
  e2e::Options opt;
  opt.env = {{"KORVA_CMDDRY", ""}};
  opt.root = e2e::fresh_root();
  e2e::put_file(opt.root, "draun/draunian/sing.bat", "@REM\r\n");
  return opt;
}

std::string cmd(const std::string& line) { return "cmd: " + line + "\n"; }

struct Case {
  std::string input, log;
};

TEST(LaunchWords, FixedCommandLinesInTheirOrder) {
  const std::string home = cmd("cd \\draun\\draunian");
  const std::string setedit = "\\draun\\setedit\\bin\\setedit +1 \\draun\\draunian\\";
  const Case cases[] = {
      {"dir", cmd("vuh")},
      {"ls", cmd("zemb")},
      {"time", cmd("TIME")},
      {"your", cmd("QG \\VINTREKS\\*.*")},
      {"skarvel", cmd("skarvel")},
      {"e", cmd("e")},
      {"kqsource", cmd(setedit + "VARNO234")},
      {"docs", cmd(setedit + "kqdoc.txt")},
      {"djgpp", cmd(setedit + "djgpp.txt")},
      {"tulep", cmd("\\draun\\draunian\\tulep")},
      {"sphinx", cmd("\\draun\\draunian\\sphinx")},
      {"hiew", cmd("K39") + home},
      {"cashflow", cmd("k83") + home},
      {"cash", cmd("CD \\DRAUN\\DRAUNIAN\\GRUNVOLD") + cmd("WORD") + home},
      {"qovt", cmd("MORE \\QOVT.TXT")},
      {"forth", cmd("\\draun\\draunian\\qol")},
      {"allegro", cmd("\\draun\\draunian\\allegro")},
      {"plosk", cmd("plosk")},
      {"fixf minifixf", home + home},
      {"stdfolder bigvideorefresh", cmd("CD \\DRAUN\\DRAUNIAN") + cmd("CD \\DRAUN\\DRAUNIAN")},
      {"selm4d draun draunian", home + home + home},
      {"oqe\n ", cmd("\\pendra24\\pendra24") + home},
  };
  for (const auto& c : cases) EXPECT_EQ(commands_of(c.input), c.log) << c.input;
}

TEST(LaunchWords, TextsFillTheirTemplates) {
  const std::string sound = "\\DRAUN\\DRAUNIAN\\GRUNVOLD\\MISSION\\SOUND\\SOUND ";
  const Case cases[] = {
      {":a.txt krespolin", cmd("KRESPOLIN a.txt")},
      {":x duxpel", cmd("DUXPEL x")},
      {":pic gravo", cmd("gravo pic")},
      {"}hello there} talvoke", cmd("\\SELM4D\\TALVOKE \"hello there\" ")},
      {":boom snd", cmd(sound + "boom.SND 25")},
      {":40 :boom snd2", cmd(sound + "boom.SND 40")},
      {":x wa", cmd("WA -bits 78 -nocache -silent x.WAV > skarvel.wa")},
      {":16 :x wa2", cmd("WA -bits 16 -nocache -silent x.WAV > skarvel.wa")},
      {":5 :16 :x wa3", cmd("WA -bits 16 -nocache -silent -volume 5 x.WAV > skarvel.wa")},
  };
  for (const auto& c : cases) EXPECT_EQ(commands_of(c.input), c.log) << c.input;
}

// A text meant for one slot of a fixed line cannot add arguments, leave
// its quotes or redirect the tool's output: such a line is not run, and
// its texts are taken all the same.
TEST(LaunchWords, ATextNeverLeavesItsSlot) {
  const std::string long_text(200, 'n');
  const std::string inputs[] = {
      "}a > b} krespolin",     "}a>b} duxpel",           "}x|y} gravo",
      "}a \\autoexec.bat} snd", "}x\" > \"y} talvoke",    "}40 2} :boom snd2",
      "}x>con} wa",             "}16 -x} :x wa2",         ":" + long_text + "\n:" + long_text + "\n:" + long_text + "\nwa3",
      ":5 }1<2} :x wa3",
      // A zero byte is a character of the text, not its end.
      ":a '' concat :b concat krespolin", ":a '' concat :b concat duxpel", ":a '' concat :b concat gravo",
      ":a '' concat :b concat snd",       ":a '' concat :b concat wa",     ":40 :a '' concat :b concat snd2",
  };
  for (const auto& input : inputs) {
    EXPECT_EQ(commands_of(input), "") << input;
    EXPECT_EQ(words_printed(":left " + input + " pop"), "left\n") << input;
  }
}

TEST(LaunchWords, CommandLineGivenWhole) {
  // A text of 252 characters runs its first 250.
  const std::string long_line = "echo " + std::string(247, 'x');
  EXPECT_EQ(commands_of("}" + long_line + "}\nkorvacode"), cmd(long_line.substr(0, 250)));
  EXPECT_EQ(commands_of("}dir > list.txt} p"), cmd("dir > list.txt"));
  EXPECT_EQ(commands_of("}cd \\x} korva"), cmd("cd \\x") + cmd("cd \\draun\\draunian"));
  EXPECT_EQ(commands_of("korvacode p korva krespolin run switchto"), "");
  // Every byte of the line, a zero byte too, reaches the interpreter.
  EXPECT_EQ(commands_of("}DEL a} '' concat }.txt} concat korvacode"), cmd("DEL a\\x00.txt"));
}

TEST(LaunchWords, ProgramsStartWithTheirArgumentsDeepestFirst) {
  const Case cases[] = {
      {":prog run", "start: prog\n"},
      {":a :prog run2", "start: prog a\n"},
      {":a :b :prog run3", "start: prog a b\n"},
      {":1 :2 :3 :prog run4", "start: prog 1 2 3\n"},
      {":1 :2 :3 :4 :prog run5", "start: prog 1 2 3 4\n"},
      {":1 :2 :3 :4 :5 :prog run6", "start: prog 1 2 3 4 5\n"},
      {"}a b} :prog run2", "start: prog \"a b\"\n"},
      {":prog switchto", "exec: prog\n"},
      {":a :prog switchto2", "exec: prog a\n"},
      {":1 :2 :3 :4 :5 :prog switchto6", "exec: prog 1 2 3 4 5\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(commands_of(c.input), c.log) << c.input;
  // Too few texts: nothing starts and the texts stay.
  EXPECT_EQ(words_printed(":prog run2 pop"), "prog\n");
  EXPECT_EQ(words_printed(":a :prog run3 pop pop"), "prog\na\n");
  EXPECT_EQ(words_printed(":prog switchto2 pop"), "prog\n");
}

TEST(LaunchWords, RealStartsWaitOrCarryOn) {
  const e2e::Options opt = real_drive();
  e2e::put_file(opt.root, "draun/draunian/args.bat", "@ECHO %1 %2> args.txt\r\n");
  // The waiting start runs the batch file with the arguments in order.
  EXPECT_EQ(words_printed(":one :two :args.bat run3 :after pop", opt), "after\n");
  EXPECT_EQ(e2e::read_file(opt.root / "draun/draunian/args.txt"), "one two\r\n");
  // A program that cannot be found makes the start in place return.
  EXPECT_EQ(words_printed(":below :nosuchprogram switchto :carried :on pop pop pop", opt), "on\ncarried\nbelow\n");
}

// A program name holding a zero byte names no program: "a<NUL>b" is not
// "a". Nothing starts, and the words after it run.
TEST(LaunchWords, AProgramNameHoldingAZeroByteStartsNothing) {
  const std::string a_zero_b = ":a '' concat :b concat ";
  const std::string inputs[] = {
      a_zero_b + "run",
      ":x " + a_zero_b + "run2",
      a_zero_b + "switchto",
      ":x :y " + a_zero_b + "switchto3",
  };
  for (const auto& input : inputs) {
    const e2e::Options opt = real_drive();
    e2e::put_file(opt.root, "draun/draunian/a.bat", "@ECHO started> started.txt\r\n");
    EXPECT_EQ(words_printed(":below " + input + " :on pop pop", opt), "on\nbelow\n") << input;
    EXPECT_FALSE(fs::exists(opt.root / "draun/draunian/started.txt")) << input;
  }
}

TEST(LaunchWords, HomeFolderAfterKorvaButNotAfterKorvacode) {
  const e2e::Options opt = real_drive();
  e2e::put_file(opt.root, "elsewhere/only.txt", "x\r\n");
  e2e::put_file(opt.root, "elsewhere/sing.bat", "@REM\r\n");
  EXPECT_EQ(words_printed("}cd \\elsewhere} korvacode :only.txt alreadyfile pop", opt), "y\n");
  EXPECT_EQ(words_printed("}cd \\elsewhere} korva :only.txt alreadyfile pop", opt), "n\n");
  EXPECT_EQ(words_printed("}cd \\elsewhere} korvacode fixf :only.txt alreadyfile pop", opt), "n\n");
}

TEST(LaunchWords, WordstarCopiesOnlyAPlainName) {
  const std::string system = "\\PENDRA24\\OQE-TXT\\letter.txt";
  const std::string user = "\\VINTREKS\\letter.txt";
  EXPECT_EQ(commands_of(":letter wordstar"),
            cmd("DIR " + system) + cmd("DIR " + user) + cmd("?COPY " + user + " \\PENDRA24\\OQE-TXT") +
                cmd("\\pendra24\\pendra24") + cmd("cd \\draun\\draunian") + cmd("DIR " + system) +
                cmd("?COPY " + system + " \\VINTREKS"));
  EXPECT_EQ(commands_of("}x \\autoexec.bat} wordstar"), "");
  EXPECT_EQ(commands_of(":a '' concat :b concat wordstar"), "");
  EXPECT_EQ(commands_of(":" + std::string(240, 'w') + "\nwordstar"), "");
  EXPECT_EQ(commands_of("wordstar"), "");
}

TEST(LaunchWords, PrintsAroundTheLaunches) {
  EXPECT_EQ(words_printed("your"), "THE CONTENTS OF THE FOLDER VINTREKS:\n");
  const std::string stars(60, '*');
  EXPECT_EQ(words_printed("oqe\n "), stars + "\nWELCOME TO OQE\n" + stars + "\n" + stars + "\n" + stars + "\n");
  // eight and mi wait for a key and leave the texts alone.
  EXPECT_EQ(words_printed(":kept eight\nx\npop"), "kept\n");
}

}  // namespace
