// No file is lost: a word whose output names one of its inputs gets the
// result as if the inputs were read whole first; a full disk or a kill in
// the middle of a write leaves the old file byte for byte and nothing
// beside it; a failed write is reported, never passed off as done.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "graphics/graphics_datafile.hpp"
#include "tests/array_fixtures.hpp"
#include "tests/bmp_fixtures.hpp"
#include "tests/drive.hpp"
#include "tests/private_display.hpp"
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
  d.put("QUIDRO.BMP", bmp_stating(100000, 100000));
  d.put("vast.BMP", bmp_stating(65536, 65536));
  d.put("big.BMP", bmp_stating(30000, 30000));
  d.put("runs.BMP", bmp_of_long_runs());
  for (const auto& c : cases) {
    d.env["DISPLAY"] = c.on_screen ? display.name() : "";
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

// kq.dat is read as the build writes it, its palette's colours aside; any
// other is reported and skipped before the graphics library sees it (it
// trusts every field of every object), and the session goes on.
TEST_P(DatafileSafety, OnlyTheBuildsDatafileReachesTheLibrary) {
  Drive d;
  d.put("kq.dat", GetParam().kq_dat);
  EXPECT_EQ(d.printed("-1 14 @ 3 pop"), GetParam().printed);
}

std::string with_palette_entry(std::size_t entry, const std::string& rgb_filler) {
  std::string bytes = korva::graphics_datafile_bytes();
  return bytes.replace(bytes.size() - 1024 + entry * 4, 4, rgb_filler);
}

INSTANTIATE_TEST_SUITE_P(
    FileSafety, DatafileSafety,
    ::testing::Values(
        DatafileCase{"the build's", korva::graphics_datafile_bytes(), "3\n"},
        DatafileCase{"another palette", with_palette_entry(7, std::string("\x3f\x00\x11\x00", 4)), "3\n"},
        // The library freed its memory twice on these.
        DatafileCase{"a picture of 3 bits per pixel", build_datafile_and(picture_object("BMP ", 3, 100, 100)),
                     kNoDatafilePalette + "3\n"},
        DatafileCase{"a picture of 65535 x 65535",
                     build_datafile_and(picture_object("BMP ", 8, 65535, 65535)), kNoDatafilePalette + "3\n"},
        DatafileCase{"a picture in a datafile within",
                     build_datafile_and(datafile_object("FILE", be32(1) + picture_object("BMP ", 3, 100, 100))),
                     kNoDatafilePalette + "3\n"},
        DatafileCase{"a font of 32767 ranges that are not there",
                     build_datafile_and(datafile_object("FONT", be16(0) + be16(0x7FFF))),
                     kNoDatafilePalette + "3\n"},
        // It took a gigabyte for this one.
        DatafileCase{"a sprite of 32767 x 32767",
                     build_datafile_and(picture_object("XCMP", 8, 32767, 32767)),
                     kNoDatafilePalette + "3\n"},
        // A palette the library would take, but not as the build writes it.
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
    found[fs::relative(e.path(), folder).string()] = e.is_directory() ? "" : e2e::read_file(e.path());
  return found;
}

// Drive C: is a boundary for every command that deletes, renames, makes or
// removes: a name that a link leads out of the drive is refused with the
// command's own message, and nothing outside changes. The link "dirout" in
// the home folder leads to a folder elsewhere on the host.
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
      {"}DEL dirout\\*.*} korvacode\ny", all_files + denied + denied + denied},
      {"}DEL dirout} korvacode\ny", all_files + denied + denied + denied},
      {"}REN dirout\\victim.txt moved.txt} korvacode", denied},
      {"}REN dirout\\*.txt *.bak} korvacode", denied + denied + denied},
      {"}MD dirout\\newdir} korvacode", "Unable to create directory\n"},
      {"}RD dirout\\gone} korvacode", "Invalid path, not directory,\nor directory not empty\n"},
      {"}CD dirout} korvacode\n}DEL z.txt} korvacode", "Invalid directory\nFile not found\n"},
      // The other words that run command lines, and a batch file.
      {"}DEL dirout\\v2.txt} p", denied},
      {"}REN dirout\\victim.txt moved.txt} korva", denied},
      {"}CD dirout} p\n}REN z.txt moved.txt} korvacode", "Invalid directory\nDuplicate file name or file not found\n"},
      {"}clean} korvacode", denied + "Unable to create directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Drive d;
    d.env = {{"KORVA_CMDDRY", ""}};
    d.put("clean.bat", "@DEL dirout\\z.txt\r\n@MD dirout\\newdir\r\n");
    fs::remove_all(outside);
    for (const char* name : {"victim.txt", "v2.txt", "z.txt"}) e2e::put_file(outside, name, std::string(name) + "\r\n");
    fs::create_directories(outside / "gone");
    const auto before = tree(outside);
    fs::create_directory_symlink(outside, d.path("dirout"));

    EXPECT_EQ(d.printed(c.input), c.printed);
    EXPECT_EQ(tree(outside), before) << "nothing outside changed";
    std::error_code ec;
    EXPECT_EQ(fs::read_symlink(d.path("dirout"), ec), outside) << "the link stays";
    EXPECT_FALSE(d.has("moved.txt"));
    EXPECT_FALSE(d.has("newdir"));
  }
}

// The environment is killed while it writes a file, a character a second: the file it replaces is whole, only the unfinished new contents
// beside it are left.
TEST(FileSafety, AKillInTheMiddleOfAWriteLeavesTheOldFileWhole) {
  Drive d;
  d.env = {{"KORVA_NOWAIT", ""}};
  d.put("doc.TXT", std::string(100, 'x'));
  d.put("doc.NEW", "the old conversion\r\n");
  e2e::Options opt = d.options();
  opt.timeout_seconds = 3;  // killed long before the 100 characters are through
  const auto run = e2e::korva("//sublime slow 1 secs super|\n:doc :slow warpaddress txt2new\n", opt);
  EXPECT_EQ(run.status, -1) << "the run was to be killed";
  EXPECT_EQ(d.get("doc.NEW"), "the old conversion\r\n");
  bool half_written = false;
  for (const auto& e : fs::directory_iterator(d.path("")))
    half_written |= e.path().filename().string().starts_with(".doc.NEW.");
  EXPECT_TRUE(half_written) << "the kill came before the write began";
}

// SIGTERM, or SIGHUP when the terminal window closes, in the middle of a
// replacing write, a pipe or an append ('>>'): the old file is whole, an
// append is cut back to where it began, and no work file is left in the
// home folder or the root (where the pipe files are). The run is stopped as
// soon as its write is seen under way and signalled while it still is, so
// the signal lands in the middle of the write.
TEST(FileSafety, AnEndingSignalLeavesNoWorkFiles) {
  const std::string old = "the old contents\r\n";
  // Typed or piped, these lines are appended as they stand; enough of them
  // that the commands take a quarter of a second and more to write them.
  std::string big;
  while (big.size() < (16u << 20)) big += "one line of many, all of them alike\r\n";
  // A program that writes its input in two parts with a pause between.
  const std::string trickle = "#!/bin/sh\ndd bs=65536 count=1 2>/dev/null\nsleep 10\nexec cat\n";
  const struct {
    const char* name;
    std::string input;
    const char* file;         // the file written
    const char* work_folder;  // where a work file shows the write under way; nullptr: an append, under way while its file grows
  } writes[] = {
      {"a replacing write", "//sublime slow 1 secs super|\n:doc :slow warpaddress txt2new\n", "doc.NEW", "draun/draunian"},
      {"a pipe", "}sleep 3 | MORE > doc.NEW} korvacode\n", "doc.NEW", ""},
      {"an append by a command", "}TYPE big.txt >> old.txt} korvacode\n", "old.txt", nullptr},
      {"an append by a program", "}trickle < big.txt >> old.txt} korvacode\n", "old.txt", nullptr},
      {"an append at the end of a pipe", "}TYPE big.txt | MORE >> old.txt} korvacode\n", "old.txt", nullptr},
  };
  for (const int sig : {SIGTERM, SIGHUP}) {
    for (const auto& w : writes) {
      SCOPED_TRACE(std::string(w.name) + ", signal " + std::to_string(sig));
      Drive d;
      d.env = {{"KORVA_NOWAIT", ""}, {"KORVA_CMDDRY", ""}};
      d.put("doc.TXT", std::string(100, 'x'));
      d.put(w.file, old);
      if (!w.work_folder) {
        d.put("big.txt", big);
        d.put("trickle", trickle);
        fs::permissions(d.path("trickle"), fs::perms::owner_exec, fs::perm_options::add);
      }
      const auto under_way = [&] {
        if (w.work_folder) return !hidden_entries(d.root / w.work_folder).empty();
        std::error_code ec;
        const auto size = fs::file_size(d.path(w.file), ec);
        return !ec && size > old.size() && size < old.size() + big.size();
      };
      const fs::path input = d.root.string() + ".typed";
      e2e::put_file(input.parent_path(), input.filename().string(), w.input);
      const auto env = e2e::run_settings(d.root, d.root.string() + ".log", d.options());
      const pid_t pid = fork();
      if (pid == 0) {
        dup2(open(input.c_str(), O_RDONLY), 0);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        signal(sig, SIG_DFL);  // as a user's shell leaves it
        e2e::become_korva(env, d.options());
      }
      // A loaded machine under the sanitizers may take long to get there.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
      int status = 0;
      bool ended = false;
      while (!under_way() && !ended && std::chrono::steady_clock::now() < deadline) {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      bool in_the_middle = false;
      if (!ended) {
        kill(pid, SIGSTOP);
        waitpid(pid, &status, WUNTRACED);
        if (WIFSTOPPED(status)) {
          in_the_middle = under_way();
          kill(pid, sig);
          kill(pid, SIGCONT);
          waitpid(pid, &status, 0);
        }
      }
      EXPECT_TRUE(in_the_middle) << "the signal did not come in the middle of the write";
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
      const std::string kept = d.get(w.file);
      EXPECT_TRUE(kept == old || (!w.work_folder && kept == old + big))
          << w.file << " holds " << kept.size() << " bytes: neither the old ones nor the old and all the new";
      EXPECT_EQ(hidden_entries(d.path("")), std::vector<std::string>{});
      EXPECT_EQ(hidden_entries(d.root), std::vector<std::string>{});
      fs::remove(d.path("big.txt"));
      fs::remove(d.path(w.file));
    }
  }
}

}  // namespace
