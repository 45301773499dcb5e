#pragma once
// What an end of the process must not leave on the disk: the work file of
// a write not yet final (platform/work_files.hpp) and the new bytes of an
// append ('>>') not yet whole (platform/atomic_file.hpp). The files are
// kept in a fixed table that the handlers of the ending signals
// (platform/signals_held.hpp), and exit, read without allocating: each is
// cut back to the length it had before the write, or removed when the
// write made it and it still stands under its name. Only a kill that
// cannot be caught (SIGKILL, a power cut) leaves one as it is.
#include <string>

namespace platform {

// Keeps the file at `path`: an end of the process cuts it back through `fd`
// to `length`, or removes it when `length` is negative (a file the write
// made, open at `fd`; or, with `fd` -1, a work file, whose name is its own).
// False (nothing kept) when the table is full or the path beyond the host's
// limit.
bool keep_unfinished(const std::string& path, int fd, long long length);

// Undoes the write to the file at `path` now, as an end of the process
// would, and forgets it.
void undo_unfinished(const std::string& path);

// The write is final, or undone by its writer: no end touches the file any
// more.
void forget_unfinished(const std::string& path);

// Removes the file at `path` that this process made and has open at `fd`,
// unless another file stands under the name by now (one moved or copied
// there). Safe in a signal handler.
void remove_made_file(const char* path, int fd);

}  // namespace platform
