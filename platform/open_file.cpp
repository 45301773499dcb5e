#include "platform/open_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {

namespace {

// False, with errno set, for anything but a regular file.
bool regular(const struct stat& st) {
  const int error = no_regular_file_error(st);
  if (error) errno = error;
  return error == 0;
}

// Closes `fd` and gives -1, keeping the errno of the failure.
int give_up(int fd) {
  const int e = errno;
  ::close(fd);
  errno = e;
  return -1;
}

}  // namespace

int no_regular_file_error(const struct stat& st) {
  return S_ISREG(st.st_mode) ? 0 : S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
}

std::string host_fopen_mode(const char* mode) {
  std::string m = mode && *mode ? mode : "r";
  std::erase(m, 't');
  return m.find_first_of("rwa") == 0 ? m : std::string{};
}

int open_flags_of(const std::string& mode) {
  int flags = mode[0] == 'r' ? O_RDONLY : mode[0] == 'w' ? O_WRONLY | O_CREAT | O_TRUNC : O_WRONLY | O_CREAT | O_APPEND;
  if (mode.find('+') != std::string::npos) flags = (flags & ~O_ACCMODE) | O_RDWR;
  if (mode.find('x') != std::string::npos) flags |= O_EXCL;
  return flags;
}

FileHandle stream_on(int fd, const std::string& mode) {
  if (fd < 0) return nullptr;
  FileHandle f(::fdopen(fd, mode.c_str()));
  if (!f) give_up(fd);
  return f;
}

int open_regular_file(const std::filesystem::path& host, int flags, mode_t create_mode) {
  // What is there is looked at before it is opened: opening a FIFO or a
  // device is already a use of it.
  struct stat st {};
  if (::stat(host.c_str(), &st) == 0 && !regular(st)) return -1;
  int fd;
  do {
    fd = ::open(host.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, create_mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  // The name may lead elsewhere by now: the open file decides.
  if (::fstat(fd, &st) != 0 || !regular(st)) return give_up(fd);
  if ((flags & O_NONBLOCK) == 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int open_device(const std::filesystem::path& host, int flags) {
  int fd;
  do {
    fd = ::open(host.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

FileHandle fopen_regular_file(const std::filesystem::path& host, const char* mode) {
  const std::string m = host_fopen_mode(mode);
  if (m.empty()) {
    errno = EINVAL;
    return nullptr;
  }
  return stream_on(open_regular_file(host, open_flags_of(m)), m);
}

}  // namespace platform
