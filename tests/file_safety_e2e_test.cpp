// No file is lost: a word whose output names one of its inputs gets the
// result as if the inputs were read whole first; a full disk or a kill in
// the middle of a write leaves the old file byte for byte and nothing
// beside it; a failed write is reported, never passed off as done.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "graphics/graphics_datafile.hpp"
#include "tests/array_fixtures.hpp"
#include "tests/bmp_fixtures.hpp"
#include "tests/drive.hpp"
#include "tests/private_display.hpp"
#include "tests/pty_pair.hpp"
#include "tests/row_names.hpp"

namespace {

namespace fs = std::filesystem;
using fixtures::Drive;

std::size_t entries(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Names in the folder that are hidden on the host (work files among them).
std::vector<std::string> hidden_entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().starts_with(".")) names.push_back(e.path().filename().string());
  return names;
}

TEST(FileSafety, OutputNamingAnInputGetsTheWholeResult) {
  const struct {
    const char* input;
    const char* out;
    std::string expected;
  } cases[] = {
      {"}a.txt} }b.txt} }b.txt} appendix", "b.txt", "one\r\ntwo\r\nthree\r\n"},
      {"}b.txt} }c.txt} }b.txt} appendix", "b.txt", "three\r\nfour\r\n"},
      {"}a.txt} }a.txt} file2upc", "a.txt", "ONE\r\nTWO\r\n"},
      {"}d.txt} }D.TXT} file2upc", "d.txt", "MIXED CASE\r\n"},
      {"}a.txt} }.\\A.TXT} file2upc", "a.txt", "ONE\r\nTWO\r\n"},
      {"}a.txt} }b.txt} }c.txt} }\\draun\\draunian\\C.txt} tripendix", "c.txt", "one\r\ntwo\r\nthree\r\nfour\r\n"},
      {"}a.txt} }a.txt} }a.txt} }a.txt} }a.txt} quadrupendix", "a.txt", "one\r\ntwo\r\none\r\ntwo\r\none\r\ntwo\r\none\r\ntwo\r\n"},
  };
  for (const auto& c : cases) {
    Drive d;
    d.put("a.txt", "one\r\ntwo\r\n");
    d.put("b.txt", "three\r\n");
    d.put("c.txt", "four\r\n");
    d.put("d.txt", "mixed Case\r\n");
    e2e::Options opt = d.options();
    opt.timeout_seconds = 10;  // a join that fed on its own output never ended
    const auto run = e2e::korva(std::string(c.input) + "\n:left pop\n", opt);
    EXPECT_NE(run.status, -1) << c.input;
    EXPECT_EQ(d.get(c.out), c.expected) << c.input;
    EXPECT_EQ(entries(d.path("")), 4u) << c.input << ": no new file, no case variant, nothing left over";
  }
}

TEST(FileSafety, AFullDiskKeepsTheOldFileAndSaysSo) {
  const std::string old = "old contents\r\n";
  const std::string big(3000, 'b');
  const std::string lost = "  DISK FULL: old.txt NOT WRITTEN  \n";
  const struct {
    std::string input;
    std::string printed;
    const char* kept;  // a file that must be as it was (or still missing)
  } cases[] = {
      // The words.
      {":big.txt :old.txt file2upc", lost, "old.txt"},
      {":big.txt :big.txt :old.txt appendix", lost, "old.txt"},
      {":big.txt :big.txt :big.txt :big.txt :old.txt quadrupendix", lost, "old.txt"},
      {":old tohtml", "  DISK FULL: old.htm NOT WRITTEN  \n", "old.htm"},
      {":old :uppercase warpaddress txt2new", "  DISK FULL: old.NEW NOT WRITTEN  \n", "old.NEW"},
      {fixtures::matrix("m", {{65, 66}, {67, 68}}) + ":old.txt m pm2file pop", "n\n", "old.txt"},
      {fixtures::matrix("m", {{65, 66}, {67, 68}}) + ":old.txt m pm2filenum pop", "n\n", "old.txt"},
      // The commands.
      {"}COPY big.txt old.txt} korvacode", "Insufficient disk space\n        0 file(s) copied\n", "old.txt"},
      {"}COPY big.txt new.txt} korvacode", "Insufficient disk space\n        0 file(s) copied\n", "new.txt"},
      {"}COPY big.txt sub} korvacode", "Insufficient disk space\n        0 file(s) copied\n", "sub/big.txt"},
      {"}COPY big.txt+big.txt old.txt} korvacode", "big.txt\nbig.txt\nInsufficient disk space\n        0 file(s) copied\n",
       "old.txt"},
      {"}TYPE big.txt > old.txt} korvacode", "Insufficient disk space\n", "old.txt"},
      {"}TYPE big.txt >> old.txt} korvacode", "Insufficient disk space\n", "old.txt"},
      {"}DIR > old.txt} korvacode", "Insufficient disk space\n", "old.txt"},
      {"}ECHO hello > echo.txt} korvacode", "Insufficient disk space\n", "echo.txt"},
      {"}cat big.txt > old.txt} korvacode", "Insufficient disk space\n", "old.txt"},
      // A stage whose output was not written whole ends the pipe: the next
      // stage never runs on a part of it.
      {"}TYPE big.txt | MORE > old.txt} korvacode", "Insufficient disk space\n", "old.txt"},
      {"}TYPE big.txt | MORE > new.txt} korvacode", "Insufficient disk space\n", "new.txt"},
      {"}cat big.txt | cat > old.txt} korvacode", "Insufficient disk space\n", "old.txt"},
      {"}TYPE big.txt | cat | MORE >> old.txt} korvacode", "Insufficient disk space\n", "old.txt"},
  };
  for (const auto& c : cases) {
    Drive d;
    d.env = {{"KORVA_CMDDRY", ""}, {"KORVA_DISKFULL_AFTER", "5"}};
    d.put("old.txt", old);
    d.put("old.htm", old);
    d.put("old.NEW", old);
    d.put("old.TXT", old);
    d.put("big.txt", big);
    fs::create_directories(d.path("sub"));
    const bool existed = d.has(c.kept);
    EXPECT_EQ(d.printed(c.input), c.printed) << c.input;
    EXPECT_EQ(d.has(c.kept), existed) << c.input << ": " << c.kept;
    if (existed) {
      EXPECT_EQ(d.get(c.kept), old) << c.input << ": " << c.kept;
    }
    EXPECT_EQ(entries(d.path("")), 6u) << c.input << ": nothing left beside the files";
    EXPECT_EQ(entries(d.path("sub")), 0u) << c.input;
    EXPECT_EQ(entries(d.root), 1u) << c.input << ": no pipe file left";
  }
}

// A 200 x 200 picture whose entry 0 is (63, 32, 1) when read.
fixtures::IndexedImage marked_picture() {
  fixtures::IndexedImage im;
  im.colours[0] = {252, 128, 4};
  return im;
}

// The picture with a header that states another size.
std::string bmp_stating(std::uint32_t width, std::uint32_t height) {
  fixtures::IndexedImage im = marked_picture();
  im.stated_width = width;
  im.stated_height = height;
  return fixtures::indexed_bmp(im);
}

// The picture, its pixels all 7, with a header that takes them for runs of
// 8 bits: runs of 7 pixels with no end of a line, past the end of the row.
std::string bmp_of_long_runs() {
  fixtures::IndexedImage im = marked_picture();
  im.pixels.assign(im.pixels.size(), 7);
  im.compression = 1;
  return fixtures::indexed_bmp(im);
}

// An 8 x 8 picture of runs of 8 bits whose move takes the next run above
// the top row: move up 8 rows, a run of 5 pixels, the end of the picture.
std::string bmp_of_a_run_above_the_top() {
  fixtures::IndexedImage im = marked_picture();
  im.width = im.height = 8;
  im.compression = 1;
  im.stored_pixels = std::string("\0\2\0\x08\x05\x41\0\1", 8);
  return fixtures::indexed_bmp(im);
}

// Whatever a file the program reads turns out to be (a folder, a file cut
// short, a header stating more than the file holds), the word that reads it
// fails as it does for a missing file.
TEST(FileSafety, AFolderOrAShortFileInPlaceOfAFileIsReadAsNone) {
  const std::string bmp_head_only = std::string("BM6\0\0\0\0\0\0\0" "6\0\0\0(\0\0\0\xc8\0\0\0\xc8\0\0\0\1\0\x08\0", 30);
  // The palette entry 0 that the words leave, as (v prints it.
  const std::string entry_0 = "getpal ^0 readpal (v (v (v";
  const struct {
    std::string input;
    std::string printed;
    bool on_screen = false;  // the words that show pictures need a display
    const char* quidro = "wide.BMP";  // the file that setpal reads is a copy of this one
  } cases[] = {
      {"-1 14 @ 3 pop", "  NO PALETTE IN kq.dat: THE PROGRAM'S OWN PALETTES ARE USED.  \n3\n"},
      {":pic loadpal 3 pop", "3\n"},
      {":cut loadpal 3 pop", "3\n"},
      // Headers of 100000 x 100000 and 65536 x 65536 pixels in a file of
      // 200 x 200 (QUIDRO.BMP the former), and of 30000 x 30000.
      {":wide loadpal 3 pop", "3\n"},
      {":vast loadpal 3 pop", "3\n"},
      {"setpal 3 pop", "3\n"},
      {":big loadpal " + entry_0 + " 3 pop", "0003\n"},
      {":wide flash 3 pop", "3\n", true},
      {":vast flash 3 pop", "3\n", true},
      {"0 :wide flashsec txt 3 pop", "3\n", true},
      {"0 :vast flashsec txt 3 pop", "3\n", true},
      {"0 :wide 1 1 xyflash txt 3 pop", "3\n", true},
      {"0 :vast 1 1 xyflash txt 3 pop", "3\n", true},
      {"0 :big 1 1 xyflash " + entry_0 + " txt 3 pop", "0003\n", true},
      {"0 :wide 1 1 flashflash txt 3 pop", "3\n", true},
      {"0 :vast 1 1 flashflash txt 3 pop", "3\n", true},
      {"0 :vast 1 1 rainbowflash txt 3 pop", "3\n", true},
      // Runs that the library would write past the rows.
      {":runs loadpal " + entry_0 + " 3 pop", "0003\n"},
      {"0 :runs 1 1 xyflash " + entry_0 + " txt 3 pop", "0003\n", true},
      // A run that a move takes above the top row.
      {":above loadpal " + entry_0 + " 3 pop", "0003\n"},
      {":above flash 3 pop", "3\n", true},
      {"0 :above flashsec " + entry_0 + " txt 3 pop", "0003\n", true},
      {"0 :above 1 1 xyflash txt 3 pop", "3\n", true},
      {"0 :above 1 1 flashflash txt 3 pop", "3\n", true},
      {"0 :above 1 1 rainbowflash txt 3 pop", "3\n", true},
      {"setpal " + entry_0 + " 3 pop", "0003\n", false, "above.BMP"},
      {":pic.BMP ram-sector-enable port-qvp pop", "0\n"},
      {":pic ram-sector-enable qvp-file-to-ram-sector pop", "0\n"},
      {":pts temp_point_in 3 pop", "3\n"},
      {":prog in\n3 pop", "\n\nKORVA QV2 WOX3\n\nFIRST-HAND QV2 WOX3 PROGRAMS...\n\n \n     prog   <<< IS THAT A KORVA QV2 PROGRAM?  \n \n3\n"},
  };
  testing_display::PrivateDisplay display;
  ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
  Drive d;
  for (const char* folder : {"kq.dat", "pic.BMP", "pic", "pts", "prog.TXT"}) fs::create_directories(d.path(folder));
  d.put("cut.BMP", bmp_head_only);
  d.put("wide.BMP", bmp_stating(100000, 100000));
  d.put("vast.BMP", bmp_stating(65536, 65536));
  d.put("big.BMP", bmp_stating(30000, 30000));
  d.put("runs.BMP", bmp_of_long_runs());
  d.put("above.BMP", bmp_of_a_run_above_the_top());
  for (const auto& c : cases) {
    d.env["DISPLAY"] = c.on_screen ? display.name() : "";
    d.put("QUIDRO.BMP", d.get(c.quidro));
    EXPECT_EQ(d.printed(c.input), c.printed) << c.input;
  }
}

// The datafile's numbers are big-endian.
std::string be16(std::uint16_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }
std::string be32(std::uint32_t v) { return be16(static_cast<std::uint16_t>(v >> 16)) + be16(static_cast<std::uint16_t>(v)); }

// An uncompressed object: its tag, its size twice (stored and unpacked) and
// its data, without properties.
std::string datafile_object(const char* tag, const std::string& data) {
  return std::string(tag, 4) + be32(static_cast<std::uint32_t>(data.size())) +
         be32(static_cast<std::uint32_t>(data.size())) + data;
}

// The build's kq.dat with one more object after its palette.
std::string build_datafile_and(const std::string& object) {
  std::string bytes = korva::graphics_datafile_bytes();
  bytes[11] += 1;  // the count of objects, a big-endian number at 8
  return bytes + object;
}

// A kq.dat of four objects: this one, two of data, and the build's palette.
std::string datafile_starting_with(const std::string& object) {
  const std::string built = korva::graphics_datafile_bytes();
  return "slh.ALL." + be32(4) + object + datafile_object("DATA", "b") + datafile_object("DATA", "c") +
         datafile_object("PAL ", built.substr(built.size() - 1024));
}

// A picture object: bits per pixel, width and height, no pixels.
std::string picture_object(const char* tag, std::int16_t bits, std::uint16_t width, std::uint16_t height) {
  return datafile_object(tag, be16(static_cast<std::uint16_t>(bits)) + be16(width) + be16(height));
}

struct DatafileCase {
  std::string title;
  std::string kq_dat;
  std::string printed;  // by "-1 14 @ 3 pop" without a display
};
void PrintTo(const DatafileCase& c, std::ostream* os) { *os << c.title; }

class DatafileSafety : public ::testing::TestWithParam<DatafileCase> {};

const std::string kNoDatafilePalette = "  NO PALETTE IN kq.dat: THE PROGRAM'S OWN PALETTES ARE USED.  \n";

// kq.dat's container is read by the program: the graphics library, which
// trusts every field of every object, never sees it. Objects it would
// choke on, before or after the palette, are passed over by their sizes and
// the palette is taken; where object 3 is no palette of colours 0..63 the
// set-up says so and goes on.
TEST_P(DatafileSafety, TheLibraryNeverReadsTheDatafilesObjects) {
  Drive d;
  d.put("kq.dat", GetParam().kq_dat);
  EXPECT_EQ(d.printed("-1 14 @ 3 pop"), GetParam().printed);
}

std::string with_palette_entry(std::size_t entry, const std::string& rgb_filler) {
  std::string bytes = korva::graphics_datafile_bytes();
  return bytes.replace(bytes.size() - 1024 + entry * 4, 4, rgb_filler);
}

// The build's kq.dat with its palette's type made a picture's.
std::string object_3_a_picture() {
  std::string bytes = korva::graphics_datafile_bytes();
  return bytes.replace(bytes.size() - 1024 - 12, 4, "BMP ");
}

INSTANTIATE_TEST_SUITE_P(
    FileSafety, DatafileSafety,
    ::testing::Values(
        DatafileCase{"the build's", korva::graphics_datafile_bytes(), "3\n"},
        DatafileCase{"another palette", with_palette_entry(7, std::string("\x3f\x00\x11\x00", 4)), "3\n"},
        // Objects the library's readers would free twice or take a gigabyte
        // for: they are passed over by their sizes, never read.
        DatafileCase{"a picture of 3 bits per pixel", build_datafile_and(picture_object("BMP ", 3, 100, 100)), "3\n"},
        DatafileCase{"a picture of 65535 x 65535", build_datafile_and(picture_object("BMP ", 8, 65535, 65535)),
                     "3\n"},
        DatafileCase{"a picture in a datafile within",
                     build_datafile_and(datafile_object("FILE", be32(1) + picture_object("BMP ", 3, 100, 100))), "3\n"},
        DatafileCase{"a font of 32767 ranges that are not there",
                     build_datafile_and(datafile_object("FONT", be16(0) + be16(0x7FFF))), "3\n"},
        DatafileCase{"a sprite of 32767 x 32767", build_datafile_and(picture_object("XCMP", 8, 32767, 32767)),
                     "3\n"},
        // The same before the palette.
        DatafileCase{"a picture of 3 bits per pixel first", datafile_starting_with(picture_object("BMP ", 3, 100, 100)),
                     "3\n"},
        DatafileCase{"a font of 32767 ranges first",
                     datafile_starting_with(datafile_object("FONT", be16(0) + be16(0x7FFF))), "3\n"},
        DatafileCase{"a picture in a datafile within first",
                     datafile_starting_with(datafile_object("FILE", be32(1) + picture_object("BMP ", 3, 100, 100))),
                     "3\n"},
        DatafileCase{"object 3 a picture", object_3_a_picture(), kNoDatafilePalette + "3\n"},
        DatafileCase{"a colour of 64", with_palette_entry(7, std::string("\x40\x00\x00\x00", 4)),
                     kNoDatafilePalette + "3\n"}),
    named_by_title<&DatafileCase::title>);

// A write through a symbolic link in drive C: writes the file the link names,
// there yet or not, and keeps the link. A link that leads out of the drive
// is not followed: the write is refused and nothing outside changes.
TEST(FileSafety, AWriteThroughALinkWritesTheFileItNames) {
  const fs::path outside = e2e::fresh_root();  // another drive, not this one
  const std::string copied = "        1 file(s) copied\n";
  const struct {
    std::string input;
    std::string link_to;  // where "out.txt" leads; "@" is the folder outside
    std::string printed;
    const char* written;  // the file in the home folder that gets the contents; nullptr: refused
    const char* contents;
  } cases[] = {
      {"}ECHO hello> out.txt} korvacode", "there.txt", "", "there.txt", "hello\r\n"},
      {"}ECHO hello> out.txt} korvacode", "new.txt", "", "new.txt", "hello\r\n"},
      {"}ECHO hello>> out.txt} korvacode", "there.txt", "", "there.txt", "old\r\nhello\r\n"},
      {"}ECHO hello>> out.txt} korvacode", "new.txt", "", "new.txt", "hello\r\n"},
      {"}COPY a.txt out.txt} korvacode", "new.txt", copied, "new.txt", "one\r\n"},
      {"}COPY a.txt out.txt} korvacode", "sub/new.txt", copied, "sub/new.txt", "one\r\n"},
      {":a.txt :out.txt file2upc", "there.txt", "", "there.txt", "ONE\r\n"},
      {":a.txt :out.txt file2upc", "new.txt", "", "new.txt", "ONE\r\n"},
      {":a.txt :out.txt file2upc", "../draunian/new.txt", "", "new.txt", "ONE\r\n"},
      // Out of the drive.
      {"}ECHO hello> out.txt} korvacode", "@/theirs.txt", "File creation error\n", nullptr, nullptr},
      {"}ECHO hello> out.txt} korvacode", "@/new.txt", "File creation error\n", nullptr, nullptr},
      {"}ECHO hello>> out.txt} korvacode", "@/theirs.txt", "File creation error\n", nullptr, nullptr},
      {"}COPY a.txt out.txt} korvacode", "@/new.txt", "Access denied\n        0 file(s) copied\n", nullptr, nullptr},
      {":a.txt :out.txt file2upc", "@/theirs.txt", "", nullptr, nullptr},
      {":a.txt :out.txt file2upc", "../../../new.txt", "", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input + " through a link to " + c.link_to);
    Drive d;
    d.env = {{"KORVA_CMDDRY", ""}};
    d.put("a.txt", "one\r\n");
    d.put("there.txt", "old\r\n");
    fs::create_directories(d.path("sub"));
    fs::remove_all(outside);
    e2e::put_file(outside, "theirs.txt", "theirs\r\n");
    const std::string link_to = c.link_to[0] == '@' ? outside.string() + c.link_to.substr(1) : c.link_to;
    fs::create_symlink(link_to, d.path("out.txt"));

    EXPECT_EQ(d.printed(c.input), c.printed);
    std::error_code ec;
    EXPECT_EQ(fs::read_symlink(d.path("out.txt"), ec), fs::path(link_to)) << "the link stays as it was";
    const std::string written = c.written ? c.written : "";
    if (!written.empty()) {
      EXPECT_EQ(d.get(written), c.contents);
    }
    if (written != "there.txt") {
      EXPECT_EQ(d.get("there.txt"), "old\r\n");
    }
    EXPECT_EQ(entries(d.path("")), written == "new.txt" ? 5u : 4u) << "nothing left beside";
    EXPECT_EQ(entries(d.path("sub")), written == "sub/new.txt" ? 1u : 0u);
    EXPECT_EQ(e2e::read_file(outside / "theirs.txt"), "theirs\r\n");
    EXPECT_EQ(entries(outside), 1u) << "nothing made outside";
    EXPECT_FALSE(fs::exists(d.root.parent_path() / "new.txt"));
  }
}

// Every file and folder below `folder` with its contents ("" for a folder).
std::map<std::string, std::string> tree(const fs::path& folder) {
  std::map<std::string, std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    found[e.path().lexically_relative(folder).string()] = e.is_directory() ? "" : e2e::read_file(e.path());
  return found;
}

// Drive C: is a boundary for every command that deletes, renames, makes or
// removes: a name that a link leads out of the drive is refused with the
// command's own message, and nothing outside changes. The link "dirout" in
// the home folder leads to a folder elsewhere on the host, which holds
// links back into the drive: "back" to the home folder, "back.txt" to a
// file there.
TEST(FileSafety, NothingOutsideTheDriveIsDeletedRenamedMadeOrRemoved) {
  const fs::path outside = e2e::fresh_root();  // another drive, not this one
  const std::string denied = "Access denied\n";
  const std::string all_files = "All files in directory will be deleted!\nAre you sure (Y/N)?y\n";
  const struct {
    std::string input;
    std::string printed;
  } cases[] = {
      {"}DEL dirout\\v2.txt} korvacode", denied},
      {"}ERASE dirout\\v2.txt} korvacode", denied},
      {"}DEL dirout\\*.*} korvacode\ny", all_files + denied + denied + denied + denied},
      {"}DEL dirout} korvacode\ny", all_files + denied + denied + denied + denied},
      {"}REN dirout\\victim.txt moved.txt} korvacode", denied},
      {"}REN dirout\\*.txt *.bak} korvacode", denied + denied + denied + denied},
      // The links outside that lead back into the drive stand outside.
      {"}REN dirout\\back moved.txt} korvacode", denied},
      {"}DEL dirout\\back.txt} korvacode", denied},
      {"}REN dirout\\back.txt moved.txt} korvacode", denied},
      {"}MD dirout\\newdir} korvacode", "Unable to create directory\n"},
      {"}RD dirout\\gone} korvacode", "Invalid path, not directory,\nor directory not empty\n"},
      {"}CD dirout} korvacode\n}DEL z.txt} korvacode", "Invalid directory\nFile not found\n"},
      // The other words that run command lines, and a batch file.
      {"}DEL dirout\\v2.txt} p", denied},
      {"}REN dirout\\victim.txt moved.txt} korva", denied},
      {"}CD dirout} p\n}REN z.txt moved.txt} korvacode", "Invalid directory\nDuplicate file name or file not found\n"},
      {"}clean} korvacode", denied + "Unable to create directory\n"},
      // Links to the folder that holds the drive: "up" in the root, "up2"
      // in the home folder. A program started next makes its file at home;
      // one given a name that climbs, in the root.
      {"}CD \\up} korvacode\n}touch ESCAPED.TXT} korvacode", "Invalid directory\n"},
      {"}CD up2} korvacode\n}touch ESCAPED.TXT} korvacode", "Invalid directory\n"},
      {"}CD \\UP} korvacode\n}MD ESCAPED.TXT} korvacode", "Invalid directory\n"},
      {"}touch ../../../ESCAPED.TXT} korvacode", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Drive d;
    d.env = {{"KORVA_CMDDRY", ""}};
    d.put("clean.bat", "@DEL dirout\\z.txt\r\n@MD dirout\\newdir\r\n");
    fs::remove_all(outside);
    for (const char* name : {"victim.txt", "v2.txt", "z.txt"}) e2e::put_file(outside, name, std::string(name) + "\r\n");
    fs::create_directories(outside / "gone");
    d.put("mine.txt", "mine\r\n");
    fs::create_directory_symlink(d.path(""), outside / "back");
    fs::create_symlink(d.path("mine.txt"), outside / "back.txt");
    const auto before = tree(outside);
    fs::create_directory_symlink(outside, d.path("dirout"));
    fs::create_directory_symlink("..", d.root / "up");
    fs::create_directory_symlink("../../..", d.path("up2"));
    const fs::path escaped = d.root.parent_path() / "ESCAPED.TXT";

    EXPECT_EQ(d.printed(c.input), c.printed);
    EXPECT_FALSE(fs::exists(escaped)) << "a file made beside the drive";
    fs::remove_all(escaped);
    EXPECT_EQ(tree(outside), before) << "nothing outside changed";
    std::error_code ec;
    EXPECT_EQ(fs::read_symlink(d.path("dirout"), ec), outside) << "the link stays";
    EXPECT_FALSE(d.has("moved.txt"));
    EXPECT_FALSE(d.has("newdir"));
  }
}

// A socket: a name that is there but no file to read.
void make_socket(const fs::path& p) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(p.string().size(), sizeof address.sun_path) << p;
  std::strcpy(address.sun_path, p.c_str());
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << p;
  close(fd);
}

// A source COPY cannot read (a link to nothing, a chain of links without
// end, a name that is no file to read) is refused as DOS refused it:
// nothing is counted, and the target is as it was. A wildcard does not take
// a name whose status cannot be read for a file.
TEST(FileSafety, ASourceCopyCannotReadLeavesTheTargetAsItWas) {
  const std::string none = "        0 file(s) copied\n";
  const struct {
    const char* line;
    std::string printed;
  } cases[] = {
      {"COPY dang.txt old.txt", "File not found - dang.txt\n" + none},
      {"COPY loop.txt old.txt", "File not found - loop.txt\n" + none},
      {"COPY sock.txt old.txt", "Access denied\n" + none},
      {"COPY dang.txt new.txt", "File not found - dang.txt\n" + none},
      {"COPY old.txt+sock.txt", "old.txt\nsock.txt\nAccess denied\n" + none},
      {"COPY sock.txt+old.txt new.txt", "sock.txt\nold.txt\nAccess denied\n" + none},
      {"COPY *.txt new.txt", "old.txt\nsock.txt\nAccess denied\n" + none},
      {"COPY *.txt sub", "old.txt\nsock.txt\nAccess denied\n        1 file(s) copied\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Drive d;
    d.env = {{"KORVA_CMDDRY", ""}};
    d.put("old.txt", "old\r\n");
    fs::create_symlink("nothing.txt", d.path("dang.txt"));
    fs::create_symlink("loop.txt", d.path("loop.txt"));
    make_socket(d.path("sock.txt"));
    fs::create_directories(d.path("sub"));

    EXPECT_EQ(d.printed("}" + std::string(c.line) + "} korvacode"), c.printed);
    EXPECT_EQ(d.get("old.txt"), "old\r\n");
    EXPECT_FALSE(d.has("new.txt"));
    EXPECT_EQ(entries(d.path("")), 5u) << "nothing left beside the files";
    for (const auto& e : fs::directory_iterator(d.path("sub")))
      EXPECT_EQ(e.path().filename() == "old.txt" ? e2e::read_file(e.path()) : "no copy", "old\r\n") << e.path();
  }
}

// What a line leaves in the home folder: the fixture's tree with these
// entries changed ("" for one that is gone).
using Changes = std::map<std::string, std::string>;

std::map<std::string, std::string> with_changes(std::map<std::string, std::string> tree, const Changes& changes) {
  for (const auto& [name, bytes] : changes) {
    if (bytes.empty())
      tree.erase(name);
    else
      tree[name] = bytes;
  }
  return tree;
}

// A line, what it prints and what it changes.
struct ChangeCase {
  std::string input;
  std::string printed;
  Changes changes;
};

// A plain name (no '*' or '?') means one file, the same for every command
// and word: the entry of that very name, else its first case variant in
// sorted byte order. A write to a name whose variant is there writes that
// variant; a file that is not named stays as it was.
TEST(FileSafety, APlainNameMeansOneFileForEveryCommand) {
  const std::string copied = "        1 file(s) copied\n";
  const ChangeCase cases[] = {
      {"}DEL A.TXT} korvacode", "", {{"A.TXT", ""}}},
      {"}ERASE a.TXT} korvacode", "", {{"A.TXT", ""}}},
      {"}COPY A.TXT out.txt} korvacode", copied, {{"out.txt", "UPPER A\r\n"}}},
      {"}COPY A.txt A.txt} korvacode", "File cannot be copied onto itself\n        0 file(s) copied\n", {}},
      {"}COPY a.txt+b.txt out.txt} korvacode", "a.txt\nb.txt\n" + copied, {{"out.txt", "lower a\r\nbee\r\n\x1a"}}},
      {"}COPY a.txt sub} korvacode", copied, {{"sub/A.TXT", "lower a\r\n"}}},
      {"}TYPE a.txt > sub\\a.txt} korvacode", "", {{"sub/A.TXT", "lower a\r\n"}}},
      {"}REN A.TXT x.txt} korvacode", "", {{"A.TXT", ""}, {"x.txt", "UPPER A\r\n"}}},
      {"}DIR /B a.txt} korvacode", "a.txt\n", {}},
      {":A.txt :out.txt file2upc", "", {{"out.txt", "MIXED A\r\n"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Drive d;
    d.env = {{"KORVA_CMDDRY", ""}};
    d.put("a.txt", "lower a\r\n");
    d.put("A.TXT", "UPPER A\r\n");
    d.put("A.txt", "Mixed A\r\n");
    d.put("b.txt", "bee\r\n");
    d.put("sub/A.TXT", "sub upper\r\n");
    const auto before = tree(d.path(""));

    EXPECT_EQ(d.printed(c.input), c.printed);
    EXPECT_EQ(tree(d.path("")), with_changes(before, c.changes));
  }
}

// The session stands in its current folder and the folders above it:
// neither RD nor REN takes them away from under it, so that "." means to a
// command line the folder that its programs work in, and no write makes a
// file where that folder stood.
TEST(FileSafety, TheFoldersASessionStandsInKeepTheirNames) {
  const std::string denied = "Access denied\n";
  const struct {
    std::string input;
    std::string printed;
  } cases[] = {
      {"}REN . *.bak} korvacode\n}ECHO x > .} korvacode", denied + "File creation error\n"},
      {"}REN \\DRAUN z} korvacode\n}touch t.txt} korvacode\n}DEL t.txt} korvacode", denied},
      {"}REN ..\\draunian z} p", denied},
      {"}CD sub} korvacode\n}REN .. z} korvacode", denied},
      {"}RD \\draun} korvacode", "Attempt to remove current directory - \\draun\n"},
      // Through "lnk", a link in the root to \draun.
      {"}REN \\lnk\\draunian z} korvacode", denied},
      {"}CD empty} korvacode\n}RD \\lnk\\draunian\\empty} korvacode",
       "Attempt to remove current directory - \\lnk\\draunian\\empty\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Drive d;
    d.env = {{"KORVA_CMDDRY", ""}};
    d.put("sub/f.txt", "f\r\n");
    fs::create_directories(d.path("empty"));
    fs::create_directory_symlink("draun", d.root / "lnk");
    const auto before = tree(d.root);

    EXPECT_EQ(d.printed(c.input), c.printed);
    EXPECT_EQ(tree(d.root), before);
  }
  // A link that leads there is renamed as a link.
  Drive d;
  d.env = {{"KORVA_CMDDRY", ""}};
  fs::create_directory_symlink("draun", d.root / "lnk");
  EXPECT_EQ(d.printed("}REN \\lnk z} korvacode"), "");
  EXPECT_TRUE(fs::is_symlink(d.root / "z"));
}

// A wildcard takes only names a DOS name could give: never one holding a
// control byte. And a match costs no more than the name's length times the
// pattern's, so patterns of many '*' beside long names answer at once (a
// run that does not end within the harness's time limit fails).
TEST(FileSafety, AWildcardTakesOnlyDosNamesAndAnswersAtOnce) {
  const std::string stars10 = "*a*a*a*a*a*a*a*a*a*a*b";
  const std::string stars12 = "*a*a*a*a*a*a*a*a*a*a*a*a*b";
  const ChangeCase cases[] = {
      {"COPY A*.TXT Z.TXT", "AB.TXT\n        1 file(s) copied\n", {{"Z.TXT", "ab\r\n\x1a"}}},
      {"DEL A*.TXT", "", {{"AB.TXT", ""}}},
      {"REN A*.TXT *.BAK", "", {{"AB.TXT", ""}, {"AB.BAK", "ab\r\n"}}},
      {"DIR /B A*.TXT", "AB.TXT\n", {}},
      {"IF EXIST A?B.TXT ECHO there", "", {}},
      {"DEL " + stars10, "File not found\n", {}},
      {"DIR /B " + stars12, "File not found\n", {}},
      {"IF EXIST " + stars12 + " ECHO there", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Drive d;
    d.env = {{"KORVA_CMDDRY", ""}};
    d.put("A\x01" "B.TXT", "control\r\n");
    d.put("AB.TXT", "ab\r\n");
    d.put(std::string(60, 'a'), "sixty\r\n");
    d.put(std::string(200, 'a'), "two hundred\r\n");
    const auto before = tree(d.path(""));

    const std::string input = "}" + c.input + "} korvacode\n";
    const e2e::Run run = e2e::korva(input, d.options());
    EXPECT_NE(run.status, -1) << "still matching at the time limit";
    EXPECT_EQ(e2e::printed(input, run), c.printed);
    EXPECT_EQ(tree(d.path("")), with_changes(before, c.changes));
  }
}

// Only drive C: exists: a path on another drive names nothing, and every
// command and file word given one refuses it and changes nothing on C:.
TEST(FileSafety, APathOnAnotherDriveNamesNothing) {
  const std::string not_removed = "Invalid path, not directory,\nor directory not empty\n";
  const std::string not_renamed = "Duplicate file name or file not found\n";
  const std::string none = "        0 file(s) copied\n";
  const struct {
    std::string input;
    std::string printed;
  } cases[] = {
      {"}DEL A:*.*} korvacode\ny", "File not found\n"},
      {"}DEL a:\\draun\\draunian\\a.txt} korvacode", "File not found\n"},
      {"}ERASE D:a.txt} korvacode", "File not found\n"},
      {"}DEL d:full} korvacode\ny", "File not found\n"},
      {"}REN E:\\draun\\draunian\\a.txt z.txt} korvacode", not_renamed},
      {"}REN e:sub z} korvacode", not_renamed},
      {"}ECHO x > A:\\draun\\draunian\\a.txt} korvacode", "File creation error\n"},
      {"}ECHO x >> b:a.txt} korvacode", "File creation error\n"},
      {"}TYPE a.txt > F:\\draun\\draunian\\new.txt} korvacode", "File creation error\n"},
      {"}MD Z:\\newdir} korvacode", "Unable to create directory\n"},
      {"}MD q:newdir} korvacode", "Unable to create directory\n"},
      {"}RD Q:\\draun\\draunian\\sub} korvacode", not_removed},
      {"}RD q:sub} korvacode", not_removed},
      {"}DIR D:\\} korvacode", "Invalid drive\n"},
      {"}DIR /B d:*.*} korvacode", "Invalid drive\n"},
      {"}CD D:\\draun} korvacode\n}CD} korvacode", "Invalid drive\nC:\\draun\\draunian\n"},
      {"}CD x:} korvacode", "Invalid drive\n"},
      {"}COPY a.txt D:\\draun\\draunian\\new.txt} korvacode", "File creation error\n" + none},
      {"}COPY a.txt+a.txt d:a.txt} korvacode", "a.txt\na.txt\nFile creation error\n" + none},
      {"}COPY D:a.txt new.txt} korvacode", "File not found - D:a.txt\n" + none},
      {"}COPY D:a.txt+a.txt} korvacode", "a.txt\nFile creation error\n" + none},
      {"}TYPE D:a.txt} korvacode", "File not found - D:a.txt\n"},
      {"}IF EXIST D:a.txt ECHO there} korvacode", ""},
      {"}touch D:new.txt} korvacode", ""},
      {"}D:a} korvacode", "Bad command or file name\n"},
      {"}a.txt} }D:\\draun\\draunian\\a.txt} file2upc", ""},
      {"}D:a.txt} }new.txt} file2upc", ""},
      {"}D:a.txt} }a.txt} }a.txt} appendix", ""},
      {"}D:a} tohtml", ""},
      {"}D:a.txt} alreadyfile pop", "n\n"},
      {"}D:a.txt} countlines pop pop pop", "0\n0\n0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Drive d;
    d.env = {{"KORVA_CMDDRY", ""}};
    d.put("a.txt", "a\r\n");
    d.put("a.bat", "@ECHO batch\r\n");
    d.put("full/f.txt", "f\r\n");
    fs::create_directories(d.path("sub"));
    const auto before = tree(d.root);

    EXPECT_EQ(d.printed(c.input), c.printed);
    EXPECT_EQ(tree(d.root), before) << "drive C: changed";
  }
}

// A run of varno234 in a child of the test's own, which the test can stop in
// the middle of a write and bring to an end there.
struct ChildRun {
  pid_t pid = -1;
  int status = 0;
  bool ended = false;
};

// Starts varno234 in the drive with standard input and output on `in` and
// `out` (files or pipes); `in_child` sets the child up further (a limit,
// say) before it becomes varno234.
ChildRun start_korva(const Drive& d, int in, int out, const std::function<void()>& in_child = [] {}) {
  const auto env = e2e::run_settings(d.root, d.root.string() + ".log", d.options());
  ChildRun run;
  run.pid = fork();
  if (run.pid == 0) {
    dup2(in, 0);
    dup2(out, 1);
    dup2(open("/dev/null", O_WRONLY), 2);
    // Every signal as a user's shell leaves it, and no core dumps.
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    in_child();
    e2e::become_korva(env, d.options());
  }
  return run;
}

// The same with `input` typed.
ChildRun start_korva(const Drive& d, const std::string& input, int out, const std::function<void()>& in_child = [] {}) {
  const fs::path typed = d.root.string() + ".typed";
  e2e::put_file(typed.parent_path(), typed.filename().string(), input);
  const int in = open(typed.c_str(), O_RDONLY | O_CLOEXEC);
  ChildRun run = start_korva(d, in, out, in_child);
  close(in);
  return run;
}

// Starts varno234 in the drive, its output to nothing; what the test types
// goes in through `keys`, the write end of its input.
ChildRun start_typed_korva(const Drive& d, int& keys) {
  int in[2];
  if (pipe2(in, O_CLOEXEC) != 0) return {};
  const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
  ChildRun run = start_korva(d, in[0], quiet);
  close(in[0]);
  close(quiet);
  keys = in[1];
  return run;
}

// Waits for the end of the run; one that does not end in time is killed
// (and then fails its row, which expects another end).
void wait_for_end(ChildRun& run) {
  // A loaded machine under the sanitizers may take long.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!run.ended && std::chrono::steady_clock::now() < deadline) {
    run.ended = waitpid(run.pid, &run.status, WNOHANG) == run.pid;
    if (!run.ended) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (run.ended) return;
  kill(run.pid, SIGKILL);
  waitpid(run.pid, &run.status, 0);
  run.ended = true;
}

// Waits until the write is seen under way (or the run ends), stops the run
// there and, while it is stopped and the write still under way, brings
// about `end` (sends a signal, closes the reader of its output); then lets
// it go on to its end. True when the end came in the middle of the write.
bool end_in_the_middle(ChildRun& run, const std::function<bool()>& under_way, const std::function<void()>& end) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!under_way() && !run.ended && std::chrono::steady_clock::now() < deadline) {
    run.ended = waitpid(run.pid, &run.status, WNOHANG) == run.pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  bool in_the_middle = false;
  if (!run.ended) {
    kill(run.pid, SIGSTOP);
    waitpid(run.pid, &run.status, WUNTRACED);
    if (WIFSTOPPED(run.status)) {
      in_the_middle = under_way();
      if (in_the_middle) end();
      kill(run.pid, SIGCONT);
    }
  }
  wait_for_end(run);
  return in_the_middle;
}

// The threads of the process other than its main thread.
std::vector<fs::path> helper_threads(pid_t pid) {
  std::vector<fs::path> threads;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task"))
    if (task.path().filename() != std::to_string(pid)) threads.push_back(task.path());
  return threads;
}

// Whether the thread holds `sig` off, so that a signal sent to the process
// never lands there.
bool holds_off(const fs::path& thread, int sig) {
  std::ifstream status(thread / "status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("SigBlk:")) return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1;
  return false;
}

// The environment is killed (SIGKILL, which no program can catch) while it
// writes a file, a character a second: the file it replaces is whole, only
// the unfinished new contents beside it are left.
TEST(FileSafety, AKillInTheMiddleOfAWriteLeavesTheOldFileWhole) {
  Drive d;
  d.env = {{"KORVA_NOWAIT", ""}};
  d.put("doc.TXT", std::string(100, 'x'));
  d.put("doc.NEW", "the old conversion\r\n");
  const auto half_written = [&] {
    for (const auto& e : fs::directory_iterator(d.path("")))
      if (e.path().filename().string().starts_with(".doc.NEW.")) return true;
    return false;
  };
  const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
  ChildRun run = start_korva(d, "//sublime slow 1 secs super|\n:doc :slow warpaddress txt2new\n", quiet);
  close(quiet);
  EXPECT_TRUE(end_in_the_middle(run, half_written, [&] { kill(run.pid, SIGKILL); })) << "the kill came before the write began";
  EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL) << run.status;
  EXPECT_EQ(d.get("doc.NEW"), "the old conversion\r\n");
  EXPECT_TRUE(half_written());
}

// Every way a write can be ended that the environment can see coming: a
// signal that ends the process (SIGTERM, SIGHUP when the terminal window
// closes, and every other one that can be caught, while a tone plays too),
// standard output losing its reader (`varno234 | head`), or a file-size
// limit (`ulimit -f`). The old file is whole, an append is cut back to where
// it began, and no work file is left in the home folder or the root (where
// the pipe files are). A signal ends the run; a closed output ends the
// session as the end of its input does; a write past the limit fails as on a
// full disk and the session goes on. The run is stopped as soon as its write
// is seen under way and ended while it still is.
TEST(FileSafety, AnEndingSignalLeavesNoWorkFiles) {
  const std::string old = "the old contents\r\n";
  // Typed or piped, these lines are appended as they stand; enough of them
  // that the commands take a quarter of a second and more to write them.
  std::string big;
  while (big.size() < (16u << 20)) big += "one line of many, all of them alike\r\n";
  // A program that writes its input in two parts with a pause between.
  const std::string trickle = "#!/bin/sh\ndd bs=65536 count=1 2>/dev/null\nsleep 10\nexec cat\n";
  struct Write {
    const char* name;
    std::string input;
    const char* file;         // the file written
    const char* work_folder;  // where a work file shows the write under way; nullptr: an append, under way while its file grows
  };
  const Write replacing{"a replacing write", "//sublime slow 1 secs super|\n:doc :slow warpaddress txt2new\n", "doc.NEW",
                        "draun/draunian"};
  const Write pipe{"a pipe", "}sleep 3 | MORE > doc.NEW} korvacode\n", "doc.NEW", ""};
  const Write append{"an append by a command", "}TYPE big.txt >> old.txt} korvacode\n", "old.txt", nullptr};
  const Write program_append{"an append by a program", "}trickle < big.txt >> old.txt} korvacode\n", "old.txt", nullptr};
  const Write pipe_append{"an append at the end of a pipe", "}TYPE big.txt | MORE >> old.txt} korvacode\n", "old.txt",
                          nullptr};
  // The tone sounds from a thread of its own (through the sound library's
  // null device).
  const Write append_with_tone{"an append while a tone plays", "440 tone\n}TYPE big.txt >> old.txt} korvacode\n",
                               "old.txt", nullptr};
  // The next line must not run once the output is gone.
  const Write pipe_to_screen{"a pipe to the screen", "}TYPE big.txt | MORE} korvacode\n}ECHO after > after.txt} korvacode\n",
                             "old.txt", ""};
  const Write replacing_by_command{"a replacing write by a command", "}TYPE big.txt > doc.NEW} korvacode\n", "doc.NEW",
                                   "draun/draunian"};
  const Write append_by_cat{"an append by a program", "}cat big.txt >> old.txt} korvacode\n", "old.txt", nullptr};

  enum class End { signal, closed_output, file_size_limit };
  struct Row {
    const Write* write;
    End end;
    int signal = 0;
  };
  std::vector<Row> rows;
  for (const int sig : {SIGTERM, SIGHUP})
    for (const Write* w : {&replacing, &pipe, &append, &program_append, &pipe_append}) rows.push_back({w, End::signal, sig});
  for (const int sig : {SIGQUIT, SIGABRT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT,
                        SIGXCPU, SIGRTMIN, SIGRTMAX})
    rows.push_back({&append, End::signal, sig});
#if KORVA_HAVE_ALSA
  rows.push_back({&append_with_tone, End::signal, SIGTERM});
#endif
  rows.push_back({&pipe_to_screen, End::closed_output});
  for (const Write* w : {&replacing_by_command, &append, &append_by_cat, &pipe_append})
    rows.push_back({w, End::file_size_limit});

  for (const Row& row : rows) {
    const Write& w = *row.write;
    SCOPED_TRACE(std::string(w.name) + (row.end == End::closed_output     ? ", its output closed"
                                        : row.end == End::file_size_limit ? ", past a file-size limit"
                                                                          : ", signal " + std::to_string(row.signal)));
    Drive d;
    d.env = {{"KORVA_NOWAIT", ""}, {"KORVA_CMDDRY", ""}};
    if (&w == &append_with_tone) d.env["KORVA_SPEAKER"] = "audio:null";
    d.put("doc.TXT", std::string(100, 'x'));
    d.put(w.file, old);
    d.put("doc.NEW", old);
    d.put("big.txt", big);
    d.put("trickle", trickle);
    fs::permissions(d.path("trickle"), fs::perms::owner_exec, fs::perm_options::add);
    const bool an_append = !w.work_folder;
    const auto under_way = [&] {
      if (w.work_folder) return !hidden_entries(d.root / w.work_folder).empty();
      std::error_code ec;
      const auto size = fs::file_size(d.path(w.file), ec);
      return !ec && size > old.size() && size < old.size() + big.size();
    };

    int output[2] = {-1, -1};
    if (row.end == End::closed_output) {
      ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    } else {
      output[1] = open((d.root.string() + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    ChildRun run = start_korva(d, w.input, output[1], [&] {
      // 1 MB, well short of the 16 MB written.
      const rlimit one_megabyte{1 << 20, 1 << 20};
      if (row.end == End::file_size_limit) setrlimit(RLIMIT_FSIZE, &one_megabyte);
    });
    close(output[1]);

    switch (row.end) {
      case End::signal: {
        bool sound_thread = false;
        EXPECT_TRUE(end_in_the_middle(run, under_way, [&] {
          for (const auto& thread : helper_threads(run.pid)) {
            sound_thread = true;
            EXPECT_TRUE(holds_off(thread, row.signal)) << thread << " would take the signal in the main thread's stead";
          }
          kill(run.pid, row.signal);
        })) << "the signal did not come in the middle of the write";
        EXPECT_EQ(sound_thread, &w == &append_with_tone) << "a helper thread runs exactly while a tone plays";
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == row.signal) << run.status;
        break;
      }
      case End::closed_output:
        EXPECT_TRUE(end_in_the_middle(run, under_way, [&] { close(std::exchange(output[0], -1)); }))
            << "the output was closed before the write began";
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
        EXPECT_FALSE(d.has("after.txt")) << "the session went on";
        break;
      case End::file_size_limit:
        wait_for_end(run);
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
        EXPECT_NE(e2e::read_file(d.root.string() + ".out").find("Insufficient disk space"), std::string::npos);
        break;
    }
    if (output[0] >= 0) close(output[0]);
    const std::string kept = d.get(w.file);
    EXPECT_TRUE(kept == old || (an_append && row.end == End::signal && kept == old + big))
        << w.file << " holds " << kept.size() << " bytes: neither the old ones nor the old and all the new";
    EXPECT_EQ(hidden_entries(d.path("")), std::vector<std::string>{});
    EXPECT_EQ(hidden_entries(d.root), std::vector<std::string>{});
    fs::remove(d.path("big.txt"));
    fs::remove(d.path(w.file));
  }
}

// Standard output loses its reader while the session waits for a line that
// does not come (`varno234 | head` once head has its bytes): the session
// ends at once, as at the end of its input.
TEST(FileSafety, AnOutputClosedDuringAWaitEndsTheSession) {
  Drive d;
  int in[2], out[2];
  ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  ChildRun run = start_korva(d, in[0], out[1]);
  close(in[0]);
  close(out[1]);
  // The start banner is printed by the time the first line is awaited.
  std::string seen;
  char buf[4096];
  ssize_t n = 0;
  while (seen.find("STARTED BY THE COMMAND  Z3") == std::string::npos && (n = read(out[0], buf, sizeof buf)) > 0)
    seen.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  wait_for_end(run);
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
  close(in[1]);
}

// A FIFO, or a link to a device that never ends, in a file's place: every
// word and command that reads or writes the file answers at once as for a
// file it cannot open, and the FIFO or the link stays as it was. No open
// waits for a FIFO's other end, no program text from /dev/zero takes memory
// without end, and no converting word writes without end.
struct NoFile {
  const char* title;
  std::string input;
  const char* file;               // the name that is a FIFO or a link to /dev/zero
  std::optional<std::string> printed;
  const char* not_made = nullptr;  // a file that the word must not write
  std::vector<std::string> args = {};
  bool on_screen = false;  // the capture words need a display
};

class NoFileInPlace : public ::testing::TestWithParam<NoFile> {};

TEST_P(NoFileInPlace, AnswersAtOnceAsForAFileThatCannotBeOpened) {
  const NoFile& c = GetParam();
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a link to /dev/zero");
    Drive d;
    d.env = {{"KORVA_CMDDRY", ""}};
    d.put("A.TXT", "a\r\n");
    fs::create_directories(d.path("folder1"));
    if (fifo) {
      ASSERT_EQ(mkfifo(d.path(c.file).c_str(), 0666), 0);
    } else {
      fs::create_symlink("/dev/zero", d.path(c.file));
    }
    e2e::Options opt = d.options();
    opt.args = c.args;
    opt.timeout_seconds = 120;  // a hang, not a slow machine
    std::unique_ptr<testing_display::PrivateDisplay> display;
    if (c.on_screen) {
      display = std::make_unique<testing_display::PrivateDisplay>();
      ASSERT_FALSE(display->name().empty()) << "Xvfb did not start";
      opt.env["DISPLAY"] = display->name();
    }
    const auto run = e2e::korva(c.input + "\n", opt);
    ASSERT_NE(run.status, -1) << "it waited on the file";
    if (c.printed) {
      EXPECT_EQ(e2e::printed(c.input + "\n", run), *c.printed);
    }
    if (c.not_made) {
      EXPECT_FALSE(d.has(c.not_made));
    }
    EXPECT_FALSE(d.has("folder1/1.qvp"));
    const fs::file_status kept = fs::symlink_status(d.path(c.file));
    EXPECT_TRUE(fifo ? fs::is_fifo(kept) : fs::is_symlink(kept)) << c.file << " is no longer what it was";
  }
}

// Lines making `mat` push a new matrix of 200 rows of 200 zeros, a
// picture's shape.
std::string picture_matrix() {
  std::string s = "stkvar matcell\n//sublime mat matcell peek super|\n200 %make matcell poke\n";
  for (int r = 1; r <= 200; ++r) s += "200 %make " + std::to_string(r) + " mat %put\n";
  return s;
}

const std::string kLoadHeader = "\n\nKORVA QV2 WOX3\n\nFIRST-HAND QV2 WOX3 PROGRAMS...\n\n";
const std::string kNotAProgram = kLoadHeader + " \n     P   <<< IS THAT A KORVA QV2 PROGRAM?  \n \n";

INSTANTIATE_TEST_SUITE_P(Readers, NoFileInPlace, ::testing::Values(
    NoFile{"in", ":P in\n3 pop", "P.TXT", kNotAProgram + "3\n"},
    NoFile{"program text named at the start", "3 pop", "P.TXT", kNotAProgram + "3\n", nullptr, {"P"}},
    NoFile{"alreadyfile", ":P.TXT alreadyfile pop", "P.TXT", "n\n"},
    NoFile{"countlines", ":P.TXT countlines pop pop pop", "P.TXT", "0\n0\n0\n"},
    NoFile{"file2upc", ":P.TXT :OUT.TXT file2upc 3 pop", "P.TXT", "3\n", "OUT.TXT"},
    NoFile{"txt2new", ":P :uppercase warpaddress txt2new 3 pop", "P.TXT", "3\n", "P.NEW"},
    NoFile{"tohtml", ":P tohtml 3 pop", "P.txt", "3\n", "P.htm"},
    NoFile{"appendix first input", ":P.TXT :A.TXT :OUT.TXT appendix 3 pop", "P.TXT", "3\n", "OUT.TXT"},
    NoFile{"quadrupendix later input", ":A.TXT :P.TXT :P.TXT :A.TXT :OUT.TXT quadrupendix :OUT.TXT more", "P.TXT",
           "a\na\n"},
    NoFile{"more", ":P.TXT more 3 pop", "P.TXT", "3\n"},
    NoFile{"more2", ":P.TXT more2 3 pop", "P.TXT", "3\n"},
    NoFile{"file2pm", fixtures::matrix("m", {{7, 7}}) + ":P.TXT m file2pm pop seem", "P.TXT", "0\n7, 7\n"},
    NoFile{"filenum2pm", fixtures::matrix("m", {{7, 7}}) + ":P.TXT m filenum2pm pop seem", "P.TXT", "0\n7, 7\n"},
    NoFile{"qvpfile2pm", picture_matrix() + ":P mat qvpfile2pm pop", "P", "0\n"},
    NoFile{"qvp-file-to-ram-sector", ":P ram-sector-enable qvp-file-to-ram-sector pop", "P", "0\n"},
    NoFile{"port-qvp", ":P.BMP ram-sector-enable port-qvp pop", "P.BMP", "0\n"},
    NoFile{"temp_point_in", ":P.TXT temp_point_in 3 pop", "P.TXT", "3\n"},
    NoFile{"rs232-input", "rs232-input 3 pop", "test.inp", "3\n"},
    NoFile{"rs232-inputss", "rs232-inputss 3 pop", "test.inp", "3\n"},
    NoFile{"TYPE", "}TYPE P.TXT} korvacode", "P.TXT", "File not found - P.TXT\n"},
    NoFile{"MORE", "}MORE P.TXT} korvacode", "P.TXT", "Cannot access file P.TXT\n"},
    NoFile{"MORE from a redirection", "}MORE < P.TXT} korvacode", "P.TXT", "File not found - P.TXT\n"},
    NoFile{"a program from a redirection", "}cat < P.TXT} korvacode", "P.TXT", "File not found - P.TXT\n"},
    NoFile{"COPY", "}COPY P.TXT OUT.TXT} korvacode", "P.TXT", "Access denied\n        0 file(s) copied\n", "OUT.TXT"},
    NoFile{"a batch file", "}P} korvacode", "P.BAT", "Bad command or file name\n"}),
    named_by_title<&NoFile::title>);

const std::string kNotCreated = "File creation error\n";

INSTANTIATE_TEST_SUITE_P(Writers, NoFileInPlace, ::testing::Values(
    NoFile{"a redirection", "}ECHO x > P.TXT} korvacode", "P.TXT", kNotCreated},
    NoFile{"an appending redirection", "}DIR >> P.TXT} korvacode", "P.TXT", kNotCreated},
    NoFile{"a program's redirection", "}cat A.TXT > P.TXT} korvacode", "P.TXT", kNotCreated},
    NoFile{"the end of a pipe", "}TYPE A.TXT | MORE >> P.TXT} korvacode", "P.TXT", kNotCreated},
    NoFile{"COPY", "}COPY A.TXT P.TXT} korvacode", "P.TXT", "Access denied\n        0 file(s) copied\n"},
    NoFile{"COPY into a folder", "}COPY A.TXT folder1} korvacode", "folder1/A.TXT",
           "Access denied\n        0 file(s) copied\n"},
    NoFile{"file2upc", ":A.TXT :P.TXT file2upc 3 pop", "P.TXT", "3\n"},
    NoFile{"appendix", ":A.TXT :A.TXT :P.TXT appendix 3 pop", "P.TXT", "3\n"},
    NoFile{"tripendix", ":A.TXT :A.TXT :A.TXT :P.TXT tripendix 3 pop", "P.TXT", "3\n"},
    NoFile{"quadrupendix", ":A.TXT :A.TXT :A.TXT :A.TXT :P.TXT quadrupendix 3 pop", "P.TXT", "3\n"},
    NoFile{"tohtml", ":A tohtml 3 pop", "A.htm", "3\n"},
    NoFile{"txt2new", ":A :uppercase warpaddress txt2new 3 pop", "A.NEW", "3\n"},
    NoFile{"pm2file", fixtures::matrix("m", {{65, 66}}) + ":P.TXT m pm2file pop", "P.TXT", "n\n"},
    NoFile{"pm2filenum", fixtures::matrix("m", {{65, 66}}) + ":P.TXT m pm2filenum pop", "P.TXT", "n\n"},
    NoFile{"pm2qvpfile", picture_matrix() + ":P mat pm2qvpfile pop", "P", "n\n"},
    NoFile{"ram-sector-to-qvp-file", ":P ram-sector-enable ram-sector-to-qvp-file pop", "P", "n\n"},
    NoFile{"screenbmp", "graph :P screenbmp txt 3 pop", "P.BMP", "  CANNOT WRITE P.BMP  \n3\n", nullptr, {}, true},
    NoFile{"xyscreenbmp", "graph :P 1 1 20 20 xyscreenbmp txt 3 pop", "P.BMP", "  CANNOT WRITE P.BMP  \n3\n", nullptr,
           {}, true}),
    named_by_title<&NoFile::title>);

// A serial port has no end, and a silent one never gives a byte: every word
// and command that reads a file through refuses COM1 and COM2 at once, as
// TYPE refuses a device, and writes nothing. A command's input taken from
// the port ('<') still reads it, up to the byte 26 that ends a text.
TEST(FileSafety, APortIsNoFileToReadThrough) {
  const struct {
    std::string input;
    std::string printed;
    std::string port_sends = "";  // by the far end, before the run
  } cases[] = {
      {"}TYPE COM1} korvacode", "File not found - COM1\n"},
      {"}MORE COM1} korvacode", "Cannot access file COM1\n"},
      {"}MORE com2:} korvacode", "Cannot access file com2:\n"},
      {":com1 :x.txt file2upc 3 pop", "3\n"},
      {":COM2 :a.txt :x.txt appendix 3 pop", "3\n"},
      {":COM1 countlines pop pop pop", "0\n0\n0\n"},
      {":COM1 :uppercase warpaddress txt2new 3 pop", "3\n"},
      {":COM1 more 3 pop", "3\n"},
      {":COM1 alreadyfile pop", "y\n"},  // a port opens, though nothing reads it through
      {":COM1 in\n3 pop", kLoadHeader + " \n     COM1   <<< IS THAT A KORVA QV2 PROGRAM?  \n \n3\n"},
      {"}MORE < COM1} korvacode", "from the port\n", "from the port\r\n\x1a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    fixtures::PtyPair com1, com2;
    ASSERT_TRUE(com1.ok() && com2.ok());
    ASSERT_TRUE(com1.send(c.port_sends));
    Drive d;
    d.env = {{"KORVA_CMDDRY", ""}, {"KORVA_COM1", com1.path()}, {"KORVA_COM2", com2.path()}};
    d.put("a.txt", "a\r\n");
    e2e::Options opt = d.options();
    opt.timeout_seconds = 120;  // a hang, not a slow machine
    const auto run = e2e::korva(c.input + "\n", opt);
    if (run.status == -1) {
      ADD_FAILURE() << "it waited on the port";
      continue;
    }
    EXPECT_EQ(e2e::printed(c.input + "\n", run), c.printed);
    EXPECT_FALSE(d.has("x.txt"));
  }
}

// Two sessions on one drive. Session A appends to log.txt with a command
// that waits for a key (DEL /P asks before each file it deletes) while
// session B changes the same file; then A's append is undone: a signal ends
// A, or the disk is full when A's answer comes. No session takes back bytes,
// or removes a file, that it did not write: while A's append is under way,
// B is refused at once ("Sharing violation"), and A's undo touches nothing
// but its own, even when a program that asks for no hold moves another file
// into the place of the one A's append made.
TEST(FileSafety, AnUndoneAppendTakesBackOnlyItsOwn) {
  const std::string old = "the old lines\r\n";
  const std::string refused = "Sharing violation\n";
  enum class End { term, hup, full_disk };
  const struct {
    const char* title;
    bool log_there;  // else A's append makes log.txt
    std::string b_lines;
    std::string b_printed;
    std::vector<End> ends;
    std::optional<std::string> kept;  // log.txt at the end; nothing: not there
  } cases[] = {
      {"two appends", true, "}ECHO B-line-1 >> log.txt} korvacode\n}ECHO B-line-2 >> log.txt} korvacode",
       refused + refused, {End::term, End::hup, End::full_disk}, old},
      {"a program's append", true, "}cat b.txt >> log.txt} korvacode", refused, {End::term}, old},
      {"a replacing write", true, "}ECHO B > log.txt} korvacode", refused, {End::hup}, old},
      {"a delete", true, "}DEL log.txt} korvacode", refused, {End::term}, old},
      {"a rename", true, "}REN log.txt new.txt} korvacode", refused, {End::full_disk}, old},
      {"an append to a file A made", false, "}ECHO B-line >> log.txt} korvacode", refused, {End::term}, std::nullopt},
      {"a copy into a file A made", false, "}COPY b.txt log.txt} korvacode",
       refused + "        0 file(s) copied\n", {End::term, End::full_disk}, std::nullopt},
      {"a move by a program into a file A made", false, "}mv b.txt log.txt} korvacode", "",
       {End::hup, End::full_disk}, "bee\r\n"},
  };
  for (const auto& c : cases) {
    for (const End end : c.ends) {
      SCOPED_TRACE(std::string(c.title) + (end == End::term ? ", A ended by SIGTERM"
                                           : end == End::hup ? ", A ended by SIGHUP"
                                                             : ", A's disk full"));
      Drive d;
      d.env = {{"KORVA_CMDDRY", ""}};
      if (end == End::full_disk) d.env["KORVA_DISKFULL_AFTER"] = "5";
      d.put("x.tmp", "x\r\n");
      d.put("b.txt", "bee\r\n");
      if (c.log_there) d.put("log.txt", old);

      int keys = -1;
      ChildRun a = start_typed_korva(d, keys);
      ASSERT_GT(a.pid, 0);
      const std::string line = "}DEL /P *.tmp >> log.txt} korvacode\n";
      ASSERT_EQ(write(keys, line.data(), line.size()), static_cast<ssize_t>(line.size()));
      // A's append is under way once A holds log.txt open.
      const fs::path log = fs::weakly_canonical(d.path("log.txt"));
      const auto appending = [&] {
        std::error_code ec;
        for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(a.pid) + "/fd", ec))
          if (fs::read_symlink(fd.path(), ec) == log) return true;
        return false;
      };
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
      while (!appending() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (!appending()) {
        ADD_FAILURE() << "A's append did not begin";
        kill(a.pid, SIGKILL);
        close(keys);
        wait_for_end(a);
        continue;
      }

      e2e::Options opt;  // session B: the same drive, its own settings
      opt.root = d.root;
      opt.env = {{"KORVA_CMDDRY", ""}};
      opt.timeout_seconds = 120;
      const auto b_run = e2e::korva(c.b_lines + "\n", opt);
      EXPECT_NE(b_run.status, -1) << "B waited";
      EXPECT_EQ(e2e::printed(c.b_lines + "\n", b_run), c.b_printed);

      if (end == End::full_disk) {
        ASSERT_EQ(write(keys, "n", 1), 1);  // the append fails only at its end
      } else {
        kill(a.pid, end == End::term ? SIGTERM : SIGHUP);
      }
      close(keys);
      wait_for_end(a);
      if (end == End::full_disk) {
        EXPECT_TRUE(WIFEXITED(a.status) && WEXITSTATUS(a.status) == 0) << a.status;
      } else {
        EXPECT_TRUE(WIFSIGNALED(a.status) && WTERMSIG(a.status) == (end == End::term ? SIGTERM : SIGHUP)) << a.status;
      }
      EXPECT_EQ(d.has("log.txt"), c.kept.has_value());
      if (c.kept) {
        EXPECT_EQ(d.get("log.txt"), *c.kept);
      }
      EXPECT_EQ(d.get("x.tmp"), "x\r\n");
      EXPECT_FALSE(d.has("new.txt"));
      EXPECT_EQ(hidden_entries(d.path("")), std::vector<std::string>{});
    }
  }
}

// Runs the traced process on to the start of its next fcntl(F_OFD_SETLK),
// the call that takes a hold on a file (platform/file_sharing.hpp), and
// leaves it stopped there. False when it ended or stopped otherwise.
bool run_to_next_hold(pid_t pid) {
  for (int sig = 0;;) {
    if (ptrace(PTRACE_SYSCALL, pid, nullptr, sig) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return false;
    sig = 0;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      if (status >> 16 == 0) sig = WSTOPSIG(status);  // a signal of its own, passed on
      continue;
    }
    __ptrace_syscall_info call{};
    if (ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof call, &call) > 0 && call.op == PTRACE_SYSCALL_INFO_ENTRY &&
        call.entry.nr == SYS_fcntl && call.entry.args[1] == F_OFD_SETLK)
      return true;
  }
}

// Session A appends to new.txt, which is not there: its append makes the
// file and then takes its hold. Between the two, session B appends a line
// of its own to the file A has made (A is held still there, as a busy
// machine may hold it). Then A's append is undone: its disk is full, or a
// signal ends it. The undo takes back A's bytes alone: the file keeps B's
// line, which B was told it wrote.
TEST(FileSafety, AnAppendThatMadeItsFileKeepsWhatOthersWroteBeforeItsHold) {
  const struct {
    const char* title;
    std::string a_line;
    bool full_disk;  // else SIGTERM ends A while it waits for a key
  } cases[] = {
      {"a full disk", "}ECHO A-line >> new.txt} korvacode", true},
      {"SIGTERM", "}DEL /P *.tmp >> new.txt} korvacode", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    Drive d;
    d.env = {{"KORVA_CMDDRY", ""}};
    if (c.full_disk) d.env["KORVA_DISKFULL_AFTER"] = "1";
    d.put("x.tmp", "x\r\n");
    int keys = -1;
    ChildRun a = start_typed_korva(d, keys);
    ASSERT_GT(a.pid, 0);
    bool held_at_hold = ptrace(PTRACE_SEIZE, a.pid, nullptr, PTRACE_O_TRACESYSGOOD) == 0;
    if (held_at_hold) {
      const std::string line = c.a_line + "\n";
      held_at_hold = write(keys, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
                     ptrace(PTRACE_INTERRUPT, a.pid, nullptr, nullptr) == 0 &&
                     waitpid(a.pid, &a.status, 0) == a.pid && run_to_next_hold(a.pid);
    }
    if (!held_at_hold) {
      kill(a.pid, SIGKILL);
      close(keys);
      wait_for_end(a);
      GTEST_SKIP() << "session A cannot be traced here";
    }
    ASSERT_TRUE(d.has("new.txt")) << "A's append has made its file";

    e2e::Options opt;  // session B: the same drive, its own settings
    opt.root = d.root;
    opt.env = {{"KORVA_CMDDRY", ""}};
    const std::string b_line = "}ECHO B-line >> new.txt} korvacode\n";
    EXPECT_EQ(e2e::printed(b_line, e2e::korva(b_line, opt)), "");

    ptrace(PTRACE_DETACH, a.pid, nullptr, nullptr);
    if (!c.full_disk) kill(a.pid, SIGTERM);
    close(keys);
    wait_for_end(a);
    EXPECT_EQ(d.has("new.txt") ? d.get("new.txt") : "(gone)", "B-line \r\n");
    EXPECT_EQ(hidden_entries(d.path("")), std::vector<std::string>{});
  }
}

// A line without an end, of 64 MB, is read as it goes: the reader holds no
// more memory than for a short one, and gives what it gave for the whole
// line. The loader and filenum2pm held the whole line (the loader its
// pieces too), TYPE the whole file and MORE the whole line.
struct LongLine {
  const char* title;
  const char* file;
  std::string head, tail;  // the file: head, then the blanks, then tail
  std::string input;
  std::string printed;      // "{n}" stands for the length of the line
  const char* out = nullptr;  // a file written with the line, its length plus out_extra
  std::size_t out_extra = 0;
};

class LongLineRead : public ::testing::TestWithParam<LongLine> {};

TEST_P(LongLineRead, TakesNoMoreMemoryThanAShortOne) {
  const LongLine& c = GetParam();
  long peak_kb[2] = {};
  for (const std::size_t blanks : {std::size_t{1000}, std::size_t{64} << 20}) {
    SCOPED_TRACE(std::to_string(blanks) + " blanks");
    Drive d;
    d.env = {{"KORVA_CMDDRY", ""}};
    {
      std::ofstream f(d.path(c.file), std::ios::binary);
      f << c.head;
      const std::string mb(1 << 20, ' ');
      for (std::size_t left = blanks; left > 0; left -= std::min(left, mb.size())) f.write(mb.data(), std::min(left, mb.size()));
      f << c.tail;
    }
    const std::size_t n = c.head.size() + blanks + c.tail.size();
    std::string printed = c.printed;
    if (const auto at = printed.find("{n}"); at != std::string::npos) printed.replace(at, 3, std::to_string(n));
    e2e::Options opt = d.options();
    opt.timeout_seconds = 240;
    const auto run = e2e::korva(c.input + "\n", opt);
    ASSERT_NE(run.status, -1);
    EXPECT_EQ(e2e::printed(c.input + "\n", run), printed);
    if (c.out) {
      std::error_code ec;
      EXPECT_EQ(fs::file_size(d.path(c.out), ec), n + c.out_extra);
    }
    peak_kb[blanks == 1000 ? 0 : 1] = run.peak_kb;
  }
  // Far below the 64 MB that a reader holding the line would take.
  EXPECT_LT(peak_kb[1], peak_kb[0] + 16 * 1024) << "KB at the most, for the short line and the long one";
}

INSTANTIATE_TEST_SUITE_P(Readers, LongLineRead, ::testing::Values(
    LongLine{"program text", "L.TXT", "1 pop", "2 pop", ":L in\n3 pop",
             kLoadHeader + "\n  LINE 1 HOLDS {n} CHARACTERS, MORE THAN 255: IT IS READ IN PIECES.  \n1\n2\n\n\n3\n"},
    LongLine{"filenum2pm", "N.TXT", "1\r\n2\r\n", "-5", fixtures::matrix("m", {{0, 0}}) + ":N.TXT m filenum2pm pop seem",
             "1\n0, -5\n"},
    LongLine{"TYPE", "T.TXT", "a", "b", "}TYPE T.TXT > OUT.TXT} korvacode", "", "OUT.TXT"},
    LongLine{"MORE", "T.TXT", "a", "b", "}MORE T.TXT > OUT.TXT} korvacode", "", "OUT.TXT", 2}),
    named_by_title<&LongLine::title>);

}  // namespace
