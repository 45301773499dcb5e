// Speaker, clock, wait, serial and record-file words through the real
// varno234, with the speaker recorded to a file and the serial port on a
// pseudo-terminal; and the tone and clock rules underneath them.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "dos/sound.hpp"
#include "platform/clock.hpp"
#include "tests/e2e.hpp"
#include "tests/pty_pair.hpp"

namespace {

namespace fs = std::filesystem;

// Lines the words printed (the typed lines, which follow the prompt of
// three blanks, and the closing lines left out).
std::vector<std::string> printed(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(e2e::transcript(out));
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("   ") || line.find_first_not_of(' ') == std::string::npos) continue;
    lines.push_back(line);
  }
  return lines;
}

e2e::Options with(std::map<std::string, std::string> env, fs::path root = {}) {
  e2e::Options o;
  o.env = std::move(env);
  o.root = std::move(root);
  return o;
}

std::vector<long long> numbers(const std::string& out) {
  std::vector<long long> n;
  for (const auto& line : printed(out)) n.push_back(std::stoll(line));
  return n;
}

// Frequencies of a speaker record, in order.
std::vector<unsigned> tones_of(const fs::path& record) {
  std::vector<unsigned> tones;
  std::ifstream f(record);
  long long ms;
  unsigned hz;
  while (f >> ms >> hz) tones.push_back(hz);
  return tones;
}

std::vector<unsigned> recorded_tones(const std::string& lines) {
  const fs::path root = e2e::fresh_root();
  const fs::path record = root.string() + ".speaker";
  e2e::korva(lines + "\n", with({{"KORVA_SPEAKER", "record:" + record.string()}}, root));
  return tones_of(record);
}

TEST(ToneRule, DivisorOfTheTimerHeldToSixteenBits) {
  struct Case {
    int hz;
    unsigned divisor, heard;
  };
  const Case cases[] = {
      {440, 2711, 440},  {1000, 1193, 1000},   {19, 62791, 19},     {18, 65535, 18},
      {1, 65535, 18},    {1193046, 1, 1193182}, {2147483647, 1, 1193182},
      {0, 0, 0},         {-5, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(korva::tone_divisor(c.hz), c.divisor) << c.hz;
    EXPECT_EQ(korva::heard_frequency(c.hz), c.heard) << c.hz;
  }
}

TEST(ClockRule, TicksAndClocksCountAsTheBiosAndRuntimeDid) {
  EXPECT_EQ(platform::ticks_at(0), 0);
  EXPECT_EQ(platform::ticks_at(43200000), 786520);      // noon: half the day
  EXPECT_EQ(platform::ticks_at(86399999), 1573039);     // the last tick of the day
  EXPECT_EQ(platform::ticks_at(1000), 18);
  EXPECT_EQ(platform::clocks_in(1000), 91);
  EXPECT_EQ(platform::clocks_in(10), 0);
  EXPECT_EQ(platform::clocks_in(11), 1);
  const std::int64_t t = platform::bios_ticks();
  EXPECT_GE(t, 0);
  EXPECT_LT(t, platform::kTicksPerDay);
}

TEST(SoundWords, ToneSoundsTheDividedFrequencyUntilTheNext) {
  // Every change is one record line; the end of the run switches off.
  EXPECT_EQ(recorded_tones("tone 440 tone 440 tone 18 tone 10 tone 2000000 tone 1000 tone 0 tone 1000 tone -5 tone"),
            (std::vector<unsigned>{440, 18, 1193182, 1000, 0, 1000, 0}));
  // An abort silences the speaker.
  EXPECT_EQ(recorded_tones("523 tone nosuchword\n19 tone"), (std::vector<unsigned>{523, 0, 19, 0}));
}

// The command lines a word runs: the log of a run that types the word,
// less what every run logs at its start and end.
std::string commands_of(const std::string& word) {
  static const std::string idle = e2e::korva("").cmdlog;
  const std::string log = e2e::korva(word + "\n").cmdlog;
  const std::size_t head = idle.find('\n') + 1;  // the start's change to the home folder
  const std::size_t tail = idle.size() - head;     // the closing command lines
  if (log.size() < idle.size() || log.compare(0, head, idle, 0, head) != 0 ||
      log.compare(log.size() - tail, tail, idle, head, tail) != 0)
    return "unexpected log: " + log;
  return log.substr(head, log.size() - idle.size());
}

TEST(SoundWords, TuneWordsPlayTheirBatchFileFromTheTonesFolder) {
  const std::string cd_tones = "cmd: cd \\draun\\draunian\\tones\\\n";
  const std::string cd_home = "cmd: cd \\draun\\draunian\\\n";
  struct Case {
    std::string word, command;
  };
  const Case cases[] = {
      {"tones1", "tones1.bat"}, {"tones9", "tones9.bat"}, {"tones14", "tones14.bat"},
      {"q", "tonesq"},          {"velmo", "velmo.bat"},   {"velmofree", "velmo.bat"},
  };
  for (const auto& c : cases) EXPECT_EQ(commands_of(c.word), cd_tones + "cmd: " + c.command + "\n" + cd_home) << c.word;
  EXPECT_EQ(commands_of("resound"), "cmd: sing 3333 0\n");
  EXPECT_EQ(commands_of("qq qqoff"), "");
}

TEST(TimeWords, ClocksPushWhatTheyShould) {
  const auto before = static_cast<long long>(std::time(nullptr));
  const auto n = numbers(e2e::korva("clocks_per_sec pop seconds pop clocks pop solaris pop readtheclock pop ticks pop\n").out);
  const auto after = static_cast<long long>(std::time(nullptr));
  ASSERT_EQ(n.size(), 6u);
  EXPECT_EQ(n[0], 91);
  EXPECT_EQ(n[1], 0);  // shortly after start
  EXPECT_GE(n[2], 0);
  EXPECT_LT(n[2], 91);
  for (long long calendar : {n[3], n[4]}) {
    EXPECT_GE(calendar, before);
    EXPECT_LE(calendar, after);
  }
  EXPECT_GE(n[5], 0);
  EXPECT_LT(n[5], platform::kTicksPerDay);
  // Agrees with the local time of day (ticks run about 18.2 a second).
  EXPECT_NEAR(static_cast<double>(n[5]), static_cast<double>(platform::bios_ticks()), 200.0);
}

TEST(TimeWords, WaitsOfZeroOrBelowReturnAtOnceAndLeaveNothing) {
  const auto n = numbers(e2e::korva("clocks pop 0 secs -1 secs -2147483648 secs 0 minutes -7 minutes secs minutes msecpause clocks pop stk\n").out);
  ASSERT_EQ(n.size(), 2u);     // every count popped, nothing left
  EXPECT_LT(n[1] - n[0], 5);  // well under a tenth of a second
}

TEST(TimeWords, MsecpauseWaitsTheMicrosecondsOfTheTenthVarCell) {
  const auto run = e2e::korva("^100000 ^1 ^2 ^3 ^4 ^5 ^6 ^7 ^8 ^9 clocks pop msecpause clocks pop varstk\n"
                 "^-5 ^1 ^2 ^3 ^4 ^5 ^6 ^7 ^8 ^9 clocks pop msecpause clocks pop\n");
  auto lines = printed(run.out);
  // The var stack is left as it was.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], "9  8  7  6  5  4  3  2  1  100000   ");
  lines.erase(lines.begin() + 2);
  std::vector<long long> n;
  for (const auto& l : lines) n.push_back(std::stoll(l));
  ASSERT_EQ(n.size(), 4u);
  EXPECT_GE(n[1] - n[0], 9);  // 100 ms is 9.1 clocks
  EXPECT_LT(n[3] - n[2], 5);  // a negative count waits not at all
}

TEST(TimeWords, NothingWordsChangeNothing) {
  EXPECT_EQ(printed(e2e::korva("1 2 nook onok rs232-inputs qtime stk\n").out),
            (std::vector<std::string>{"2", "1"}));
}

using Line = fixtures::PtyPair;

TEST(SerialWords, BytesBothWaysAndTheTimeOutStatus) {
  Line com1, com2;
  ASSERT_TRUE(com1.ok() && com2.ok());
  ASSERT_TRUE(com1.send("A\xff"));
  ASSERT_TRUE(com2.send("z"));
  const auto run = e2e::korva(
      "rs232-configuration rs232-configurations\n"
      "rs232-inputsss pop rs232-inputsss pop rs232-inputssss pop rs232-inputsss pop\n"
      "72 rs232-output 361 rs232-output -159 rs232-output 10 rs232-outputs rs232-output stk\n",
      with({{"KORVA_COM1", com1.path()}, {"KORVA_COM2", com2.path()}}));
  EXPECT_EQ(printed(run.out), (std::vector<std::string>{"65", "255", "122", "32768"}));
  EXPECT_EQ(com1.received(), "Hia");  // the low eight bits of each number
  EXPECT_EQ(com2.received(), "\n");
}

TEST(SerialWords, AnAbsentPortTimesOut) {
  const auto run = e2e::korva("rs232-inputssss pop 65 rs232-outputs rs232-configurations stk\n",
                              with({{"KORVA_COM2", "/nonexistent/ttyS1"}}));
  EXPECT_EQ(printed(run.out), (std::vector<std::string>{"32768"}));
}

// The record file, as bytes 0, 1, 2, ...
std::string bytes_upto(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(i);
  return s;
}
std::string bytes_of(std::initializer_list<std::pair<int, int>> runs) {
  std::string s;
  for (auto [from, to] : runs)
    for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1) s += static_cast<char>(i);
  return s;
}

std::string rewritten(const std::string& word, const std::string& file_name, const std::string& content) {
  const fs::path root = e2e::fresh_root();
  e2e::put_file(root, "draun/draunian/" + file_name, content);
  e2e::korva(word + "\n", with({}, root));
  return e2e::read_file(root / "draun/draunian" / file_name);
}

TEST(RecordFile, ReversesAsOrdered) {
  const std::string r1(20, 'a'), r2 = "0123456789ABCDEFGHIJ", r3(20, 'c');
  struct Case {
    std::string word, before, after;
  };
  const Case cases[] = {
      {"rs232-input", r1 + r2 + r3, r3 + r2 + r1},
      {"rs232-inputss", r1 + r2 + r3, r3 + r2 + r1},
      {"rs232-input", bytes_upto(25), bytes_of({{5, 24}, {4, 0}})},
      {"rs232-inputss", bytes_upto(25), bytes_of({{24, 20}, {0, 19}})},
      {"rs232-input", "xyz", "zyx"},
      {"rs232-inputss", "xyz", "zyx"},
      {"rs232-input", "", ""},
      {"rs232-inputs", r1 + r2, r1 + r2},
  };
  for (const auto& c : cases) EXPECT_EQ(rewritten(c.word, "test.inp", c.before), c.after) << c.word;
  // Found without regard to case, and kept under its own name.
  EXPECT_EQ(rewritten("rs232-input", "TEST.INP", r1 + r2), r2 + r1);
}

TEST(RecordFile, MissingFileIsNotMade) {
  const auto run = e2e::korva("rs232-input rs232-inputss\n");
  EXPECT_FALSE(fs::exists(run.root / "draun/draunian/test.inp"));
  EXPECT_TRUE(fs::is_empty(run.root / "draun/draunian"));
}

TEST(RecordFile, LargerThanTheWorkBlockIsLeftWhole) {
  std::string big(10485760 + 20, 'r');
  big.replace(0, 3, "end");
  EXPECT_EQ(rewritten("rs232-input", "test.inp", big), big);
  // Exactly the limit is still rewritten.
  std::string full(10485760, 'r');
  full.replace(0, 20, "12345678901234567890");
  std::string expected(10485760, 'r');
  expected.replace(10485760 - 20, 20, "12345678901234567890");
  EXPECT_EQ(rewritten("rs232-inputss", "test.inp", full), expected);
}

// Runs with a limit on the size of the files written (and the signal that
// the limit sends ignored), so that a write of more than `bytes` fails.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lower = old_;
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
    old_signal_ = signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, old_signal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t old_signal_ = SIG_DFL;
};

TEST(RecordFile, AFailedRewriteLeavesTheFileAsItWas) {
  const fs::path root = e2e::fresh_root();
  const fs::path folder = root / "draun/draunian";
  const std::string records = std::string(3000, 'a') + std::string(3000, 'b');
  e2e::put_file(root, "draun/draunian/test.inp", records);
  {
    const FileSizeLimit limit(4096);  // the run's own output stays far below it
    e2e::korva("rs232-input\n", with({}, root));
  }
  EXPECT_EQ(e2e::read_file(folder / "test.inp"), records);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);  // no stray new file
}

}  // namespace
