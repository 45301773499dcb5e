#include "platform/work_files.hpp"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/terminal_restore.hpp"

namespace platform {

namespace {

// Keeps ".NAME.korva-XXXXXX" within the host's limit of 255 bytes a name.
constexpr std::size_t kLongestStem = 64;
constexpr std::string_view kMark = ".korva-";
constexpr std::size_t kRandomPart = 6;  // mkostemp's XXXXXX

// One open work file. `used` is set only after the path is complete and
// cleared before the slot is reused, so a handler never reads half a name.
struct Slot {
  volatile std::sig_atomic_t used = 0;
  char path[PATH_MAX] = {};
};

// More than enough for the writes that can be open at once (a pipe's two
// files, the write of each stage, a word's own file).
std::array<Slot, 32> slots;

void remove_open_work_files() {
  for (auto& s : slots)
    if (s.used) ::unlink(s.path);
}

void keep(const std::string& path) {
  if (path.size() >= PATH_MAX) return;  // the host could not have made it
  static const bool hooked = [] {
    clean_up_on_exit(remove_open_work_files);
    return true;
  }();
  (void)hooked;
  for (auto& s : slots) {
    if (s.used) continue;
    std::memcpy(s.path, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    s.used = 1;
    return;
  }
}

// Holds off the signals that end the process (those a user or the terminal
// sends) while a work file is made and its name kept, so that none is made
// without its name in the table.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int sig : {SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, sig);
    sigprocmask(SIG_BLOCK, &held, &old_);
  }
  ~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t old_;
};

bool random_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

int make_work_file(const std::filesystem::path& folder, std::string_view stem, std::string& path) {
  std::string name = (folder / ("." + std::string(stem.substr(0, kLongestStem)) + std::string(kMark) + "XXXXXX")).string();
  EndingSignalsHeld held;
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  keep(name);
  path = std::move(name);
  return fd;
}

void forget_work_file(const std::string& path) {
  for (auto& s : slots)
    if (s.used && path == s.path) {
      s.used = 0;
      return;
    }
}

void remove_work_file(const std::string& path) {
  ::unlink(path.c_str());
  forget_work_file(path);
}

bool is_work_file_name(std::string_view name) {
  const std::size_t tail = kMark.size() + kRandomPart;
  if (name.size() < 2 + tail || name[0] != '.') return false;
  const std::string_view end = name.substr(name.size() - tail);
  if (end.substr(0, kMark.size()) != kMark) return false;
  for (const char c : end.substr(kMark.size()))
    if (!random_char(c)) return false;
  return true;
}

}  // namespace platform
