/*
 * Gathers a regular file's contents in memory through read(2), a chunk at a time, with a small
 * owner class that closes the descriptor on whichever path the function returns.
 */
#include "platform/file_bytes.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/open_file.hpp"

namespace platform {

namespace {

// A descriptor for reading a regular file, closed at the end of the scope.
class RegularFile {
 public:
  explicit RegularFile(const std::filesystem::path& host) : fd_(open_regular_file(host, O_RDONLY)) {}
  ~RegularFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<std::string> read_file_bytes(const std::filesystem::path& host, std::size_t limit) {
  const RegularFile f(host);
  if (f.fd() < 0) return std::nullopt;
  std::string bytes;
  char chunk[65536];
  while (bytes.size() < limit) {
    // Never asks past the limit: with a limit of 70000 and a full first chunk, the second read
    // wants 4464.
    const std::size_t want = std::min(sizeof chunk, limit - bytes.size());
    const ssize_t got = ::read(f.fd(), chunk, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  return bytes;
}

}  // namespace platform
