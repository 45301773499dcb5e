#pragma once
// The one way a user's file is written: whole or not at all.
//
// Replacing: the new contents go to a work file in the target's folder
// (".NAME.korva-XXXXXX", platform/work_files.hpp), which commit() flushes,
// syncs, closes and only then renames over the target. Until then the old
// file stays as it was, and after any failure (a write, the flush, the sync,
// the close, the rename) the work file is removed and the old file is still
// there byte for byte. A signal that ends the process in the middle removes
// the work file too; a kill leaves the old file whole (and at worst the work
// file beside it).
//
// Appending ('>>'): the target itself is written at its end; a failure, or
// a signal that ends the process before the commit, cuts it back to its old
// length (or removes it when the append made it and it is still the file
// under that name; platform/unfinished_writes.hpp). A kill leaves the part
// of the new bytes that was written.
//
// Other sessions: while an append is under way its file is held
// (platform/file_sharing.hpp), so no other session appends to it, replaces,
// deletes or renames it; and an append, or a replacing write, of a file that
// another session appends to fails at once with EBUSY. A replacing write
// holds the old file from the open to the rename, and what stands under the
// name by the rename too. The old length an undone append goes back to is
// therefore its own start.
//
// A target that is a symbolic link is written where the link leads (to the
// end of a chain of links), whether a file is there yet or not; the link
// stays. A target named inside drive C: that a link (of the file or of a
// folder above it) puts outside the drive is refused with EACCES: a link
// there never makes a write replace or create a file elsewhere on the host
// (platform/drive_boundary.hpp).
// A chain of links without an end is refused with ELOOP.
//
// A target that is one of the environment's devices (the host path of NUL,
// COM1 or COM2, as platform/dos_path.hpp gives it) is written directly,
// opened without waiting for a carrier. Anything else that is there and no
// regular file (a FIFO, another device, a socket, or a link to one) is
// refused at once with ENXIO and never opened: the open alone of a FIFO
// waits for a reader. A target that exists but is read-only (no owner write
// bit, or not writable for us) is refused with EACCES, as opening it for
// writing would have been; a folder with EISDIR. The new file keeps the old
// file's permission bits; a new file gets the usual ones (0666 less the
// umask).
//
// A full disk can be simulated for tests: with KORVA_DISKFULL_AFTER=N in the
// environment (or after simulate_full_disk_after(N)) every file written
// through this layer takes N bytes and then fails with ENOSPC.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_sharing.hpp"

namespace platform {

class AtomicFile {
 public:
  enum class Mode { replace, append };

  AtomicFile();
  AtomicFile(AtomicFile&& other) noexcept;
  AtomicFile& operator=(AtomicFile&& other) noexcept;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  // Without a commit the write is abandoned: the old file stays.
  ~AtomicFile();

  // Starts writing the file at a host path, or at a DOS path through the
  // drive mapping. Check the result with `if (!f)`; error() tells why.
  static AtomicFile open(const std::filesystem::path& target, Mode mode = Mode::replace);
  static AtomicFile open_dos(const std::string& dos_path, Mode mode = Mode::replace);
  // Starts replacing a program's own output, named by a host path that is
  // no part of drive C: (the build's kq.dat). The drive is not looked at,
  // so its settings are not read and nothing of the user's drive is made.
  static AtomicFile open_output(const std::filesystem::path& target);

  explicit operator bool() const { return file_ != nullptr; }
  // Buffered writes (fwrite, fputc, TextWriter). Errors are remembered and
  // make commit() fail.
  std::FILE* get() const { return file_; }

  // Makes the write final. True when the target now holds exactly what was
  // written; false (target untouched, error() set) otherwise. Either way the
  // object is closed afterwards.
  bool commit();
  // Abandons the write; the target stays as it was.
  void discard();

  // errno of the first failure, 0 when none.
  int error() const { return error_; }

 private:
  struct Sink;
  // Opens the file at `file`: the place a name leads to (open) or a
  // program's own output (open_output).
  static AtomicFile open_place(const std::filesystem::path& file, Mode mode);
  // Takes the opened descriptor (or the errno of a failed open) and makes
  // the buffered stream over it.
  void start_writing(int fd);
  void fail(int error);
  void roll_back();

  std::FILE* file_ = nullptr;
  std::unique_ptr<Sink> sink_;
  std::filesystem::path target_;  // the file written (symbolic links followed)
  std::filesystem::path temp_;
  Mode mode_ = Mode::replace;
  bool direct_ = false;  // a device, written in place
  ChangeHold hold_;      // replacing: the old file, held until the new one is in place
  int error_ = 0;
};

// What a failure means to the user.
enum class WriteFailure { disk_full, access_denied, sharing_violation, other };
WriteFailure write_failure_of(int error);

// Replaces the file at `target` with `bytes` in one step. 0, or the errno of
// the failure (the old file then stays).
int replace_file(const std::filesystem::path& target, std::string_view bytes);
// The same for a program's own output (AtomicFile::open_output).
int replace_output_file(const std::filesystem::path& target, std::string_view bytes);

// Test switch: every file written through this layer fails with ENOSPC after
// `bytes` bytes; a negative value switches it off.
void simulate_full_disk_after(long long bytes);

}  // namespace platform
