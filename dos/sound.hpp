#pragma once
// The PC speaker as the words see it.

namespace korva {

// Switches the speaker off (tone 0).
void speaker_off();

}  // namespace korva
