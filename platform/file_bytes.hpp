#pragma once
// Reading a whole file without surprises: whatever the path turns out to be
// (a folder, a device, a file we may not read, one that ends early or fails
// while read), the answer is the bytes or nothing, never an exception.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The bytes of the regular file at the host path, up to `limit` of them;
// nothing when it is no regular file, cannot be opened or a read fails.
std::optional<std::string> read_file_bytes(const std::filesystem::path& host, std::size_t limit);

}  // namespace platform
