#pragma once
// Parsing of one DOS command line:
//   [@] [?] word [arguments] [< in] [> out | >> out]
// '@' keeps a batch line from being echoed, '?' asks before the line runs.
// Arguments are split at blanks and tabs; double quotes keep blanks inside
// one argument and are removed. Redirections may stand anywhere on the
// line, before the word too, with or without blanks around them; the last
// of each kind wins.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct CommandLine {
  bool quiet = false;             // '@'
  bool ask = false;               // '?'
  std::string shown;              // the line after '@' and '?' (what '?' shows)
  std::string word;               // command word as written (quotes removed)
  std::string tail;               // text after the word and one blank, redirections removed
  std::vector<std::string> args;  // the tail split into arguments
  std::string in;                 // '<' target, empty when none
  std::string out;                // '>' or '>>' target, empty when none
  bool append = false;            // '>>'
};

CommandLine parse_command_line(std::string_view line);

// The line's redirections written out again (" <\"in\" >\"out\""), for a
// command that hands the rest of its line on (IF, CALL); empty when none.
std::string redirections_of(const CommandLine& cl);
std::vector<std::string> split_arguments(std::string_view text);

}  // namespace platform
