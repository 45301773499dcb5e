#pragma once
// The folder-tree listing shared by `cfolder` and the scene word: one line
// per folder and file, a key prompt every 21 lines, a stop at "xxxxx".
#include <cstdint>
#include <string>

namespace korva {

// Line counter of the listing.
extern std::int32_t listing_line_count;

// Clears the screen and prints the listing's heading.
void listing_heading();

// Lists the tree below a DOS path, each folder before what it holds, names
// in sorted order; links are listed but never followed. Starts the line
// counter at 1; nothing for an empty or missing path.
void list_folder_tree(const std::string& dos_folder);

}  // namespace korva
