#include "graphics/screen.hpp"

#include <allegro.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "graphics/display_mode.hpp"
#include "graphics/module/palette_library.hpp"
#include "graphics/module/window_keys.hpp"
#include "platform/dos_path.hpp"
#include "platform/signals_held.hpp"
#include "text/console_output.hpp"

namespace korva {

void BitmapDeleter::operator()(BITMAP* b) const noexcept {
  if (b) destroy_bitmap(b);
}

namespace {

bool installed = false;     // the library with keyboard, mouse and timer
bool mode_set = false;      // a graphics mode is set: `screen` may be used
BITMAP* backup = nullptr;   // made once a run, kept to its end
BitmapHandle pointer;       // the mouse sprite the library shows

// The library puts handlers of its own on these, which would loop or end
// the run in its own way; the program's are put back after installing.
constexpr std::array<int, 7> kTakenSignals = {SIGABRT, SIGFPE, SIGILL, SIGSEGV, SIGTERM, SIGINT, SIGQUIT};

struct SavedSignals {
  std::array<struct sigaction, kTakenSignals.size()> actions{};
  SavedSignals() {
    for (std::size_t i = 0; i < kTakenSignals.size(); ++i) sigaction(kTakenSignals[i], nullptr, &actions[i]);
  }
  void restore() const {
    for (std::size_t i = 0; i < kTakenSignals.size(); ++i) sigaction(kTakenSignals[i], &actions[i], nullptr);
  }
};

// The pointer: 16 rows of 10, "x" black, "." white, anything else clear.
constexpr const char kPointerPicture[] =
    " x.x      "
    " x.x      "
    "x.x       "
    "x.x       "
    "x..x      "
    "x....x    "
    " x....x   "
    " x....x   "
    " x..x     "
    " x.x      "
    " x.x      "
    " x.x      "
    " x.x      "
    " x.x      "
    " x.x      "
    " x.x      ";
static_assert(sizeof kPointerPicture == 161);

// A bitmap from a text picture: kind 0 reads it row by row, 1 column by
// column, 2 row by row mirrored left to right.
BitmapHandle pointer_from_picture(const char* picture, int width, int height, int kind) {
  BitmapHandle b(create_bitmap(width, height));
  if (!b) return b;
  const int black = makecol(0, 0, 0), white = makecol(255, 255, 255), clear = bitmap_mask_color(screen);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const int at = kind == 1 ? x * height + y : kind == 2 ? y * width + (width - 1 - x) : y * width + x;
      const char c = picture[at];
      putpixel(b.get(), x, y, c == '.' ? white : c == 'x' ? black : clear);
    }
  }
  return b;
}

// How long a failed install waits before its second try.
constexpr std::chrono::milliseconds kInstallRetryPause{50};

bool display_named() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

// Says on stderr why no mode could be set, in the library's words; the same
// reason once only.
void report_no_mode() {
  static std::string last;
  std::string reason = allegro_error;
  if (reason.empty() && !display_named()) reason = "no display (DISPLAY is not set)";
  if (reason.empty() && !installed) reason = std::string("the graphics library cannot open the display ") + std::getenv("DISPLAY");
  if (reason.empty()) reason = "the display refused the graphics mode";
  if (reason == last) return;
  last = reason;
  std::fprintf(stderr, "varno234: no graphics: %s\n", reason.c_str());
}

void set_dialog_colours() {
  gui_fg_color = makecol(20, 30, 218);
  gui_mg_color = makecol(0, 16, 200);
  gui_bg_color = makecol(100, 180, 254);
}

// The window's keys and palette, lent while a mode is set.
void lend_window(bool on) {
  graphics_hooks.keypressed = on ? window_keypressed : nullptr;
  graphics_hooks.readkey = on ? window_readkey : nullptr;
  graphics_hooks.key_shifts = on ? window_key_shifts : nullptr;
  graphics_hooks.clear_keybuf = on ? window_clear_keybuf : nullptr;
  graphics_hooks.show_palette = on ? show_palette : nullptr;
}

// Sets a mode of the given size: the window driver, then whatever the
// library finds. The test mode asks for the library's safe mode.
bool set_mode(int card, int w, int h) {
  set_color_depth(8);
  bool ok = set_gfx_mode(card, w, h, 0, 0) == 0;
  if (!ok && card != GFX_SAFE) ok = set_gfx_mode(GFX_AUTODETECT, w, h, 0, 0) == 0;
  mode_set = ok && screen != nullptr;
  lend_window(mode_set);
  window_keys_reset();
  if (mode_set) {
    set_window_title("KORVA");
    live_palette_from_library();
  }
  return mode_set;
}

}  // namespace

bool install_graphics_library() {
  graphics_hooks.leave = remove_graphics_library;
  graphics_hooks.clear_screen = clear_screen_bitmap;
  graphics_on = -1;
  if (installed) return true;
  // Texts are drawn byte for byte.
  set_uformat(U_ASCII);
  const SavedSignals saved;
  // The library starts its threads here (window events, the timer): they
  // hold the ending signals off, as every helper thread does.
  const auto held = platform::ending_signals_held();
  // Only the X window stands in for the PC's screen: without a display the
  // library is not installed at all. Under load the X connection can fail
  // for a moment (EAGAIN): a display that is there gets a second try.
  bool ok = install_allegro(SYSTEM_XWINDOWS, &errno, std::atexit) == 0;
  if (!ok && display_named()) {
    std::this_thread::sleep_for(kInstallRetryPause);
    ok = install_allegro(SYSTEM_XWINDOWS, &errno, std::atexit) == 0;
  }
  if (ok) {
    install_keyboard();
    // The pointer is drawn into the screen by the library (see
    // PointerOffScreen): a pointer shown by the display slows every update
    // of the window many times over.
    install_mouse();
    install_timer();
    // Ctrl-Alt-End would end the run from inside the library.
    three_finger_flag = FALSE;
  }
  saved.restore();
  installed = ok;
  return ok;
}

void remove_graphics_library() {
  if (!installed) return;
  if (mode_set) show_mouse(nullptr);
  // The sprite is freed while the library that made it is still there.
  pointer.reset();
  set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
  allegro_exit();
  installed = false;
  mode_set = false;
  lend_window(false);
  window_keys_reset();
}

bool enter_graphics_mode_quietly() {
  if (install_graphics_library() && set_mode(GFX_AUTODETECT_WINDOWED, 1024, 768)) {
    set_dialog_colours();
    return true;
  }
  mode_set = false;
  report_no_mode();
  return false;
}

bool enter_graphics_mode() {
  if (enter_graphics_mode_quietly()) return true;
  console_puts(kNoGraphicsModeMessage);
  return false;
}

bool enter_graphics_for_setup() {
  const bool entered = enter_graphics_mode_quietly();
  gui_fg_color = 0;
  gui_bg_color = 230;
  set_uformat(U_ASCII);
  return entered;
}

bool enter_graphics_with_pointer() {
  if (!enter_graphics_mode()) return false;
  if (!backup) backup = create_bitmap(SCREEN_W, SCREEN_H);
  show_new_pointer();
  return true;
}

bool enter_test_mode() {
  if (install_graphics_library() && set_mode(GFX_SAFE, 320, 200)) {
    set_dialog_colours();
    return true;
  }
  mode_set = false;
  report_no_mode();
  console_puts(kNoTestModeMessage);
  return false;
}

bool graphics_library_installed() { return installed; }

bool screen_is_set() { return installed && mode_set; }
BITMAP* screen_bitmap() { return screen_is_set() ? screen : nullptr; }
int screen_width() { return screen_is_set() ? SCREEN_W : 0; }
int screen_height() { return screen_is_set() ? SCREEN_H : 0; }
BITMAP* backup_screen() { return screen_is_set() ? backup : nullptr; }

void show_new_pointer() {
  if (!screen_is_set()) return;
  BitmapHandle fresh = pointer_from_picture(kPointerPicture, 10, 16, 0);
  if (!fresh) return;
  set_mouse_sprite(fresh.get());
  pointer = std::move(fresh);  // the one shown before is freed here
  show_mouse(screen);
}

void show_pointer() {
  if (screen_is_set()) show_mouse(screen);
}

void hide_pointer() {
  if (screen_is_set()) show_mouse(nullptr);
}

ScreenArea ScreenArea::around(std::initializer_list<std::array<std::int64_t, 2>> points, std::int64_t margin) {
  ScreenArea a{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  for (const auto& [x, y] : points) a = a.with(x, y);
  return a.widened(margin);
}

ScreenArea ScreenArea::with(std::int64_t x, std::int64_t y) const {
  return {std::min(left, x), std::min(top, y), std::max(right, x), std::max(bottom, y)};
}

ScreenArea ScreenArea::widened(std::int64_t margin) const {
  return {left - margin, top - margin, right + margin, bottom + margin};
}

PointerOffScreen::PointerOffScreen() : held_(screen_is_set()) {
  if (held_) scare_mouse();
}

PointerOffScreen::PointerOffScreen(const ScreenArea& area) {
  if (!screen_is_set()) return;
  const std::int64_t left = std::max<std::int64_t>(area.left, 0), top = std::max<std::int64_t>(area.top, 0);
  const std::int64_t right = std::min<std::int64_t>(area.right, SCREEN_W - 1);
  const std::int64_t bottom = std::min<std::int64_t>(area.bottom, SCREEN_H - 1);
  // Nothing of the screen is drawn on.
  if (left > right || top > bottom) return;
  held_ = true;
  scare_mouse_area(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left + 1),
                   static_cast<int>(bottom - top + 1));
}

PointerOffScreen::~PointerOffScreen() {
  if (held_ && screen_is_set()) unscare_mouse();
}

void clear_screen_bitmap() {
  if (!screen_is_set()) return;
  const PointerOffScreen off;
  clear_bitmap(screen);
}

FileWorkLibrary::FileWorkLibrary() {
  if (installed) {
    ok_ = true;
    return;
  }
  const SavedSignals saved;
  ok_ = owns_ = install_allegro(SYSTEM_NONE, &errno, std::atexit) == 0;
  saved.restore();
}

FileWorkLibrary::~FileWorkLibrary() {
  if (owns_) allegro_exit();
}

std::string graphics_file_path(const std::string& dos_name) { return platform::host_path(dos_name); }

}  // namespace korva
