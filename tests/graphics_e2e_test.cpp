// Graphics mode through the real varno234: without a display, or without
// its graphics module, every route into graphics fails with its message and
// the run goes on in text mode;
// with a display of the test's own, keys typed into the window reach the
// line editor and the key words, and so do lines piped in and keys typed on
// the terminal, whose end ends the session in graphics mode too.
#include <termios.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "build_identity.hpp"
#include "graphics/graphics_module.hpp"
#include "tests/bmp_fixtures.hpp"
#include "tests/e2e.hpp"
#include "tests/private_display.hpp"
#include "tests/pty_terminal.hpp"
#include "tests/row_names.hpp"

namespace {

namespace fs = std::filesystem;

const std::string kNoMode = "Is your PC standard with a Vesa1-compatible videocard?";

// Every route into graphics fails with its message and the run goes on in
// text mode, as without a display.
void expect_graphics_to_fail_cleanly(const e2e::Options& opt) {
  struct Case {
    const char* line;
    std::string printed;
  };
  const Case cases[] = {
      {"graph 5 6 add pop", kNoMode + "11\n"},
      // The flag stays set after a failed entry: affirmgraph does nothing.
      {"fgraph torl affirmgraph 1 pop", kNoMode + kNoMode + "1\n"},
      {"setpal1 abnwpal intobpal getpal putpal ^1 readpal (v (v (v cls 2 pop", kNoMode + "10002\n"},
      {"opendoors", kNoMode + "THE DOORS ARE OPEN: THE SCREEN IS NOW 1024 X 768 IN 256 COLOURS.\n"
                              "DRAW ON IT, AND TYPE TXT TO GO BACK TO THE TEXT SCREEN.\n\n\n"},
      // The test mode aborts: the stacks are emptied, the line is dropped.
      {"7 8 txt2 9 pop", "videocard?   txt :end pop\n"},
      {"-1 14 @ 3 pop", "  NO PALETTE IN kq.dat: THE PROGRAM'S OWN PALETTES ARE USED.  \n3\n"},
      {"1 1 9 9 3 line 5 5 2 4 circlefill 7 pop", "7\n"},
      // The module's words take their operands and push their answers.
      {"9 1 1 15 putpixel pop", "9\n"},
      {"finddeep findlucid mouseclick mmotion pop pop pop pop", "n\nn\n255\n0\n"},
      {"graph mousexy pop pop 1 2 3 4 5 qvp-make-line pop", kNoMode + "1\n1\n449\n"},
  };
  for (const Case& c : cases) {
    const std::string out = e2e::printed(std::string(c.line) + "\ntxt :end pop\n", opt);
    EXPECT_EQ(out, c.printed + "end\n") << c.line;
  }
}

TEST(GraphicsE2E, WithoutADisplayEveryEntryFailsAndTheRunGoesOn) { expect_graphics_to_fail_cleanly({}); }

// Every word of the module, in text mode and after a failed graph, with
// operands to spare on both stacks; what is left on them is printed.
std::string every_module_word() {
  std::vector<std::string> words;
#define KORVA_WORD(number, name, routine, kind) if (in_module(#routine)) words.push_back(name);
  const auto in_module = [](std::string_view routine) {
    static constexpr std::string_view module_words[] = {
#define KORVA_GRAPHICS_CALL(routine)
#define KORVA_GRAPHICS_WORD(routine, without) #routine,
#include "graphics/graphics_module.inc"
#undef KORVA_GRAPHICS_CALL
#undef KORVA_GRAPHICS_WORD
    };
    return std::find(std::begin(module_words), std::end(module_words), routine) != std::end(module_words);
  };
#include "core/vocabulary.inc"
#undef KORVA_WORD
  std::string input;
  for (const char* mode : {"", "graph "})
    for (const std::string& word : words) {
      input += std::string(mode) + ":x 0 :y 1 2 3 4 5 6 7 8 ^1 ^2 ^3 ^4 ^5 ^6 ^7 ^8 ^9 " + word + " varstk";
      for (int i = 0; i < 12; ++i) input += " pop";
      input += " chichi txt\n";
    }
  return input;
}


// varno234 alone in a folder, or beside a module it cannot use, goes on as
// without a display, though one is there.
TEST(GraphicsE2E, WithoutAUsableModuleGraphicsFailAsWithoutADisplay) {
  const std::string words = every_module_word();
  // Some 60 runs: the pauses of the start and of the failed entries would
  // take most of the test's time on a busy machine, and none is looked at.
  e2e::Options quick;
  quick.env["KORVA_NOWAIT"] = "1";
  const e2e::Run without_display = e2e::korva(words, quick);
  ASSERT_EQ(without_display.status, 0);
  testing_display::PrivateDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  const fs::path built = fs::path(KORVA_BIN).parent_path();
  // The module of another build: the same but for its build identity.
  std::string other_build = e2e::read_file(built / korva::kGraphicsModuleFile);
  const std::string identity = korva::kBuildIdentity;
  std::size_t found = 0;
  for (std::size_t at = other_build.find(identity); at != std::string::npos; at = other_build.find(identity, at)) {
    other_build[at] = identity[0] == '0' ? '1' : '0';
    ++found;
  }
  ASSERT_GT(found, 0u);
  const std::string module = e2e::read_file(built / korva::kGraphicsModuleFile);
  struct Situation {
    const char* what;
    std::optional<std::string> module;
    std::string cause;  // said on stderr, once
  };
  const Situation situations[] = {
      {"no module", std::nullopt, "is missing"},
      {"not a module", "not a shared object\n", "is no module"},
      {"a module cut short", module.substr(0, 1000), "is not whole"},
      {"a module cut shorter", module.substr(0, 20000), "is not whole"},
      {"a module of another build", other_build, "comes from another build"},
  };
  for (const Situation& s : situations) {
    SCOPED_TRACE(s.what);
    const fs::path folder = e2e::fresh_root().string() + ".program";
    fs::create_directories(folder);
    fs::copy_file(KORVA_BIN, folder / "varno234");
    if (s.module) e2e::put_file(folder, korva::kGraphicsModuleFile, *s.module);
    e2e::Options opt = quick;
    opt.program = folder / "varno234";
    opt.env["DISPLAY"] = display.name();
    expect_graphics_to_fail_cleanly(opt);
    // Word for word as with the module and no display.
    const e2e::Run run = e2e::korva(words, opt);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, without_display.out);
    const std::string said = "varno234: no graphics: the graphics module " + (folder / korva::kGraphicsModuleFile).string() + " " + s.cause;
    EXPECT_EQ(run.err.find(said), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "said once: " << run.err;
    fs::remove_all(folder);
  }
}

// Entering graphics after leaving it sets the mode every time, even when
// the machine is busy; a display that refuses says why on stderr, once.
TEST(GraphicsE2E, GraphAfterTxtSetsTheModeEveryTime) {
  testing_display::PrivateDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  e2e::Options opt;
  opt.env["DISPLAY"] = display.name();
  opt.env["KORVA_NOWAIT"] = "1";  // the mode is set every time all the same
  opt.timeout_seconds = 240;  // 100 mode sets take minutes on a loaded machine
  std::string input;
  for (int i = 0; i < 100; ++i) input += "graph txt\n";
  const e2e::Run run = e2e::korva(input + ":done pop\n", opt);
  EXPECT_EQ(run.out.find(kNoMode), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("done\n"), std::string::npos);
  EXPECT_EQ(run.err, "");

  opt.env["DISPLAY"] = ":9999";  // no server there
  opt.timeout_seconds = 30;
  const e2e::Run refused = e2e::korva("graph graph txt\n", opt);
  EXPECT_NE(refused.out.find(kNoMode + kNoMode), std::string::npos);
  EXPECT_EQ(refused.err.find("varno234: no graphics: "), 0u) << refused.err;
  EXPECT_EQ(refused.err.find('\n'), refused.err.size() - 1) << "said once: " << refused.err;
}

// A run that uses no graphics never loads the module, nor the graphics
// library and the X client libraries behind it.
TEST(GraphicsE2E, OnlyGraphicsLoadTheModule) {
  e2e::Options opt;
  opt.env["LD_DEBUG"] = "files";
  const std::string text_only = e2e::korva("3 4 add pop\n", opt).err;
  for (const char* file : {korva::kGraphicsModuleFile, "liballeg", "libX11"})
    EXPECT_EQ(text_only.find(file), std::string::npos) << file;
  const std::string graphics = e2e::korva("graph txt\n", opt).err;
  for (const char* file : {korva::kGraphicsModuleFile, "liballeg"})
    EXPECT_NE(graphics.find(file), std::string::npos) << file;
}

// Lines piped in reach a session in graphics mode as they reach one in text
// mode, and the end of the input ends it there too, with status 0. Each
// session has a time limit, so one that waits on the window's keys alone
// fails instead of hanging. The drive holds a small picture, PIC.BMP, for
// the show words.
struct PipedSession {
  const char* title;
  std::string input;
  std::string printed;
  bool drawing = false;  // the README's drawing, captured as \SHOT.BMP
};

class PipedIntoGraphics : public ::testing::TestWithParam<PipedSession> {};

// The drawing of the README, captured before the window closes.
const std::string kReadmeDrawing =
    "graph abnwpal\n"
    "100 100 400 300 150 rectfill\n"
    "512 384 120 255 circlefill\n"
    ":HELLO 20 20 findlucid writetextcol\n"
    "1 1 1024 768 6 2 190 paintline\n"
    ":\\shot screenbmp\n"
    "txt\n";

// The folder dialog from \some\path, its answer printed in brackets.
const std::string kFolderDialog = "graph :\\some\\path framedir :[ framefolders concat :] concat txt pop\n";

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

TEST_P(PipedIntoGraphics, RunsAndEndsWithTheInput) {
  const PipedSession& c = GetParam();
  testing_display::PrivateDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  e2e::Options opt;
  opt.env["DISPLAY"] = display.name();
  opt.env["KORVA_NOWAIT"] = "1";
  opt.timeout_seconds = 120;
  opt.root = e2e::fresh_root();
  e2e::put_file(opt.root, "draun/draunian/PIC.BMP", fixtures::indexed_bmp({}));
  const e2e::Run run = e2e::korva(c.input, opt);
  ASSERT_EQ(run.status, 0) << "a hang is killed at the time limit (-1)";
  EXPECT_EQ(e2e::printed(c.input, run), c.printed);
  EXPECT_EQ(run.err, "");
  if (!c.drawing) return;
  // The capture shows the rectangle and the disc, clear of the line.
  const fixtures::IndexedImage shot = fixtures::read_indexed_bmp(e2e::read_file(run.root / "shot.BMP"));
  ASSERT_EQ(shot.width, 1024);
  EXPECT_EQ(fixtures::pixel(shot, 349, 119), 150);
  EXPECT_EQ(fixtures::pixel(shot, 511, 449), 255);
  EXPECT_EQ(fixtures::pixel(shot, 700, 100), 0);
}

INSTANTIATE_TEST_SUITE_P(
    GraphicsE2E, PipedIntoGraphics,
    ::testing::Values(
        PipedSession{"the README drawing with a capture", kReadmeDrawing + ":drawn pop\n", "drawn\n", true},
        PipedSession{"end of input at the prompt in graphics mode", "graph\n", ""},
        PipedSession{"end of input after a line run in graphics mode", "graph\n:piped pop\n", "piped\n"},
        PipedSession{"a last line without a line end in graphics mode", "graph\n:last pop", "last\n"},
        PipedSession{"a line read by readln in graphics mode", "graph readln txt pop\npiped text\n", "piped text\npiped text\n"},
        PipedSession{"a key awaited after the end of input in graphics mode", "graph keynum\n", ""},
        // Cut at 255 characters inside a graph: the rest comes in graphics mode.
        PipedSession{"a line longer than 255 characters", repeated("graph txt ", 30) + "\n:after pop\n", "after\n"},
        // The shows that end on a key end on one piped in (a wait of 2^31
        // seconds ends only so) and read it: the 2 of the next line.
        PipedSession{"flashsec ends at a key piped in and reads it", "2147483647 :pic flashsec 1 pop\n2 pop\n", "1\n"},
        PipedSession{"flash ends at a key piped in and reads it", ":pic flash 1 pop\n2 pop\n", "1\n"},
        PipedSession{"the end of input during flashsec ends the session", "2147483647 :pic flashsec 1 pop\n", ""},
        // The folder dialog hears the keys piped in: Enter confirms the
        // path it holds, Esc cancels, other keys edit the path; the end of
        // the input cancels it and ends the session.
        PipedSession{"Enter piped into the folder dialog confirms",
                     kFolderDialog + "\n:after pop\n", "[/some/path]\nafter\n"},
        PipedSession{"Esc piped into the folder dialog cancels", kFolderDialog + "\x1b:after pop\n", "[]\nafter\n"},
        PipedSession{"keys piped into the folder dialog edit its path",
                     kFolderDialog + "\b\b\b\bnew\r:after pop\n", "[/some/new]\nafter\n"},
        PipedSession{"the end of input in the folder dialog ends the session", kFolderDialog, ""}),
    named_by_title<&PipedSession::title>);

// A paced load in graphics mode listens to the keys piped in, as one in
// text mode does (q stops it), and takes the end of the input for no key.
TEST(GraphicsE2E, APacedLoadInGraphicsModeHearsPipedKeys) {
  testing_display::PrivateDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  struct Case {
    const char* keys;
    const char* printed;  // after the load's header
  };
  // q read before the fourth line runs: that line still runs.
  const Case cases[] = {{"xxq", "1\n\n\n2\n"}, {"", "1\n2\n3\n\n\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    e2e::Options opt;
    opt.root = e2e::fresh_root();
    e2e::put_file(opt.root, "draun/draunian/DEMO.TXT", "compilepausedalittle\ngraph\n1 pop\n2 pop\n3 pop\ntxt\n");
    opt.args = {"demo"};
    opt.env["DISPLAY"] = display.name();
    opt.timeout_seconds = 120;
    const e2e::Run run = e2e::korva(c.keys, opt);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(e2e::printed(c.keys, run), "\n\nKORVA QV2 WOX3\n\nFIRST-HAND QV2 WOX3 PROGRAMS...\n\n" + std::string(c.printed));
  }
}

// On a terminal, keys typed there reach a session in graphics mode too,
// decoded as in text mode (Ctrl-C an ordinary key, an arrow 0 and its scan
// code); the terminal stays raw and is given back at the end.
TEST(GraphicsE2E, KeysTypedOnTheTerminalReachGraphicsMode) {
  testing_display::PrivateDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  fixtures::TerminalOptions opt;
  opt.env["DISPLAY"] = display.name();
  fixtures::PtyTerminal t(opt);
  ASSERT_TRUE(t.wait_for("Z3"));
  t.type("graph\r");
  ASSERT_TRUE(t.wait_for("\xDB\b", 60)) << "the prompt of graphics mode: " << t.out();
  EXPECT_EQ(t.mode().c_lflag & (ECHO | ICANON | ISIG), 0u) << "raw in graphics mode";
  t.type("keynum pop keynum pop keynum pop\r");
  t.type("\x03\x1b[A");
  EXPECT_TRUE(t.wait_for("3\r\n0\r\n72\r\n", 30)) << t.out();
  t.type("txt xo\r");
  EXPECT_EQ(t.wait_exit(60), 0);
  EXPECT_NE(t.mode().c_lflag & ECHO, 0u) << "echo back after exit";
}

// On a terminal, a key typed while a show waits for one ends the wait and
// is read by it: it does not reach the next line.
TEST(GraphicsE2E, AKeyTypedOnTheTerminalEndsAShowAndIsRead) {
  testing_display::PrivateDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  for (const std::string show : {":pic flash 1 pop", "2147483647 :pic flashsec 1 pop"}) {
    SCOPED_TRACE(show);
    fixtures::TerminalOptions opt;
    opt.env["DISPLAY"] = display.name();
    opt.files["draun/draunian/PIC.BMP"] = fixtures::indexed_bmp({});
    fixtures::PtyTerminal t(opt);
    ASSERT_TRUE(t.wait_for("Z3"));
    t.type(show + "\r");
    // The line editor has wiped its glyph and ended the line: the show runs.
    ASSERT_TRUE(t.wait_for(" \b\r\n", 60)) << t.out();
    t.type("x");
    ASSERT_TRUE(t.wait_for("1\r\n", 60)) << "the key ends the wait: " << t.out();
    t.type("2 pop\r");
    EXPECT_TRUE(t.wait_for("2\r\n", 60)) << t.out();
    EXPECT_EQ(t.out().find("HEAL THIS PLS"), std::string::npos);
    t.type("txt xo\r");
    EXPECT_EQ(t.wait_exit(60), 0);
  }
}

// Types keys into the varno234 window once it is there, and gives the
// window's queue time to take them.
void type_into_window(const std::string& display, const std::string& keys) {
  const std::string cmd = "DISPLAY=" + display +
                          " timeout 60 xdotool search --sync --name KORVA sleep 0.5 key --delay 30 --window %1 " +
                          keys + " >/dev/null 2>&1";
  (void)std::system(cmd.c_str());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

// The first line of `input` is piped in; the keys are typed into the
// window while standard input stays open, and the rest follows them.
std::string typed_session(const std::string& input, const std::string& keys, const fs::path& root = {}) {
  testing_display::PrivateDisplay display;
  EXPECT_FALSE(display.name().empty()) << "Xvfb did not start";
  e2e::Options opt;
  opt.root = root;
  opt.env["DISPLAY"] = display.name();
  opt.timeout_seconds = 20;
  const std::size_t first_line = input.find('\n') + 1;
  opt.later_input = [&] {
    type_into_window(display.name(), keys);
    return input.substr(first_line);
  };
  return e2e::printed(input, e2e::korva(input.substr(0, first_line), opt));
}

TEST(GraphicsE2E, KeysTypedIntoTheWindowReachTheLineEditor) {
  // Backspace edits the line; an arrow and a function key come as 0 and
  // their DOS scan codes, as on the terminal.
  const std::string out = typed_session("graph readln txt\nshowhex\n", "a b BackSpace c Up F1 Return");
  EXPECT_NE(out.find("61 63 00 48 00 3B "), std::string::npos) << out;
}

TEST(GraphicsE2E, KeyWordsReadTheWindowAndKeepTheLibrarysKeyNumber) {
  const std::string out = typed_session("graph keynum fkeynum keytouch txt\n( ( (\n", "Escape");
  EXPECT_NE(out.find("n5927"), std::string::npos) << out;
}

TEST(GraphicsE2E, GraphtestReadsTwoLinesAndEndsInTextMode) {
  const std::string out = typed_session("graphtest\n1 pop\n", "h i Return z Return");
  EXPECT_NE(out.find("GRAPHTEST   This is\na test of GRAPH mode. \n"), std::string::npos) << out;
  EXPECT_NE(out.find("\nThanks. \nTyped text is:\nhi\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\nz\n1"), std::string::npos) << out;
}

TEST(GraphicsE2E, FramefoldersShowsTheFileSelectorInGraphicsMode) {
  // Confirmed: the path as the dialog holds it, with forward slashes.
  std::string out = typed_session("graph :\\some\\path framedir :[ framefolders concat :] concat txt\npop\n",
                                  "Return");
  EXPECT_NE(out.find("[/some/path]"), std::string::npos) << out;
  // Cancelled: an empty text.
  out = typed_session("graph :[ framefolders concat :] concat txt\npop\n", "Escape");
  EXPECT_NE(out.find("[]"), std::string::npos) << out;
}

TEST(GraphicsE2E, FramefoldersOverABackgroundThatCannotBeReadShowsTheSelector) {
  // The background picture, 8 x 8 pixels in runs of 8 bits, moves above its
  // top row before a run: it is left out as a missing one is.
  fixtures::IndexedImage background;
  background.width = background.height = 8;
  background.compression = 1;
  background.stored_pixels = std::string("\0\2\0\x08\x05\x41\0\1", 8);
  const fs::path root = e2e::fresh_root();
  e2e::put_file(root, "vornak5/moltreba/SNAVERIK.BMP", fixtures::indexed_bmp(background));
  const std::string out = typed_session("graph :[ framefolders concat :] concat txt\npop\n", "Escape", root);
  EXPECT_NE(out.find("[]"), std::string::npos) << out;
}

}  // namespace
