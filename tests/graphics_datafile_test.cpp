// The palette of a graphics datafile as the program reads it, against the
// graphics library's own loader, on datafiles the library's packfile layer
// writes: plain and packed, with properties, nested datafiles and objects of
// other kinds before the palette.
#include <allegro.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/graphics_datafile.hpp"
#include "graphics/screen.hpp"
#include "tests/e2e.hpp"
#include "tests/row_names.hpp"

namespace {

namespace fs = std::filesystem;

// An object as the library writes it: its properties, then its type and
// its data, or the objects inside when it is a datafile itself.
struct Object {
  int type = DAT_DATA;
  std::string data;
  std::vector<Object> inside;
  bool packed = false;             // packed on its own
  std::vector<std::string> names;  // NAME properties before it
};

void write_objects(PACKFILE* f, const std::vector<Object>& objects) {
  pack_mputl(static_cast<long>(objects.size()), f);
  for (const Object& o : objects) {
    for (const std::string& name : o.names) {
      pack_mputl(DAT_PROPERTY, f);
      pack_mputl(DAT_NAME, f);
      pack_mputl(static_cast<long>(name.size()), f);
      pack_fwrite(name.data(), static_cast<long>(name.size()), f);
    }
    pack_mputl(o.type, f);
    PACKFILE* chunk = pack_fopen_chunk(f, o.packed ? 1 : 0);
    ASSERT_NE(chunk, nullptr);
    if (o.type == DAT_FILE)
      write_objects(chunk, o.inside);
    else
      pack_fwrite(o.data.data(), static_cast<long>(o.data.size()), chunk);
    ASSERT_EQ(pack_fclose_chunk(chunk), f);
  }
}

// Writes a datafile through the library: its body packed whole or not.
void write_datafile(const fs::path& file, const std::vector<Object>& objects, bool packed) {
  PACKFILE* f = pack_fopen(file.c_str(), packed ? F_WRITE_PACKED : F_WRITE_NOPACK);
  ASSERT_NE(f, nullptr);
  pack_mputl(DAT_MAGIC, f);
  write_objects(f, objects);
  pack_fclose(f);
}

std::string be16(int v) { return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }
std::string be32(long v) { return be16(static_cast<int>(v >> 16 & 0xFFFF)) + be16(static_cast<int>(v & 0xFFFF)); }

// A palette of colours 0..63 that differ from entry to entry; the filler
// bytes are not 0, as the library leaves them in the palettes it saves.
std::string palette_bytes(int seed) {
  std::string p;
  for (int i = 0; i < 256; ++i)
    p += {static_cast<char>((i + seed) % 64), static_cast<char>(i * 7 % 64), static_cast<char>((i ^ seed) % 64),
          static_cast<char>(i)};
  return p;
}

Object palette_object(int seed, bool packed = false) { return {DAT_PALETTE, palette_bytes(seed), {}, packed, {"PAL"}}; }
Object data_object(std::string bytes, bool packed = false) { return {DAT_DATA, std::move(bytes), {}, packed, {}}; }
// A picture of 8 bits a pixel.
Object bitmap_object(int w, int h, bool packed = false) {
  std::string pixels(static_cast<std::size_t>(w * h), '\0');
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<char>(i * 13);
  return {DAT_BITMAP, be16(8) + be16(w) + be16(h) + pixels, {}, packed, {"PICTURE", "ORIGIN"}};
}
// A font of one range of two glyphs, 8 x 8, one bit a pixel.
Object font_object(bool packed = false) {
  std::string glyphs;
  for (int g = 0; g < 2; ++g) glyphs += be16(8) + be16(8) + std::string(8, static_cast<char>(0x18 + g));
  return {DAT_FONT, be16(0) + be16(1) + std::string(1, '\1') + be32(32) + be32(33) + glyphs, {}, packed, {"FONT"}};
}
Object datafile_object(std::vector<Object> inside, bool packed = false) {
  return {DAT_FILE, {}, std::move(inside), packed, {"INNER"}};
}
// Bytes that pack both well and badly, long enough for the packing's window
// of 4096 bytes to wrap many times.
std::string long_data() {
  std::string bytes;
  std::uint32_t x = 12345;
  for (int i = 0; i < 100000; ++i) {
    x = x * 1103515245 + 12345;
    bytes += static_cast<char>(i % 3000 < 1500 ? "ABCDEFGH"[i % 8] : static_cast<char>(x >> 24));
  }
  return bytes;
}

struct DatafileCase {
  std::string title;
  std::vector<Object> objects;
  bool packed_whole = false;
};
void PrintTo(const DatafileCase& c, std::ostream* os) { *os << c.title; }

class DatafilePalette : public ::testing::TestWithParam<DatafileCase> {
 protected:
  static void SetUpTestSuite() { library = std::make_unique<korva::FileWorkLibrary>(); }
  static void TearDownTestSuite() { library.reset(); }
  static inline std::unique_ptr<korva::FileWorkLibrary> library;
};

// The palette read is object 3 as the library loads it; and every file cut
// short gives no palette, or, when the palette is whole in it, the same.
TEST_P(DatafilePalette, IsTheLibrarysObjectThree) {
  ASSERT_TRUE(library->ok());
  const fs::path file = e2e::fresh_root() / "kq.dat";
  write_datafile(file, GetParam().objects, GetParam().packed_whole);
  DATAFILE* loaded = load_datafile(file.c_str());
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded[3].type, DAT_PALETTE);
  korva::Palette expected;
  const RGB* entries = static_cast<const RGB*>(loaded[3].dat);
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = {entries[i].r, entries[i].g, entries[i].b, 0};
  unload_datafile(loaded);

  const std::string bytes = e2e::read_file(file);
  korva::Palette read{};
  ASSERT_TRUE(korva::palette_of_datafile_bytes(bytes, read));
  EXPECT_EQ(read, expected);
  for (std::size_t size = 0; size < bytes.size(); size += 1 + size / 64) {
    korva::Palette cut{};
    if (korva::palette_of_datafile_bytes(std::string_view(bytes).substr(0, size), cut)) {
      EXPECT_EQ(cut, expected) << size;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    GraphicsDatafile, DatafilePalette,
    ::testing::Values(
        DatafileCase{"three data objects",
                     {data_object("one"), data_object("two"), data_object(""), palette_object(1)}},
        DatafileCase{"packed whole",
                     {data_object("one"), data_object(long_data()), data_object("three"), palette_object(2)},
                     true},
        DatafileCase{
            "objects packed one by one",
            {bitmap_object(40, 30, true), font_object(true), data_object(long_data(), true), palette_object(3, true)}},
        DatafileCase{"a picture, a font and data, with objects after the palette",
                     {bitmap_object(5, 3), font_object(), data_object("x"), palette_object(4), bitmap_object(2, 2),
                      data_object("after")}},
        DatafileCase{"nested datafiles",
                     {datafile_object({data_object("a"), bitmap_object(3, 3),
                                       datafile_object({font_object(), palette_object(5)})}),
                      data_object("b"), datafile_object({}, true), palette_object(6)}},
        DatafileCase{"packed whole, with packed objects and nested datafiles",
                     {datafile_object({data_object(long_data(), true), font_object()}, true),
                      bitmap_object(64, 64, true), font_object(), palette_object(7, true), data_object("after")},
                     true}),
    named_by_title<&DatafileCase::title>);

// Datafiles whose object 3 cannot be taken: the program's palettes stay.
TEST(GraphicsDatafile, NoPaletteUnlessObjectThreeIsOneOfColoursUpTo63) {
  const std::string head = "slh.ALL.";
  const auto object = [](const char* type, const std::string& bytes) {
    return std::string(type, 4) + be32(static_cast<long>(bytes.size())) + be32(static_cast<long>(bytes.size())) + bytes;
  };
  const std::string three = object("DATA", "a") + object("DATA", "b") + object("DATA", "c");
  std::string bright = palette_bytes(0);
  bright[40] = 64;
  const struct {
    const char* title;
    std::string bytes;
  } cases[] = {
      {"object 3 is data", head + be32(4) + three + object("DATA", palette_bytes(0))},
      {"the palette is object 2", head + be32(4) + object("DATA", "a") + object("DATA", "b") +
                                      object("PAL ", palette_bytes(0)) + object("DATA", "d")},
      {"a count of 3", head + be32(3) + three + object("PAL ", palette_bytes(0))},
      {"a negative count", head + be32(-1) + three + object("PAL ", palette_bytes(0))},
      {"a palette of 255 entries", head + be32(4) + three + object("PAL ", palette_bytes(0).substr(0, 1020))},
      {"a colour of 64", head + be32(4) + three + object("PAL ", bright)},
      {"an object longer than the file", head + be32(4) + object("DATA", "a") + be32(4) + be32(0x7FFFFFF0)},
      {"a property longer than the file", head + be32(4) + "propNAME" + be32(0x7FFFFFF0) + three},
      {"a packed object of no size", head + be32(4) + "DATA" + be32(0) + be32(0x80000000) + three},
      {"another magic", "slh?ALL." + be32(4) + three + object("PAL ", palette_bytes(0))},
      {"packed bytes that end at once", "slh!"},
  };
  for (const auto& c : cases) {
    korva::Palette p{};
    EXPECT_FALSE(korva::palette_of_datafile_bytes(c.bytes, p)) << c.title;
  }
}

}  // namespace
