#include "platform/speaker.hpp"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/signals_held.hpp"

#if KORVA_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;
// Taken while the program starts, so record times count from the start.
const Clock::time_point program_start = Clock::now();

class Sink {
 public:
  virtual ~Sink() = default;
  virtual void tone(unsigned hz) = 0;
};

class SilentSink final : public Sink {
 public:
  void tone(unsigned) override {}
};

class RecordSink final : public Sink {
 public:
  explicit RecordSink(const std::string& path) : file_(std::fopen(path.c_str(), "w"), &std::fclose) {}
  void tone(unsigned hz) override {
    if (!file_) return;
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - program_start).count();
    std::fprintf(file_.get(), "%lld %u\n", static_cast<long long>(ms), hz);
    std::fflush(file_.get());  // a killed program still leaves its record
  }

 private:
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
};

#if KORVA_HAVE_ALSA
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

// Plays the current frequency as a square wave from its own thread; the
// blocking writes of small chunks pace it, so a new tone is heard within
// about the device latency. The device is opened at the first real tone, so
// a program that only ever switches the speaker off never holds it.
class AlsaSink final : public Sink {
 public:
  explicit AlsaSink(std::string device) : device_(std::move(device)) {}
  ~AlsaSink() override {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
  }
  void tone(unsigned hz) override {
    hz_ = hz;
    if (hz != 0 && !tried_) start();
  }

 private:
  void start() {
    tried_ = true;
    // The sound library may start threads of its own while it opens the
    // device: they hold the ending signals off as the player does.
    const auto held = ending_signals_held();
    snd_lib_error_set_handler(&quiet_alsa);  // no device is normal here, not news
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, device_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return;
    pcm_.reset(pcm);
    if (snd_pcm_nonblock(pcm, 0) < 0 ||
        snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, rate, 1,
                           latency_us) < 0) {
      pcm_.reset();
      return;
    }
    worker_ = helper_thread([this] { play(); });
  }

  static constexpr unsigned rate = 44100;
  static constexpr unsigned latency_us = 50000;
  static constexpr snd_pcm_uframes_t chunk = rate / 100;
  static constexpr std::int16_t amplitude = 6000;

  struct PcmClose {
    void operator()(snd_pcm_t* p) const { snd_pcm_close(p); }
  };

  void play() {
    std::vector<std::int16_t> samples(chunk);
    double phase = 0;
    std::uint64_t frames = 0;
    const auto began = Clock::now();
    while (!stop_) {
      fill_square_wave(samples, hz_, rate, amplitude, phase);
      snd_pcm_sframes_t n = snd_pcm_writei(pcm_.get(), samples.data(), chunk);
      if (n < 0 && snd_pcm_recover(pcm_.get(), static_cast<int>(n), 1) < 0) return;  // device gone
      frames += chunk;
      keep_pace(began, frames);
    }
    snd_pcm_drop(pcm_.get());
  }

  // A device that takes samples faster than it plays them (a file, the null
  // device) must not run the wave ahead of the clock.
  static void keep_pace(Clock::time_point began, std::uint64_t frames) {
    using std::chrono::microseconds;
    const auto written = microseconds(frames * 1000000 / rate);
    const auto ahead = written - std::chrono::duration_cast<microseconds>(Clock::now() - began);
    if (ahead > microseconds(latency_us)) std::this_thread::sleep_for(ahead - microseconds(latency_us));
  }

  std::string device_;
  bool tried_ = false;
  std::unique_ptr<snd_pcm_t, PcmClose> pcm_;
  std::atomic<unsigned> hz_{0};
  std::atomic<bool> stop_{false};
  std::thread worker_;
};
#endif

std::unique_ptr<Sink> make_sink(std::string_view setting) {
  if (setting == "off") return std::make_unique<SilentSink>();
  if (setting.starts_with("record:")) return std::make_unique<RecordSink>(std::string(setting.substr(7)));
#if KORVA_HAVE_ALSA
  std::string device = "default";
  if (setting.starts_with("audio:") && setting.size() > 6) device = setting.substr(6);
  return std::make_unique<AlsaSink>(device);
#else
  return std::make_unique<SilentSink>();
#endif
}

class Speaker {
 public:
  ~Speaker() { close(); }

  void open(std::string_view setting) {
    close();
    sink_ = make_sink(setting);
    owner_ = getpid();
  }

  void tone(unsigned hz) {
    if (!sink_) {
      const char* setting = std::getenv("KORVA_SPEAKER");
      open(setting ? setting : "audio");
    }
    if (hz == current_) return;
    current_ = hz;
    sink_->tone(hz);
  }

  void close() {
    if (!sink_) return;
    if (owner_ != getpid()) {
      // A forked child: the sound thread is not ours to stop.
      (void)sink_.release();
      current_ = 0;
      return;
    }
    if (current_ != 0) sink_->tone(0);
    current_ = 0;
    sink_.reset();
  }

  unsigned current() const { return current_; }

 private:
  std::unique_ptr<Sink> sink_;
  unsigned current_ = 0;
  pid_t owner_ = 0;
};

std::mutex speaker_lock;
Speaker& speaker() {
  static Speaker the_speaker;
  return the_speaker;
}

}  // namespace

void speaker_tone(unsigned hz) {
  std::lock_guard guard(speaker_lock);
  speaker().tone(hz);
}

unsigned speaker_current() {
  std::lock_guard guard(speaker_lock);
  return speaker().current();
}

void speaker_shutdown() {
  std::lock_guard guard(speaker_lock);
  speaker().close();
}

void speaker_open(std::string_view setting) {
  std::lock_guard guard(speaker_lock);
  speaker().open(setting);
}

unsigned pit_output_hz(std::uint16_t divisor) {
  return pit_input_hz / (divisor == 0 ? 65536u : divisor);
}

void fill_square_wave(std::span<std::int16_t> samples, unsigned hz, unsigned rate,
                      std::int16_t amplitude, double& phase) {
  if (hz == 0 || rate == 0 || hz > rate / 2) {
    for (auto& s : samples) s = 0;
    return;
  }
  const double step = static_cast<double>(hz) / rate;  // periods per sample
  for (auto& s : samples) {
    s = phase < 0.5 ? amplitude : static_cast<std::int16_t>(-amplitude);
    phase += step;
    if (phase >= 1.0) phase -= 1.0;
  }
}

}  // namespace platform
