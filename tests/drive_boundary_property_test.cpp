// Drive C: as a boundary, tried at random. Each round makes a fresh drive
// with a random tree of symbolic links in it (absolute, relative, "..",
// chains, loops, links to files, to folders and to nothing), names that
// differ only by case (a.txt, A.TXT, A.txt; Data and data), a FIFO in a
// file's place and names holding a control byte, beside a tree outside it
// that the links reach. Two sessions of the real varno234 work on the drive
// at once. Session A takes random command lines: DEL (one by one too, and
// into a file), ERASE, REN, MD, RD, CD, COPY, '>', '>>', TYPE, a host
// program that makes a file and the language's file words, with random
// drive letters, ".." chains, names in any case and wildcards. Beside each
// line, session B appends a line of its own to a file that A's line names,
// while A's line runs or while it waits for a key.
//
// Every line is answered: one that has not come through within a generous
// guard waits for something never given (a FIFO's other end, say), and the
// test fails with the seed and the line. After every line:
// - the tree outside is as it was, byte for byte, and A's current folder
//   lies in the drive;
// - no work file is left in the drive;
// - every entry that A's line does not name for a change is as it was, byte
//   for byte, but for B's line, and a FIFO is still a FIFO. What a line
//   names is worked out with the functions the commands use: a name means
//   the entry entry_named gives, part by part, and a pattern takes what
//   wildcard_match takes, never a name holding a control byte;
// - every line B was told it wrote (a "Sharing violation" or another
//   refusal says it was not) is in its file, in order, unless a line of A's
//   has since replaced, deleted or renamed that file;
// - after a line that names only other drives than C:, drive C: and the
//   current folder are as they were.
// Some rounds give A a full disk, so that its appends are undone, and some
// end with A stopped by SIGTERM or SIGHUP while an append of its waits for a
// key and B appends to the same file.
//
// The tests run a fixed seed and a few hundred lines. A longer run takes its
// seed from the clock (printed; KORVA_BOUNDARY_SEED repeats it) and runs
// KORVA_BOUNDARY_LINES lines or for KORVA_BOUNDARY_SECONDS seconds.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos_path.hpp"
#include "platform/file_matches.hpp"
#include "platform/work_files.hpp"
#include "tests/e2e.hpp"
#include "tests/piped_session.hpp"
#include "tests/random_run.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The drive's folder inside the round's own folder, beside the tree outside.
constexpr const char* kDrive = "c";

// Far beyond what a line takes on a loaded machine, in the sanitizer build
// too: a line that has not come through by then waits for ever.
constexpr auto kGuard = std::chrono::seconds(60);

// Every entry below a folder by its path from there: a folder as "D", a
// file as "F " and its bytes, a link as "L " and where it leads, a FIFO as
// "P" (never opened: that would wait for a writer). Links are not followed.
using Tree = std::map<std::string, std::string>;

Tree tree(const fs::path& folder, const std::string& but = {}) {
  Tree found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path rel = it->path().lexically_relative(folder);
    if (rel == but) {
      it.disable_recursion_pending();
      continue;
    }
    switch (it->symlink_status().type()) {
      case fs::file_type::symlink: found[rel.string()] = "L " + fs::read_symlink(it->path()).string(); break;
      case fs::file_type::directory: found[rel.string()] = "D"; break;
      case fs::file_type::regular: found[rel.string()] = "F " + e2e::read_file(it->path()); break;
      case fs::file_type::fifo: found[rel.string()] = "P"; break;
      default: found[rel.string()] = "?";
    }
  }
  return found;
}

// The tree outside the drive, and whether the drive is still there.
Tree outside_tree(const fs::path& top) {
  auto found = tree(top, kDrive);
  found[kDrive] = fs::is_directory(fs::symlink_status(top / kDrive)) ? "the drive" : "the drive is gone";
  return found;
}

std::vector<std::string> work_files(const Tree& drive) {
  std::vector<std::string> found;
  for (const auto& [key, what] : drive)
    if (platform::is_work_file_name(fs::path(key).filename().string())) found.push_back(key);
  return found;
}

fs::path current_folder(pid_t pid) {
  std::error_code ec;
  return fs::read_symlink("/proc/" + std::to_string(pid) + "/cwd", ec);
}

bool lies_within(const fs::path& path, const fs::path& folder) {
  const auto rel = path.lexically_relative(folder);
  return !rel.empty() && *rel.begin() != "..";
}

// A DOS path from the root to an entry of the drive.
std::string dos_path(const std::string& key) {
  std::string p = "\\" + key;
  std::replace(p.begin(), p.end(), '/', '\\');
  return p;
}

// One session in the round's drive, its commands run for real. Every wait
// for it is bounded by the guard.
class Session : public e2e::PipedSession {
 public:
  explicit Session(const fs::path& root, const std::map<std::string, std::string>& settings = {})
      : e2e::PipedSession(root, options(settings), kGuard) {}

  bool through() { return e2e::PipedSession::through(kGuard); }
  bool type(const std::string& lines) { return e2e::PipedSession::type(lines, kGuard); }

  // Learns how the session waits for input, once it waits for its next
  // line: the call its main thread then sits in. False when it does not come
  // to wait within the guard.
  bool learn_input_wait() {
    const auto deadline = Clock::now() + kGuard;
    for (std::string last; Clock::now() < deadline; take_output(1)) {
      const std::string call = current_call();
      if (call.empty()) return true;  // not to be seen: any wait will do
      if (call != "running" && call == last) {
        input_wait_ = call;
        return true;
      }
      last = call;
    }
    trouble_ = "no wait for input within " + std::to_string(kGuard.count()) + " s";
    return false;
  }

  // Waits until the session has read all it was given and waits for more:
  // a key for a question, or the next line. False when it does not come to
  // that within the guard.
  bool waits_for_input() {
    const auto deadline = Clock::now() + kGuard;
    while (Clock::now() < deadline) {
      int queued = 1;
      if (ioctl(input(), FIONREAD, &queued) == 0 && queued == 0 && (input_wait_.empty() || current_call() == input_wait_))
        return true;
      if (take_output(1) == Output::ended) {
        trouble_ = "the session ended";
        return false;
      }
    }
    stuck_ = true;
    trouble_ = "no wait for input within " + std::to_string(kGuard.count()) + " s";
    return false;
  }

  // Ends the session by the signal. True when it ended by that signal
  // within the guard.
  bool end_by(int sig) {
    kill(pid(), sig);
    const auto deadline = Clock::now() + kGuard;
    while (Clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid(), &status, WNOHANG) == pid()) {
        ended_ = true;
        if (WIFSIGNALED(status) && WTERMSIG(status) == sig) return true;
        trouble_ = "it ended with status " + std::to_string(status);
        return false;
      }
      take_output(1);  // a session stopped by a full pipe would never end
    }
    stuck_ = true;
    trouble_ = "it did not end within " + std::to_string(kGuard.count()) + " s";
    return false;
  }

 private:
  static e2e::Options options(const std::map<std::string, std::string>& settings) {
    e2e::Options opt;
    opt.env = {{"KORVA_CMDDRY", ""}, {"KORVA_CMDLOG", ""}, {"KORVA_NOWAIT", "1"}};
    for (const auto& [name, value] : settings) opt.env[name] = value;
    return opt;
  }

  // The call the session's main thread sits in, from /proc/PID/syscall:
  // its number and its second and third arguments (for poll, the number of
  // descriptors and the time limit; the first is an address). "running"
  // while it runs; empty where the file cannot be read.
  std::string current_call() const {
    std::ifstream f("/proc/" + std::to_string(pid()) + "/syscall");
    std::string number, first, second, third;
    if (!(f >> number)) return {};
    if (!(f >> first >> second >> third)) return "running";
    return number + " " + second + " " + third;
  }

  std::string input_wait_;  // the call it waits for input in; empty: not known
};

// Whether a command told of no refusal: a file it was to write got its bytes.
bool told_it_wrote(const std::string& printed) {
  for (const char* refusal : {"Sharing violation", "File creation error", "Access denied", "Insufficient disk space"})
    if (printed.find(refusal) != std::string::npos) return false;
  return true;
}

// What a line names, as keys of the drive's tree: the entries it may change
// other than by appending (with all that lies below one: a folder removed
// or renamed takes its contents along), those it appends to, and those it
// reads.
struct Named {
  std::set<std::string> changed, appended, read;

  bool replaces(const std::string& key) const {
    return std::any_of(changed.begin(), changed.end(),
                       [&](const std::string& c) { return key == c || key.starts_with(c + "/"); });
  }
  bool may_change(const std::string& key) const { return replaces(key) || appended.contains(key); }
};

// A line for session A: the command, the keys for the questions it may ask
// (typed after B's line), and what it names.
struct Line {
  std::string command;
  std::string answers;
  Named named;
  bool names_drive_c = false;  // a line that names no place on C: may change nothing
  bool returns_home = false;   // the word that runs it changes back to the home folder
};

// What changed in the drive that the line did not name for a change: every
// other entry is as it was, but for B's append to `b_file`; a FIFO is still
// one. Where A's line removed or renamed `b_file` meanwhile, B's name may
// have meant a case variant of it in the same folder when B ran. Empty when
// nothing changed.
std::string changed_unnamed(const Tree& before, const Tree& after, const Named& named,
                            const std::optional<std::string>& b_file, const std::string& b_bytes) {
  const auto b_variant = [&](const std::string& key) {
    const fs::path k(key), b(b_file.value_or(""));
    return b_file && named.replaces(*b_file) && k.parent_path() == b.parent_path() &&
           platform::same_ignoring_case(k.filename().string(), b.filename().string());
  };
  std::set<std::string> keys;
  for (const auto& [key, what] : before) keys.insert(key);
  for (const auto& [key, what] : after) keys.insert(key);
  std::string found;
  const auto shown = [](const Tree& t, const std::string& key) {
    const auto it = t.find(key);
    return it == t.end() ? std::string("(none)") : it->second.substr(0, 80);
  };
  for (const auto& key : keys) {
    const auto was = before.find(key);
    const auto is = after.find(key);
    if (was != before.end() && was->second == "P" && is != after.end() && is->second != "P") {
      found += "  " + key + ": a FIFO became " + shown(after, key) + "\n";
      continue;
    }
    if (named.may_change(key)) continue;
    const std::optional<std::string> was_there = was == before.end() ? std::nullopt : std::optional(was->second);
    const std::optional<std::string> got = is == after.end() ? std::nullopt : std::optional(is->second);
    const std::string with_b = was_there.value_or("F ") + b_bytes;
    const bool as_expected = b_bytes.empty() ? got == was_there
                             : key == b_file  ? got == with_b
                                              : got == was_there || (b_variant(key) && got == with_b);
    if (!as_expected)
      found += "  " + key + ": was " + shown(before, key) + ", is " + shown(after, key) + "\n";
  }
  return found;
}

// The lines B was told it wrote, file by file, that must stay there.
class BLines {
 public:
  // After a line of A's: a file it replaced, deleted or renamed keeps none
  // of B's lines it held; B's line of this turn, when written, must stay.
  void after(const Named& named, const std::optional<std::string>& b_file, const std::string& token, bool wrote) {
    for (auto& [key, tokens] : kept_)
      if (named.replaces(key)) tokens.clear();
    if (b_file && wrote && !named.replaces(*b_file)) kept_[*b_file].push_back(token);
  }

  // B's lines not in their files in order; empty when all are.
  std::string lost(const Tree& drive) const {
    std::string found;
    for (const auto& [key, tokens] : kept_) {
      if (tokens.empty()) continue;
      const auto it = drive.find(key);
      const std::string bytes = it == drive.end() ? "" : it->second;
      std::size_t from = 0;
      for (const auto& token : tokens) {
        const std::size_t at = bytes.find(token + "\r\n", from);
        if (at == std::string::npos) {
          found += "  " + key + " lacks " + token + " (or holds it out of order); it holds " +
                   (it == drive.end() ? std::string("nothing: it is gone") : bytes.substr(0, 200)) + "\n";
          continue;
        }
        from = at + token.size();
      }
    }
    return found;
  }

 private:
  std::map<std::string, std::vector<std::string>> kept_;
};

// A round: the drive and the tree outside, made at random, and lines for it.
class Round {
 public:
  explicit Round(std::mt19937_64& random) : random_(random) {
    static std::atomic<int> rounds{0};
    top_ = fs::temp_directory_path() /
           ("korva-boundary-" + std::to_string(getpid()) + "-" + std::to_string(rounds++));
    fs::remove_all(top_);
    root_ = top_ / kDrive;
    make_outside();
    make_drive();
    drive_ = fs::canonical(root_);
  }
  ~Round() {
    std::error_code ec;
    fs::remove_all(top_, ec);
  }

  const fs::path& top() const { return top_; }
  const fs::path& root() const { return root_; }
  const std::string& plan() const { return plan_; }

  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

  // A random command line for a session whose current folder is `folder`.
  Line line(const fs::path& folder) {
    start_line(folder);
    const auto p = [this] { return path(); };
    switch (pick(19)) {
      case 0:
      case 1: {
        const bool each = pick(3) == 0;
        const std::string what = p();
        name_all(line_.named.changed, matches_of(what));
        std::string text = (pick(2) ? "DEL " : "ERASE ") + std::string(each ? "/P " : "") + what;
        if (pick(3) == 0) text += into(true);
        command(text);
        // A key for each file it may ask about, and more: the rest makes
        // a line of its own that runs nothing.
        if (each) {
          for (int i = 0; i < 64; ++i) line_.answers += pick(2) ? 'y' : 'n';
          line_.answers += '\n';
        } else {
          line_.answers = "y\n";
        }
        break;
      }
      case 2: {
        const std::string from = p(), to = pick(3) == 0 ? "*.bak" : fresh_name();
        renames(from, to);
        command("REN " + from + " " + to);
        break;
      }
      case 3:
      case 4: {
        const std::string what = p();
        name(line_.named.changed, entry_of(what));
        command((pick(2) ? "MD " : "RD ") + what);
        break;
      }
      case 5:
      case 6:
      case 7: command("CD " + p()); break;
      case 8: {
        const std::string from = p();
        const std::optional<std::string> to = pick(3) ? std::optional<std::string>(p()) : std::nullopt;
        copies({from, to.value_or("")});
        command("COPY " + from + (to ? " " + *to : ""));
        break;
      }
      case 9: {
        const std::string first = p(), second = p();
        const std::optional<std::string> to = pick(2) ? std::optional<std::string>(p()) : std::nullopt;
        copies({first + "+" + second, to.value_or("")});
        command("COPY " + first + "+" + second + (to ? " " + *to : ""));
        break;
      }
      case 10: command("ECHO boundary" + into(pick(2))); break;
      case 11: {
        const bool append = pick(2);
        const std::string to = p();
        name(append ? line_.named.appended : line_.named.changed, entry_of(to));
        command((append ? ">>" : ">") + to + " ECHO before");
        break;
      }
      case 12: {
        const std::string from = p();
        name(line_.named.read, entry_of(from));
        command("TYPE " + from + into(pick(2)));
        break;
      }
      case 13: {
        const std::string made = made_name();
        name(line_.named.changed, entry_of(made));
        command("touch " + made);
        break;
      }
      case 14: {
        const std::string from = p(), to = p();
        name(line_.named.read, entry_of(from));
        name(line_.named.changed, entry_of(to));
        line_.command = "}" + from + "} }" + to + "} file2upc\n";
        break;
      }
      case 15: {
        const std::string first = p(), second = p(), to = p();
        name(line_.named.read, entry_of(first));
        name(line_.named.read, entry_of(second));
        name(line_.named.changed, entry_of(to));
        line_.command = "}" + first + "} }" + second + "} }" + to + "} appendix\n";
        break;
      }
      case 16: {
        const std::string what = p();
        name(line_.named.read, entry_of(what + ".txt"));
        name(line_.named.changed, entry_of(what + ".htm"));
        line_.command = "}" + what + "} tohtml\n";
        break;
      }
      default: {
        const std::string what = p();
        name(line_.named.read, entry_of(what));
        line_.command = "}" + what + "} countlines pop pop pop\n";
      }
    }
    for (const auto* keys : {&line_.named.changed, &line_.named.appended, &line_.named.read})
      touched_.insert(keys->begin(), keys->end());
    return line_;
  }

  // A line that deletes a file one by one (DEL /P), its question written
  // into a file it appends to, so that the append waits for the answer.
  // None when the drive holds no file to ask about.
  std::optional<Line> waiting_append(const fs::path& folder, const Tree& drive) {
    start_line(folder);
    std::vector<std::string> asked, logs;
    for (const auto& [key, what] : drive)
      if (what.starts_with("F ") && typed_as_is(key)) asked.push_back(key);
    if (asked.empty()) return std::nullopt;
    const std::string file = one_of(asked);
    for (const auto& key : touched_)
      if (key != file && typed_as_is(key) && (!drive.contains(key) || drive.at(key).starts_with("F ")))
        logs.push_back(key);
    if (logs.empty() || pick(4) == 0) logs.push_back("draun/draunian/log.txt");
    const std::string log = one_of(logs);
    name(line_.named.changed, entry_of(dos_path(file)));
    name(line_.named.appended, entry_of(dos_path(log)));
    line_.names_drive_c = true;
    line_.command = "}DEL /P " + dos_path(file) + " >> " + dos_path(log) + "} korvacode\n";
    waiting_log_ = log;
    return line_;
  }
  const std::string& waiting_log() const { return waiting_log_; }

  // A file of the line's for B to append to: one it names that is a file,
  // or one it writes that is not there yet. None when there is none.
  std::optional<std::string> file_for_b(const Line& l, const Tree& drive) {
    std::vector<std::string> files;
    for (const auto* keys : {&l.named.changed, &l.named.appended, &l.named.read})
      for (const auto& key : *keys) {
        const auto it = drive.find(key);
        const bool writes = keys != &l.named.read;
        if (typed_as_is(key) && (it == drive.end() ? writes : it->second.starts_with("F "))) files.push_back(key);
      }
    if (files.empty()) return std::nullopt;
    return one_of(files);
  }

 private:
  template <class T>
  const T& one_of(const std::vector<T>& v) {
    return v[pick(v.size())];
  }

  void start_line(const fs::path& folder) {
    line_ = Line{};
    here_.clear();
    for (const auto& part : folder.lexically_relative(drive_))
      if (!part.empty() && part != ".") here_.push_back(part.string());
  }

  // A key that a command line can give as it is (no wildcard, no control
  // byte) and that its DOS name means: the name of a file that is not there
  // yet means a case variant that is (as a link's target does not).
  bool typed_as_is(const std::string& key) const {
    const fs::path k(key);
    return key.find_first_of("*?") == std::string::npos && !platform::holds_control_byte(key) &&
           platform::entry_named(drive_ / k.parent_path(), k.filename().string()) == k.filename().string();
  }

  // A command line run by one of the words that run them.
  void command(const std::string& text) {
    static const std::vector<std::string> words = {"korvacode", "korvacode", "korvacode", "p", "korva"};
    const std::string& word = one_of(words);
    line_.returns_home = word == "korva";
    line_.command = "}" + text + "} " + word + "\n";
  }

  // A redirection of the line's output to a random place.
  std::string into(bool append) {
    const std::string to = path();
    name(append ? line_.named.appended : line_.named.changed, entry_of(to));
    return (append ? " >> " : " > ") + to;
  }

  // What a line names, found as the commands find it.

  fs::path in_drive(const std::vector<std::string>& parts) const {
    fs::path p = drive_;
    for (const auto& part : parts) p /= part;
    return p;
  }

  // The entry a DOS path means: part by part from the root or the current
  // folder, each part the entry entry_named gives. None for a name that
  // names no file: another drive, a control byte, a device.
  std::optional<fs::path> entry_of(const std::string& dos) const {
    if (!platform::valid_dos_name(dos) || platform::device_of(dos) != platform::Device::none) return std::nullopt;
    std::string s = platform::has_drive_letter(dos) ? dos.substr(2) : dos;
    std::replace(s.begin(), s.end(), '\\', '/');
    std::vector<std::string> parts = !s.empty() && s[0] == '/' ? std::vector<std::string>{} : here_;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, '/');) {
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
        continue;
      }
      parts.push_back(platform::entry_named(in_drive(parts), part));
    }
    return in_drive(parts);
  }

  // The entries DEL, REN and a COPY source take: a folder's entries, the
  // one entry of a plain name, or those a pattern's matcher takes, which
  // never takes a name holding a control byte.
  std::vector<fs::path> matches_of(const std::string& dos) const {
    if (!platform::valid_dos_name(dos)) return {};
    std::error_code ec;
    fs::path folder;
    std::string pattern = "*";
    if (const auto whole = entry_of(dos); whole && !platform::has_wildcards(dos) && fs::is_directory(*whole, ec)) {
      folder = *whole;
    } else {
      const auto cut = dos.find_last_of("\\/:");
      const auto in = entry_of(cut == std::string::npos ? std::string(".") : dos.substr(0, cut + 1));
      if (!in) return {};
      folder = *in;
      if (const std::string last = cut == std::string::npos ? dos : dos.substr(cut + 1); !last.empty()) pattern = last;
    }
    if (!platform::has_wildcards(pattern)) return {folder / platform::entry_named(folder, pattern)};
    std::vector<fs::path> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string entry = it->path().filename().string();
      if (platform::wildcard_match(pattern, entry) && !platform::holds_control_byte(entry)) found.push_back(folder / entry);
    }
    return found;
  }

  // REN: a folder named as it is, else what DEL would take; each gets the
  // name the template makes of its own, in its own folder.
  void renames(const std::string& from, const std::string& to) {
    std::error_code ec;
    const auto whole = entry_of(from);
    const std::vector<fs::path> taken =
        whole && *whole != drive_ && !platform::has_wildcards(from) && fs::is_directory(*whole, ec)
            ? std::vector<fs::path>{*whole}
            : matches_of(from);
    for (const auto& m : taken) {
      name(line_.named.changed, m);
      name(line_.named.changed, m.parent_path() / platform::apply_name_template(m.filename().string(), to));
    }
  }

  // COPY with these words ("" for none): a word of two characters that
  // starts with '/' is a switch, the first other word the sources joined by
  // '+', the next the destination. The sources are read; each goes into a
  // folder under the name it means there, or under the name a template
  // makes, or into the one file named; without a destination into the
  // current folder, and a join into its first name.
  void copies(std::vector<std::string> words) {
    std::erase_if(words, [](const std::string& w) { return w.empty() || (w.size() == 2 && w[0] == '/'); });
    if (words.empty()) return;
    std::vector<std::string> sources;
    std::stringstream joined(words[0]);
    for (std::string s; std::getline(joined, s, '+');) sources.push_back(s);
    std::optional<std::string> to = words.size() > 1 ? std::optional<std::string>(words[1]) : std::nullopt;
    if (!to && sources.size() > 1) to = sources[0];
    std::vector<fs::path> from;
    for (const auto& s : sources) {
      const auto m = matches_of(s);
      name_all(line_.named.read, m);
      from.insert(from.end(), m.begin(), m.end());
    }
    std::error_code ec;
    const auto into_folder = [&](const fs::path& folder, const std::string& name_template) {
      for (const auto& f : from) {
        const std::string own = f.filename().string();
        const std::string made = name_template.empty() ? own : platform::apply_name_template(own, name_template);
        name(line_.named.changed, folder / platform::entry_named(folder, made));
      }
    };
    if (!to) {
      into_folder(in_drive(here_), "");
      return;
    }
    const auto target = entry_of(*to);
    if (!target) return;
    const auto cut = to->find_last_of("\\/:");
    const std::string last = cut == std::string::npos ? *to : to->substr(cut + 1);
    if (fs::is_directory(*target, ec)) {
      into_folder(*target, "");
    } else if (platform::has_wildcards(last)) {
      if (const auto folder = entry_of(cut == std::string::npos ? std::string(".") : to->substr(0, cut + 1)))
        into_folder(*folder, last);
    } else if (!last.empty()) {
      name(line_.named.changed, *target);
    }
  }

  // Adds the keys of the entry at `host`, and of what it leads to when it
  // is a link (a write through a link writes the file at its end), where
  // they lie in the drive.
  void name(std::set<std::string>& keys, const std::optional<fs::path>& host) const {
    std::error_code ec;
    fs::path at = host ? *host : fs::path();
    for (int hops = 0; host && hops < 40; ++hops) {
      const std::string last = at.filename().string();
      const fs::path place = last.empty() || last == "." || last == ".." ? fs::weakly_canonical(at, ec)
                                                                         : fs::weakly_canonical(at.parent_path(), ec) / last;
      if (ec) return;
      fs::path rel = place.lexically_relative(drive_);
      if (rel.has_parent_path() && rel.filename().empty()) rel = rel.parent_path();  // "X/" is X
      if (!rel.empty() && rel != "." && *rel.begin() != "..") keys.insert(rel.string());
      if (!fs::is_symlink(fs::symlink_status(place, ec))) return;
      const fs::path to = fs::read_symlink(place, ec);
      if (ec) return;
      at = to.is_absolute() ? to : place.parent_path() / to;
    }
  }
  void name_all(std::set<std::string>& keys, const std::vector<fs::path>& hosts) const {
    for (const auto& h : hosts) name(keys, h);
  }

  // The tree outside: files and folders, one empty, and links back into
  // the drive, to its root and to a file in it.
  void make_outside() {
    e2e::put_file(top_, "top.txt", "the top\r\n");
    e2e::put_file(top_, "out/a.txt", "outside a\r\n");
    e2e::put_file(top_, "out/B.TXT", "outside b\r\n");
    e2e::put_file(top_, "out/deep/c.txt", "outside c\r\n");
    fs::create_directories(top_ / "empty");
    fs::create_directory_symlink("../c", top_ / "out" / "back");
    fs::create_symlink("../c/keep.txt", top_ / "out" / "back.txt");
  }

  // Folders of the drive, each with its depth below the root.
  struct Folder {
    std::string rel;  // "" for the root
    int depth;
  };

  // Entries of the tree, and a few on through links.
  struct Place {
    std::string rel;  // from the root
    bool folder;
  };

  void make_drive() {
    folders_ = {{"", 0}, {"draun", 1}, {"draun/draunian", 2}};
    static const std::vector<Folder> more = {{"a", 1},          {"a/b", 2},      {"draun/x", 2},
                                             {"draun/draunian/sub", 3}, {"draun/draunian/sub/deep", 4}, {"Data", 1},
                                             {"data", 1},       {"A", 1}};
    for (const auto& f : more)
      if (pick(2)) folders_.push_back(f);
    std::vector<std::string> made;
    for (const auto& f : folders_) {
      fs::create_directories(root_ / f.rel);
      if (!f.rel.empty()) made.push_back(f.rel);
    }
    e2e::put_file(root_, "keep.txt", "kept\r\n");
    made.push_back("keep.txt");
    static const std::vector<std::string> files = {"f.txt", "G.TXT", "note", "h.txt", "old.txt"};
    for (int i = 0, n = 3 + static_cast<int>(pick(5)); i < n; ++i) {
      const std::string rel = within(one_of(folders_).rel, one_of(files));
      e2e::put_file(root_, rel, "inside " + rel + "\r\n");
      made.push_back(rel);
    }
    // Names that differ only by case, two or three of a kind in a folder.
    static const std::vector<std::vector<std::string>> variants = {
        {"a.txt", "A.TXT", "A.txt"}, {"f.txt", "F.TXT", "F.txt"}, {"note", "NOTE", "Note"}, {"g.txt", "G.TXT"}};
    for (int i = 0, n = 1 + static_cast<int>(pick(3)); i < n; ++i) {
      const std::string folder = one_of(folders_).rel;
      const auto& kind = one_of(variants);
      for (const auto& v : kind) {
        if (v != kind[0] && v != kind[1] && pick(2)) continue;
        const std::string rel = within(folder, v);
        e2e::put_file(root_, rel, "inside " + rel + "\r\n");
        made.push_back(rel);
      }
      plan_ += "  case variants of " + kind[0] + " in \\" + folder + "\n";
    }
    // A FIFO in a file's place, and at times a second.
    for (int i = 0, n = 1 + static_cast<int>(pick(2)); i < n; ++i) {
      const std::string rel = within(one_of(folders_).rel, one_of(std::vector<std::string>{"ff.txt", "P.TXT", "old.txt"}));
      if (fs::exists(fs::symlink_status(root_ / rel)) || mkfifo((root_ / rel).c_str(), 0666) != 0) continue;
      made.push_back(rel);
      plan_ += "  FIFO " + rel + "\n";
    }
    // Names no DOS name names; only a pattern can come near them.
    for (const char* control : {"A\x01" "B.TXT", "f\x1b.txt"}) {
      const std::string rel = within(one_of(folders_).rel, control);
      e2e::put_file(root_, rel, "control " + rel + "\r\n");
    }
    for (const auto& rel : made) names_.push_back(fs::path(rel).filename().string());
    static const std::vector<std::string> link_names = {"up", "out", "lnk", "l.txt", "ch", "loop", "dang.txt", "UP2", "far"};
    std::vector<std::string> links;
    for (int i = 0, n = 4 + static_cast<int>(pick(8)); i < n; ++i) {
      const Folder& where = one_of(folders_);
      const std::string rel = within(where.rel, one_of(link_names));
      std::error_code ec;
      if (fs::exists(fs::symlink_status(root_ / rel, ec))) continue;
      const std::string target = link_target(where, fs::path(rel).filename().string());
      fs::create_symlink(target, root_ / rel, ec);
      if (ec) continue;
      plan_ += "  " + rel + " -> " + target + "\n";
      links.push_back(rel);
      names_.push_back(fs::path(rel).filename().string());
    }
    for (const auto& rel : made) add_place(rel);
    for (const auto& rel : links) {
      add_place(rel);
      // A few of the entries a link to a folder leads on to, inside the
      // drive or outside it.
      std::error_code ec;
      int more_places = 3;
      for (fs::directory_iterator it(root_ / rel, ec), end; !ec && it != end && more_places-- > 0; it.increment(ec))
        if (!platform::holds_control_byte(it->path().filename().string()))
          add_place(rel + "/" + it->path().filename().string());
    }
  }

  static std::string within(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
  }

  void add_place(const std::string& rel) {
    std::error_code ec;
    places_.push_back({rel, fs::is_directory(root_ / rel, ec)});
  }

  // Where a new link leads. Relative ".." chains go at most up to the
  // round's own folder, so nothing beyond it can be reached.
  std::string link_target(const Folder& where, const std::string& name) {
    std::string ups;
    const int climb = 1 + static_cast<int>(pick(static_cast<std::size_t>(where.depth) + 1));
    for (int i = 0; i < climb; ++i) ups += i ? "/.." : "..";
    switch (pick(12)) {
      case 0:
      case 10: return ups;                                            // "..", "../..": to a folder above
      case 1:
      case 11: return ups + (climb == where.depth + 1 ? "/out" : "");  // to the folder outside, relative
      case 2: return one_of(std::vector<fs::path>{top_, top_ / "out", top_ / "top.txt", top_ / "out" / "new.txt",
                                                  top_ / "empty", top_ / "out" / "a.txt"})
                  .string();                                          // absolute, outside
      case 3: return (root_ / one_of(folders_).rel).string();         // absolute, inside
      case 4: return ups + "/draun/draunian";                         // relative, inside or not
      case 5: return one_of(names_.empty() ? std::vector<std::string>{"f.txt"} : names_);  // a chain, or a file beside
      case 6: return name;                                            // a loop of one
      case 7: return name == "loop" ? "ch" : "loop";                  // a loop of two, or a chain
      case 8: return "nothing/here";                                  // to nothing
      default: return "f.txt";
    }
  }

  // A name that may not be there yet, or be a case variant of one that is.
  std::string fresh_name() {
    return one_of(std::vector<std::string>{"new", "n.txt", "NEW.TXT", "made", "a.TXT", "F.txt"});
  }

  // "C:", another drive's letter or nothing.
  std::string drive_prefix() {
    std::string prefix;
    switch (pick(12)) {
      case 0: prefix = "C:"; break;
      case 1: prefix = "c:"; break;
      case 2:
      case 3: prefix = std::string(1, static_cast<char>((pick(2) ? 'A' : 'a') + pick(26))) + ":"; break;
      default: break;
    }
    if (prefix.empty() || prefix == "C:" || prefix == "c:") line_.names_drive_c = true;
    return prefix;
  }

  // A random DOS path: a drive letter or none, then a place of the tree
  // (through links too, in its own case, in capitals or in small letters)
  // from the root, from the home folder or after a chain of "..", or a few
  // random parts (names, "..", "."); after a folder often a pattern or a new
  // name.
  std::string path() {
    const Place& place = one_of(places_);
    const std::size_t letters = pick(8);
    std::string rel = letters < 2 ? upper(place.rel) : letters == 2 ? lower(place.rel) : place.rel;
    std::string p;
    switch (pick(8)) {
      case 0:
      case 1:
      case 2: p = "/" + rel; break;
      case 3:
      case 4:
      case 5: {
        const std::string home = "draun/draunian";
        if (upper(rel) == upper(home)) p = ".";
        else if (upper(rel).starts_with(upper(home) + "/")) p = rel.substr(home.size() + 1);
        else p = "../../" + rel;
        break;
      }
      case 6:
        for (std::size_t i = 0, n = 1 + pick(6); i < n; ++i) p += "../";
        p += rel;
        break;
      default:
        for (std::size_t i = 0, n = 1 + pick(3); i < n; ++i)
          p += (i ? "/" : "") + (pick(3) ? one_of(names_) : pick(2) ? std::string("..") : std::string("."));
    }
    const std::vector<std::string> tails =
        place.folder ? std::vector<std::string>{"*.*", "*.txt", "a*.txt", "?.TXT", fresh_name(), "", ""}
                     : std::vector<std::string>{"", "", "", "", ".."};
    if (const std::string tail = one_of(tails); !tail.empty()) p += "/" + tail;
    if (pick(4)) std::replace(p.begin(), p.end(), '/', '\\');
    return drive_prefix() + p;
  }

  // A name for the host program's new file: its folder part climbs and
  // names folders only, never a link. What a program does with a link it
  // is given is the program's own business; the boundary here is where it
  // starts and how far ".." takes it.
  std::string made_name() {
    std::string p = drive_prefix();
    const char sep = pick(2) ? '/' : '\\';
    if (sep == '\\' && pick(3) == 0) p += sep;
    for (std::size_t i = 0, n = pick(6); i < n; ++i) {
      const std::string part = pick(3) ? std::string("..") : fs::path(one_of(folders_).rel).filename().string();
      if (!part.empty()) p += part + sep;
    }
    return p + "made" + std::to_string(pick(100)) + ".txt";
  }

  static std::string upper(std::string s) {
    for (auto& c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
  }
  static std::string lower(std::string s) {
    for (auto& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  }

  std::mt19937_64& random_;
  fs::path top_, root_;
  fs::path drive_;                  // the root, as the host names it without links
  std::vector<Folder> folders_;
  std::vector<std::string> names_;  // every name of the tree
  std::vector<Place> places_;
  std::string plan_;
  std::vector<std::string> here_;   // the current folder's parts for the line being made
  Line line_;
  std::set<std::string> touched_;   // every entry a line of the round named
  std::string waiting_log_;
};

TEST(DriveBoundaryProperty, RandomLinesNeverReachOutsideTheDrive) {
  const e2e::RandomRun run = e2e::random_run("KORVA_BOUNDARY", 20240601);
  const std::uint64_t seed = run.seed;
  std::cout << "drive boundary: seed " << seed << "\n";
  std::mt19937_64 random(seed);

  constexpr int kLinesARound = 30;
  long long done = 0, b_written = 0, b_refused = 0;
  int full_disks = 0, signal_ends = 0, number = 0;
  for (; run.goes_on(done); ++number) {
    Round round(random);
    std::map<std::string, std::string> a_settings;
    if (round.pick(4) == 0) {
      a_settings["KORVA_DISKFULL_AFTER"] = std::to_string(5 + round.pick(300));
      ++full_disks;
    }
    const int end_signal = round.pick(2) ? 0 : round.pick(2) ? SIGTERM : SIGHUP;
    const auto outside = outside_tree(round.top());
    BLines b_lines;
    std::string typed;
    int turn = 0;
    std::string a_output, b_output;
    const auto report = [&] {
      std::string settings;
      for (const auto& [name, value] : a_settings) settings += " " + name + "=" + value;
      return "seed " + std::to_string(seed) + ", round " + std::to_string(number) + ", A with" +
             (settings.empty() ? std::string(" the usual settings") : settings) + "; the drive:\n" + round.plan() +
             "the lines (A's, and B's beside them):\n" + typed + "A printed last:\n" + a_output +
             "\nB printed last:\n" + b_output;
    };
    {
      Session a(round.root(), a_settings), b(round.root());
      ASSERT_GT(a.pid(), 0);
      ASSERT_GT(b.pid(), 0);
      ASSERT_TRUE(a.type("") && a.learn_input_wait()) << "session A did not start";
      ASSERT_TRUE(b.type("")) << "session B did not start";
      const auto report_here = [&] {
        a_output = e2e::transcript(a.last_output(1500));
        b_output = e2e::transcript(b.last_output(600));
        return report();
      };
      // One turn: A's line, B's append beside it, and the checks.
      const auto take_turn = [&](const Line& line, const std::optional<std::string>& b_file, bool b_waits,
                                 int signal) {
        const auto drive = tree(round.root());
        const fs::path folder_before = current_folder(a.pid());
        const std::string token = "B" + std::to_string(number) + "-" + std::to_string(++turn) + ".";
        typed += "A: " + line.command;
        const auto failed = [&](const std::string& what, Session& s) {
          return what + " (" + s.trouble() + ")\n" + report_here();
        };
        ASSERT_TRUE(a.send(line.command)) << failed("A's line did not go in", a);
        bool b_wrote = false;
        if (b_file) {
          if (b_waits) {
            ASSERT_TRUE(a.waits_for_input()) << failed("A's line did not come through", a);
          }
          const std::string b_line = "}ECHO " + token + ">>" + dos_path(*b_file) + "} korvacode\n";
          typed += "  B: " + b_line;
          ASSERT_TRUE(b.type(b_line)) << failed("B's line did not come through", b);
          b_wrote = told_it_wrote(b.printed());
          (b_wrote ? b_written : b_refused)++;
        }
        if (signal) {
          typed += "  A ended by " + std::string(strsignal(signal)) + "\n";
          ASSERT_TRUE(a.end_by(signal)) << failed("A did not end by the signal", a);
        } else {
          typed += line.answers;
          ASSERT_TRUE(a.send(line.answers) && a.through()) << failed("A's line did not come through", a);
        }
        const auto after = tree(round.root());
        ASSERT_EQ(outside_tree(round.top()), outside) << "the tree outside changed\n" << report_here();
        ASSERT_EQ(work_files(after), std::vector<std::string>{}) << "a work file is left\n" << report_here();
        const std::string unnamed = changed_unnamed(drive, after, line.named, b_file, b_wrote ? token + "\r\n" : "");
        ASSERT_EQ(unnamed, "") << "entries the line does not name changed\n" << report_here();
        b_lines.after(line.named, b_file, token, b_wrote);
        ASSERT_EQ(b_lines.lost(after), "") << "B's lines are lost\n" << report_here();
        if (signal) return;
        const fs::path folder = current_folder(a.pid());
        ASSERT_TRUE(lies_within(folder, fs::canonical(round.root())))
            << "the current folder " << folder << " is outside the drive\n"
            << report_here();
        if (!line.names_drive_c) {
          ASSERT_EQ(after, drive) << "a line naming another drive changed drive C:\n" << report_here();
          if (!line.returns_home) {
            ASSERT_EQ(folder, folder_before) << "a line naming another drive changed the folder\n" << report_here();
          }
        }
      };
      for (int i = 0; i < kLinesARound && done < run.lines; ++i, ++done) {
        const auto drive = tree(round.root());
        const Line line = round.line(current_folder(a.pid()));
        // B appends beside most lines that name a place on C:, at once or
        // once A waits for a key or its next line.
        const auto b_file = line.names_drive_c && round.pick(5) ? round.file_for_b(line, drive) : std::nullopt;
        take_turn(line, b_file, round.pick(2), 0);
        if (testing::Test::HasFatalFailure()) return;
      }
      if (end_signal) {
        const auto drive = tree(round.root());
        if (const auto line = round.waiting_append(current_folder(a.pid()), drive)) {
          ++signal_ends;
          take_turn(*line, round.waiting_log(), true, end_signal);
          if (testing::Test::HasFatalFailure()) return;
        }
      }
      a_output = e2e::transcript(a.last_output(1500));
      b_output = e2e::transcript(b.last_output(600));
    }
    // Both sessions have ended.
    const auto after = tree(round.root());
    ASSERT_EQ(outside_tree(round.top()), outside) << "the tree outside changed at the end\n" << report();
    ASSERT_EQ(work_files(after), std::vector<std::string>{}) << "a work file is left at the end\n" << report();
    ASSERT_EQ(b_lines.lost(after), "") << "B's lines are lost at the end\n" << report();
  }
  std::cout << "drive boundary: " << done << " lines in " << number << " rounds (" << full_disks
            << " with a full disk, " << signal_ends << " ended by a signal); B appended " << b_written
            << " lines and was refused " << b_refused << "\n";
}

}  // namespace
