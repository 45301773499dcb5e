#include "graphics/graphics_datafile.hpp"

#include <cstdint>
#include <limits>
#include <optional>

#include "graphics/datafile_streams.hpp"
#include "platform/atomic_file.hpp"
#include "platform/dos_path.hpp"
#include "platform/open_file.hpp"

namespace korva {

namespace {

// The library's four-letter tags and magic numbers.
constexpr std::uint32_t tag(char a, char b, char c, char d) {
  return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(b) << 16 |
         static_cast<std::uint32_t>(c) << 8 | static_cast<std::uint32_t>(d);
}
// The file's first four bytes: its body as it stands, or packed whole.
constexpr std::uint32_t kUnpackedMagic = tag('s', 'l', 'h', '.');
constexpr std::uint32_t kPackedMagic = tag('s', 'l', 'h', '!');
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
// The object that holds the palette, counting from 0.
constexpr std::uint32_t kPaletteObjectIndex = 3;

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

// Sizes in the container are signed 32-bit numbers.
std::int32_t as_signed(std::uint32_t v) { return static_cast<std::int32_t>(v); }

// An object's data: its stored size, then the size of its data, negative
// when what is stored is packed.
struct ObjectSizes {
  std::uint32_t stored = 0;
  std::int32_t data = 0;
  bool packed() const { return data < 0; }
};

bool read_object_sizes(ByteStream& in, ObjectSizes& sizes) {
  std::uint32_t data = 0;
  if (!in.read_u32(sizes.stored) || !in.read_u32(data)) return false;
  sizes.data = as_signed(data);
  // A packed object gives the size of its data negated, and its stored
  // size as a length; the smallest number negates to none.
  return sizes.data != std::numeric_limits<std::int32_t>::min() && (!sizes.packed() || as_signed(sizes.stored) >= 0);
}

// An object takes up its stored bytes when packed, its data when not.
bool skip_object(ByteStream& in, const ObjectSizes& sizes) {
  return in.skip(sizes.packed() ? sizes.stored : static_cast<std::uint32_t>(sizes.data));
}

std::optional<Palette> read_palette_object(ByteStream& in, const ObjectSizes& sizes) {
  if ((sizes.packed() ? -static_cast<std::int64_t>(sizes.data) : sizes.data) < static_cast<std::int64_t>(kPaletteBytes))
    return std::nullopt;
  std::uint8_t bytes[kPaletteBytes];
  std::size_t got = 0;
  if (sizes.packed()) {
    ChunkStream stored(in, sizes.stored);
    LzssStream data(stored);
    got = data.read(bytes, kPaletteBytes);
  } else {
    got = in.read(bytes, kPaletteBytes);
  }
  if (got != kPaletteBytes) return std::nullopt;
  Palette palette;
  for (std::size_t i = 0; i < kPaletteEntries; ++i) {
    const std::uint8_t* e = bytes + 4 * i;
    if (e[0] > kLargestComponent || e[1] > kLargestComponent || e[2] > kLargestComponent) return std::nullopt;
    palette[i] = {e[0], e[1], e[2], 0};
  }
  return palette;
}

// The body: the datafile's tag and count of objects, then each object with
// the properties before it.
std::optional<Palette> palette_in_body(ByteStream& in) {
  std::uint32_t magic = 0, count = 0;
  if (!in.read_u32(magic) || magic != kDatafileMagic || !in.read_u32(count)) return std::nullopt;
  if (as_signed(count) <= static_cast<std::int32_t>(kPaletteObjectIndex)) return std::nullopt;
  for (std::uint32_t object = 0;;) {
    std::uint32_t type = 0;
    if (!in.read_u32(type)) return std::nullopt;
    if (type == kProperty) {
      std::uint32_t property = 0, size = 0;
      if (!in.read_u32(property) || !in.read_u32(size) || as_signed(size) < 0 || !in.skip(size)) return std::nullopt;
      continue;
    }
    ObjectSizes sizes;
    if (!read_object_sizes(in, sizes)) return std::nullopt;
    if (object == kPaletteObjectIndex) {
      if (type != kPaletteObject) return std::nullopt;
      return read_palette_object(in, sizes);
    }
    if (!skip_object(in, sizes)) return std::nullopt;
    ++object;
  }
}

std::optional<Palette> palette_in_datafile(ByteStream& file) {
  std::uint32_t magic = 0;
  if (!file.read_u32(magic)) return std::nullopt;
  if (magic == kUnpackedMagic) return palette_in_body(file);
  if (magic != kPackedMagic) return std::nullopt;
  LzssStream body(file);
  return palette_in_body(body);
}

bool take_palette(ByteStream& file, Palette& palette) {
  const std::optional<Palette> found = palette_in_datafile(file);
  if (found) palette = *found;
  return found.has_value();
}

}  // namespace

std::string graphics_datafile_bytes() { return datafile_with_palette(grey_palette()); }

bool write_graphics_datafile(const std::filesystem::path& folder) {
  return platform::replace_file(folder / kGraphicsDatafileName, graphics_datafile_bytes()) == 0;
}

bool palette_of_datafile_bytes(std::string_view bytes, Palette& palette) {
  MemoryStream file(bytes);
  return take_palette(file, palette);
}

bool load_datafile_palette(const std::string& dos_name, Palette& palette) {
  const platform::FileHandle opened = platform::fopen_regular_file(platform::host_path(dos_name), "rb");
  if (!opened) return false;
  FileStream file(opened.get());
  return take_palette(file, palette);
}

}  // namespace korva
