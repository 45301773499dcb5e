// The speaker layer: records of tone changes, the timer divisor rule, the
// square wave, and the ALSA path through ALSA's own file device.
#include "platform/speaker.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each output of the speaker layer is driven through open, tone and shutdown, and then judged by
// what it left behind: a record file of times and frequencies, or raw samples whose sign changes
// are counted. The chosen output and the current tone are process-wide, so the fixture shuts the
// speaker down and clears the environment setting after each of its tests. The divisor and wave
// functions are called directly, without an open speaker. Temporary names carry the process id,
// which keeps parallel runs apart.
fs::path temp_file(const std::string& name) {
  return fs::temp_directory_path() / ("korva-speaker-" + std::to_string(getpid()) + "-" + name);
}

// The two lists run in parallel: entry i of both comes from line i of the record.
struct Record {
  std::vector<long long> ms;
  std::vector<unsigned> tones;
};

// Reading stops at the first pair that does not parse, and a file that cannot be opened gives an
// empty record.
Record read_record(const fs::path& p) {
  Record r;
  std::ifstream f(p);
  long long ms;
  unsigned hz;
  while (f >> ms >> hz) {
    r.ms.push_back(ms);
    r.tones.push_back(hz);
  }
  return r;
}

class SpeakerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::speaker_shutdown();
    unsetenv("KORVA_SPEAKER");
  }
};

TEST_F(SpeakerTest, RecordsOneLinePerChange) {
  const fs::path rec = temp_file("changes.rec");
  platform::speaker_open("record:" + rec.string());
  // Six calls make four changes, 440, 10, 0 and 1000, and the shutdown adds the closing 0.
  for (unsigned hz : {440u, 440u, 10u, 0u, 0u, 1000u}) {
    platform::speaker_tone(hz);
    EXPECT_EQ(platform::speaker_current(), hz);
    std::this_thread::sleep_for(20ms);
  }
  platform::speaker_shutdown();  // still sounding: the record ends with the speaker off
  const Record r = read_record(rec);
  EXPECT_EQ(r.tones, (std::vector<unsigned>{440, 10, 0, 1000, 0}));
  ASSERT_EQ(r.ms.size(), 5u);
  // Two sleeps of 20 ms lie between the first 440 and the 10.
  EXPECT_GE(r.ms[1] - r.ms[0], 40);  // the repeated 440 wrote nothing
  for (std::size_t i = 1; i < r.ms.size(); ++i) EXPECT_GE(r.ms[i], r.ms[i - 1]);
  fs::remove(rec);
}

TEST_F(SpeakerTest, SettingIsReadAtFirstUseAfterShutdown) {
  const fs::path rec = temp_file("env.rec");
  setenv("KORVA_SPEAKER", ("record:" + rec.string()).c_str(), 1);
  // Shutting down after the variable is set makes the next tone read it again.
  platform::speaker_shutdown();
  platform::speaker_tone(0);  // opens the record: it exists, empty, while nothing sounds
  EXPECT_TRUE(fs::exists(rec));
  platform::speaker_tone(523);
  platform::speaker_tone(0);
  platform::speaker_shutdown();
  EXPECT_EQ(read_record(rec).tones, (std::vector<unsigned>{523, 0}));

  setenv("KORVA_SPEAKER", "off", 1);
  // The old record has to go first, or the last check could not tell whether the "off" setting
  // wrote one.
  fs::remove(rec);
  platform::speaker_tone(300);
  EXPECT_EQ(platform::speaker_current(), 300u);
  platform::speaker_shutdown();
  EXPECT_EQ(platform::speaker_current(), 0u);
  EXPECT_FALSE(fs::exists(rec));
}

TEST_F(SpeakerTest, UnwritableRecordIsSilence) {
  platform::speaker_open("record:/nonexistent-folder/x.rec");
  platform::speaker_tone(440);
  EXPECT_EQ(platform::speaker_current(), 440u);
}

TEST(SpeakerPit, OutputFrequencyOfADivisor) {
  EXPECT_EQ(platform::pit_output_hz(2711), 440u);
  // The timer chip counts a divisor of 0 as 65536, and 1193182 / 65536 is 18.2, cut to 18.
  EXPECT_EQ(platform::pit_output_hz(0), 18u);
  EXPECT_EQ(platform::pit_output_hz(1), platform::pit_input_hz);
}

// Zero counts as not positive, and fewer than two samples give 0.
int sign_changes(const std::vector<std::int16_t>& s) {
  int n = 0;
  for (std::size_t i = 1; i < s.size(); ++i) n += (s[i] > 0) != (s[i - 1] > 0);
  return n;
}

TEST(SpeakerWave, SquareWaveHasTheFrequency) {
  for (unsigned hz : {19u, 440u, 1000u, 5000u}) {
    std::vector<std::int16_t> s(44100);
    double phase = 0;
    platform::fill_square_wave(s, hz, 44100, 1000, phase);
    // The buffer is one second long and each cycle flips the sign twice, so 440 Hz gives about 880
    // changes; the 2 allows for cut cycles at the ends.
    EXPECT_NEAR(sign_changes(s), 2 * static_cast<int>(hz), 2) << hz;
    for (auto v : s) ASSERT_TRUE(v == 1000 || v == -1000);
  }
}

TEST(SpeakerWave, PhaseCarriesAcrossChunks) {
  std::vector<std::int16_t> whole(1000), parts(1000);
  double a = 0, b = 0;
  platform::fill_square_wave(whole, 523, 44100, 500, a);
  platform::fill_square_wave(std::span(parts).first(333), 523, 44100, 500, b);
  // The second call goes on from the phase the first left in b; starting again from 0 would break
  // the wave at sample 333.
  platform::fill_square_wave(std::span(parts).subspan(333), 523, 44100, 500, b);
  EXPECT_EQ(whole, parts);
}

TEST(SpeakerWave, SilenceForOffAndForTooHigh) {
  // 22051 lies just above half the sample rate, the highest frequency that 44100 samples a second
  // can carry. The buffer starts as 7s, so silence has to be written and not merely left.
  for (unsigned hz : {0u, 22051u, 65036u}) {
    std::vector<std::int16_t> s(100, 7);
    double phase = 0.3;
    platform::fill_square_wave(s, hz, 44100, 1000, phase);
    EXPECT_EQ(s, std::vector<std::int16_t>(100, 0)) << hz;
  }
}

#if KORVA_HAVE_ALSA
TEST_F(SpeakerTest, AudioWithoutDeviceIsSilent) {
  platform::speaker_open("audio:no-such-korva-device");
  platform::speaker_tone(440);
  EXPECT_EQ(platform::speaker_current(), 440u);
  platform::speaker_shutdown();
}

TEST_F(SpeakerTest, AudioDeviceWaitsForTheFirstTone) {
  const fs::path raw = temp_file("quiet.raw");
  fs::remove(raw);
  platform::speaker_open("audio:file:FILE=" + raw.string() + ",FORMAT=raw");
  platform::speaker_tone(0);  // the abort does this: no reason to take the device
  platform::speaker_shutdown();
  EXPECT_FALSE(fs::exists(raw));
}

TEST_F(SpeakerTest, AudioPlaysTheSquareWave) {
  const fs::path raw = temp_file("wave.raw");
  fs::remove(raw);
  platform::speaker_open("audio:file:FILE=" + raw.string() + ",FORMAT=raw");
  platform::speaker_tone(1000);
  std::this_thread::sleep_for(400ms);
  platform::speaker_tone(0);
  // Leaves time for silence to reach the file, which the last check looks for.
  std::this_thread::sleep_for(150ms);
  platform::speaker_shutdown();
  if (!fs::exists(raw)) GTEST_SKIP() << "ALSA's file device is not available here";

  std::ifstream f(raw, std::ios::binary);
  std::vector<std::int16_t> samples;
  std::int16_t v;
  while (f.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
  fs::remove(raw);

  std::vector<std::int16_t> sound;
  for (auto s : samples)
    if (s != 0) sound.push_back(s);
  ASSERT_GT(sound.size(), 44100u / 10);  // at least a tenth of a second was heard
  const double seconds = static_cast<double>(sound.size()) / 44100;
  // Zeros were dropped, so only sounding time counts: 4410 samples are 0.1 s, and 200 changes in
  // them make 1000 Hz.
  EXPECT_NEAR(sign_changes(sound) / 2 / seconds, 1000, 30);
  EXPECT_GT(samples.size(), sound.size());  // and silence after it
}
#endif

}  // namespace
