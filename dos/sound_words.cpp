// The speaker words: a tone, and the tune words that play the user's tune
// batch files from the tones folder and come back to the home folder.
#include <cstdio>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "dos/dos_commands.hpp"
#include "dos/sound.hpp"
#include "stacks/main_stack.hpp"

namespace korva {

namespace {

void in_tones_folder(const char* command) {
  dos_command("cd \\draun\\draunian\\tones\\");
  dos_command(command);
  dos_command("cd \\draun\\draunian\\");
}

void tune(int number) {
  char command[16];
  std::snprintf(command, sizeof command, "tones%d.bat", number);
  in_tones_folder(command);
}

}  // namespace

void word_tone() {
  if (main_has(1)) sound_tone(pop_int());
}

void word_resound() { dos_command("sing 3333 0"); }

void word_tones1() { tune(1); }
void word_tones2() { tune(2); }
void word_tones3() { tune(3); }
void word_tones4() { tune(4); }
void word_tones5() { tune(5); }
void word_tones6() { tune(6); }
void word_tones7() { tune(7); }
void word_tones8() { tune(8); }
void word_tones9() { tune(9); }
void word_tones10() { tune(10); }
void word_tones11() { tune(11); }
void word_tones12() { tune(12); }
void word_tones13() { tune(13); }
void word_tones14() { tune(14); }

void word_q() { in_tones_folder("tonesq"); }
void word_velmo() { in_tones_folder("velmo.bat"); }
void word_velmofree() { word_velmo(); }
void word_qq() {}
void word_qqoff() {}

}  // namespace korva
