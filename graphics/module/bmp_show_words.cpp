// Showing BMP pictures on the graphics screen for a while: centred or at a
// place, with the picture's own palette, some ending early on a key, two
// animating the palette while they wait. The file is the name with ".BMP",
// through the drive mapping.
#include <allegro.h>

#include <algorithm>
#include <string>

#include "core/word_routines.hpp"
#include "dos/file_slots.hpp"
#include "graphics/bmp_show_time.hpp"
#include "graphics/display_mode.hpp"
#include "graphics/module/palette_library.hpp"
#include "graphics/screen.hpp"
#include "stacks/main_stack.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"

namespace korva {

namespace {

// The step of a show's wait: how often the time is looked at.
constexpr std::int64_t kKeyPollMicroseconds = 10000;
// The screen the placed shows clip to.
constexpr std::int64_t kShowWidth = 1024;
constexpr std::int64_t kShowHeight = 768;

// The show words do nothing, and take nothing, without their items or with
// an empty name (the name is item `name_item`).
bool show_operands(std::int32_t items, std::int32_t name_item) { return main_has(items) && main_item(name_item)[0] != 0; }

std::string bmp_file(std::string name) { return name + ".BMP"; }

void enter_graphics_unless_on() {
  if (graphics_on == 0) enter_graphics_mode();
}

// Loads the picture with its palette into the show palette and makes that
// palette live; nothing without a screen.
BitmapHandle load_and_set_palette(const std::string& file) {
  if (!screen_is_set()) return nullptr;
  BitmapHandle picture = load_bmp_file(file, transform_palette);
  if (picture) set_live_palette(transform_palette);
  return picture;
}

void blit_centred(BITMAP* picture) {
  const PointerOffScreen off;
  BITMAP* s = screen_bitmap();
  blit(picture, s, 0, 0, (screen_width() - picture->w) / 2, (screen_height() - picture->h) / 2, picture->w, picture->h);
}

// The picture's top-left pixel at the 1-based place (x, y); its last column
// and row are not shown, and it is cut at the edge of a 1024 x 768 screen.
void blit_at(BITMAP* picture, std::int32_t x, std::int32_t y) {
  std::int64_t w = picture->w, h = picture->h;
  if (x + w > kShowWidth) w = kShowWidth - x;
  if (y + h > kShowHeight) h = kShowHeight - y;
  // What of the rectangle lies on the screen: the library takes only
  // numbers that fit.
  std::int64_t left = static_cast<std::int64_t>(x) - 1, top = static_cast<std::int64_t>(y) - 1;
  std::int64_t from_x = 0, from_y = 0;
  std::int64_t right = std::min<std::int64_t>(left + w - 1, screen_width());
  std::int64_t bottom = std::min<std::int64_t>(top + h - 1, screen_height());
  if (left < 0) from_x = -left, left = 0;
  if (top < 0) from_y = -top, top = 0;
  if (right <= left || bottom <= top || from_x >= picture->w || from_y >= picture->h) return;
  const PointerOffScreen off;
  blit(picture, screen_bitmap(), static_cast<int>(from_x), static_cast<int>(from_y), static_cast<int>(left),
       static_cast<int>(top), static_cast<int>(right - left), static_cast<int>(bottom - top));
}

// Waits until `seconds` have passed or, when `until_key`, a key waits, as
// every key wait hears keys: typed into the window or on the terminal, or
// piped in. A key waiting then is read, by the one key read, so that it
// does not reach the next line, and the end of the input ends the session
// as it does at any key wait.
void wait_seconds(std::int64_t seconds, bool until_key, bool or_more) {
  ShowTime time;
  const std::int64_t start = time.second();
  auto done = [&] { return or_more ? time.second() - start > seconds : time.second() - start >= seconds; };
  while (!done()) {
    if (!until_key)
      time.pause_microseconds(kKeyPollMicroseconds);
    else if (time.pause_until_key(kKeyPollMicroseconds))
      break;
  }
  if (until_key && key_pressed() != 0) wait_key();
}

// ( secs name x y -- ): pops the operands and shows the picture at x, y.
// Gives the number of seconds to wait, or -1 when nothing was shown.
std::int64_t show_at() {
  const std::int32_t y = pop_int();
  const std::int32_t x = pop_int();
  const std::string file = bmp_file(pop_file_name());
  const std::int32_t seconds = pop_int();
  enter_graphics_unless_on();
  BitmapHandle picture = load_and_set_palette(file);
  if (!picture) return -1;
  blit_at(picture.get(), x, y);
  return seconds;
}

// Changes the live palette step by step for `seconds`.
template <typename Step>
void animate_palette(std::int64_t seconds, Step change) {
  ShowTime time;
  const std::int64_t start = time.second();
  for (int step = 0; time.second() - start < seconds; ++step) {
    transform_palette = live_palette();
    for (PaletteEntry& e : transform_palette) change(e, step % 4);
    set_live_palette(transform_palette);
    time.pause_microseconds(kPacingPauseUs);
  }
}

}  // namespace

// ( name -- ): graphics with the pointer, the picture centred for four
// whole-second ticks or until a key, and back to text mode.
void word_flash() {
  if (!show_operands(1, 1)) return;
  const std::string file = bmp_file(pop_file_name());
  enter_graphics_with_pointer();
  if (BitmapHandle picture = load_and_set_palette(file)) {
    blit_centred(picture.get());
    picture.reset();
    wait_seconds(3, true, true);
  }
  text_mode();
}

// ( secs name -- ): the picture centred for secs seconds or until a key;
// graphics mode stays.
void word_flashsec() {
  if (!show_operands(2, 1)) return;
  const std::string file = bmp_file(pop_file_name());
  const std::int32_t seconds = pop_int();
  enter_graphics_unless_on();
  BitmapHandle picture = load_and_set_palette(file);
  if (!picture) return;
  blit_centred(picture.get());
  picture.reset();
  wait_seconds(seconds, true, false);
}

// ( secs name x y -- ): the picture at x, y for secs seconds.
void word_xyflash() {
  if (!show_operands(4, 3)) return;
  const std::int64_t seconds = show_at();
  if (seconds >= 0) wait_seconds(seconds, false, false);
}

// As xyflash, each colour turning into its complement at every step.
void word_flashflash() {
  if (!show_operands(4, 3)) return;
  const std::int64_t seconds = show_at();
  animate_palette(seconds, [](PaletteEntry& e, int) {
    e.r = static_cast<std::uint8_t>(255 - e.r);
    e.g = static_cast<std::uint8_t>(255 - e.g);
    e.b = static_cast<std::uint8_t>(255 - e.b);
  });
}

// As xyflash, the palette running through a cycle of four steps.
void word_rainbowflash() {
  if (!show_operands(4, 3)) return;
  const std::int64_t seconds = show_at();
  animate_palette(seconds, [](PaletteEntry& e, int step) {
    const PaletteEntry was = e;
    switch (step) {
      case 0: e.r = 0, e.g = 0, e.b = was.g; break;
      case 1: e.r = was.b, e.g = 0, e.b = 0; break;
      case 2: e.r = 0, e.g = was.r, e.b = 0; break;
      default: break;  // set unchanged
    }
  });
}

}  // namespace korva
