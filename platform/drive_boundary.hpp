#pragma once
// Drive C: as a boundary. ".." never leaves the drive, but a symbolic link
// found in it (one unpacked with a program's files, say) can lead anywhere
// on the host. Reading through such a link is allowed; nothing that writes,
// deletes, renames, makes or removes a file or folder, and no change of the
// current folder, may follow one out of the drive.
#include <filesystem>

namespace platform {

// The place a host path names with every symbolic link on the way followed:
// those of the folders above it and, through a chain of links to its end,
// its own, whether something is there yet or not. Empty, with `error` set
// (ELOOP for a chain without end), when it cannot be told.
std::filesystem::path place_named(const std::filesystem::path& host, int& error);

// True when `named`, a path inside drive C:, names the place `place`
// (from place_named) outside it. A path named outside (a device) is not the
// drive's business.
bool leads_out_of_drive(const std::filesystem::path& named, const std::filesystem::path& place);

// The same in one step, for a command about to change the entry at `host`.
// A place that cannot be told counts as outside: nothing shows it is not.
bool leads_out_of_drive(const std::filesystem::path& host);

}  // namespace platform
