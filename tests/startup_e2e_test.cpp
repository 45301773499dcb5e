// Start-up, the command line, the exit words and the restart.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e.hpp"

namespace {

const std::string kBanner =
    "KORVA QV2 WOX3 WILL NORMALLY START WITH   :WOX3 IN\nALTHOUGH THIS IS USUALLY STARTED BY THE COMMAND  Z3\n";

TEST(Startup, PipedByeEndsCleanly) {
  const auto run = e2e::korva("bye\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find(kBanner), std::string::npos);
  EXPECT_EQ(e2e::transcript(run.out), "   bye\n \n \nSEE YOU SOON!\n \n");
  EXPECT_EQ(run.cmdlog, "cmd: cd \\draun\\draunian\ncmd: cd \\draun\\draunian\ncmd: sing 3333 0\n");
}

TEST(Startup, EndOfInputEndsLikeXo) {
  const auto run = e2e::korva("1 pop\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.cmdlog, "cmd: cd \\draun\\draunian\ncmd: sing 3333 0\n");
}

TEST(Startup, ArgumentsThatLoadNothing) {
  // With a program text of each name present, only a real name loads.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"y4"}, {"  y4 "}, {"_"}, {"   "}}) {
    auto root = e2e::fresh_root();
    e2e::put_file(root, "draun/draunian/y4.TXT", ":loaded pop\n");
    e2e::put_file(root, "draun/draunian/_.TXT", ":loaded pop\n");
    e2e::Options opt;
    opt.args = args;
    opt.root = root;
    const auto run = e2e::korva("", opt);
    EXPECT_EQ(run.out.find("loaded"), std::string::npos) << args[0];
  }
  auto root = e2e::fresh_root();
  e2e::put_file(root, "draun/draunian/y4.TXT", ":loaded pop\n");
  e2e::Options two;
  two.args = {"y4", "second"};
  two.root = root;
  EXPECT_NE(e2e::korva("", two).out.find("loaded\n"), std::string::npos);
}

TEST(Startup, LongFirstArgumentIsCut) {
  e2e::Options opt;
  opt.args = {std::string(1000, 'n')};
  const auto run = e2e::korva("1 pop\n", opt);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("1\n"), std::string::npos);
}

TEST(Startup, RestartThatCannotStartCarriesOn) {
  // In dry mode the start in place only logs, as a failed start would.
  const auto run = e2e::korva("varno234 1 pop\n2 pop\n");
  EXPECT_NE(run.out.find("       F U L L    R E S T A R T    L A N G U A G E "), std::string::npos);
  EXPECT_NE(run.out.find("  THE RESTART DID NOT START. CARRYING ON.  \n"), std::string::npos);
  EXPECT_NE(run.cmdlog.find("cmd: WA -bits 182 -silent -volume 1 OKAY.WAV > skarvel.wav\nexec: VARNO234"),
            std::string::npos)
      << run.cmdlog;
  EXPECT_NE(run.out.find("1\n"), std::string::npos);
  EXPECT_NE(run.out.find("2\n"), std::string::npos);
}

TEST(Startup, RAndWStartTheExitBatchFile) {
  for (const char* word : {"r\n", "w\n"}) {
    const auto run = e2e::korva(word);
    EXPECT_NE(run.cmdlog.find("cmd: sing 3333 0\nexec: olm.bat"), std::string::npos) << run.cmdlog;
  }
}

}  // namespace
