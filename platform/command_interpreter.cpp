#include "platform/command_interpreter.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/atomic_file.hpp"
#include "platform/builtin_commands.hpp"
#include "platform/command_line.hpp"
#include "platform/command_log.hpp"
#include "platform/console.hpp"
#include "platform/dos_path.hpp"
#include "platform/file_matches.hpp"
#include "platform/keyboard.hpp"
#include "platform/open_file.hpp"
#include "platform/process.hpp"
#include "platform/program_search.hpp"
#include "platform/settings.hpp"
#include "platform/text_file.hpp"
#include "platform/work_files.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Batch files calling each other without end would otherwise exhaust the
// stack: nesting deeper than this is refused.
constexpr int kMaxBatchNesting = 16;

// The key Ctrl-C gives.
constexpr int kCtrlC = 3;

// The longest batch line that runs: 127 characters and the line end fill
// the 128-byte line buffer. A longer line does not run.
constexpr std::size_t kLongestBatchLine = 127;

bool echo_on = true;
int error_level = 0;
int batch_depth = 0;
// Set when the user chose to end the batch jobs: every running batch file
// stops before its next line.
bool batch_jobs_ended = false;
// The environment's own fixed command lines: a program that is missing is
// passed over without a word.
bool silent_when_missing = false;
// Redirected outputs that could not be written (not opened, or not made
// final); a stage of a pipe that adds to it ends the pipe.
int failed_outputs = 0;

struct Batch {
  std::vector<std::string> lines;
  std::vector<std::string> args;  // %0, %1, ...
  std::size_t next = 0;
  bool stop = false;
  std::optional<std::pair<std::string, std::vector<std::string>>> chain;
};

// The command word with an argument joined to it split off ("cd\x").
struct Command {
  std::string word;
  std::string tail;
  std::vector<std::string> args;
  bool echo_dot = false;  // "ECHO." prints its text, even an empty one
};

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

Command split_joined_word(const CommandLine& cl) {
  Command c{cl.word, cl.tail, cl.args, false};
  const std::string up = fold_upper(cl.word);
  for (const auto& name : builtin_names()) {
    if (up.size() <= name.size() || up.compare(0, name.size(), name) != 0) continue;
    if (!std::strchr("\\./", cl.word[name.size()])) continue;
    std::string rest = cl.word.substr(name.size());
    if (name == "ECHO" && rest[0] == '.') {
      rest.erase(0, 1);
      c.echo_dot = true;
    }
    c.word = name;
    c.tail = rest + (cl.tail.empty() || rest.empty() ? "" : " ") + cl.tail;
    c.args = split_arguments(c.tail);
    break;
  }
  return c;
}

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

bool is_drive_word(const std::string& up) {
  return up.size() == 2 && up[1] == ':' && std::isalpha(static_cast<unsigned char>(up[0]));
}

AtomicFile open_redirection(const CommandLine& cl) {
  return AtomicFile::open_dos(cl.out, cl.append ? AtomicFile::Mode::append : AtomicFile::Mode::replace);
}

// Output of a built-in command: the console, or the '>' / '>>' file.
std::optional<CommandOutput> open_output(const CommandLine& cl) {
  if (cl.out.empty()) return CommandOutput();
  AtomicFile f = open_redirection(cl);
  if (!f) {
    say(creation_failure_text(f.error()));
    ++failed_outputs;
    return std::nullopt;
  }
  return CommandOutput(std::move(f));
}

bool finish_output(CommandOutput& out) {
  if (out.finish()) return true;
  ++failed_outputs;
  return false;
}

int run_simple(std::string_view line, Batch* batch, bool called);

void run_echo(const Command& c, CommandOutput& out) {
  const std::string text = trimmed(c.tail);
  if (c.echo_dot) {
    out.line(c.tail);
  } else if (text.empty()) {
    out.line(echo_on ? "ECHO is on" : "ECHO is off");
  } else if (fold_upper(text) == "ON" || fold_upper(text) == "OFF") {
    echo_on = fold_upper(text) == "ON";
  } else {
    out.line(c.tail);
  }
}

void go_to(Batch& b, const std::string& target) {
  std::string want = target;
  if (!want.empty() && want[0] == ':') want.erase(0, 1);
  want = fold_upper(want);
  for (std::size_t i = 0; i < b.lines.size(); ++i) {
    const std::string t = trimmed(b.lines[i]);
    if (t.empty() || t[0] != ':') continue;
    const auto args = split_arguments(t.substr(1));
    if (!args.empty() && fold_upper(args[0]) == want) {
      b.next = i + 1;
      return;
    }
  }
  say("Label not found");
  b.stop = true;
}

// One token of an IF condition: up to a blank outside double quotes, quotes kept.
std::string next_token(std::string_view s, std::size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  std::string tok;
  bool quoted = false;
  for (; i < s.size() && (quoted || (s[i] != ' ' && s[i] != '\t')); ++i) {
    if (s[i] == '"') quoted = !quoted;
    tok += s[i];
  }
  return tok;
}

enum class Condition { holds, fails, malformed };

// The condition at the start of an IF's text ([NOT] EXIST f, [NOT]
// ERRORLEVEL n, [NOT] a==b); `i` is left where the command after it starts.
Condition test_condition(std::string_view text, std::size_t& i) {
  std::string tok = next_token(text, i);
  bool negate = false;
  if (fold_upper(tok) == "NOT") {
    negate = true;
    tok = next_token(text, i);
  }
  bool holds = false;
  const std::string up = fold_upper(tok);
  if (up == "EXIST") {
    const std::string name = next_token(text, i);
    std::error_code ec;
    holds = !name.empty() && (has_wildcards(name) ? !find_matches(name, MatchKind::folders_too).names.empty()
                                                  : fs::exists(host_path(name), ec));
  } else if (up == "ERRORLEVEL") {
    holds = error_level >= std::atoi(next_token(text, i).c_str());
  } else if (const auto eq = tok.find("=="); eq != std::string::npos) {
    std::string right = tok.substr(eq + 2);
    if (right.empty()) right = next_token(text, i);
    holds = tok.substr(0, eq) == right;
  } else {
    return Condition::malformed;
  }
  return holds != negate ? Condition::holds : Condition::fails;
}

int run_builtin(Builtin routine, const Command& c, const CommandLine& cl) {
  FileHandle in;
  if (!cl.in.empty() && !(in = stream_on(open_for_input(cl.in), "rb"))) {
    say("File not found - " + cl.in);
    return 1;
  }
  auto out = open_output(cl);
  if (!out) return 1;
  const int status = routine(BuiltinCall{c.args, *out, in.get()});
  return finish_output(*out) ? status : 1;
}

int run_external(const Command& c, const CommandLine& cl, Batch* batch, bool called) {
  const FoundProgram prog = find_program(c.word);
  std::vector<std::string> argv{c.word};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  switch (prog.kind) {
    case FoundProgram::Kind::none: break;
    case FoundProgram::Kind::batch:
      // Without CALL a batch file named in a batch file takes its place.
      if (batch && !called) {
        batch->chain.emplace(prog.path, argv);
        return 0;
      }
      return run_batch_file(prog.path, argv);
    case FoundProgram::Kind::host: {
      Fd in(cl.in.empty() ? -1 : open_for_input(cl.in));
      if (!cl.in.empty() && in.get() < 0) {
        say("File not found - " + cl.in);
        return 1;
      }
      AtomicFile out = cl.out.empty() ? AtomicFile() : open_redirection(cl);
      if (!cl.out.empty() && !out) {
        say(creation_failure_text(out.error()));
        ++failed_outputs;
        return 1;
      }
      log_start(argv);
      std::vector<std::string> host_argv = host_arguments(argv);
      host_argv[0] = fs::path(prog.path).filename().string();
      // The program's output passes through the write, so that a full disk
      // or a failing device is seen here and not only by the program.
      const int status = spawn_and_wait(prog.path, host_argv, ChildIo{in.get(), -1, out.get()});
      if (status < 0) break;
      if (out && !out.commit()) {
        say(write_failure_text(out.error()));
        ++failed_outputs;
        return 1;
      }
      return status;
    }
  }
  if (!(silent_when_missing && !batch)) say("Bad command or file name");
  return 1;
}

// The parts of a line between '|' signs outside double quotes; one part
// when there is no pipe.
std::vector<std::string> pipeline_stages(const std::string& line) {
  std::vector<std::string> stages(1);
  bool quoted = false;
  for (const char ch : line) {
    if (ch == '"') quoted = !quoted;
    if (ch == '|' && !quoted)
      stages.emplace_back();
    else
      stages.back() += ch;
  }
  return stages;
}

// The file that carries one stage's output to the next, as DOS piped
// through files: a new empty work file in the root folder.
struct PipeFile {
  std::string dos;   // for the stages' redirections
  std::string host;  // empty when it could not be made
};

PipeFile make_pipe_file() {
  PipeFile pipe;
  const int fd = make_work_file(korva_root(), "pipe", pipe.host);
  if (fd < 0) return {};
  close(fd);
  pipe.dos = "\\" + fs::path(pipe.host).filename().string();
  return pipe;
}

// Each stage runs with its output in a file that the next stage reads. A
// stage's own redirection comes before the pipe's, as on DOS: "ECHO x>f |
// MORE" writes f, and MORE reads an empty pipe. A stage whose output could
// not be written whole ends the pipe there: the next stage would only see a
// part of it (and a '>' at the end would replace its file with that part).
int run_pipeline(const std::vector<std::string>& stages, Batch* batch) {
  for (const auto& stage : stages)
    if (trimmed(stage).empty()) {
      say("Syntax error");
      return 1;
    }
  PipeFile from;
  int status = 0;
  for (std::size_t i = 0; i < stages.size(); ++i) {
    std::string line = stages[i];
    const CommandLine own = parse_command_line(line);
    PipeFile to;
    if (i + 1 < stages.size()) {
      to = make_pipe_file();
      if (to.host.empty()) {
        say("Intermediate file error during pipe");
        status = 1;
        break;
      }
      if (own.out.empty()) line += ">" + to.dos;  // no blank of ours: "ECHO x | ..." keeps its own, as on DOS
    }
    if (!from.host.empty() && own.in.empty()) line += "<" + from.dos;
    const int failures_before = failed_outputs;
    status = run_simple(line, batch, false);
    if (!from.host.empty()) remove_work_file(from.host);
    from = std::move(to);
    if (failed_outputs != failures_before) {
      status = 1;
      break;
    }
  }
  if (!from.host.empty()) remove_work_file(from.host);
  return status;
}

// A line's '@' and '?' and its command word, read without going through
// the rest of the line.
struct LineStart {
  bool ask = false;
  std::string_view shown;  // the line after '@' and '?'
  std::string word;        // up to a blank outside double quotes, quotes removed
  std::string_view rest;   // after the word and one blank
};

LineStart line_start(std::string_view line) {
  LineStart s;
  const auto skip = [&](std::size_t i) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    return i;
  };
  std::size_t i = skip(0);
  if (i < line.size() && line[i] == '@') i = skip(i + 1);
  if (i < line.size() && line[i] == '?') {
    s.ask = true;
    i = skip(i + 1);
  }
  s.shown = line.substr(i);
  bool quoted = false;
  for (; i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t')); ++i) {
    if (line[i] == '"')
      quoted = !quoted;
    else
      s.word += line[i];
  }
  s.rest = line.substr(i < line.size() ? i + 1 : i);
  return s;
}

// The status of an IF whose command does not run.
int not_run(Condition condition) {
  if (condition != Condition::malformed) return 0;
  say("Syntax error");
  return 1;
}

int run_if(std::string_view text, Batch* batch, bool called) {
  std::size_t i = 0;
  const Condition condition = test_condition(text, i);
  return condition == Condition::holds ? run_simple(text.substr(i), batch, called) : not_run(condition);
}

// One command after its IF and CALL prefixes.
int run_command(std::string_view line, Batch* batch, bool called) {
  const CommandLine cl = parse_command_line(line);
  if (cl.word.empty()) return 0;
  if (cl.ask) {
    CommandOutput console;
    if (!ask_yes_no(console, cl.shown + " [Y/N]?")) return 0;
  }
  const Command c = split_joined_word(cl);
  const std::string up = fold_upper(c.word);

  if (is_drive_word(up)) {
    if (up[0] != 'C') say("Invalid drive");
    return 0;
  }
  if (up == "REM") return 0;
  if (up == "GOTO") {
    if (batch && !c.args.empty()) go_to(*batch, c.args[0]);
    return 0;
  }
  if (up == "SHIFT") {
    if (batch && !batch->args.empty()) batch->args.erase(batch->args.begin());
    return 0;
  }
  if (up == "EXIT") {
    if (batch) batch->stop = true;
    return 0;
  }
  // Only a redirection before the word or joined to it (">x IF ...",
  // "IF>x ...") brings these here: the rest of the line runs with it.
  if (up == "CALL") return run_simple(c.tail + redirections_of(cl), batch, true);
  if (up == "IF") return run_if(c.tail + redirections_of(cl), batch, called);
  if (up == "ECHO") {
    auto out = open_output(cl);
    if (!out) return 1;
    run_echo(c, *out);
    return finish_output(*out) ? 0 : 1;
  }
  if (const Builtin routine = find_builtin(up)) return error_level = run_builtin(routine, c, cl);
  return error_level = run_external(c, cl, batch, called);
}

// A line without pipes. Its IF and CALL prefixes are taken one after the
// other in a loop over the one line, so that a line of many of them costs
// no more than its length.
int run_simple(std::string_view line, Batch* batch, bool called) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  for (;;) {
    const LineStart start = line_start(line);
    const std::string up = fold_upper(start.word);
    if (up != "CALL" && up != "IF") return run_command(line, batch, called);
    if (start.ask) {
      CommandOutput console;
      if (!ask_yes_no(console, std::string(start.shown) + " [Y/N]?")) return 0;
    }
    line = start.rest;
    if (up == "CALL") {
      called = true;
      continue;
    }
    std::size_t i = 0;
    const Condition condition = test_condition(line, i);
    if (condition != Condition::holds) return not_run(condition);
    line.remove_prefix(i);
  }
}

int run_line(const std::string& line, Batch* batch, bool called) {
  if (const auto stages = pipeline_stages(line); stages.size() > 1) return run_pipeline(stages, batch);
  return run_simple(line, batch, called);
}

std::string expand_batch_line(const std::string& line, const std::vector<std::string>& args) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%' || i + 1 >= line.size()) {
      out += line[i];
      continue;
    }
    const char d = line[i + 1];
    if (d >= '0' && d <= '9') {
      const auto k = static_cast<std::size_t>(d - '0');
      if (k < args.size()) out += args[k];
      ++i;
      continue;
    }
    if (d == '%') {
      out += '%';
      ++i;
      continue;
    }
    const auto end = line.find('%', i + 1);
    const std::string name = end == std::string::npos ? std::string{} : line.substr(i + 1, end - i - 1);
    if (!name.empty() && name.find_first_of(" \t") == std::string::npos) {
      const char* value = std::getenv(name.c_str());
      if (!value) value = std::getenv(fold_upper(name).c_str());
      if (value) out += value;
      i = end;
      continue;
    }
    out += '%';
  }
  return out;
}

bool load_batch(const std::string& host, Batch& b) {
  FileHandle f = fopen_regular_file(host, "rb");
  if (!f) return false;
  TextReader reader(f.get());
  b.lines.clear();
  for (std::string line; reader.get_line(line);) b.lines.push_back(line);
  b.next = 0;
  return true;
}

// Ctrl-C typed while a batch file runs (other keys stay for their reader).
bool ctrl_c_waits() {
  if (peek_key() != kCtrlC) return false;
  read_key();
  return true;
}

// DOS's question after a Ctrl-C; only Y or N answers it. With no keys left
// to come, the batch jobs end.
bool terminate_batch_job() {
  CommandOutput console;
  console.write("^C\nTerminate batch job (Y/N)?");
  for (;;) {
    console_sync();
    const int key = read_key();
    if (key < 0 || key == 'y' || key == 'Y' || key == 'n' || key == 'N') {
      console.write(key < 0 ? "\n" : std::string(1, static_cast<char>(key)) + "\n");
      return key < 0 || key == 'y' || key == 'Y';
    }
  }
}

void run_dry(const std::string& line) {
  const CommandLine cl = parse_command_line(line);
  if (cl.ask) return;
  const Command c = split_joined_word(cl);
  const std::string up = fold_upper(c.word);
  const auto ops = operands(c.args);
  if ((up == "CD" || up == "CHDIR") && !ops.empty()) change_folder(ops[0]);
}

}  // namespace

int run_command_line(const std::string& line, WhenMissing missing) {
  log_command_line(line);
  if (settings().cmd_dry) {
    run_dry(line);
    return 0;
  }
  const bool outer = std::exchange(silent_when_missing, missing == WhenMissing::stay_silent);
  const int status = run_line(line, nullptr, false);
  silent_when_missing = outer;
  return status;
}

int run_batch_file(const std::string& host_path, const std::vector<std::string>& argv) {
  if (batch_depth >= kMaxBatchNesting) {
    say("Batch files nested too deeply");
    return 1;
  }
  Batch b;
  if (!load_batch(host_path, b)) {
    say("Batch file missing");
    return 1;
  }
  b.args = argv;
  struct Depth {
    Depth() {
      if (batch_depth++ == 0) echo_on = true;
    }
    ~Depth() {
      if (--batch_depth > 0) return;
      echo_on = true;
      batch_jobs_ended = false;
    }
  } depth;

  int status = 0;
  while (!b.stop && b.next < b.lines.size()) {
    if (!batch_jobs_ended && ctrl_c_waits()) batch_jobs_ended = terminate_batch_job();
    if (batch_jobs_ended) break;
    const std::string& raw = b.lines[b.next++];
    const std::string t = trimmed(raw);
    if (t.empty() || t[0] == ':') continue;
    if (raw.size() > kLongestBatchLine && fold_upper(line_start(raw).word) != "REM") {
      say("Line too long");
      continue;
    }
    const std::string line = expand_batch_line(raw, b.args);
    if (echo_on && t[0] != '@') {
      CommandOutput console;
      console.write("\nC:" + current_folder() + ">" + trimmed(line) + "\n");
    }
    log_command_line(line);
    status = run_line(line, &b, false);
    if (b.chain) {
      auto [path, args] = std::move(*b.chain);
      b.chain.reset();
      if (!load_batch(path, b)) {
        say("Batch file missing");
        return 1;
      }
      b.args = std::move(args);
    }
  }
  return status;
}

}  // namespace platform
