#pragma once
// The paged folder-tree listing the scene word prints: one line per folder
// and file, "\t<size>\t  <path>", a key prompt every 21 lines.
#include <cstdint>

namespace korva {

// Line counter of the listing; the walk starts it at 1.
extern std::int32_t scene_listing_linenum;

// Walks the tree named by a DOS path, folder first, then its entries in name
// order (sub-folders walked where they stand). Nothing for a missing path.
void scene_list_folder_tree(const char* dos_path);

}  // namespace korva
