// The speaker words: a tone, and the tune words that play the user's tune
// batch files from the tones folder and come back to the home folder.
#include <cstdio>

#include "core/state.hpp"
#include "core/word_routines.hpp"
#include "dos/dos_commands.hpp"
#include "dos/sound.hpp"
#include "stacks/number_text.hpp"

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

void VELTRAMONItone() {
  if (main_has(1)) sound_tone(pop_int());
}

void VELTRAMONIresound() { dos_command("sing 3333 0"); }

void VELTRAMONItones1() { tune(1); }
void VELTRAMONItones2() { tune(2); }
void VELTRAMONItones3() { tune(3); }
void VELTRAMONItones4() { tune(4); }
void VELTRAMONItones5() { tune(5); }
void VELTRAMONItones6() { tune(6); }
void VELTRAMONItones7() { tune(7); }
void VELTRAMONItones8() { tune(8); }
void VELTRAMONItones9() { tune(9); }
void VELTRAMONItones10() { tune(10); }
void VELTRAMONItones11() { tune(11); }
void VELTRAMONItones12() { tune(12); }
void VELTRAMONItones13() { tune(13); }
void VELTRAMONItones14() { tune(14); }

void VELTRAMONIq() { in_tones_folder("tonesq"); }
void VELTRAMONIvelmo() { in_tones_folder("velmo.bat"); }
void VELTRAMONIvelmofree() { VELTRAMONIvelmo(); }
void VELTRAMONIqq() {}
void VELTRAMONIqqoff() {}

}  // namespace korva
