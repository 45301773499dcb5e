#pragma once
// The end of a file word's write: the new file takes the old one's place
// only when it was written whole; otherwise the old file stays and the user
// is told.
#include <string>

#include "platform/atomic_file.hpp"

namespace korva {

// Commits `file`, written for the file `name`. False, after a message line
// such as "  DISK FULL: OUT.TXT NOT WRITTEN  ", when it could not be made
// whole.
bool commit_file(platform::AtomicFile& file, const std::string& name);

}  // namespace korva
