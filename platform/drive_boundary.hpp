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
// its own, whether something is there yet or not. A path named inside drive
// C: whose place cannot be shown to lie inside it gets no place: empty, with
// `error` set to EACCES when it leads out of the drive, ELOOP for a chain
// without end, or what reading a link failed with. A path named outside the
// drive (a device) gets its place wherever that is.
std::filesystem::path place_named(const std::filesystem::path& host, int& error);

// For a command about to delete, rename, make or remove the entry at
// `host`: true when it is named inside drive C: and either the entry or the
// folder that holds it gets no place from place_named. It leads out of the
// drive, or stands in a folder outside it (reached through a link), or
// where it leads cannot be told; nothing shows such a change stays inside,
// so it is refused.
bool leads_out_of_drive(const std::filesystem::path& host);

}  // namespace platform
