// The text system PENDRA: its welcome page, and the editing of a user text
// copied in from VINTREKS and back.
#include <string>

#include "core/char_streams.hpp"
#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "dos/dos_commands.hpp"
#include "dos/launch_words.hpp"
#include "dos/work_buffers.hpp"
#include "graphics/display_mode.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"
#include "text/text_primitives.hpp"

namespace korva {

namespace {

const std::string kStars(60, '*');

void stars() { put_line(kStars.c_str()); }

void cd_home() { dos_command("cd \\draun\\draunian"); }

char* name_buffer(std::uint8_t (&buffer)[256]) { return reinterpret_cast<char*>(buffer); }

}  // namespace

void word_oqe() {
  text_mode();
  stars();
  put_line("WELCOME TO OQE\n");
  stars();
  wait_key();
  dos_command("\\pendra24\\pendra24");
  cd_home();
  clear_by_mode();
  stars();
  stars();
}

// ( name -- ) The name becomes part of a COPY that the user confirms: it
// must be one plain name, and every path and line must fit its buffer.
void word_wordstar() {
  if (!main_has(1)) return;
  text_mode();
  pop_into_views(1);
  const char* name = view(0);
  char* system_path = name_buffer(stream_file_name);
  const char* user_path = work_text1;
  if (!plain_argument(name) ||
      !format_into(system_path, sizeof stream_file_name, "\\PENDRA24\\OQE-TXT\\%s.txt", name) ||
      !format_into(work_text1, sizeof work_text1, "\\VINTREKS\\%s.txt", name) ||
      !format_into(work_text2, sizeof work_text2, "DIR %s", system_path) ||
      !format_into(work_text3, sizeof work_text3, "DIR %s", user_path) ||
      !format_into(work_text4, sizeof work_text4, "?COPY %s \\PENDRA24\\OQE-TXT", user_path))
    return;
  const std::string copy_back = std::string("?COPY ") + system_path + " \\VINTREKS";
  if (copy_back.size() >= sizeof work_text4) return;

  stars();
  dos_command(work_text2);
  stars();
  put_line("Above you can see whether an (earlier?) version of the");
  put_line("requested file .txt already exists in OQE-TXT.");

  stars();
  dos_command(work_text3);
  stars();
  put_line("Above here is listed the requested file, if it exists.");
  put_line("If you have a .txt document in VINTREKS as named ");
  put_line("which you wish to copy to OQE-TXT, so that ");
  put_line("by pressing function keys F4 F10 inside PENDRA ");
  put_line("you can access it with CTRL-O and edit and save by F1");
  put_line("Then answer Y now. After exiting PENDRA, you will get");
  put_line("the option of copying it back into \\VINTREKS.");
  stars();

  dos_command(work_text4);
  dos_command("\\pendra24\\pendra24");
  cd_home();
  dos_command(work_text2);
  stars();
  stars();
  format_into(work_text4, sizeof work_text4, "?COPY %s \\VINTREKS", system_path);
  dos_command(work_text4);
  clear_by_mode();
}

}  // namespace korva
