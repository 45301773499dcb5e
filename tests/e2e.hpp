#pragma once
// End-to-end harness: runs the real varno234 with typed lines on its standard
// input and gives back what it printed, in a fresh drive C: of its own.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace e2e {

struct Run {
  std::string out;      // everything printed on standard output (plain console)
  std::string err;      // everything printed on standard error
  std::string cmdlog;   // KORVA_CMDLOG contents: one line per command run
  int status = -1;      // exit status, -1 when killed by the time limit
  long peak_kb = 0;     // the most memory the run held at once (resident, KB)
  std::filesystem::path root;  // the drive C: folder used (kept for inspection)
};

struct Options {
  std::vector<std::string> args;            // command-line arguments
  std::map<std::string, std::string> env;   // extra or overriding settings
  std::filesystem::path root;               // reuse this drive C: (made when empty)
  std::filesystem::path program;            // run this copy of varno234 (the build's when empty)
  int timeout_seconds = 30;
  // When set, standard input is a pipe that stays open: `input` goes in at
  // once, then this runs beside varno234 and what it gives goes in last.
  std::function<std::string()> later_input;
};

// A new empty drive C: (with the home folder) under the test temp folder.
std::filesystem::path fresh_root();

// Writes a file under `root` (folders made as needed), bytes unchanged.
void put_file(const std::filesystem::path& root, const std::string& rel, const std::string& bytes);
std::string read_file(const std::filesystem::path& p);

Run korva(const std::string& input, const Options& opt = {});

// The settings of a run in the drive `root`: a plain console, a dry command
// interpreter logging to `log`, no speaker, a fixed seed, then `opt.env`
// (an empty value unsets).
std::map<std::string, std::string> run_settings(const std::filesystem::path& root, const std::filesystem::path& log,
                                                const Options& opt);
// In a child process: takes the settings and becomes varno234 with the
// arguments of `opt`.
[[noreturn]] void become_korva(const std::map<std::string, std::string>& env, const Options& opt);

// The output after the start banner, exactly as printed (the line editor's
// cursor glyphs and backspaces included).
std::string after_banner(const std::string& out);

// What a screen would show after the banner: backspaces move back and
// characters overwrite, so the line editor's cursor drawing disappears and
// each typed line stands after its prompt of three blanks.
std::string transcript(const std::string& out);

// The lines of a transcript that are neither typed lines (after the prompt
// of three blanks) nor empty.
std::string unprompted_lines(const std::string& transcript);

// Runs the lines and returns their transcript.
std::string session(const std::string& input, const Options& opt = {});

// The transcript less the last, empty prompt that the end of input leaves.
std::string shown(const std::string& input, const Options& opt = {});

// What the words printed: the transcript less the echoed typed lines (a line
// of three blanks and text that stands in the input) and the last prompt.
std::string printed(const std::string& input, const Options& opt = {});
// The same for a run already made with `input`.
std::string printed(const std::string& input, const Run& run);

// Runs the line, then pops and prints up to `pops` items; returns what was
// left deepest first, separated by blanks ('' stands for an empty text).
std::string stack_after(const std::string& line, int pops = 16);

}  // namespace e2e
