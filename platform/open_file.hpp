#pragma once
// Opening files without waiting on what is no file.
//
// A name can lead, by a link or by what the user put there, to a FIFO (whose
// open, and then every read or write, waits for the other end), to a device
// that never ends (/dev/zero) or waits for ever (a terminal), or to a socket.
// The environment reads and writes files: every file it opens, to read or to
// write (platform/atomic_file.hpp), goes through here, is opened without
// waiting, and is kept only when it is a regular file. Anything else gives
// none at once, so each word and command answers as for a file it cannot
// open. The devices the environment names itself (NUL, COM1, COM2) are
// opened by open_device, also without waiting; dos_fopen and dos_open
// (platform/dos_path.hpp) say which name is one.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

struct FileCloser {
  void operator()(std::FILE* f) const noexcept {
    if (f) std::fclose(f);
  }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// What the environment takes as a file it may open: 0 for a regular file,
// EISDIR for a folder, ENXIO for a FIFO, a device or a socket.
int no_regular_file_error(const struct stat& st);

// open(2) of a regular file, with O_CLOEXEC and O_NOCTTY added; what is
// there and no regular file is not even opened. -1 when it failed or the
// path names something else: errno EISDIR for a folder, ENXIO for a FIFO,
// a device or a socket.
int open_regular_file(const std::filesystem::path& host, int flags, mode_t create_mode = 0666);

// A device the environment names itself (the null device, a serial port),
// opened with `flags` without waiting for a carrier and then made to wait
// as usual for its reads and writes. -1 when it failed.
int open_device(const std::filesystem::path& host, int flags);

// The same as a stream: the mode is fopen's ("r", "rb+", "w" ...); a 't'
// is accepted and dropped.
FileHandle fopen_regular_file(const std::filesystem::path& host, const char* mode);

// fopen's mode as the host takes it, without the 't' that DOS programs
// give; empty when it is no mode of fopen's.
std::string host_fopen_mode(const char* mode);
// open(2)'s flags for such a mode.
int open_flags_of(const std::string& host_mode);
// A stream on an open descriptor; none (and the descriptor closed) when
// `fd` is -1 or no stream can be made.
FileHandle stream_on(int fd, const std::string& host_mode);

}  // namespace platform
