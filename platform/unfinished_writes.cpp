#include "platform/unfinished_writes.hpp"

#include <limits.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

#include "platform/terminal_restore.hpp"

namespace platform {

namespace {

// One unfinished write. `used` is set only after the rest is complete and
// cleared before the slot is reused, so a handler never reads half of it.
struct Slot {
  volatile std::sig_atomic_t used = 0;
  int fd = -1;
  off_t length = -1;  // -1: remove the file
  char path[PATH_MAX] = {};
};

// More than enough for the writes that can be open at once (a pipe's two
// files, the write or append of each stage, a word's own file).
std::array<Slot, 32> slots;

void undo(const Slot& s) {
  if (s.length >= 0)  // through the descriptor: the file appended to, whatever its name is now
    (void)!ftruncate(s.fd, s.length);
  else if (s.fd < 0)
    ::unlink(s.path);
  else
    remove_made_file(s.path, s.fd);
}

void undo_unfinished_writes() {
  for (const auto& s : slots)
    if (s.used) undo(s);
}

Slot* slot_of(const std::string& path) {
  for (auto& s : slots)
    if (s.used && path == s.path) return &s;
  return nullptr;
}

}  // namespace

bool keep_unfinished(const std::string& path, int fd, long long length) {
  if (path.size() >= PATH_MAX) return false;
  static const bool hooked = [] {
    clean_up_on_exit(undo_unfinished_writes);
    return true;
  }();
  (void)hooked;
  for (auto& s : slots) {
    if (s.used) continue;
    s.fd = fd;
    s.length = length < 0 ? -1 : static_cast<off_t>(length);
    std::memcpy(s.path, path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    s.used = 1;
    return true;
  }
  return false;
}

void undo_unfinished(const std::string& path) {
  if (Slot* s = slot_of(path)) {
    undo(*s);
    s->used = 0;
  }
}

void forget_unfinished(const std::string& path) {
  if (Slot* s = slot_of(path)) s->used = 0;
}

void remove_made_file(const char* path, int fd) {
  struct stat made {}, named {};
  if (::fstat(fd, &made) == 0 && ::lstat(path, &named) == 0 && made.st_dev == named.st_dev &&
      made.st_ino == named.st_ino)
    ::unlink(path);
}

}  // namespace platform
