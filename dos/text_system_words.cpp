// The text system PENDRA: its welcome page, and the editing of a user text
// copied in from VINTREKS and back.
#include <string>
#include <string_view>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "dos/command_templates.hpp"
#include "dos/dos_commands.hpp"
#include "dos/launch_words.hpp"
#include "graphics/display_mode.hpp"
#include "text/console_output.hpp"
#include "text/keyboard.hpp"
#include "text/text_primitives.hpp"

namespace korva {

namespace {

const std::string kStars(60, '*');

void stars() { put_line(kStars.c_str()); }

void cd_home() { dos_command("cd \\draun\\draunian"); }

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
// must be one plain name, and every path and line must fit the room of a
// name.
void word_wordstar() {
  if (!main_has(1)) return;
  text_mode();
  pop_into_views(1);
  const std::string_view name = view(0);
  if (!plain_argument(name)) return;
  const auto system_path = fill_template("\\PENDRA24\\OQE-TXT\\%s.txt", {name}, kFileNameRoom);
  const auto user_path = fill_template("\\VINTREKS\\%s.txt", {name}, kFileNameRoom);
  if (!system_path || !user_path) return;
  const auto list_system = fill_template("DIR %s", {*system_path}, kFileNameRoom);
  const auto list_user = fill_template("DIR %s", {*user_path}, kFileNameRoom);
  const auto copy_in = fill_template("?COPY %s \\PENDRA24\\OQE-TXT", {*user_path}, kFileNameRoom);
  const auto copy_back = fill_template("?COPY %s \\VINTREKS", {*system_path}, kFileNameRoom);
  if (!list_system || !list_user || !copy_in || !copy_back) return;

  stars();
  dos_command(*list_system);
  stars();
  put_line("Above you can see whether an (earlier?) version of the");
  put_line("requested file .txt already exists in OQE-TXT.");

  stars();
  dos_command(*list_user);
  stars();
  put_line("Above here is listed the requested file, if it exists.");
  put_line("If you have a .txt document in VINTREKS as named ");
  put_line("which you wish to copy to OQE-TXT, so that ");
  put_line("by pressing function keys F4 F10 inside PENDRA ");
  put_line("you can access it with CTRL-O and edit and save by F1");
  put_line("Then answer Y now. After exiting PENDRA, you will get");
  put_line("the option of copying it back into \\VINTREKS.");
  stars();

  dos_command(*copy_in);
  dos_command("\\pendra24\\pendra24");
  cd_home();
  dos_command(*list_system);
  stars();
  stars();
  dos_command(*copy_back);
  clear_by_mode();
}

}  // namespace korva
