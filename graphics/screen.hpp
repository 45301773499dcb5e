#pragma once
// Graphics mode: the graphics library (Allegro 4 in an X11 window), the
// screen bitmap and the ways into and out of graphics mode. Everything that
// draws on or reads the screen asks screen_is_set() first: a screen that was
// never set (text mode, a failed mode set, no display) is never touched.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

struct BITMAP;

namespace korva {

// Frees a bitmap of the library.
struct BitmapDeleter {
  void operator()(BITMAP* b) const noexcept;
};
using BitmapHandle = std::unique_ptr<BITMAP, BitmapDeleter>;

// What a failed mode set prints.
inline constexpr const char kNoGraphicsModeMessage[] = "Is your PC standard with a Vesa1-compatible videocard?";
inline constexpr const char kNoTestModeMessage[] = "videocard?";

// Enters 1024x768 graphics in 256 colours without pointer or backup bitmap:
// installs the library (with keyboard, mouse and timer) unless it is
// installed, sets graphics_on to -1 and sets the mode. When no mode can be
// set it prints kNoGraphicsModeMessage and returns false; the flag stays -1
// and the caller goes on.
bool enter_graphics_mode();
// The same without the message.
bool enter_graphics_mode_quietly();
// The mode of the "@" set-up, which does not test the outcome: quietly,
// with the set-up's dialog colours.
bool enter_graphics_for_setup();
// The same as enter_graphics_mode, then the screen-sized backup bitmap (made once a run) and a
// freshly built mouse pointer, shown on the screen.
bool enter_graphics_with_pointer();
// The 320x200 test mode. False (after kNoTestModeMessage) when it cannot be
// set; the caller aborts.
bool enter_test_mode();

// Installs the library with keyboard, mouse and timer unless it is already
// installed (a second install would leave it unusable), and sets
// graphics_on to -1 either way. False when there is no display to open.
bool install_graphics_library();
// Shuts the library down when it is installed; no screen afterwards.
void remove_graphics_library();
// True while the library with keyboard, mouse and timer is installed.
bool graphics_library_installed();

// True while a graphics mode is set.
bool screen_is_set();
// The library's screen bitmap, or nullptr when no mode is set.
BITMAP* screen_bitmap();
int screen_width();   // 0 when no mode is set
int screen_height();
// The screen-sized bitmap the folder dialog saves the screen in; nullptr
// until the first entry with pointer made it.
BITMAP* backup_screen();

// Builds the mouse pointer anew (the previous one is freed), hands it to the
// library and shows it on the screen. Nothing without a screen.
void show_new_pointer();
// Shows the pointer on the screen, or hides it. Nothing without a screen.
void show_pointer();
void hide_pointer();

// The pixels a drawing can touch: a rectangle, 0-based, at any distance
// from the screen.
struct ScreenArea {
  std::int64_t left, top, right, bottom;
  // The rectangle around the points, widened by `margin` on every side.
  static ScreenArea around(std::initializer_list<std::array<std::int64_t, 2>> points, std::int64_t margin = 0);
  // The rectangle grown to hold the point, or by `margin` on every side.
  ScreenArea with(std::int64_t x, std::int64_t y) const;
  ScreenArea widened(std::int64_t margin) const;
};
inline constexpr ScreenArea kWholeScreen{0, 0, INT64_MAX, INT64_MAX};

// The library draws the mouse pointer into the screen and keeps what lay
// under it, which it puts back when the pointer moves or goes: what is
// drawn under the pointer meanwhile would be lost (a clear too), and a read
// of the screen would hold the pointer or not by the timing of the
// library's redraws.
// While this lives the pointer stays where it is; it is off the screen
// when it stands over the area (the whole screen unless given), and shown
// again at the end.
class PointerOffScreen {
 public:
  PointerOffScreen();
  explicit PointerOffScreen(const ScreenArea& area);
  ~PointerOffScreen();
  PointerOffScreen(const PointerOffScreen&) = delete;
  PointerOffScreen& operator=(const PointerOffScreen&) = delete;

 private:
  bool held_ = false;
};

// Clear by mode, graphics side: the screen bitmap cleared to colour 0, the
// pointer (when shown) drawn again on the cleared screen.
void clear_screen_bitmap();

// Keeps the library usable for file work (loading and saving BMP files)
// while it lives, in text mode and without a display too: when the library
// is not installed it installs a display-less instance and removes it again
// at the end. Bitmaps made inside must be freed inside.
class FileWorkLibrary {
 public:
  FileWorkLibrary();
  ~FileWorkLibrary();
  FileWorkLibrary(const FileWorkLibrary&) = delete;
  FileWorkLibrary& operator=(const FileWorkLibrary&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
  bool owns_ = false;
};

// Host path of a DOS file name through the drive mapping.
std::string graphics_file_path(const std::string& dos_name);

}  // namespace korva
