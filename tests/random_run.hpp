#pragma once
// How long a randomized test runs. In the suite: a fixed seed and a few
// hundred lines. A longer run, when <PREFIX>_LINES or <PREFIX>_SECONDS is
// set, takes its seed from the clock, unless <PREFIX>_SEED gives one to
// repeat a finding.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace e2e {

struct RandomRun {
  std::uint64_t seed;
  long long lines;                               // at the most
  std::chrono::steady_clock::time_point until;  // or until then

  bool goes_on(long long done) const { return done < lines && std::chrono::steady_clock::now() < until; }
};

inline RandomRun random_run(const std::string& prefix, std::uint64_t fixed_seed, long long fixed_lines = 300) {
  const auto setting = [&](const char* name, long long fallback) {
    const char* v = std::getenv((prefix + name).c_str());
    return v && *v ? std::atoll(v) : fallback;
  };
  const long long lines_wanted = setting("_LINES", 0), seconds = setting("_SECONDS", 0);
  const bool long_run = lines_wanted > 0 || seconds > 0;
  const auto clock_seed = static_cast<long long>(std::chrono::system_clock::now().time_since_epoch().count());
  RandomRun run{};
  run.seed = static_cast<std::uint64_t>(setting("_SEED", long_run ? clock_seed : static_cast<long long>(fixed_seed)));
  run.lines = !long_run ? fixed_lines : lines_wanted > 0 ? lines_wanted : std::numeric_limits<long long>::max();
  run.until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds > 0 ? seconds : 1 << 30);
  return run;
}

}  // namespace e2e
