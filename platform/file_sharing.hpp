#pragma once
// Files shared by the sessions of the environment, as DOS's SHARE kept
// them: while one session appends to a file ('>>'), no other appends to it,
// replaces it, deletes it or renames it. The other's attempt fails at once
// with EBUSY ("Sharing violation"); nothing waits. So an append that is
// undone, cut back to the length its file had when it began, takes back only
// its own bytes, and a file it made and removes is the one it made.
//
// The holds are open-file-description locks (fcntl F_OFD_SETLK) on the whole
// file. An append holds its file exclusively for as long as its descriptor
// is open; a replacing write, a delete or a rename holds it shared while it
// is under way, so these do not keep each other out. A hold belongs to the
// open file: nothing stays held after the process ends, however it ends.
// Holds are advisory: a program that does not ask for them (one started
// outside the environment, or one that opens the file itself) is not kept
// out.
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>

namespace platform {

// Takes the hold of an append on its open descriptor, kept until that is
// closed. 0, or EBUSY when another holds the file. Where the file system
// keeps no locks the append goes on without one.
int hold_for_append(int fd);

// A shared hold on the entry at a host path for a change that is not an
// append, released when the object goes. Only a regular file is held: a
// link deleted or renamed changes no file that is appended to.
class ChangeHold {
 public:
  ChangeHold() = default;
  explicit ChangeHold(const std::filesystem::path& host);
  ChangeHold(ChangeHold&& other) noexcept;
  ChangeHold& operator=(ChangeHold&& other) noexcept;
  ChangeHold(const ChangeHold&) = delete;
  ChangeHold& operator=(const ChangeHold&) = delete;
  ~ChangeHold();

  // Another session appends to the file: the change must not go on.
  bool refused() const { return refused_; }
  // Whether `st` is the status of the file held.
  bool holds(const struct stat& st) const;

 private:
  int fd_ = -1;
  bool refused_ = false;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

}  // namespace platform
