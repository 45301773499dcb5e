// rand end to end: the tones it plays are read back from the speaker's record.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/rand/tone_series.hpp"

namespace {

namespace fs = std::filesystem;
using namespace korva::rand_tones;

// The tool is looked up beside the main binary: with KORVA_BIN at build/korva this gives
// build/tools/rand/rand.
fs::path rand_path() { return fs::path(KORVA_BIN).parent_path() / "tools" / "rand" / "rand"; }

// What one run of the tool left behind. ms and tones run in parallel: entry i of each comes from
// the same line of the record.
struct Played {
  std::string out;
  int status = -1;
  bool recorded = false;
  std::vector<long long> ms;       // record times
  std::vector<unsigned> tones;     // recorded frequencies, 0 = off
  std::chrono::milliseconds took{};
};

// The process id keeps test processes running at the same time apart, and the counter keeps the
// calls within one process apart.
fs::path record_file() {
  static std::atomic<int> counter{0};
  return fs::temp_directory_path() /
         ("korva-rand-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".rec");
}

// Runs the tool through the shell, so args is split into words there and must hold nothing the
// shell would treat specially. The two settings before the program name apply to that run alone.
// Only standard output is collected.
Played play(const std::string& args, unsigned seed = 7) {
  const fs::path rec = record_file();
  // A file left under the same name would make recorded true for a run that wrote none.
  fs::remove(rec);
  const std::string command = "KORVA_SEED=" + std::to_string(seed) + " KORVA_SPEAKER=record:" + rec.string() +
                              " " + rand_path().string() + " " + args;
  Played p;
  const auto start = std::chrono::steady_clock::now();
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buf[256];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) p.out.append(buf, n);
    // pclose waits for the command to end, so the record is complete before it is read below. The
    // output was read to its end first, since closing the pipe early could kill a tool still
    // printing.
    const int status = pclose(pipe);
    p.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The time includes starting the shell and the tool, so tests can hold it only to a lower bound.
  p.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  if ((p.recorded = fs::exists(rec))) {
    std::ifstream f(rec);
    long long ms;
    unsigned hz;
    // Each line is a time and a frequency; reading stops at the end or at the first line that does
    // not parse as such a pair.
    while (f >> ms >> hz) {
      p.ms.push_back(ms);
      p.tones.push_back(hz);
    }
    fs::remove(rec);
  }
  return p;
}

// The tone changes the speaker should see for this seed and range.
std::vector<unsigned> expected_tones(std::int16_t range, unsigned seed) {
  Draws draws(seed);
  std::vector<unsigned> tones;
  unsigned current = 0;
  for (int i = 0; i < tone_count; ++i) {
    // A draw is spent on each step, even one that is then skipped, or the later tones would no
    // longer match the seed.
    const std::uint16_t hz = tone_frequency(range, draws.next());
    // A tone too low to be heard leaves current as it was, so the earlier tone goes on.
    // Frequencies 500, 10, 500 thus give one entry of 500, not two.
    if (!tone_heard(hz) || hz == current) continue;
    tones.push_back(current = hz);
  }
  // The closing 0 is expected only after some sound; with range 0 the list stays empty.
  if (current != 0) tones.push_back(0);
  return tones;
}

class RandTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so a missing tool gives this one
  // message.
  void SetUp() override { ASSERT_TRUE(fs::exists(rand_path())) << "build the rand target first: " << rand_path(); }
};

TEST_F(RandTest, WithoutArgumentsOnlyTheUsage) {
  const Played p = play("");
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.out, "\n Usage: RAND [range of random #] [delay]");
  EXPECT_FALSE(p.recorded);
}

// The range column is what the tool should make of the text: 66536 wraps by 65536 to 1000, and
// "+300x" stops at the x. A negative range gives frequencies that wrap to large unsigned values,
// so those are heard too.
TEST_F(RandTest, PlaysTheSeededTonesThenFallsSilent) {
  const struct {
    std::string args;
    std::int16_t range;
    unsigned seed;
  } cases[] = {
      {"1000 5", 1000, 1}, {"1000 5", 1000, 2},  {"40 0", 40, 3},       {"-1000 0", -1000, 4},
      {"500", 500, 5},     {"  +300x 1", 300, 6}, {"66536 0", 1000, 7},
  };
  for (const auto& c : cases) {
    const Played p = play(c.args, c.seed);
    EXPECT_EQ(p.status, 0) << c.args;
    EXPECT_EQ(p.out, "") << c.args;
    ASSERT_TRUE(p.recorded) << c.args;
    EXPECT_EQ(p.tones, expected_tones(c.range, c.seed)) << c.args;
    for (unsigned hz : p.tones) EXPECT_TRUE(hz == 0 || hz > highest_ignored_hz) << c.args;
  }
}

// A step that changes nothing adds no entry, so a gap may span several delays and only its least
// length is checked. The bound of 39 for a delay of 40 leaves room for times rounded to whole
// milliseconds.
TEST_F(RandTest, EachToneIsHeldForTheDelay) {
  const Played p = play("1000 40", 11);
  ASSERT_GE(p.ms.size(), 2u);
  EXPECT_EQ(p.tones.back(), 0u);
  for (std::size_t i = 1; i < p.ms.size(); ++i) EXPECT_GE(p.ms[i] - p.ms[i - 1], 39) << i;
  EXPECT_GE(p.ms.back() - p.ms.front(), 40 * 18);  // first sound to silence spans 18 holds at least
  EXPECT_GE(p.took.count(), 19 * 40);
}

TEST_F(RandTest, RangeZeroStaysSilent) {
  const Played p = play("0 10");
  EXPECT_EQ(p.status, 0);
  // The record exists though it is empty, unlike after the usage text, where no file is made.
  EXPECT_TRUE(p.recorded);
  EXPECT_TRUE(p.tones.empty());
}

// Values wrap to 16 bits: 70000 - 65536 = 4464, and 65535 becomes -1. Leading blanks and a sign
// are accepted, reading stops at the first other character, and text without digits gives 0.
TEST(RandTones, NumbersReadAsSixteenBits) {
  const struct {
    const char* text;
    std::int16_t value;
  } cases[] = {{"1000", 1000}, {"  -5x", -5}, {"+7", 7}, {"70000", 4464}, {"65535", -1},
               {"abc", 0},     {"", 0},       {"-", 0}, {"\t12 3", 12}};
  for (const auto& c : cases) EXPECT_EQ(read_short(c.text), c.value) << '"' << c.text << '"';
}

// 1000 * 16383 / 32767 is 499.98, cut to 499. A negative range is cut toward zero as well, to -499
// rather than -500, which as an unsigned 16-bit value is 65037 and so counts as heard.
TEST(RandTones, FrequencyScalesTheDrawToTheRange) {
  EXPECT_EQ(tone_frequency(1000, 0), 0);
  EXPECT_EQ(tone_frequency(1000, 32767), 1000);
  EXPECT_EQ(tone_frequency(1000, 16383), 499);
  EXPECT_EQ(tone_frequency(-1000, 16383), static_cast<std::uint16_t>(-499));
  EXPECT_FALSE(tone_heard(18));
  EXPECT_TRUE(tone_heard(19));
  EXPECT_TRUE(tone_heard(static_cast<std::uint16_t>(-499)));
}

// Both generators advance in step, so one differing draw fails at the index where it occurs.
TEST(RandTones, DrawsStayInRangeAndRepeatForASeed) {
  Draws a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    const int r = a.next();
    EXPECT_EQ(r, b.next());
    EXPECT_GE(r, 0);
    EXPECT_LE(r, draw_max);
  }
}

}  // namespace
