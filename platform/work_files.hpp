#pragma once
// Work files: files the environment makes for a moment and removes again,
// the new contents of a replacing write before its rename
// (".NAME.korva-XXXXXX" beside the target) and the file between two stages
// of a pipe (".pipe.korva-XXXXXX" in the root folder).
//
// The names of the work files open at any moment are kept in the fixed table
// of platform/unfinished_writes.hpp, which the handlers of the ending signals
// (platform/signals_held.hpp) read without allocating: they remove the
// files before the signal takes its course, as exit does. Only a
// kill that cannot be caught (SIGKILL, a power cut) leaves one behind; its
// name marks it as the environment's own, so RD removes it with its folder
// and listings leave it out.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Makes a new empty work file in `folder`, named after `stem` (cut to keep
// the name within the host's limit), and keeps its name until it is
// forgotten. The open descriptor (O_CLOEXEC, mode 0600) and its path in
// `path`; -1 with errno set when it could not be made.
int make_work_file(const std::filesystem::path& folder, std::string_view stem, std::string& path);

// The work file is final under another name (renamed) or gone: no end of
// the process removes it any more.
void forget_work_file(const std::string& path);

// Removes the work file and forgets it.
void remove_work_file(const std::string& path);

// True for the name (the last part of a path) of a work file.
bool is_work_file_name(std::string_view name);

}  // namespace platform
