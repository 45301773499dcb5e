#pragma once
// The command log (KORVA_CMDLOG): one line per command line run and per
// program started, appended as it happens, so a test can see what would
// have run. Format, one of:
//
//   cmd: <command line exactly as given>      every command line run (also
//                                             each line of a batch file)
//   start: <program> <arg1> <arg2> ...        a waiting start
//   exec: <program> <arg1> ...                a start in place (also the
//                                             restart, logged "exec: VARNO234")
//
// Program and arguments are logged as the caller gave them (before any
// search or path translation), separated by one blank; an argument that is
// empty or holds a blank or a double quote is written inside double quotes.
// A byte below 32 (or 127) is written as \xNN; everything else is unchanged.
#include <string>
#include <vector>

namespace platform {

void log_command_line(const std::string& line);
void log_start(const std::vector<std::string>& argv);
void log_exec(const std::vector<std::string>& argv);

// The text after the prefix, as it is written (exposed for tests).
std::string log_text(const std::string& bytes);
std::string log_argv(const std::vector<std::string>& argv);

}  // namespace platform
