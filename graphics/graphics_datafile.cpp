#include "graphics/graphics_datafile.hpp"

#include <cstdint>

#include "platform/atomic_file.hpp"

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
constexpr std::uint32_t kDataObject = tag('D', 'A', 'T', 'A');
constexpr std::uint32_t kPaletteObject = tag('P', 'A', 'L', ' ');

// The palette as the library stores it: 256 entries of red, green, blue
// (0..63 each) and a filler byte.
constexpr std::size_t kPaletteEntries = 256;
constexpr std::size_t kPaletteBytes = kPaletteEntries * 4;
constexpr std::uint8_t kLargestComponent = 63;

// Numbers in the datafile are big-endian.
void put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void put_object(std::string& out, const char* name, std::uint32_t type, std::string_view data) {
  put32(out, kProperty);
  put32(out, kNameProperty);
  put32(out, static_cast<std::uint32_t>(std::char_traits<char>::length(name)));
  out += name;
  put32(out, type);
  put32(out, static_cast<std::uint32_t>(data.size()));  // stored size
  put32(out, static_cast<std::uint32_t>(data.size()));  // positive: not compressed
  out += data;
}

// The file with the palette given; the palette is the last object, so its
// entries are the file's last bytes.
std::string datafile_with_palette(std::string_view palette) {
  std::string out;
  put32(out, kUnpackedMagic);
  put32(out, kDatafileMagic);
  put32(out, 4);
  put_object(out, "KORVA_TITLE", kDataObject, "KORVA QV2 WOX3");
  put_object(out, "KORVA_SCREEN", kDataObject, "1024 768 256");
  put_object(out, "KORVA_SCALES", kDataObject, "64 95 96 127 128 255");
  put_object(out, "KORVA_PALETTE", kPaletteObject, palette);
  return out;
}

// A grey ramp.
std::string grey_palette() {
  std::string palette;
  for (std::size_t i = 0; i < kPaletteEntries; ++i) {
    const char grey = static_cast<char>(i / 4);
    palette += {grey, grey, grey, '\0'};
  }
  return palette;
}

bool palette_entries_sound(std::string_view palette) {
  for (std::size_t at = 0; at < palette.size(); at += 4) {
    for (std::size_t c = 0; c < 3; ++c)
      if (static_cast<std::uint8_t>(palette[at + c]) > kLargestComponent) return false;
    if (palette[at + 3] != '\0') return false;
  }
  return true;
}

}  // namespace

std::string graphics_datafile_bytes() { return datafile_with_palette(grey_palette()); }

bool graphics_datafile_as_built(std::string_view bytes) {
  // Every byte but the palette's entries must be the build's. The library
  // trusts every size and field of every object, and fails (freeing its
  // own memory twice), hangs or takes gigabytes on others.
  static const std::string built = graphics_datafile_bytes();
  if (bytes.size() != built.size()) return false;
  const std::size_t palette_at = built.size() - kPaletteBytes;
  return bytes.substr(0, palette_at) == std::string_view(built).substr(0, palette_at) &&
         palette_entries_sound(bytes.substr(palette_at));
}

bool write_graphics_datafile(const std::filesystem::path& folder) {
  return platform::replace_file(folder / kGraphicsDatafileName, graphics_datafile_bytes()) == 0;
}

}  // namespace korva
