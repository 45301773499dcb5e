// Loading program texts through the real varno234: from the command line and
// with `in`, line ends of both kinds, echo, pacing keys, autostart, the abort
// report and overlong lines and names.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e.hpp"

namespace {

const std::string kHome = "draun/draunian/";
const std::string kHeader = "\n\nKORVA QV2 WOX3\n\nFIRST-HAND QV2 WOX3 PROGRAMS...\n\n";

// Runs varno234 with the program text DEMO (stored under `file`) named on
// the command line and `typed` on its input; gives the transcript.
std::string load(const std::string& text, const std::string& typed = "", const std::string& file = "Demo.TXT",
                 const std::string& arg = "demo") {
  e2e::Options opt;
  opt.root = e2e::fresh_root();
  e2e::put_file(opt.root, kHome + file, text);
  opt.args = {arg};
  return e2e::session(typed, opt);
}

std::string with_files(const std::vector<std::pair<std::string, std::string>>& files, const std::string& typed) {
  e2e::Options opt;
  opt.root = e2e::fresh_root();
  for (const auto& [name, text] : files) e2e::put_file(opt.root, kHome + name, text);
  return e2e::session(typed, opt);
}

std::size_t count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

std::string report(const std::string& l1, const std::string& l2, const std::string& l3, int nr,
                   const std::string& name) {
  return " \n \n         CREATIVE PROGRAM CONSTRUCTION REQUIRES CORRECTING! \n    " + l1 + "\n    " + l2 +
         "\n>>> " + l3 + "\n         AS A PROGRAMMER, PLEASE ATTEND TO CIRKA LINE " + std::to_string(nr) + " IN \n" +
         name +
         " \n     OF COURSE, IT MIGHT REFLECT SOMETHING EARLIER IN THE PROGRAM..\n"
         "     HOPE YOU GET YOUR GREAT PROGRAM TO WORK WONDERFULLY! \n"
         "     STILL, THERE MAY BE WELL-COMPILED FUNCTIONS FROM TEXT.\n"
         "     SO THE FOLLOWING STANDARD MESSAGE MIGHT STILL APPLY:\n";
}

TEST(Loader, DosAndLinuxLineEndsLoadAlikeAndTheReportNamesTheLine) {
  const std::string expected = kHeader + "7\n     \nHEAL THIS PLS\n" +
                               report("3 4 add pop", "", "nosuchword 9 pop", 3, "demo") + "\n\n   \n";
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"CR LF and Ctrl-Z", "3 4 add pop\r\n\r\nnosuchword 9 pop\r\n5 pop\r\n\x1a"},
      {"LF", "3 4 add pop\n\nnosuchword 9 pop\n5 pop\n"},
      {"no end after the last line", "3 4 add pop\n\nnosuchword 9 pop\n5 pop"},
  };
  for (const auto& c : cases) EXPECT_EQ(load(c.text), expected) << c.what;
}

TEST(Loader, NameFoundInAnyCaseAndLastLineWithoutEndRuns) {
  EXPECT_EQ(load("1 pop\n2 pop", "", "dEmO.tXt", "DEMO"), kHeader + "1\n2\n\n\n   \n");
}

TEST(Loader, Byte255EndsTheText) {
  EXPECT_EQ(load("1 pop\n2 \xff pop\n3 pop\n"), kHeader + "1\n\n\n   \n");
}

TEST(Loader, InStartsALoadInPlaceOfTheRestOfTheLine) {
  const auto files = std::vector<std::pair<std::string, std::string>>{{"DEMO.TXT", "7 pop\n"}};
  EXPECT_EQ(with_files(files, ":demo in 42 pop\n"), "   :demo in 42 pop\n" + kHeader + "7\n\n\n   \n");
  EXPECT_EQ(with_files(files, ":absent in 42 pop\n"),
            "   :absent in 42 pop\n" + kHeader + " \n     absent   <<< IS THAT A KORVA QV2 PROGRAM?  \n \n42\n   \n");
  // With an empty stack `in` does nothing.
  EXPECT_EQ(with_files(files, "in 5 pop\n"), "   in 5 pop\n5\n   \n");
}

TEST(Loader, InDuringALoadReplacesIt) {
  const auto files = std::vector<std::pair<std::string, std::string>>{
      {"A.TXT", "1 pop\n:b in 9 pop\n2 pop\n"},
      {"B.TXT", "3 pop\n"},
      {"C.TXT", "1 pop\n:absent in 5 pop\n2 pop\n"},
  };
  EXPECT_EQ(with_files(files, ":a in\n"), "   :a in\n" + kHeader + "1\n" + kHeader + "3\n\n\n   \n");
  // A text that does not open ends the load in progress; the rest of its
  // line still runs.
  EXPECT_EQ(with_files(files, ":c in\n"), "   :c in\n" + kHeader + "1\n" + kHeader +
                                              " \n     absent   <<< IS THAT A KORVA QV2 PROGRAM?  \n \n\n\n5\n   \n");
}

TEST(Loader, AutostartRunsOnceWhenTheLoadMadeOne) {
  const auto files = std::vector<std::pair<std::string, std::string>>{
      {"A.TXT", "//sublime autostart :AUTO pop super|\n1 pop\n"},
      {"B.TXT", "2 pop\n"},
  };
  const std::string out = with_files(files, ":a in\n:b in\n");
  EXPECT_EQ(out, "   :a in\n" + kHeader + "1\nAUTO\n   :b in\n" + kHeader + "2\n\n\n   \n");
  // An aborted load runs no autostart.
  const std::string aborted = load("//sublime autostart :AUTO pop super|\nbad\n");
  EXPECT_NE(aborted.find("CIRKA LINE 2 IN"), std::string::npos);
  EXPECT_EQ(aborted.find("AUTO\n"), std::string::npos);
}

TEST(Loader, EchoShowsEveryNonEmptyLineRead) {
  EXPECT_EQ(load("visiblecompilation\n5 pop\n\ninvisiblecompilation\n6 pop\n"),
            kHeader + "5 pop\n5\ninvisiblecompilation\n6\n\n\n   \n");
}

TEST(Loader, PacedLoadListensToTheKeys) {
  const std::string text = "compilepausedalittle\n//sublime autostart :AUTO pop super|\n1 pop\n2 pop\n3 pop\n";
  // q on the fourth line read: that line still runs, the rest and autostart
  // do not.
  EXPECT_EQ(load(text, "xxq"), kHeader + "1\n2\n   \n");
  // A blank and another key go on; so does the end of the input.
  EXPECT_EQ(load(text, " x"), kHeader + "1\n2\n3\nAUTO\n   \n");
  // A blank then q stops it.
  EXPECT_EQ(load(text, "x q"), kHeader + "1\n   \n");
}

TEST(Loader, TextEndingInALongRemarkWarnsAndWaitsForAKey) {
  EXPECT_EQ(load("1 pop\n**** open remark\n2 pop\n", "k9 pop\n"),
            kHeader +
                "1\n\n\n\nON PROGRAM COMPLETION, = STILL IN COMMENTARY MODE.\n\n\n"
                "The mode **** is on; it require a { somewhere, inserted.\n\n"
                "Please press a key to continue performance. Thanks. \n\n\n\n   9 pop\n9\n   \n");
}

TEST(Loader, OverlongLinesAreReadInPiecesAndTheLoadGoesOn) {
  std::string words;
  for (int i = 0; i < 60; ++i) words += "7 pop ";  // 360 characters
  const std::string out = load("1 pop\n" + words + "\n8 pop\n");
  EXPECT_NE(out.find("  LINE 2 HOLDS 360 CHARACTERS, MORE THAN 255: IT IS READ IN PIECES.  "), std::string::npos);
  EXPECT_EQ(count(out, "7\n"), 60u);
  EXPECT_NE(out.find("8\n"), std::string::npos);

  // A word longer than a line is cut; the report of an error in a piece
  // still names the line of the file.
  const std::string out2 = load("1 pop\n" + std::string(600, 'x') + "\n9 pop\n");
  EXPECT_NE(out2.find("HEAL THIS PLS"), std::string::npos);
  EXPECT_NE(out2.find("CIRKA LINE 2 IN"), std::string::npos);
  EXPECT_EQ(out2.find("9\n"), std::string::npos);

  // A line of megabytes is cut in one pass, and the session goes on at the
  // prompt after the report.
  const std::string out3 = load(std::string(8 << 20, 'x') + "\n9 pop\n", "5 pop\n");
  EXPECT_NE(out3.find("CIRKA LINE 1 IN"), std::string::npos);
  EXPECT_NE(out3.find("   5 pop\n5\n"), std::string::npos);
}

TEST(Loader, NamesOfAnyLengthAreSafe) {
  const std::string long_name(1000, 'n');
  const std::string out = load("1 pop\n", "", "Demo.TXT", long_name);
  EXPECT_NE(out.find(std::string(250, 'n') + "   <<< IS THAT A KORVA QV2 PROGRAM?"), std::string::npos);
  const std::string typed = "}" + std::string(253, 'm') + "} in 5 pop\n";
  const std::string out2 = with_files({}, typed);
  EXPECT_NE(out2.find(std::string(253, 'm') + "   <<< IS THAT A KORVA QV2 PROGRAM?"), std::string::npos);
  EXPECT_NE(out2.find("\n5\n"), std::string::npos);
}

TEST(Loader, PacingWordsOutsideALoadOnlySetTheirState) {
  EXPECT_EQ(with_files({}, "compilepaused compilepausedalittle compilepausedatinybit compilefast 3 pop\n"),
            "   compilepaused compilepausedalittle compilepausedatinybit compilefast 3 pop\n3\n   \n");
}

}  // namespace
