#pragma once
// Whole files read and written by the picture words, through the drive
// mapping.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korva::picture {

// The first `count` bytes of the file; nothing when it cannot be opened or
// is shorter.
std::optional<std::vector<std::uint8_t>> read_exactly(const std::string& dos_name, std::size_t count);

// Puts `bytes` in place of the file as one step: an older file stays whole
// when the new one cannot be written. False when it could not be written.
bool replace_file(const std::string& dos_name, const std::vector<std::uint8_t>& bytes);

}  // namespace korva::picture
