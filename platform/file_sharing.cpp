#include "platform/file_sharing.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/open_file.hpp"

namespace platform {

namespace {

// A lock of `type` on the whole file, for the open file description. 0, or
// EBUSY when another holds a lock that keeps this one out.
int lock_whole_file(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;  // from the start, l_len 0: to the end, however it grows
  int result;
  do {
    result = ::fcntl(fd, F_OFD_SETLK, &lock);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return 0;
  return errno == EAGAIN || errno == EACCES ? EBUSY : errno;
}

}  // namespace

int hold_for_append(int fd) { return lock_whole_file(fd, F_WRLCK) == EBUSY ? EBUSY : 0; }

ChangeHold::ChangeHold(const std::filesystem::path& host) {
  // Reading is enough for a shared hold; a file that cannot be read is held
  // through a descriptor for writing, which takes the exclusive one.
  short type = F_RDLCK;
  int fd = open_regular_file(host, O_RDONLY | O_NOFOLLOW);
  if (fd < 0 && errno == EACCES) {
    type = F_WRLCK;
    fd = open_regular_file(host, O_WRONLY | O_NOFOLLOW);
  }
  if (fd < 0) return;  // nothing there, or nothing an append writes
  struct stat st {};
  if (lock_whole_file(fd, type) == EBUSY) {
    refused_ = true;
  } else if (::fstat(fd, &st) == 0) {
    fd_ = std::exchange(fd, -1);
    device_ = st.st_dev;
    inode_ = st.st_ino;
  }
  if (fd >= 0) ::close(fd);
}

ChangeHold::ChangeHold(ChangeHold&& other) noexcept { *this = std::move(other); }

ChangeHold& ChangeHold::operator=(ChangeHold&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    refused_ = std::exchange(other.refused_, false);
    device_ = other.device_;
    inode_ = other.inode_;
  }
  return *this;
}

ChangeHold::~ChangeHold() {
  if (fd_ >= 0) ::close(fd_);
}

bool ChangeHold::holds(const struct stat& st) const {
  return fd_ >= 0 && st.st_dev == device_ && st.st_ino == inode_;
}

}  // namespace platform
