// No typed line of drawing words runs for long, whatever its numbers. One
// session of the real varno234 in graphics mode, on an X server of the
// test's own, takes lines of every drawing, vector and picture word, with
// numbers drawn over the whole range: the ends of the int range, values
// near them whose sums and differences wrap, powers of two and of ten,
// small ones, ones the size of the screen, and repeats of the line's other
// numbers (which make shapes flat or lines level). Each line must be
// through within kLineLimit.
//
// The tests run a fixed seed and a few hundred lines, and the lines found
// slow before. A longer run takes its seed from the clock (printed;
// KORVA_DRAWING_SEARCH_SEED repeats it) and runs KORVA_DRAWING_SEARCH_LINES
// lines or for KORVA_DRAWING_SEARCH_SECONDS seconds. Every run prints its
// slowest lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/bmp_fixtures.hpp"
#include "tests/e2e.hpp"
#include "tests/piped_session.hpp"
#include "tests/random_run.hpp"
#include "tests/private_display.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Far beyond what a line of these words takes, even under the sanitizers
// on a loaded machine.
constexpr std::chrono::seconds kLineLimit{10};

// What a word's operands are, in the order they are typed.
enum class Operand {
  number,   // any number
  cell,     // any number, on the var stack
  name,     // a file name to write or read
  picture,  // the name of the BMP in the drive, or of none
  seconds,  // how long a show lasts: the shows wait that long by design
  text,     // a text to write
  sector,   // the session's picture buffer, or any number
};

struct Word {
  std::string name;
  std::vector<Operand> operands;
  int pushes = 0;           // items it leaves on the main stack
  std::string after;        // typed after it: back to graphics mode
};

// The module's words and their stand-ins, which say what they take.
std::map<std::string, std::string> module_words() {
  std::map<std::string, std::string> routines;
#define KORVA_GRAPHICS_CALL(routine)
#define KORVA_GRAPHICS_WORD(routine, without) routines[#routine] = #without;
#include "graphics/graphics_module.inc"
#undef KORVA_GRAPHICS_CALL
#undef KORVA_GRAPHICS_WORD
  return routines;
}

// The words whose operands are not all numbers, or that leave answers.
const std::map<std::string, Word>& special_words() {
  using O = Operand;
  static const std::map<std::string, Word> words = [] {
    std::map<std::string, Word> w;
    const auto add = [&](const std::string& name, std::vector<Operand> operands, int pushes = 0,
                         const std::string& after = "") { w[name] = {name, std::move(operands), pushes, after}; };
    add("screenbmp", {O::name});
    add("xyscreenbmp", {O::name, O::number, O::number, O::number, O::number});
    add("flash", {O::picture}, 0, " graph unshowmouse");
    add("flashsec", {O::seconds, O::picture});
    for (const char* show : {"xyflash", "flashflash", "rainbowflash"})
      add(show, {O::seconds, O::picture, O::number, O::number});
    add("mousexy", {}, 2);
    for (const char* button : {"mouseclick", "mouseclickr", "mmotion"}) add(button, {}, 1);
    for (const char* write : {"writetext", "lucidwrite", "deepwrite"}) add(write, {O::text, O::number, O::number});
    add("writetextcol", {O::text, O::number, O::number, O::number});
    add("qvp-make-line", std::vector<Operand>(5, O::number), 1);
    add("qvp-cube", std::vector<Operand>(4, O::number));
    // The picture buffer: a new one is given back at once.
    add("ram-sector-enable", {}, 0, " ram-sector-free");
    add("ram-sector-free", {O::number});
    add("ge", {O::number, O::number, O::sector}, 1);
    for (const char* paint : {"paint-qvp", "paint-qvp-compact", "paint-qvp-more-compact", "paint-qvp-yet-more-compact"})
      add(paint, {O::number, O::number, O::sector});
    add("qvp-file-to-ram-sector", {O::name, O::sector}, 1);
    add("ram-sector-to-qvp-file", {O::name, O::sector}, 1);
    add("qvpfile2pm", {O::name, O::number}, 1);
    add("pm2qvpfile", {O::name, O::number}, 1);
    add("port-qvp", {O::picture, O::sector}, 1);
    add("port2-qvp", {O::picture, O::sector}, 1);
    for (const char* op : {"qvp-cleanse", "qvp-invert", "qvp-convert-to-01", "qvp-reverse", "qvp-sharp", "qvp-contrast",
                           "qvp-contrast2", "qvp-up-colors", "qvp-contours", "qvp-xy-switch", "qvp-rotate",
                           "qvp-stretch", "qvp-normal", "qvp-kinky", "qvp-polish", "qvp-mover"})
      add(op, {O::sector});
    add("qvp-threshold", {O::number, O::sector});
    add("qvp-num-mover", {O::number, O::sector});
    add("qvp-angel", {O::number, O::number, O::sector});
    return w;
  }();
  return words;
}

// Picture words that run another word on every cell, given its address:
// what they cost is that word's.
bool runs_other_words(std::string_view name) { return name == "qvp-force" || name == "qvp-force2"; }

bool picture_word(std::string_view name) {
  return name.find("qvp") != std::string_view::npos || name.starts_with("ram-sector") || name == "ge";
}

// Every drawing, vector and picture word of the word table, with its
// operands; `unknown` gets those whose operands this test does not know.
std::vector<Word> searched_words(std::vector<std::string>& unknown) {
  const auto module = module_words();
  std::vector<Word> words;
  const auto take = [&](const std::string& name, const std::string& routine) {
    const auto in_module = module.find(routine);
    if ((in_module == module.end() && !picture_word(name)) || runs_other_words(name)) return;
    if (const auto special = special_words().find(name); special != special_words().end()) {
      words.push_back(special->second);
      return;
    }
    const std::string without = in_module == module.end() ? "" : in_module->second;
    Word w{name, {}, 0, ""};
    if (without.starts_with("takes<") || without.starts_with("takes_cells<")) {
      const int n = std::atoi(without.c_str() + without.find('<') + 1);
      w.operands.assign(static_cast<std::size_t>(n), without.starts_with("takes<") ? Operand::number : Operand::cell);
    } else if (without != "nothing") {
      unknown.push_back(name);
      return;
    }
    words.push_back(w);
  };
#define KORVA_WORD(number, name, routine, kind) take(name, #routine);
#include "core/vocabulary.inc"
#undef KORVA_WORD
  return words;
}

// Random lines of the searched words.
class Lines {
 public:
  Lines(std::uint64_t seed, std::vector<Word> words, std::int64_t sector)
      : random_(seed), words_(std::move(words)), sector_(sector) {}

  std::string line() {
    const Word& w = words_[pick(words_.size())];
    typed_.clear();
    std::string main, cells;
    for (const Operand o : w.operands) {
      switch (o) {
        case Operand::number: main += std::to_string(number()) + " "; break;
        case Operand::cell: cells += "^" + std::to_string(number()) + " "; break;
        case Operand::name: main += "}" + one_of({"q1", "Q2.QVP", "sub/q3", "x"}) + "} "; break;
        case Operand::picture: main += pick(4) ? "}pic} " : "}nopic} "; break;
        case Operand::seconds: main += std::to_string(pick(3)) + " "; break;
        case Operand::text: main += pick(2) ? "}KORVA draws} " : "}" + std::string(200, 'W') + "} "; break;
        case Operand::sector: main += std::to_string(pick(8) ? sector_ : number()) + " "; break;
      }
    }
    std::string line = cells + main + w.name + w.after;
    for (int i = 0; i < w.pushes; ++i) line += " rm";
    return line + "\n";
  }

 private:
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
  std::string one_of(const std::vector<std::string>& v) { return v[pick(v.size())]; }

  std::int64_t number() {
    const std::int64_t v = fresh_number();
    typed_.push_back(v);
    return v;
  }
  std::int64_t fresh_number() {
    // A number typed before on the line, or next to it: flat shapes,
    // level lines, points that meet.
    if (!typed_.empty() && pick(4) == 0) return wrapped(typed_[pick(typed_.size())] + static_cast<std::int64_t>(pick(3)) - 1);
    const auto sign = [&] { return pick(2) ? 1 : -1; };
    switch (pick(9)) {
      case 0: return one_of_numbers({INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - 1});
      case 1: return pick(2) ? INT_MAX - static_cast<std::int64_t>(pick(3000)) : INT_MIN + static_cast<std::int64_t>(pick(3000));
      case 2: return wrapped(sign() * (std::int64_t{1} << (20 + pick(12))) + static_cast<std::int64_t>(pick(2001)) - 1000);
      case 3: return static_cast<std::int32_t>(random_());
      case 4: return static_cast<std::int64_t>(pick(7)) - 3;
      case 5:
      case 6: return static_cast<std::int64_t>(pick(1501)) - 200;
      case 7: {
        std::int64_t p = 1;
        for (std::size_t i = 0, n = 3 + pick(7); i < n; ++i) p *= 10;
        return sign() * p + static_cast<std::int64_t>(pick(1001)) - 500;
      }
      default: return sign() * static_cast<std::int64_t>(pick(100000));
    }
  }
  std::int64_t one_of_numbers(const std::vector<std::int64_t>& v) { return v[pick(v.size())]; }
  static std::int64_t wrapped(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

  std::mt19937_64 random_;
  std::vector<Word> words_;
  std::int64_t sector_;
  std::vector<std::int64_t> typed_;
};

// A session in graphics mode in a drive holding the BMP the shows and the
// imports read.
class DrawingSession {
 public:
  DrawingSession() : root_(e2e::fresh_root()) {
    fixtures::IndexedImage image;
    for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>(i * 7);
    e2e::put_file(root_, "PIC.BMP", fixtures::indexed_bmp(image));
    e2e::Options opt;
    opt.env = {{"DISPLAY", display_.name()}, {"KORVA_NOWAIT", "1"}};
    session_ = std::make_unique<e2e::PipedSession>(root_, opt);
  }

  bool started() const { return !display_.name().empty() && session_->pid() > 0; }

  // Types the line; how long it took, or nothing when it was not through
  // within the limit.
  std::optional<double> time(const std::string& line, std::chrono::seconds limit) {
    const auto start = Clock::now();
    if (!session_->type(line, limit)) return std::nullopt;
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

  // Enters graphics mode and makes a picture buffer: its address.
  std::int64_t enter() {
    if (!session_->type("graph unshowmouse }@sector@} pop ram-sector-enable pop\n", std::chrono::seconds(120))) return 0;
    const std::string& out = session_->printed();
    const auto at = out.rfind("@sector@\n");
    return at == std::string::npos ? 0 : std::atoll(out.c_str() + at + 9);
  }

  std::string last_output() const { return session_->last_output(600); }

 private:
  testing_display::PrivateDisplay display_;
  fs::path root_;
  std::unique_ptr<e2e::PipedSession> session_;
};

// The slowest lines of a run, slowest first.
class Slowest {
 public:
  void note(double seconds, const std::string& line) {
    lines_.emplace_back(seconds, line);
    std::sort(lines_.begin(), lines_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (lines_.size() > 5) lines_.pop_back();
  }
  void print() const {
    for (const auto& [seconds, line] : lines_) std::cout << "  " << seconds << " s: " << line;
  }

 private:
  std::vector<std::pair<double, std::string>> lines_;
};

TEST(DrawingSearch, EveryDrawingWordIsSearched) {
  std::vector<std::string> unknown;
  const std::vector<Word> words = searched_words(unknown);
  EXPECT_TRUE(unknown.empty()) << "operands not known for " << unknown.front();
  const auto has = [&](const std::string& name) {
    return std::any_of(words.begin(), words.end(), [&](const Word& w) { return w.name == name; });
  };
  for (const char* name : {"paintline", "paintlinev", "arc", "triangle", "qvp-solid-parallelogram", "qvp-cube",
                           "foursome", "paint-qvp", "qvp-angel", "xyscreenbmp", "rainbowflash"})
    EXPECT_TRUE(has(name)) << name;
}

// Lines that took minutes or never ended: far half-circle brushes, and
// filled shapes whose corners wrap or lie millions of pixels out.
TEST(DrawingSearch, FarShapesEndQuickly) {
  const char* lines[] = {
      "0 2147483647 33 1 qvp-cube",
      "255 2147483647 1042 1 qvp-cube",
      "-1000000 0 1000000 1 0 -1000000 1 1000000 5 qvp-solid-parallelogram",
      "-2147483648 0 2147483647 1 0 -2147483648 1 2147483647 5 qvp-solid-parallelogram",
      "-999999 1000000385 1000001 1000000385 1000000000 4 9 paintline",
      "-2147483648 2000000385 2147483647 2000000385 2000000000 4 5 paintline",
      "-2147483648 2000000385 2147483647 2000000385 2000000000 0 5 paintline",
      "-1000000000 1000000000 1000000000 1000000000 1000000000 4 15 paintline",
      "^15 ^4 ^1000000000 ^1000000000 ^1000000000 ^1000000000 ^-1000000000 paintlinev",
  };
  // Each line is tried; one not through in time leaves its session
  // waiting, and the next line gets a new one.
  std::optional<DrawingSession> session;
  for (const char* line : lines) {
    if (!session) {
      session.emplace();
      ASSERT_TRUE(session->started());
      ASSERT_NE(session->enter(), 0);
    }
    if (!session->time(std::string(line) + "\n", kLineLimit)) {
      ADD_FAILURE() << line << " was not through within " << kLineLimit.count() << " s";
      session.reset();
    }
  }
}

TEST(DrawingSearch, RandomLinesEndQuickly) {
  const e2e::RandomRun run = e2e::random_run("KORVA_DRAWING_SEARCH", 20240715);
  const std::uint64_t seed = run.seed;
  std::cout << "drawing search: seed " << seed << "\n";
  std::vector<std::string> unknown;
  std::vector<Word> words = searched_words(unknown);

  DrawingSession session;
  ASSERT_TRUE(session.started());
  const std::int64_t sector = session.enter();
  ASSERT_NE(sector, 0);
  Lines random_lines(seed, std::move(words), sector);
  Slowest slowest;
  long long done = 0;
  for (; run.goes_on(done); ++done) {
    // Now and then a clear screen, for the fills.
    const std::string line = (done % 25 == 24 ? "cls " : "") + random_lines.line();
    const auto took = session.time(line, kLineLimit);
    ASSERT_TRUE(took) << "seed " << seed << ", line " << done << " was not through within " << kLineLimit.count()
                      << " s:\n"
                      << line << "printed last:\n"
                      << session.last_output();
    slowest.note(*took, line);
  }
  std::cout << "drawing search: " << done << " lines; the slowest:\n";
  slowest.print();
}

}  // namespace
