#include "platform/atomic_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/dos_path.hpp"
#include "platform/drive_boundary.hpp"
#include "platform/signals_held.hpp"
#include "platform/unfinished_writes.hpp"
#include "platform/work_files.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr long long kNoLimit = -1;

long long& full_disk_limit() {
  static long long limit = [] {
    const char* v = std::getenv("KORVA_DISKFULL_AFTER");
    return v && *v ? std::atoll(v) : kNoLimit;
  }();
  return limit;
}

mode_t new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool writable(const struct stat& st, const fs::path& p) {
  // The owner write bit is DOS's read-only attribute; it counts even for a
  // user the system would let write anyway.
  return (st.st_mode & S_IWUSR) != 0 && access(p.c_str(), W_OK) == 0;
}

// Opens the file to append to, made when it is not there, and keeps it
// among the unfinished writes: until the commit, an end of the process cuts
// it back to `old_length` (-1: removes it, this made it). The descriptor, or
// -1 with errno set.
int open_append(const fs::path& file, long long& old_length) {
  constexpr int kFlags = O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC;
  // No ending signal between the open and the entry in the table: a file
  // made here is never left without its entry.
  const auto held = ending_signals_held();
  int fd = -1;
  bool made = false;
  // Another process may make or remove the file in between.
  for (int tries = 0; tries < 3 && fd < 0; ++tries) {
    fd = ::open(file.c_str(), kFlags);
    if (fd >= 0 || errno != ENOENT) break;
    fd = ::open(file.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    made = fd >= 0;
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return -1;
  struct stat st {};
  if (!made && fstat(fd, &st) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  const long long length = made ? -1 : static_cast<long long>(st.st_size);
  if (!keep_unfinished(file.string(), fd, length)) {
    if (made) ::unlink(file.c_str());
    close(fd);
    errno = EMFILE;
    return -1;
  }
  old_length = length;
  return fd;
}

void sync_folder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)fsync(fd);  // the rename is done; this only hurries it to the disk
  close(fd);
}

}  // namespace

// The descriptor behind the FILE, with the byte budget of a simulated full
// disk and the first write error.
struct AtomicFile::Sink {
  int fd = -1;
  long long budget = kNoLimit;
  int error = 0;

  static ssize_t write(void* cookie, const char* buf, std::size_t size) {
    auto* s = static_cast<Sink*>(cookie);
    if (s->error) return 0;
    std::size_t done = 0;
    while (done < size) {
      std::size_t want = size - done;
      if (s->budget >= 0 && static_cast<unsigned long long>(s->budget) < want) want = static_cast<std::size_t>(s->budget);
      if (want == 0) {
        s->error = ENOSPC;
        return 0;
      }
      const ssize_t w = ::write(s->fd, buf + done, want);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        s->error = w < 0 ? errno : EIO;
        return 0;
      }
      done += static_cast<std::size_t>(w);
      if (s->budget >= 0) s->budget -= w;
    }
    return static_cast<ssize_t>(size);
  }
  static int close(void*) { return 0; }  // the descriptor is closed by commit or discard
};

AtomicFile::AtomicFile() = default;
AtomicFile::AtomicFile(AtomicFile&& other) noexcept { *this = std::move(other); }

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
  if (this != &other) {
    discard();
    file_ = std::exchange(other.file_, nullptr);
    sink_ = std::move(other.sink_);
    target_ = std::move(other.target_);
    temp_ = std::move(other.temp_);
    mode_ = other.mode_;
    direct_ = other.direct_;
    old_size_ = other.old_size_;
    error_ = std::exchange(other.error_, 0);
  }
  return *this;
}

AtomicFile::~AtomicFile() { discard(); }

AtomicFile AtomicFile::open(const fs::path& target, Mode mode) {
  int error = 0;
  const fs::path file = place_named(target, error);
  if (!error) return open_place(file, mode);
  AtomicFile f;  // EACCES where it leads out of the drive
  f.mode_ = mode;
  f.error_ = error;
  return f;
}

AtomicFile AtomicFile::open_place(const fs::path& file, Mode mode) {
  AtomicFile f;
  f.mode_ = mode;
  struct stat st {};
  const bool exists = ::stat(file.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    f.error_ = EISDIR;
    return f;
  }
  if (exists && S_ISREG(st.st_mode) && !writable(st, file)) {
    f.error_ = EACCES;
    return f;
  }
  // From here on a failure rolls back what was begun on the target.
  f.sink_ = std::make_unique<Sink>();
  f.target_ = file;
  int fd = -1;
  if (exists && !S_ISREG(st.st_mode)) {
    f.direct_ = true;
    // A serial line opens without waiting for a carrier.
    const int wait_flag = S_ISCHR(st.st_mode) ? O_NONBLOCK : 0;
    fd = ::open(file.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | wait_flag | (mode == Mode::append ? O_APPEND : 0));
    if (fd >= 0 && wait_flag) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  } else {
    f.sink_->budget = full_disk_limit();
    if (mode == Mode::append) {
      fd = open_append(f.target_, f.old_size_);
    } else {
      std::string name;
      fd = make_work_file(f.target_.parent_path(), f.target_.filename().string(), name);
      if (fd >= 0) {
        f.temp_ = name;
        // A failure here loses only the permission bits, not the contents.
        (void)!fchmod(fd, exists ? (st.st_mode & 07777) : new_file_mode());
      }
    }
  }
  if (fd < 0) {
    f.error_ = errno;
    f.sink_.reset();
    return f;
  }
  f.sink_->fd = fd;
  f.file_ = fopencookie(f.sink_.get(), "w", cookie_io_functions_t{nullptr, &Sink::write, nullptr, &Sink::close});
  if (!f.file_) f.fail(errno ? errno : ENOMEM);
  return f;
}

AtomicFile AtomicFile::open_output(const fs::path& target) { return open_place(target, Mode::replace); }

AtomicFile AtomicFile::open_dos(const std::string& dos_path, Mode mode) {
  return open(fs::path(host_path(dos_path)), mode);
}

void AtomicFile::fail(int error) {
  if (!error_) error_ = error ? error : EIO;
  roll_back();
}

// Closes whatever is open and puts the target back as it was.
void AtomicFile::roll_back() {
  if (file_) std::fclose(std::exchange(file_, nullptr));
  if (!sink_) return;  // nothing was opened, or it is committed
  const int fd = std::exchange(sink_->fd, -1);
  sink_.reset();
  if (!direct_ && mode_ == Mode::append) {
    if (old_size_ < 0)
      ::unlink(target_.c_str());
    else  // at worst the appended bytes stay
      (void)!(fd >= 0 ? ftruncate(fd, static_cast<off_t>(old_size_)) : truncate(target_.c_str(), static_cast<off_t>(old_size_)));
    forget_unfinished(target_.string());
  }
  if (fd >= 0) close(fd);
  if (!temp_.empty()) remove_work_file(temp_.string());
  temp_.clear();
}

bool AtomicFile::commit() {
  if (!file_) {
    fail(EBADF);
    return false;
  }
  if (std::fflush(file_) != 0 || std::ferror(file_) || sink_->error) {
    fail(sink_->error ? sink_->error : errno);
    return false;
  }
  // A device need not support a sync; a file must.
  if (fsync(sink_->fd) != 0 && !(direct_ && (errno == EINVAL || errno == EROFS || errno == ENOTSUP))) {
    fail(errno);
    return false;
  }
  if (!direct_ && mode_ == Mode::append) forget_unfinished(target_.string());  // whole: no end may cut it now
  std::fclose(std::exchange(file_, nullptr));
  if (close(std::exchange(sink_->fd, -1)) != 0) {
    fail(errno);
    return false;
  }
  if (!temp_.empty()) {
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
      fail(errno);
      return false;
    }
    forget_work_file(temp_.string());
    temp_.clear();
    sync_folder(target_.parent_path());
  }
  sink_.reset();
  return true;
}

void AtomicFile::discard() { roll_back(); }

WriteFailure write_failure_of(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return WriteFailure::disk_full;
    case EACCES:
    case EPERM:
    case EROFS: return WriteFailure::access_denied;
    default: return WriteFailure::other;
  }
}

namespace {

int write_whole(AtomicFile f, std::string_view bytes) {
  if (!f) return f.error();
  std::fwrite(bytes.data(), 1, bytes.size(), f.get());
  return f.commit() ? 0 : f.error();
}

}  // namespace

int replace_file(const fs::path& target, std::string_view bytes) {
  return write_whole(AtomicFile::open(target), bytes);
}

int replace_output_file(const fs::path& target, std::string_view bytes) {
  return write_whole(AtomicFile::open_output(target), bytes);
}

void simulate_full_disk_after(long long bytes) { full_disk_limit() = bytes < 0 ? kNoLimit : bytes; }

}  // namespace platform
