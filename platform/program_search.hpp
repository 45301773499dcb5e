#pragma once
// Finding the program a command word names, and turning arguments that
// look like DOS paths into host paths for host programs.
#include <string>
#include <vector>

namespace platform {

struct FoundProgram {
  enum class Kind { none, host, batch };
  Kind kind = Kind::none;
  std::string path;  // host path
};

// A word with a folder part (a backslash, slash or drive) is looked for in
// that folder of drive C: only; a bare word in the current folder, then in
// each absolute folder of the host PATH (as written, then in lower case).
// Without one of the DOS extensions .COM, .EXE, .BAT the word is tried with
// each of them in that order, then as it is. A batch file must be a readable
// file, anything else an executable one.
FoundProgram find_program(const std::string& word);

// An argument with a drive, a backslash or a ".." part is a DOS path (so
// "../../x" never climbs above the root); one starting with
// '/' is one when its first folder exists on drive C: (so "/W" stays a
// switch); a relative name is one when it names an existing entry only by a
// case variant. Anything else ('-' options, numbers, new names) is unchanged.
std::string host_argument(const std::string& arg);
std::vector<std::string> host_arguments(const std::vector<std::string>& args);

}  // namespace platform
