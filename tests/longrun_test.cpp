// A long session in one process: a program text that defines, runs, aborts
// and frees is loaded thousands of times, with typed lines between, and the
// language's memory and the process's resident size must come back to where
// they were. Run under the sanitizer build too (-DKORVA_SANITIZE=ON).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/compiler.hpp"
#include "core/interpreter.hpp"
#include "core/line_state.hpp"
#include "core/loader.hpp"
#include "core/session_reset.hpp"
#include "core/state.hpp"
#include "core/word_table.hpp"
#include "platform/dos_path.hpp"
#include "platform/lang_memory.hpp"
#include "platform/settings.hpp"
#include "platform/waits.hpp"
#include "text/console_output.hpp"

namespace {

namespace fs = std::filesystem;

long resident_kib() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  long pages = 0, resident = 0;
  if (f) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What the session prints goes nowhere while one lives (the test's own
// reports are printed after it).
class Quiet {
 public:
  Quiet() {
    korva::console_flush();
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    const int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, STDOUT_FILENO);
    close(null_fd);
  }
  ~Quiet() {
    korva::console_flush();
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;

 private:
  int saved_ = -1;
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAsan = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAsan = true;
#else
constexpr bool kUnderAsan = false;
#endif
#else
constexpr bool kUnderAsan = false;
#endif

// Drive C: of its own with the program text, plain console, nothing run,
// no waits.
class LongRun : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("korva-longrun-" + std::to_string(getpid()));
    fs::remove_all(root_);
    setenv("KORVA_ROOT", root_.c_str(), 1);
    setenv("KORVA_CONSOLE", "plain", 1);
    setenv("KORVA_CMDDRY", "1", 1);
    setenv("KORVA_SPEAKER", "off", 1);
    platform::reload_settings();
    platform::korva_root();
    fs::copy_file(fs::path(KORVA_TEST_DATA) / "longrun.txt", root_ / "draun" / "draunian" / "LONGRUN.TXT");
    platform::change_folder(platform::kHomeFolder);
    platform::skip_waits(true);
    Quiet quiet;
    korva::session_start();
    korva::session_reset();
  }
  void TearDown() override {
    platform::skip_waits(false);
    for (const char* v : {"KORVA_ROOT", "KORVA_CMDDRY", "KORVA_SPEAKER"}) unsetenv(v);
    platform::reload_settings();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  static void type(const char* line) {
    const std::size_t n = std::strlen(line);
    korva::text_line[0] = static_cast<std::uint8_t>(n);
    std::memcpy(korva::text_line + 1, line, n);
    korva::interpret_text_line();
    while (korva::load_active != 0 && korva::keep_running != 0) korva::interpret_next_line();
  }

  // One round: the text is loaded (it aborts in a nested definition), typed
  // words run and abort, and the session is reset.
  static void round() {
    type(":longrun in");
    type("lr_texts");  // finished definitions outlive the abort
    type("3 lr_texts :a :b :c nowhere");
    type("//sublime lr_open :x :y");
    type("chichi");
    type("//sublime lr_typed 2 lr_texts super| lr_typed lr_mid");
    korva::session_reset();
  }

  fs::path root_;
};

TEST_F(LongRun, MemoryComesBackAfterThousandsOfRounds) {
  std::uint64_t bytes = 0, blocks = 0;
  long rss_before = 0, rss_after = 0;
  int first_grown = -1;
  {
    Quiet quiet;
    // The first rounds make what a session keeps for good (the loader's
    // buffers, the console's lines); after them nothing may grow.
    for (int i = 0; i < 20; ++i) round();
    bytes = lang::bytes_in_use();
    blocks = lang::blocks_in_use();
    rss_before = resident_kib();
    for (int i = 0; i < 3000; ++i) {
      round();
      if (first_grown < 0 && lang::blocks_in_use() != blocks) first_grown = i;
    }
    rss_after = resident_kib();
  }
  EXPECT_EQ(first_grown, -1) << "language blocks in use changed in that round";
  EXPECT_EQ(lang::blocks_in_use(), blocks);
  EXPECT_EQ(lang::bytes_in_use(), bytes);
  EXPECT_EQ(korva::newest_definition, 0);
  EXPECT_EQ(korva::main_depth, 0);
  EXPECT_EQ(korva::load_active, 0);
  // The process may settle a little (allocator pools), but not by a round's
  // worth each time. Under AddressSanitizer freed memory is held in
  // quarantine for a while, so only its leak check at exit counts there.
  std::printf("resident KiB before %ld, after 3000 rounds %ld\n", rss_before, rss_after);
  if (!kUnderAsan) {
    EXPECT_LT(rss_after - rss_before, 4096);
  }
}

TEST_F(LongRun, EachRoundDefinesRunsAndAborts) {
  {
    Quiet quiet;
    type(":longrun in");
  }
  // The load stopped at the abort in lr_deep: the words before it are
  // defined, the text after it never ran, and the stacks are empty.
  std::uint8_t name[16];
  for (const char* w : {"lr_texts", "lr_reals", "lr_deep", "lr_mid", "lr_cell"}) {
    name[0] = static_cast<std::uint8_t>(std::strlen(w));
    std::memcpy(name + 1, w, name[0]);
    EXPECT_GT(korva::find_definition(name), 0) << w;
  }
  EXPECT_EQ(korva::main_depth, 0);
  EXPECT_EQ(korva::load_active, 0);
  const auto blocks = lang::blocks_in_use();
  {
    Quiet quiet;
    korva::session_reset();
  }
  EXPECT_EQ(korva::newest_definition, 0);
  EXPECT_LT(lang::blocks_in_use(), blocks);
}

// Definitions a program re-pointed at each other's code: the reset gives
// back every block once, also the one no definition names any more.
TEST_F(LongRun, ResetAfterRepointedDefinitions) {
  const auto blocks = lang::blocks_in_use();
  const auto bytes = lang::bytes_in_use();
  {
    Quiet quiet;
    type("//sublime rf1 :a pop super| //sublime rf2 :b pop super|");
    type(":rf1 getfuncnum :rf2 getfuncnum funcnum2warpaddress setwarpaddress rf1 rf2");
    korva::session_reset();
  }
  EXPECT_EQ(lang::blocks_in_use(), blocks);
  EXPECT_EQ(lang::bytes_in_use(), bytes);
  EXPECT_EQ(korva::newest_definition, 0);
}

// A variable whose storage cell a program made name a definition's code:
// that code is given back once, as code. The variable's own storage, whose
// address the program overwrote, is the one block that stays taken.
TEST_F(LongRun, ResetAfterVariableStorageNamesCode) {
  const auto blocks = lang::blocks_in_use();
  {
    Quiet quiet;
    type("//sublime rf2 :b pop super| stkvar rv1");
    type(":rf2 getfuncnum funcnum2warpaddress -4 + :rv1 getfuncnum funcnum2warpaddress 4 + poke");
    korva::session_reset();
  }
  EXPECT_EQ(lang::blocks_in_use(), blocks + 1);
  EXPECT_EQ(korva::newest_definition, 0);
}

}  // namespace
