#include "dos/sound.hpp"

namespace korva {

void speaker_off() {}

}  // namespace korva
