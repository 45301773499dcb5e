#pragma once
// Character streams: a file read byte by byte with its line ends made one
// line feed each, every character handed to a per-character routine, which
// may write it to the output file. The file-conversion words use them.
#include <cstdint>

#include "platform/atomic_file.hpp"
#include "platform/dos_path.hpp"

namespace korva {

using CharRoutine = void (*)();

// Input file, read as text; none when its name was empty or it did not open.
extern platform::FileHandle varia_intextfile;
// Output file, written as text (line feeds go out as CR LF); it takes the
// place of the old file only when its writer commits it.
extern platform::AtomicFile varia_textfile;
// The current character (the routine reads and may replace it) and the one
// before it.
extern std::uint8_t ch14;
extern std::uint8_t ch13;
extern CharRoutine extra_performer1;
// The last file name taken from the main stack, zero-terminated.
extern std::uint8_t ntext14[256];

// Takes the text in main-stack slot `slot` (1 = bottom) as a file name, frees
// it and opens the file in `mode`. The caller lowers the depth itself. An
// empty name, a slot that holds no item, or a file that does not open gives
// none.
platform::FileHandle open_varia(std::int32_t slot, const char* mode);
// The same for an output file: its new contents are written beside it.
platform::AtomicFile create_varia(std::int32_t slot);

// Reads `varia_intextfile` to its end (or a byte 255), calling `routine` for
// every character, then closes it. Stops early when the routine aborted the
// run, and then gives false. Nothing happens without an input file.
bool read_varia(CharRoutine routine);

// Per-character routines: `ch14` to the output file unchanged; and the
// converter that runs the word at `p21r_tantra` on each character and
// writes the character it leaves.
void write_to_varia();
void perform21relax();

}  // namespace korva
