// Start-up, the command line, the exit words and the restart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "graphics/graphics_datafile.hpp"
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

// The build writes kq.dat where it is told and nowhere else: drive C: and
// its settings are the user's. So on a fresh machine the first session
// makes the drive, and its home folder gets kq.dat, whose palette the
// graphics set-up takes (no notice).
TEST(Startup, TheBuildLeavesDriveCToTheFirstSession) {
  namespace fs = std::filesystem;
  const struct {
    const char* title;
    const char* data_home;  // XDG_DATA_HOME below the home folder; nullptr: none
    const char* drive;      // drive C:, below the home folder
  } cases[] = {
      {"the default drive", nullptr, ".local/share/korva/c"},
      {"a drive in the data folder named", "data", "data/korva/c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const fs::path home = e2e::fresh_root() / "home", built = home.parent_path() / "build";
    fs::create_directories(home);
    fs::create_directories(built);
    const std::string data_home = c.data_home ? (home / c.data_home).string() : "";
    const std::string settings = "env -u KORVA_ROOT -u XDG_DATA_HOME HOME='" + home.string() + "'" +
                                 (c.data_home ? " XDG_DATA_HOME='" + data_home + "'" : std::string());
    ASSERT_EQ(std::system((settings + " '" KORVA_DATAFILE_MAKER "' '" + built.string() + "'").c_str()), 0);
    EXPECT_EQ(e2e::read_file(built / "kq.dat"), korva::graphics_datafile_bytes());
    EXPECT_TRUE(fs::is_empty(home)) << "the build made " << fs::begin(fs::directory_iterator(home))->path();

    e2e::Options opt;
    opt.env = {{"KORVA_ROOT", ""}, {"HOME", home.string()}, {"XDG_DATA_HOME", data_home}};
    EXPECT_EQ(e2e::printed("-1 14 @ 3 pop\n", opt), "3\n");
    EXPECT_EQ(e2e::read_file(home / c.drive / "draun" / "draunian" / "kq.dat"), korva::graphics_datafile_bytes());
  }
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
