// Drive C: as a boundary, tried at random. Each round makes a fresh drive
// with a random tree of symbolic links in it (absolute, relative, "..",
// chains, loops, links to files, to folders and to nothing), beside a tree
// outside it that the links reach, and types random command lines into one
// session of the real varno234: DEL, ERASE, REN, MD, RD, CD, COPY, '>',
// '>>', TYPE, a host program that makes a file and the language's file
// words, with random drive letters and ".." chains. After every line the
// tree outside is as it was, byte for byte, and the session's current
// folder lies in the drive; after a line that names only other drives than
// C:, drive C: and the current folder are as they were too.
//
// The tests run a fixed seed and a few hundred lines. A longer run takes its
// seed from the clock (printed; KORVA_BOUNDARY_SEED repeats it) and runs
// KORVA_BOUNDARY_LINES lines or for KORVA_BOUNDARY_SECONDS seconds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/e2e.hpp"
#include "tests/piped_session.hpp"

namespace {

namespace fs = std::filesystem;

// The drive's folder inside the round's own folder, beside the tree outside.
constexpr const char* kDrive = "c";

// Every entry below `folder`: a folder as "D", a file as its bytes, a link
// as where it leads. Links are not followed. `but` is left out.
std::map<std::string, std::string> tree(const fs::path& folder, const std::string& but = {}) {
  std::map<std::string, std::string> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path rel = it->path().lexically_relative(folder);
    if (rel == but) {
      it.disable_recursion_pending();
      continue;
    }
    const auto type = it->symlink_status().type();
    if (type == fs::file_type::symlink)
      found[rel.string()] = "L " + fs::read_symlink(it->path()).string();
    else if (type == fs::file_type::directory)
      found[rel.string()] = "D";
    else
      found[rel.string()] = "F " + e2e::read_file(it->path());
  }
  return found;
}

// The tree outside the drive, and whether the drive is still there.
std::map<std::string, std::string> outside_tree(const fs::path& top) {
  auto found = tree(top, kDrive);
  found[kDrive] = fs::is_directory(fs::symlink_status(top / kDrive)) ? "the drive" : "the drive is gone";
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

// One session in the round's drive, its commands run for real.
class Session : public e2e::PipedSession {
 public:
  explicit Session(const fs::path& root) : e2e::PipedSession(root, options()) {}

  // A line that waits for something never given is a finding too; the
  // limit is far beyond what a line takes on a loaded machine.
  bool type(const std::string& lines) { return e2e::PipedSession::type(lines, std::chrono::seconds(120)); }

 private:
  static e2e::Options options() {
    e2e::Options opt;
    opt.env = {{"KORVA_CMDDRY", ""}, {"KORVA_CMDLOG", ""}, {"KORVA_NOWAIT", "1"}};
    return opt;
  }
};

// A round: the drive and the tree outside, made at random.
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
  }
  ~Round() {
    std::error_code ec;
    fs::remove_all(top_, ec);
  }

  const fs::path& top() const { return top_; }
  const fs::path& root() const { return root_; }
  const std::string& plan() const { return plan_; }

  // A random command line, with the answer to a question it may ask.
  std::string line() {
    names_drive_c_ = false;
    returns_home_ = false;
    const auto p = [this] { return path(); };
    const auto into = [&] { return (pick(2) ? " > " : " >> ") + p(); };
    switch (pick(18)) {
      case 0: return command("DEL " + p()) + "y\n";
      case 1: return command("ERASE " + p()) + "y\n";
      case 2: return command("REN " + p() + " " + (pick(3) == 0 ? "*.bak" : fresh_name()));
      case 3: return command("MD " + p());
      case 4: return command("RD " + p());
      case 5:
      case 6:
      case 7: return command("CD " + p());
      case 8: {
        const std::string from = p();
        return command("COPY " + from + (pick(3) ? " " + p() : ""));
      }
      case 9: {
        const std::string first = p(), second = p();
        return command("COPY " + first + "+" + second + (pick(2) ? " " + p() : ""));
      }
      case 10: return command("ECHO boundary" + into());
      case 11: return command((pick(2) ? ">" : ">>") + p() + " ECHO before");
      case 12: {
        const std::string from = p();
        return command("TYPE " + from + into());
      }
      case 13: return command("touch " + made_name());
      case 14: {
        const std::string from = p();
        return "}" + from + "} }" + p() + "} file2upc\n";
      }
      case 15: {
        const std::string first = p(), second = p();
        return "}" + first + "} }" + second + "} }" + p() + "} appendix\n";
      }
      case 16: return "}" + p() + "} tohtml\n";
      default: return "}" + p() + "} countlines pop pop pop\n";
    }
  }

  // Whether the last line named a place on drive C: (a line that names
  // none may change nothing), and whether the word that ran it changes back
  // to the home folder afterwards.
  bool names_drive_c() const { return names_drive_c_; }
  bool returns_home() const { return returns_home_; }

 private:
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
  template <class T>
  const T& one_of(const std::vector<T>& v) {
    return v[pick(v.size())];
  }

  // A command line run by one of the words that run them.
  std::string command(const std::string& text) {
    static const std::vector<std::string> words = {"korvacode", "korvacode", "korvacode", "p", "korva"};
    const std::string& word = one_of(words);
    returns_home_ = word == "korva";
    return "}" + text + "} " + word + "\n";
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
                                             {"draun/draunian/sub", 3}, {"draun/draunian/sub/deep", 4}, {"Data", 1}};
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

  // A name that is not there yet.
  std::string fresh_name() { return one_of(std::vector<std::string>{"new", "n.txt", "NEW.TXT", "made"}); }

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
    if (prefix.empty() || prefix == "C:" || prefix == "c:") names_drive_c_ = true;
    return prefix;
  }

  // A random DOS path: a drive letter or none, then a place of the tree
  // (through links too) from the root, from the home folder or after a
  // chain of "..", or a few random parts (names, "..", "."); after a folder
  // often a wildcard or a new name.
  std::string path() {
    const Place& place = one_of(places_);
    std::string rel = pick(4) ? place.rel : upper(place.rel);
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
    const std::vector<std::string> tails = place.folder ? std::vector<std::string>{"*.*", "*.txt", fresh_name(), "", ""}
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

  std::mt19937_64& random_;
  fs::path top_, root_;
  std::vector<Folder> folders_;
  std::vector<std::string> names_;  // every name of the tree
  std::vector<Place> places_;
  std::string plan_;
  bool names_drive_c_ = false;
  bool returns_home_ = false;
};

long long setting(const char* name, long long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoll(v) : fallback;
}

TEST(DriveBoundaryProperty, RandomLinesNeverReachOutsideTheDrive) {
  const long long lines_wanted = setting("KORVA_BOUNDARY_LINES", 0);
  const long long seconds = setting("KORVA_BOUNDARY_SECONDS", 0);
  const bool long_run = lines_wanted > 0 || seconds > 0;
  const auto seed = static_cast<std::uint64_t>(setting(
      "KORVA_BOUNDARY_SEED", long_run ? std::chrono::system_clock::now().time_since_epoch().count() : 20240601));
  const long long lines = long_run ? (lines_wanted > 0 ? lines_wanted : std::numeric_limits<long long>::max()) : 300;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds > 0 ? seconds : 1 << 30);
  std::cout << "drive boundary: seed " << seed << "\n";
  std::mt19937_64 random(seed);

  constexpr int kLinesARound = 30;
  long long done = 0;
  for (int number = 0; done < lines && std::chrono::steady_clock::now() < until; ++number) {
    Round round(random);
    const auto before = outside_tree(round.top());
    Session session(round.root());
    ASSERT_GT(session.pid(), 0);
    ASSERT_TRUE(session.type("")) << "the session did not start";
    std::string typed;
    for (int i = 0; i < kLinesARound && done < lines; ++i, ++done) {
      const auto drive = tree(round.root());
      const fs::path folder_before = current_folder(session.pid());
      const std::string line = round.line();
      typed += line;
      const auto report = [&] {
        return "seed " + std::to_string(seed) + ", round " + std::to_string(number) + ", the links:\n" + round.plan() +
               "the lines:\n" + typed + "printed last:\n" + session.last_output(600);
      };
      ASSERT_TRUE(session.type(line)) << "the line did not come through\n" << report();
      ASSERT_EQ(outside_tree(round.top()), before) << "the tree outside changed\n" << report();
      const fs::path folder = current_folder(session.pid());
      ASSERT_TRUE(lies_within(folder, fs::canonical(round.root())))
          << "the current folder " << folder << " is outside the drive\n"
          << report();
      if (!round.names_drive_c()) {
        ASSERT_EQ(tree(round.root()), drive) << "a line naming another drive changed drive C:\n" << report();
        if (!round.returns_home()) {
          ASSERT_EQ(folder, folder_before) << "a line naming another drive changed the folder\n" << report();
        }
      }
    }
  }
  std::cout << "drive boundary: " << done << " lines\n";
}

}  // namespace
