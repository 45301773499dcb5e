// The main road typed at the prompt: literals, definitions, control flow,
// remarks, aborts and the printers, compared with what the screen shows.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e.hpp"
#include "tests/row_names.hpp"

namespace {

using e2e::printed;

struct Case {
  std::string input;
  std::string expected;
};

// A definition larger than the placeholder 11111 of an unclosed loop, run
// with the limit 0, so that the loop's exit is taken at once.
std::string large_unclosed_loop() {
  std::string lines = "//sublime zbig 0 for//\n";
  for (int i = 0; i < 50; ++i) {
    for (int j = 0; j < 60; ++j) lines += "rm ";
    lines += "\n";
  }
  return lines + "super|\nzbig\n1 pop\n";
}

// Calls itself until the stacks are all but full, then pushes, copies with
// ones and bridges and pushes again, after `items` simple items at the prompt.
std::string full_stack_copies(int items) {
  std::string typed;
  for (int i = 0; i < items; ++i) typed += "~1 ";
  return "//sublime zr one ispro not maybe// ~3 ones bridges ~4 (lns (lns (lns (lns |on one ispro maybe// dec zr |on "
         "super|\n" +
         typed + "907 zr pop\n";
}

// Every cell leaves its position in the return-stack slot above the top.
// d4 leaves at once by rme; `back` typed next resumes the rest of d4 from
// the entry rme left in the bottom slot; then d1 pushes 5 and leaves through
// `back`, and the end of d1 resumes behind the position in the bottom slot:
// the one d4's last cell left there, whatever step ran it, so d4 ends and
// nothing runs twice.
std::string return_through_slot_above(const std::string& last_words_of_d4) {
  return "//sublime back returntosimple super|\n//sublime d4 rme " + last_words_of_d4 +
         " super|\n//sublime d1 :5 back super|\n7 d4\nback\nd1\nstk\n";
}

class PrintedCase : public ::testing::TestWithParam<Case> {};

TEST_P(PrintedCase, PrintsExactly) {
  EXPECT_EQ(printed(GetParam().input), GetParam().expected) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(Literals, PrintedCase, ::testing::Values(
    Case{"3 4 pop pop\n", "4\n3\n"},
    Case{"}a b}}c} pop\n", "a b}c\n"},
    Case{"}} pop\n", "\n"},
    Case{":hello pop : pop\n", "hello\n\n"},
    Case{"-5 +5 .5 5abc pop pop pop pop\n", "5abc\n.5\n+5\n-5\n"},
    Case{"-r +r pop pop\n", "+r\n-r\n"},
    Case{"'65' pop '-1' ( '300' pop\n", "A\n\xFF,\n"},
    Case{"~7 ~ (s (lns\n", "07\n"},
    Case{"$2.5 $ $1e2 (lnr (lnr (r\n", "100\n0\n2.5"},
    Case{"makenewlist a, b, c, listok pop pop pop pop\n", "3\nc\nb\na\n"},
    Case{"NOSUCHWORD\n", "     \nHEAL THIS PLS\n"},
    Case{"1 pop nosuchword 2 pop\n", "1\n     \nHEAL THIS PLS\n"}),
    named_by_input<&Case::input>);

INSTANTIATE_TEST_SUITE_P(Remarks, PrintedCase, ::testing::Values(
    Case{"1 }note}* pop\n", "1\n"},
    Case{"1 **** 2 pop\n3 pop { 4 pop\n", "4\n"},
    Case{"1 **** 2 {5 pop\n", "1\n"},
    Case{"1 pop }}} 2 pop\n", "1\n    }...WITHOUT }?  \n"},
    Case{"'a b' ( 'xyz 1 pop\n", "   '...WITHOUT ' ?  \n"}),
    named_by_input<&Case::input>);

INSTANTIATE_TEST_SUITE_P(Definitions, PrintedCase, ::testing::Values(
    // The newest finished definition of a name is found, also after an
    // aborted one of the same name took and gave back the next funcnum.
    Case{"//sublime twin :one pop super|\n//sublime twin :two pop nowhere\ntwin\n"
         "//sublime twin :three pop super|\ntwin :twin getfuncnum pop\n//sublime add :mine pop super|\n1 2 add pop\n",
         " \n nowhere  ?\n  EXITED DEFINE FUNC.  \n  MIGHT BE A GOOD IDEA TO DO RAM-REFRESH \none\nthree\n2\n3\n"},
    Case{"//sublime sq :x pop super|\nsq SQ Sq\n", "x\nx\nx\n"},
    Case{"//sublime inner :old pop super|\n//sublime outer inner super|\n//sublime inner :new pop super|\nouter inner\n", "old\nnew\n"},
    Case{"//sublime lit1 1E5 '65' }} :hi $0.5 ~3 ^4 super|\nlit1 (lns (lnv (lnr pop ( pop pop\n", "1\n4\n0.5\nhi\nA\n1E5\n"},
    Case{"//sublime x nowhere super|\nx\n", " \n nowhere  ?\n  EXITED DEFINE FUNC.  \n  MIGHT BE A GOOD IDEA TO DO RAM-REFRESH \n     \nHEAL THIS PLS\n"},
    Case{"super| 1 pop\n", "1\n"},
    Case{"//sublime e1 super|\ne1 1 pop\n", "1\n"},
    // An abort while //sublime waits for its name keeps the finished definitions.
    Case{"//sublime keep :k pop super|\n//sublime }oops\nkeep\n",
         "    }...WITHOUT }?  \n  EXITED DEFINE FUNC.  \n  MIGHT BE A GOOD IDEA TO DO RAM-REFRESH \nk\n"},
    // A compile-time word that opens a definition leaves zouter named but
    // without code: a later call of it is refused, not taken as a self-call.
    Case{"//sublime zcd //sublime super| compiletime\n//sublime zouter :o pop zcd zinner :i pop super|\n"
         "//sublime zlater :later pop zouter super|\nzinner\nzlater\n",
         " \n zouter  ?\n  EXITED DEFINE FUNC.  \n  MIGHT BE A GOOD IDEA TO DO RAM-REFRESH \ni\n     \nHEAL THIS PLS\n"}),
    named_by_input<&Case::input>);

INSTANTIATE_TEST_SUITE_P(ControlFlow, PrintedCase, ::testing::Values(
    Case{"//sublime loop1 for// :x ( |next super|\n3 loop1 0 loop1 -2 loop1\n", "xxx"},
    Case{"//sublime loop2 2 f// :a ( 3 f// :. ( |n |n super|\nloop2\n", "a...a..."},
    Case{"//sublime choose maybe// :yes pop |on super|\n:y choose :n choose :Y choose choose\n", "yes\n"},
    Case{"//sublime pick2 = :A pop == :B pop === super|\n:y pick2 :n pick2\n", "A\nB\n"},
    Case{"//sublime jmp goforward2 :skipped pop golabel2: :after pop super|\njmp\n", "after\n"},
    Case{"//sublime up1 ~0 golabel1: :x ( goup1 super|\n", ""},
    Case{"for//\n", "    PLEASE PUT LOOPS INSIDE DEFINITIONS, THANKS.  \n"},
    Case{"|next\n", "    USE FOR// |NEXT INSIDE FUNCTIONS ONLY, PLEASE...  \n"},
    Case{"maybe//\n", "    USE   MAYBE//   INSIDE FUNCTIONS ONLY,  PLEASE...  \n"},
    Case{"goup3\n", "   GOUP3 = FOR USE INSIDE A DEFINITION, PLEASE. \n"},
    Case{"//sublime z goup2 super|\n",
         "   IN THIS CASE, GOFORWARD2 WOULD SEEM MORE CORRECT, NO? \n  EXITED DEFINE FUNC.  \n  MIGHT BE A GOOD IDEA TO DO RAM-REFRESH \n"},
    Case{"//sublime z golabel4: goforward4 super|\n",
         "   IN THIS CASE, GOUP4 WOULD SEEM MORE CORRECT, NO? \n  EXITED DEFINE FUNC.  \n  MIGHT BE A GOOD IDEA TO DO RAM-REFRESH \n"},
    Case{"//sublime z |next super|\n",
         "    USE |NEXT ONLY AFTER FOR//, PLEASE...  \n  EXITED DEFINE FUNC.  \n  MIGHT BE A GOOD IDEA TO DO RAM-REFRESH \n"},
    Case{"//sublime loop1 for// :x pop |next super|\nloop1 1 pop\n",
         " FOR// <<<<<<<<< THE PROGRAMMER WOULD DO NICE IN SUPPLYING A NUMBER \n"},
    // An unclosed structure's placeholder is never jumped to, whatever the size.
    Case{large_unclosed_loop(), "  UNFINISHED FLOW WORDS: JUMP NOT TAKEN.  \n1\n"},
    // Positions at the ends of the number range are refused or wrap, never overflow.
    Case{"2147483647 //sublime zqz |next super|\n",
         "  PLS CHECK FLOW WORDS. TKS.  \n  EXITED DEFINE FUNC.  \n  MIGHT BE A GOOD IDEA TO DO RAM-REFRESH \n"},
    Case{"-2147483648 //sublime zqz |next super|\n",
         "  PLS CHECK FLOW WORDS. TKS.  \n  EXITED DEFINE FUNC.  \n  MIGHT BE A GOOD IDEA TO DO RAM-REFRESH \n"},
    Case{"2147483647 //sublime zqa :n |check| |afresh super|\nzqa 5 pop\n", "5\n"}),
    named_by_input<&Case::input>);

// Stack words called from compiled code see the raised window as any other
// word does, and the depth comes back clamped at 0.
INSTANTIATE_TEST_SUITE_P(StackWordsInDefinitions, PrintedCase, ::testing::Values(
    Case{"//sublime zq1 ~3 ~4 adds (lns 5 6 add one mul pop 2 dec ispro pop super|\nzq1\n", "7\n121\ny\n"},
    Case{"//sublime zq2 ~9 rms rms rms (lns super|\nzq2\n", "1\n"},
    Case{"//sublime zq3 3 for// ones (lns |next super|\nzq3\n", "1\n2\n3\n"},
    Case{"//sublime zq4 ~5 ~6 switchs subs (lns 7 2 switch sub pop 1 2 3 angel pop pop pop super|\nzq4\n",
         "-1\n-5\n1\n3\n2\n"},
    Case{"//sublime zq5 ~7 ~3 subs (lns ~6 ~7 muls (lns ~2147483647 incs (lns ~-2147483648 decs (lns ~1 ~2 bridges "
         "(lns (lns (lns super|\nzq5\n",
         "-4\n42\n-2147483648\n2147483647\n1\n2\n1\n"},
    // Operands below the window are the cells left there before.
    Case{"//sublime zq6 ~4 ~5 rms rms adds adds (lns ~8 rms rms ones (lns ~5 switchs (lns (lns super|\nzq6\n",
         "1\n1\n1\n5\n"},
    // Copies into a full stack are not made: ~1 eleven times less `full`,
    // then 907 nested calls of eleven cells each.
    Case{full_stack_copies(9), "3\n3\n3\n1\n0\n"},
    Case{full_stack_copies(10), "3\n3\n1\n1\n0\n"},
    Case{full_stack_copies(11), "3\n1\n1\n1\n0\n"}),
    named_by_input<&Case::input>);

INSTANTIATE_TEST_SUITE_P(LeavingEarly, PrintedCase, ::testing::Values(
    Case{"//sublime inner :a ( exit :b ( super|\n//sublime outer inner :c ( super|\nouter\n", "ac"},
    Case{"//sublime inner :a ( rme :b ( super|\n//sublime outer inner :c ( super|\nouter :d (\n", "abd"},
    Case{"//sublime deep :1 pop chichi :2 pop super|\n//sublime mid deep :3 pop super|\nmid :4 pop\n5 pop\n", "1\n5\n"},
    // A fused literal and add, a quiet call, a simple-stack step run in
    // place, and a plain call, each the last cell of d4.
    Case{return_through_slot_above("1 add"), " \n5\n8\n"},
    Case{return_through_slot_above("5 negate"), " \n5\n-5\n7\n"},
    Case{return_through_slot_above("1 pop 9 incs"), "1\n \n5\n9\n7\n"},
    Case{return_through_slot_above("1 pop 9 pop"), "1\n9\n \n5\n7\n"}),
    named_by_input<&Case::input>);

TEST(Core, LoopCountersRunFromOneToTheLimit) {
  EXPECT_EQ(printed("//sublime cnt for// :x ( |next super|\n5 cnt :. ( -1 cnt :. (\n"), "xxxxx..");
}

TEST(Core, CompiledLiteralKeeps250Characters) {
  // A line holds at most 255 characters, so the literal comes from a program text.
  auto root = e2e::fresh_root();
  e2e::put_file(root, "draun/draunian/BIG.TXT", "//sublime big\n" + std::string(255, '7') + "\nsuper|\n");
  e2e::Options opt;
  opt.root = root;
  opt.args = {"big"};
  const std::string out = e2e::session("big big pop pop\n", opt);
  EXPECT_NE(out.find("\n" + std::string(250, '7') + "\n" + std::string(250, '7') + "\n"), std::string::npos) << out;
}

TEST(Core, TrustLoopLeavesThroughEveryExit) {
  // The loop counts on the simple stack with ~ literals and the printers only:
  // a choice on a flag pushed by the body decides the exit.
  EXPECT_EQ(printed("//sublime trusty trust// :x ( :y maybe// |gotonexttrust| |on |gototrust :end pop super|\ntrusty\n"),
            "xend\n");
}

TEST(Core, TestLoopRunsPartOneOnce) {
  EXPECT_EQ(printed("//sublime wl onwards// :1 ( :n |check| :2 ( |afresh super|\nwl\n"), "1");
}

TEST(Core, AbortEmptiesStacksAndDropsDefinition) {
  EXPECT_EQ(printed("1 2 ~5 ^6 $7 chichi pop (s (v (r\n"), "");
  // The dropped definition's name is found no more.
  EXPECT_EQ(printed("//sublime half nowhere\nhalf\n"),
            " \n nowhere  ?\n  EXITED DEFINE FUNC.  \n  MIGHT BE A GOOD IDEA TO DO RAM-REFRESH \n     \nHEAL THIS PLS\n");
}

TEST(Core, AtNumericCommands) {
  EXPECT_EQ(printed("1 -1 24 @ pop\n"), "1\n");
  EXPECT_EQ(printed("9 7 24 @ pop\n"), "");
  EXPECT_EQ(printed("@ 24 @ 5 pop\n"), "5\n");
}

TEST(Core, StackPrinters) {
  EXPECT_EQ(printed("simplestk\n"), " \n \n");
  EXPECT_EQ(printed("~1 ~2 ~3 ~4 ~5 ~6 ~7 ~8 ~9 ~10 ~11 ~12 simplestk\n"),
            " \n \n12  11  10  9  8  7  6  5  4  3  2   \n1   \n");
  EXPECT_EQ(printed("returnstk\n"), " \n");
  EXPECT_EQ(printed("$1 $2.5 richstk\n"), " \n2.5\n1\n");
}

TEST(Core, CallsGetTheirOwnSimpleWindow) {
  // Inside a call the depth is raised by eleven, and back after it.
  EXPECT_EQ(printed("//sublime show simplestk super|\n~9 show (lns\n"),
            " \n \n1  1  1  1  1  1  1  1  1  1  1   \n9   \n9\n");
}

TEST(Core, SelfReferenceCallsTheNewBlock) {
  EXPECT_EQ(printed("//sublime self maybe// :x ( :n self |on super|\n:y self\n"), "x");
}

TEST(Core, ExitWordsEndTheLine) {
  const auto run = e2e::korva("1 pop xo 2 pop\n3 pop\n");
  EXPECT_EQ(e2e::transcript(run.out), "   1 pop xo 2 pop\n1\n");
  EXPECT_EQ(run.status, 0);
}

TEST(Core, EndOfRunCommandLines) {
  struct EndCase {
    const char* words;
    const char* last_command;
  };
  // A definition runs to its end, so a later word can take back a choice.
  for (const EndCase& c : {EndCase{"u\n", "u"}, EndCase{"//sublime ux u xo super|\nux\n", "sing 3333 0"},
                           EndCase{"//sublime bx b xo super|\nbx\n", "b"},
                           EndCase{"//sublime bu b u super|\nbu\n", "u"}}) {
    const auto run = e2e::korva(c.words);
    const std::string log = run.cmdlog;
    ASSERT_FALSE(log.empty()) << c.words;
    std::string last = log.substr(0, log.size() - 1);
    last = last.substr(last.rfind('\n') + 1);
    EXPECT_NE(last.find(c.last_command), std::string::npos) << c.words << " gave " << log;
  }
}

}  // namespace
