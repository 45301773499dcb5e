/*
 * Reads a fixed number of bytes from a file, padding a short one, and writes whole files through
 * an atomic replacement.
 */
#include "graphics/picture_files.hpp"

#include <cstdio>

#include "platform/atomic_file.hpp"
#include "platform/dos_path.hpp"

namespace korva::picture {

std::optional<std::vector<std::uint8_t>> read_padded(const std::string& dos_name, std::size_t count,
                                                     std::uint8_t past_end) {
  platform::FileHandle f = platform::dos_fopen(dos_name, "rb");
  if (!f) return std::nullopt;
  // Filled before the read, so places fread does not reach keep past_end: a 39000-byte file with
  // count 40000 ends in 1000 of them.
  std::vector<std::uint8_t> bytes(count, past_end);
  // A short read is the file's end, or a failure that leaves it unread.
  if (std::fread(bytes.data(), 1, count, f.get()) < count && std::ferror(f.get())) return std::nullopt;
  return bytes;
}

bool replace_file(const std::string& dos_name, const std::vector<std::uint8_t>& bytes) {
  platform::AtomicFile f = platform::AtomicFile::open_dos(dos_name);
  if (!f) return false;
  std::fwrite(bytes.data(), 1, bytes.size(), f.get());
  return f.commit();
}

}  // namespace korva::picture
