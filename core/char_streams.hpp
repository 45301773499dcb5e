#pragma once
// Character streams: a file read byte by byte with its line ends made one
// line feed each, every character handed to a per-character routine, which
// may write it to the output file. The file-conversion words use them.
#include <cstdint>
#include <string>

#include "platform/atomic_file.hpp"
#include "platform/dos_path.hpp"

namespace korva {

using CharRoutine = void (*)();

// Input file, read as text; none when its name was empty or it did not open.
extern platform::FileHandle stream_input;
// Output file, written as text (line feeds go out as CR LF); it takes the
// place of the old file only when its writer commits it.
extern platform::AtomicFile stream_output;
// The current character (the routine reads and may replace it) and the one
// before it.
extern std::uint8_t stream_char;
extern std::uint8_t stream_previous_char;
extern CharRoutine stream_char_routine;
// The last file name taken from the main stack, a counted text (a length
// byte, then every character: a zero byte in a name is one of them).
extern std::uint8_t stream_file_name[256];
// Keeps the counted text `name` as the last file name taken; gives it whole.
std::string remember_file_name(const std::uint8_t* name);

// Takes the text in main-stack slot `slot` (1 = bottom) as a file name, frees
// it and opens the file in `mode`. The caller lowers the depth itself. An
// empty name, a slot that holds no item, or a file that does not open gives
// none.
platform::FileHandle open_stream_file(std::int32_t slot, const char* mode);
// Whether the name in slot `slot` opens for reading at all: a file, NUL or
// a serial port, though no word reads a port to its end. The slot is freed.
bool stream_file_opens(std::int32_t slot);
// The same for an output file: its new contents are written beside it.
platform::AtomicFile create_stream_file(std::int32_t slot);

// Reads `stream_input` to its end (or a byte 255), calling `routine` for
// every character, then closes it. Stops early when the routine aborted the
// run, and then gives false. Nothing happens without an input file.
bool read_stream_file(CharRoutine routine);

// Per-character routines: `stream_char` to the output file unchanged; and the
// converter that runs the word at `char_converter_word` on each character and
// writes the character it leaves.
void write_stream_char();
void convert_stream_char();

}  // namespace korva
