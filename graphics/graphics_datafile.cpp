#include "graphics/graphics_datafile.hpp"

#include <array>
#include <cstdint>
#include <optional>

#include "platform/atomic_file.hpp"
#include "platform/file_bytes.hpp"

namespace korva {

namespace {

// The library's four-letter tags and magic numbers.
constexpr std::uint32_t tag(char a, char b, char c, char d) {
  return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(b) << 16 |
         static_cast<std::uint32_t>(c) << 8 | static_cast<std::uint32_t>(d);
}
constexpr std::uint32_t kUnpackedMagic = 0x736C682E;
constexpr std::uint32_t kDatafileMagic = tag('A', 'L', 'L', '.');
constexpr std::uint32_t kProperty = tag('p', 'r', 'o', 'p');
constexpr std::uint32_t kNameProperty = tag('N', 'A', 'M', 'E');
constexpr std::uint32_t kNestedFile = tag('F', 'I', 'L', 'E');
constexpr std::uint32_t kDataObject = tag('D', 'A', 'T', 'A');
constexpr std::uint32_t kPaletteObject = tag('P', 'A', 'L', ' ');

// Numbers in the datafile are big-endian.
void put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void put_object(std::string& out, const char* name, std::uint32_t type, const std::string& data) {
  put32(out, kProperty);
  put32(out, kNameProperty);
  put32(out, static_cast<std::uint32_t>(std::char_traits<char>::length(name)));
  out += name;
  put32(out, type);
  put32(out, static_cast<std::uint32_t>(data.size()));  // stored size
  put32(out, static_cast<std::uint32_t>(data.size()));  // positive: not compressed
  out += data;
}

// The library's loader trusts the sizes in the file and crashes on a short
// one, so the file's layout is walked first: every property and object must
// lie whole within the file. Only uncompressed files, as the build writes.
class LayoutCheck {
 public:
  explicit LayoutCheck(std::string bytes) : bytes_(std::move(bytes)) {}

  bool sound() {
    std::uint32_t count = 0;
    if (!get(magic_) || magic_ != kUnpackedMagic) return false;
    if (!get(magic_) || magic_ != kDatafileMagic || !get(count)) return false;
    return objects(count, 0);
  }

 private:
  bool get(std::uint32_t& v) {
    if (bytes_.size() - at_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<std::uint8_t>(bytes_[at_++]);
    return true;
  }
  bool skip(std::uint32_t n) {
    if (bytes_.size() - at_ < n) return false;
    at_ += n;
    return true;
  }
  bool objects(std::uint32_t count, int depth) {
    if (depth > 4) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint32_t type = 0, size = 0, unpacked = 0;
      if (!get(type)) return false;
      while (type == kProperty) {
        if (!get(type) || !get(size) || !skip(size) || !get(type)) return false;
      }
      if (!get(size) || !get(unpacked) || static_cast<std::int32_t>(unpacked) < 0 || size != unpacked) return false;
      if (type == kNestedFile) {
        const std::size_t end = at_ + size;
        std::uint32_t inner = 0;
        if (!get(inner) || !objects(inner, depth + 1) || at_ != end) return false;
      } else if (!skip(size)) {
        return false;
      }
    }
    return true;
  }

  std::string bytes_;
  std::size_t at_ = 0;
  std::uint32_t magic_ = 0;
};

}  // namespace

bool graphics_datafile_is_whole(const std::string& host) {
  // Larger than any datafile this program makes or reads.
  constexpr std::size_t kLargestDatafile = std::size_t{64} << 20;
  std::optional<std::string> bytes = platform::read_file_bytes(host, kLargestDatafile + 1);
  return bytes && bytes->size() <= kLargestDatafile && LayoutCheck(std::move(*bytes)).sound();
}

std::string graphics_datafile_bytes() {
  std::string out;
  put32(out, kUnpackedMagic);
  put32(out, kDatafileMagic);
  put32(out, 4);
  put_object(out, "KORVA_TITLE", kDataObject, "KORVA QV2 WOX3");
  put_object(out, "KORVA_SCREEN", kDataObject, "1024 768 256");
  put_object(out, "KORVA_SCALES", kDataObject, "64 95 96 127 128 255");
  // A grey ramp: every entry 4 bytes, components 0..63, filler 0.
  std::string palette;
  for (int i = 0; i < 256; ++i) {
    const char grey = static_cast<char>(i / 4);
    palette += {grey, grey, grey, '\0'};
  }
  put_object(out, "KORVA_PALETTE", kPaletteObject, palette);
  return out;
}

bool write_graphics_datafile(const std::filesystem::path& folder) {
  return platform::replace_file(folder / kGraphicsDatafileName, graphics_datafile_bytes()) == 0;
}

}  // namespace korva
