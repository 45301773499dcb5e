#pragma once
// The folder dialog of `framefolders` in graphics mode.

namespace korva {

// Shows the library's file selector over a background picture, starting
// from `path` (at least 512 bytes, zero-terminated, where the choice is
// written). The screen and palette are put back afterwards. Non-zero when
// the user confirmed; 0 when cancelled or when no screen is set.
int run_folder_dialog(char* path);

}  // namespace korva
