#pragma once
// Whole files read and written by the picture words, through the drive
// mapping.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korva::picture {

// The first `count` bytes of the file, the places past its end holding
// `past_end`; nothing when it cannot be opened (missing, a folder) or a read
// fails.
std::optional<std::vector<std::uint8_t>> read_padded(const std::string& dos_name, std::size_t count,
                                                     std::uint8_t past_end);

// Puts `bytes` in place of the file as one step: an older file stays whole
// when the new one cannot be written. False when it could not be written.
bool replace_file(const std::string& dos_name, const std::vector<std::uint8_t>& bytes);

}  // namespace korva::picture
