#include "graphics/folder_dialog.hpp"

#include <allegro.h>

#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "graphics/module/palette_library.hpp"
#include "graphics/module/window_keys.hpp"
#include "graphics/screen.hpp"
#include "platform/dos_path.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"

namespace korva {

namespace {

// The dialog's own texts in place of the library's.
const char* dialog_text(const char* name, const char* fallback) {
  if (std::strcmp(name, "OK") == 0) return "ENTER";
  if (std::strcmp(name, "Cancel") == 0) return " ESC ";
  std::string lowered = name;
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lowered.find("disk") != std::string::npos) return "DISK ISSUE ? ";
  return fallback;
}

// Clears the screen, saves the live palette and shows the background
// picture centred in its own palette, when it is there.
void show_background() {
  clear_by_mode();
  dialog_saved_palette = live_palette();
  const BitmapHandle picture = load_bmp_file("/VORNAK5/MOLTREBA/SNAVERIK.BMP", bmp_file_palette);
  if (!picture) return;
  set_live_palette(bmp_file_palette);
  blit(picture.get(), screen, 0, 0, (SCREEN_W - picture->w) / 2, (SCREEN_H - picture->h) / 2, picture->w,
       picture->h);
}

// While the dialog runs it hears standard input beside the window, as every
// key wait in graphics mode does: Enter confirms the path the dialog holds,
// Esc cancels, and so does the end of the input (the run then ends, as at
// any key wait); other keys reach the dialog as typed into the window. The
// library's dialog loop asks for the mouse buttons at every round: there a
// key waiting on standard input is taken, one at a time and only once the
// dialog has read the keys before it.
class StandardInputKeys {
 public:
  // `path` is the buffer the dialog edits.
  explicit StandardInputKeys(const char* path) : path_(path), window_buttons_(gui_mouse_b) {
    active = this;
    gui_mouse_b = &buttons;
  }
  ~StandardInputKeys() {
    gui_mouse_b = window_buttons_;
    active = nullptr;
  }
  StandardInputKeys(const StandardInputKeys&) = delete;
  StandardInputKeys& operator=(const StandardInputKeys&) = delete;

  // The path confirmed by an Enter from standard input; nothing otherwise.
  const std::optional<std::string>& confirmed() const { return confirmed_; }

 private:
  static int buttons() {
    active->take_key();
    return active->window_buttons_();
  }

  void take_key() {
    if (closing_ || keypressed()) return;
    const int k = standard_input_key();
    if (k == -1) return;
    if (k == '\r' || k == '\n') {
      confirmed_ = path_;
      close();
    } else if (k == kEsc || k == kInputEnded) {
      close();
    } else if (k == 0) {
      // An extended key: its DOS scan code follows.
      const int scan = standard_input_key();
      if (scan == kInputEnded) close();
      if (scan < 0) return;
      const int key_number = window_key_number(scan);
      if (key_number >= 0) simulate_keypress(key_number << 8);
    } else if (k == '\b') {
      simulate_keypress(KEY_BACKSPACE << 8 | k);
    } else if (k == '\t') {
      simulate_keypress(KEY_TAB << 8 | k);
    } else {
      simulate_ukeypress(k, 0);
    }
  }

  // The dialog's Esc button ends it; what was confirmed is kept apart.
  void close() {
    closing_ = true;
    simulate_keypress(KEY_ESC << 8 | kEsc);
  }

  static constexpr int kEsc = 27;
  static inline StandardInputKeys* active = nullptr;
  const char* path_;
  int (*window_buttons_)();
  bool closing_ = false;
  std::optional<std::string> confirmed_;
};

}  // namespace

int run_folder_dialog(char* path) {
  BITMAP* backup = backup_screen();
  if (!screen_is_set()) return 0;
  hide_pointer();
  if (backup) blit(screen, backup, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
  show_background();
  show_pointer();
  hook_config_section("language", nullptr, dialog_text, nullptr);
  // The dialog works on host paths, at most 80 bytes of them; the program
  // sees paths of drive C: (a path outside it stays a host path).
  char chosen[512] = {0};
  if (path[0]) std::strncpy(chosen, graphics_file_path(path).c_str(), 79);
  console_flush();
  int result = 0;
  {
    const StandardInputKeys standard_input(chosen);
    result = file_select_ex("THE VARNO DISK VIEW", chosen, nullptr, 80, 0, 0);
    if (standard_input.confirmed()) {
      std::strncpy(chosen, standard_input.confirmed()->c_str(), sizeof chosen - 1);
      result = 1;
    }
  }
  if (result) {
    const std::string dos = platform::dos_form(chosen);
    std::strncpy(path, dos.empty() ? chosen : dos.c_str(), 511);
    path[511] = 0;
  }
  clear_by_mode();
  set_live_palette(dialog_saved_palette);
  hide_pointer();
  if (backup) blit(backup, screen, 0, 0, 0, 0, SCREEN_W, SCREEN_H);
  show_pointer();
  return result;
}

}  // namespace korva
