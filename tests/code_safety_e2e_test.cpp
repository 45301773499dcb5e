// Code that was checked once and then written over is checked again before
// it runs: every store word that lands on a definition's cells changes what
// runs, and a cell that no longer names a code field is refused, never run.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e.hpp"

namespace {

using e2e::printed;

// zqp prints a and b: its cells are, by word index from the block start,
// 2 text cell, 3 length 1, 4 'a', 5 the code field of pop, 6 to 9 the same
// for "b", 10 the finish cell. Its warp address is the block start + 4, so
// word 4 (the 'a') is at warp + 12 and word 5 (the call of pop) at warp + 16.
// zqq's word 4 holds a 'c'.
const std::string kDefinitions = "//sublime zqp :a pop :b pop super|\n//sublime zqq :c pop super|\nzqp\n";
const std::string kRefused = "NOT A CODE FIELD: ";

struct Case {
  const char* what;
  std::string typed;  // after the definitions; ends by running zqp
  std::string shown;  // what zqp then prints, or the start of the refusal
};

TEST(CodeSafety, EveryStoreWordOverCheckedCodeIsSeen) {
  const Case cases[] = {
      {"poke", "99 :zqp ? 12 add poke zqp", "c\nb\n"},
      {">mem", "7 :zqp ? 16 add >mem zqp", "\n  " + kRefused + "7  \n"},
      {">bytemem", "7 :zqp ? 16 add >bytemem zqp", "\n  " + kRefused},
      {"em", "7 1 1 :zqp ? 16 add em zqp", "\n  " + kRefused},
      {"copynums", ":zqq ? 12 add :zqp ? 12 add 1 copynums zqp", "c\nb\n"},
      {"copynumshigh", ":zqq ? 12 add :zqp ? 12 add 1 copynumshigh zqp", "c\nb\n"},
      {"bytes2nums", ":zqq ? 12 add :zqp ? 12 add 1 bytes2nums zqp", "c\nb\n"},
      {"nums2bytes", ":zqq ? 12 add :zqp ? 12 add 1 nums2bytes zqp", "c\nb\n"},
      {"puttext", ":zz :zqp ? 16 add puttext zqp", "\n  " + kRefused},
      {"fillnums", ":zqp ? 16 add stktovar ^0 ^7 fillnums zqp", "\n  " + kRefused + "7  \n"},
      {"fillchar", ":zqp ? 16 add stktovar ^0 ^7 fillchar zqp", "\n  " + kRefused},
      {"set", "7 :zqp ? 16 add stktovar set zqp", "\n  " + kRefused + "7  \n"},
      {")var", "^7 :zqp ? 16 add stktovar )var zqp", "\n  " + kRefused + "7  \n"},
      {"incvar", ":zqp ? 16 add stktovar incvar zqp", "\n  " + kRefused},
      {"%put", "7 5 :zqp ? -4 add %put zqp", "\n  " + kRefused + "7  \n"},
      // Word 2 of the block names the executor's text cell: pm writes over
      // that cell's own routine, and every text literal is refused after.
      {"pm", "7 0 2 :zqp ? -4 add pm zqp", "\n  " + kRefused},
      {">varstr", ":zqp ? -4 add stktovar :abcdefghijklmnopqrstuvw >varstr zqp", "\n  " + kRefused},
  };
  for (const Case& c : cases) {
    const std::string out = printed(kDefinitions + c.typed + "\n1 2 add pop\n");
    EXPECT_EQ(out.rfind("a\nb\n" + c.shown, 0), 0u) << c.what << ": " << out;
    // The environment goes on working.
    EXPECT_EQ(out.substr(out.size() - 2), "3\n") << c.what << ": " << out;
  }
}

TEST(CodeSafety, ACellMadeToNameDataIsRefused) {
  // A block of the program's own holding what a built-in's code field holds
  // is still no code field: a cell poked to name it is refused, not run.
  const std::string out = printed(kDefinitions +
                                  "stkvar zb\n8 getmem zb poke rm\n:pop ? peek zb peek poke\n"
                                  ":pop ? 4 add peek zb peek 4 add poke\nzb peek :zqp ? 16 add poke zqp\n1 2 add pop\n");
  EXPECT_EQ(out.rfind("a\nb\n\n  " + kRefused, 0), 0u) << out;
  EXPECT_EQ(out.substr(out.size() - 2), "3\n") << out;
}

TEST(CodeSafety, ADefinitionThatChangesItsOwnLaterCellRunsTheChange) {
  // zqr pokes a 'c' over the 'a' of its last literal (word 20, warp + 76).
  EXPECT_EQ(printed("//sublime zqr 99 :zqr ? 76 add poke :a pop super|\nzqr\n"), "c\n");
}

TEST(CodeSafety, ALiteralAndTheAddBehindItSeeWritesOverEither) {
  // zqf's words: 2 the number cell, 3 length 1, 4 '5', 5 the call of add
  // (warp + 16). The call becomes sub, then pop; then add again behind an 'x'.
  EXPECT_EQ(printed("//sublime zqf 5 add super|\n3 zqf pop\n:sub ? :zqf ? 16 add poke\n3 zqf pop\n"
                    ":pop ? :zqf ? 16 add poke\n3 zqf pop pop\n120 :zqf ? 12 add poke :add ? :zqf ? 16 add poke\n"
                    "3 zqf pop\n"),
            "8\n-2\n5\n3\n3\n");
}

TEST(CodeSafety, JumpsAndLiteralsPastTheBlockAreRefused) {
  // The length of zqp's first literal made to reach past the block's end.
  const std::string out = printed(kDefinitions + "99999 :zqp ? 8 add poke zqp\n");
  EXPECT_EQ(out, "a\nb\n  CODE RUNS PAST THE END OF ITS DEFINITION.  \n");
  // A jump made to lead out of its block is not taken.
  EXPECT_EQ(printed("//sublime zqj goforward1 :x pop golabel1: :y pop super|\nzqj\n4000 :zqj ? 8 add poke zqj\n"),
            "y\n  UNFINISHED FLOW WORDS: JUMP NOT TAKEN.  \n");
}

}  // namespace
