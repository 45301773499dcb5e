#pragma once
// The entries a command argument names: a folder (everything in it), or a
// folder part and a name pattern ("\X\*.TXT", "*.*"), or a folder part and
// a plain name ("DEMO.TXT"), which means the one entry entry_named gives
// (platform/dos_path.hpp), as for every other use of a name. Names starting
// with a dot (hidden on the host) match only a pattern that starts with one;
// the environment's work files (platform/work_files.hpp) and names holding a
// control byte match none, and a name that is not valid matches nothing.
// Files are the entries whose status reads and is not a folder's; a link
// to nothing or a chain of links without end is not one of them.
#include <string>
#include <vector>

namespace platform {

struct Matches {
  std::string folder;              // host folder
  std::string pattern;             // the name pattern, "*" for a whole folder
  std::vector<std::string> names;  // matching entry names, sorted without regard to case
};

enum class MatchKind { files, folders_too };

Matches find_matches(const std::string& dos_arg, MatchKind kind);

// DOS rename template: '?' keeps the character at that place, '*' the rest
// of the name part; "*.BAK" on "NOTE.TXT" gives "NOTE.BAK".
std::string apply_name_template(const std::string& name, const std::string& tmpl);

}  // namespace platform
