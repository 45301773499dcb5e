#pragma once
// Taking file names off the main stack for the file words.
#include <cstdint>
#include <string>

namespace korva {

// Frees the text held by main-stack slot `slot` (1 = bottom) and empties the
// slot; the caller lowers the depth.
void release_slot(std::int32_t slot);

// Pops the top text as a file name: all its characters into stream_file_name,
// and returns them. Nothing happens on an empty stack.
std::string pop_file_name();

// The file name the last of these took (stream_file_name).
std::string file_name_taken();

// True while a per-character conversion runs a user word on every
// character: its input file is being read, so the file words that use the
// character streams must not open others over it.
extern bool stream_conversion_running;

}  // namespace korva
