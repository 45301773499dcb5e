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
#include "platform/file_sharing.hpp"
#include "platform/open_file.hpp"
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

// Opens the file to append to, made when it is not there, holds it against
// other sessions (platform/file_sharing.hpp) and keeps it among the
// unfinished writes: until the commit, an end of the process cuts it back
// to the length it had (or removes it when this made it). The descriptor, or
// -1 with errno set (EBUSY when another session holds the file).
int open_append(const fs::path& file) {
  constexpr int kFlags = O_WRONLY | O_APPEND;
  // No ending signal between the open and the entry in the table: a file
  // made here is never left without its entry.
  const auto held = ending_signals_held();
  int fd = -1;
  bool made = false;
  // Another process may make or remove the file in between.
  for (int tries = 0; tries < 3 && fd < 0; ++tries) {
    fd = open_regular_file(file, kFlags);
    if (fd >= 0 || errno != ENOENT) break;
    fd = open_regular_file(file, kFlags | O_CREAT | O_EXCL);
    made = fd >= 0;
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return -1;
  // Held before its length is read: what another session appended before
  // counts as the old contents, and nothing comes after it. A file made
  // here that another holds already is theirs too now, and stays; so does
  // one that another appended to between its making and the hold (nothing
  // of this append is in it yet): it is cut back to their bytes, never
  // removed.
  int error = hold_for_append(fd);
  struct stat st {};
  if (!error && fstat(fd, &st) != 0) error = errno;
  const long long length = made && st.st_size == 0 ? -1 : static_cast<long long>(st.st_size);
  if (!error && !keep_unfinished(file.string(), fd, length)) {
    if (made) remove_made_file(file.c_str(), fd);
    error = EMFILE;
  }
  if (error) {
    close(fd);
    errno = error;
    return -1;
  }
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
    hold_ = std::move(other.hold_);
    mode_ = other.mode_;
    direct_ = other.direct_;
    error_ = std::exchange(other.error_, 0);
  }
  return *this;
}

AtomicFile::~AtomicFile() { discard(); }

AtomicFile AtomicFile::open(const fs::path& target, Mode mode) {
  if (device_at(target) != Device::none) {
    AtomicFile f;
    f.mode_ = mode;
    f.direct_ = true;
    f.target_ = target;
    f.start_writing(open_device(target, O_WRONLY | (mode == Mode::append ? O_APPEND : 0)));
    return f;
  }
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
  int error = 0;
  if (exists) {
    // A FIFO, a device or a socket is never opened: the open alone of a
    // FIFO waits for a reader.
    error = no_regular_file_error(st);
    if (!error && !writable(st, file)) error = EACCES;
  }
  if (!error && exists && mode == Mode::replace) {
    // No other session's append to the old file may be under way, nor
    // begin before the new one takes its place.
    f.hold_ = ChangeHold(file);
    if (f.hold_.refused()) error = EBUSY;
  }
  if (error) {
    f.error_ = error;
    return f;
  }
  f.target_ = file;
  int fd = -1;
  if (mode == Mode::append) {
    fd = open_append(file);
  } else {
    std::string name;
    fd = make_work_file(file.parent_path(), file.filename().string(), name);
    if (fd >= 0) {
      f.temp_ = name;
      // A failure here loses only the permission bits, not the contents.
      (void)!fchmod(fd, exists ? (st.st_mode & 07777) : new_file_mode());
    }
  }
  f.start_writing(fd);
  return f;
}

void AtomicFile::start_writing(int fd) {
  if (fd < 0) {
    error_ = errno;
    hold_ = ChangeHold();
    return;
  }
  // From here on a failure rolls back what was begun on the target.
  sink_ = std::make_unique<Sink>();
  sink_->fd = fd;
  if (!direct_) sink_->budget = full_disk_limit();
  file_ = fopencookie(sink_.get(), "w", cookie_io_functions_t{nullptr, &Sink::write, nullptr, &Sink::close});
  if (!file_) fail(errno ? errno : ENOMEM);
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
  if (sink_) {  // else nothing was opened, or it is committed
    const int fd = std::exchange(sink_->fd, -1);
    sink_.reset();
    if (fd >= 0) {
      // Undone while the file is still held: no other session's bytes can
      // be among those cut off.
      if (!direct_ && mode_ == Mode::append) undo_unfinished(target_.string());
      close(fd);
    }
    if (!temp_.empty()) remove_work_file(temp_.string());
    temp_.clear();
  }
  hold_ = ChangeHold();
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
  std::fclose(std::exchange(file_, nullptr));
  const int fd = std::exchange(sink_->fd, -1);
  if (!direct_ && mode_ == Mode::append) {
    // Whole and on the disk: no end may cut it now, and a failing close
    // loses nothing.
    forget_unfinished(target_.string());
    close(fd);
  } else if (close(fd) != 0) {
    fail(errno);
    return false;
  }
  if (!temp_.empty()) {
    // Whatever stands under the name by now is held as well before it is
    // replaced: another session's append to it must not be under way.
    struct stat st {};
    ChangeHold replaced;
    if (::stat(target_.c_str(), &st) == 0 && !hold_.holds(st)) replaced = ChangeHold(target_);
    if (replaced.refused()) {
      fail(EBUSY);
      return false;
    }
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
      fail(errno);
      return false;
    }
    forget_work_file(temp_.string());
    temp_.clear();
    sync_folder(target_.parent_path());
  }
  sink_.reset();
  hold_ = ChangeHold();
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
    case EROFS:
    case ENXIO: return WriteFailure::access_denied;  // the last: there, but no file to write
    case EBUSY: return WriteFailure::sharing_violation;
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
