#include "dos/sound.hpp"

#include "platform/speaker.hpp"

namespace korva {

void speaker_off() { platform::speaker_tone(0); }

}  // namespace korva
