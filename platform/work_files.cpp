/*
 * Makes, names and recognises short-lived files. Creation enters the new path in the table of
 * unfinished writes, and either forgetting or removing the file takes it out again, so each made
 * file needs one of the two calls.
 */
#include "platform/work_files.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/signals_held.hpp"
#include "platform/unfinished_writes.hpp"

namespace platform {

namespace {

// Keeps ".NAME.korva-XXXXXX" within the host's limit of 255 bytes a name.
constexpr std::size_t kLongestStem = 64;
constexpr std::string_view kMark = ".korva-";
constexpr std::size_t kRandomPart = 6;  // mkostemp's XXXXXX

bool random_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

int make_work_file(const std::filesystem::path& folder, std::string_view stem, std::string& path) {
  std::string name = (folder / ("." + std::string(stem.substr(0, kLongestStem)) + std::string(kMark) + "XXXXXX")).string();
  // Held from before the file exists until its name is in the table; a signal in between would end
  // the process with a file nobody removes.
  const auto held = ending_signals_held();
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  (void)keep_unfinished(name, -1, -1);  // a full table risks no more than a leftover
  path = std::move(name);
  return fd;
}

void forget_work_file(const std::string& path) { forget_unfinished(path); }

void remove_work_file(const std::string& path) {
  ::unlink(path.c_str());
  // Forgotten only after the unlink: an end of the process between the two still finds the name,
  // while the other order could leave the file behind.
  forget_work_file(path);
}

bool is_work_file_name(std::string_view name) {
  const std::size_t tail = kMark.size() + kRandomPart;
  // The dot, at least one stem character and the 13 of the tail: ".a.korva-Ab12Z9", 15 long, is
  // the shortest match.
  if (name.size() < 2 + tail || name[0] != '.') return false;
  const std::string_view end = name.substr(name.size() - tail);
  if (end.substr(0, kMark.size()) != kMark) return false;
  for (const char c : end.substr(kMark.size()))
    if (!random_char(c)) return false;
  return true;
}

}  // namespace platform
