// The converter of point and triangle texts into the stream files
// "folder1/N.qvp", typed at the prompt; the files are compared byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e.hpp"
#include "tests/row_names.hpp"

namespace {

namespace fs = std::filesystem;

const std::string kNoDot = "EASY FIX: SEEMS TO BE A POINT COOR WITHOUT A DOT.\n";
const std::string kHome = "draun/draunian/";

// The stream may hold 40000 bytes at most: the fill count is unsigned and would wrap for a longer
// one.
std::string padded(const std::string& stream) { return stream + std::string(40000 - stream.size(), '\0'); }

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct Conversion {
  std::string printed;
  fs::path folder;
};

// Runs the converter once in a fresh drive holding only the given text and, if asked for, the
// target folder. The returned path is set even when the folder was not made, so a test can check
// that it is still absent.
Conversion convert(const std::string& text, bool with_folder = true) {
  e2e::Options opt;
  opt.root = e2e::fresh_root();
  e2e::put_file(opt.root, kHome + "PTS.TXT", text);
  if (with_folder) fs::create_directories(opt.root / kHome / "folder1");
  return {e2e::printed(":pts.txt temp_point_in\n", opt), opt.root / kHome / "folder1"};
}

struct Case {
  const char* title;
  std::string text;
  std::string stream;  // the bytes of folder1/1.qvp before its zero padding
  std::string printed;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.title; }

class PointStream : public ::testing::TestWithParam<Case> {};

// Compares what was printed and the whole padded file, and makes sure that a short stream does not
// spill into a second one.
TEST_P(PointStream, WritesOneFile) {
  const Case& c = GetParam();
  const Conversion done = convert(c.text);
  EXPECT_EQ(done.printed, c.printed) << c.title;
  EXPECT_EQ(e2e::read_file(done.folder / "1.qvp"), padded(c.stream)) << c.title;
  EXPECT_FALSE(fs::exists(done.folder / "2.qvp")) << c.title;
}

// A star opens a run of coordinates and # a run of vertex numbers, each of which ends in a slash.
// A coordinate is its integer digits, a separator and six decimals: 1.5 gives 1.500000, and in
// -2.25 the minus takes the place of the point, giving 2-250000. Without a point the separator is
// a 0, so X3 gives 3, 0 and six zeros. Surplus decimals are cut, not rounded: 1.23456789 ends in
// 567.
INSTANTIATE_TEST_SUITE_P(Entries, PointStream, ::testing::Values(
    Case{"points and a vertex", "X1.5\r\nY-2.25\r\nA12\r\n", "*1.5000002-250000#12/", ""},
    Case{"no decimal point", "X3\r\nZ44\r\n", "*30000000440000000", kNoDot + kNoDot},
    Case{"decimals beyond the sixth", "X1.23456789\n", "*1.234567", ""},
    Case{"no integer digits, negative", "X-.5\r", "*-500000", ""},
    Case{"a minus anywhere before the point", "Y1-.5\r\n", "*1-500000", ""},
    Case{"runs alternate", "A1\nX1.5\nA2\nB3\n", "#1/*1.500000#2/3/", ""},
    Case{"one marker per run", "X1.5\nX2.5\n", "*1.5000002.500000", ""},
    Case{"other lines are skipped", "P1.0\n\nX1.5\nQ7\n\r\n", "*1.500000", ""},
    Case{"a last line without its end is dropped", "X1.5\nX2", "*1.500000", ""},
    Case{"byte 255 ends the input", "X1.5\n\xffX2.5\n", "*1.500000", ""},
    Case{"byte 26 ends the input", "X1.5\n\x1aX2.5\n", "*1.500000", ""},
    // A coordinate keeps room for its separator and six decimals; a vertex
    // number needs none and keeps all 21 characters.
    Case{"a long number keeps its first characters", "X" + std::string(30, '1') + ".5\nA" + std::string(30, '2') + "\n",
         "*" + std::string(14, '1') + ".500000#" + std::string(21, '2') + "/", ""},
    Case{"a vertex number of 18 digits", "A123456789012345678\n", "#123456789012345678/", ""},
    Case{"a coordinate without a point keeps 14", "X" + std::string(20, '3') + "\n", "*" + std::string(14, '3') + "0000000",
         kNoDot}),
    named_by_title<&Case::title>);

TEST(PointStreamFiles, NothingToWriteMakesNoFile) {
  const Conversion done = convert("P1.0\n\nQ\n");
  EXPECT_EQ(done.printed, "");
  EXPECT_TRUE(fs::is_empty(done.folder));
}

// The marker and 4998 entries of 8 bytes make 39985 bytes. One more entry would still fit, yet the
// stream moves on to the next file, and the rest of the first stays zero. The run continues there,
// so no second star appears; the vertex number opens a new run and gets its #.
TEST(PointStreamFiles, LongStreamGoesOnInTheNextFileWithoutMarker) {
  const Conversion done = convert(repeat("X1.5\r\n", 5000) + "A7\r\n");
  EXPECT_EQ(e2e::read_file(done.folder / "1.qvp"), padded("*" + repeat("1.500000", 4998)));
  EXPECT_EQ(e2e::read_file(done.folder / "2.qvp"), padded("1.5000001.500000#7/"));
  EXPECT_FALSE(fs::exists(done.folder / "3.qvp"));
}

TEST(PointStreamFiles, EntryPastTheEndIsCut) {
  // 1 + 4996 * 8 + 11 = 39980 bytes, then an entry of 21.
  const Conversion done = convert(repeat("X1.5\n", 4996) + "X1234.5\nX12345678901234.123456\n");
  // At 39980 bytes the entry is still put into this file. Only 20 of its 21 bytes fit, so the last
  // decimal, 6, is lost and not carried into a second file.
  EXPECT_EQ(e2e::read_file(done.folder / "1.qvp"),
            "*" + repeat("1.500000", 4996) + "1234.500000" + "12345678901234.12345");
  EXPECT_FALSE(fs::exists(done.folder / "2.qvp"));
}

TEST(PointStreamFiles, MissingFolderIsReported) {
  const Conversion done = convert("X1.5\n", false);
  EXPECT_EQ(done.printed, "  NO FOLDER folder1 FOR THE POINT STREAMS. NOTHING WRITTEN.  \n");
  EXPECT_FALSE(fs::exists(done.folder));
}

TEST(PointStreamFiles, FileThatCannotBeWrittenIsReported) {
  e2e::Options opt;
  opt.root = e2e::fresh_root();
  e2e::put_file(opt.root, kHome + "PTS.TXT", "X1.5\n");
  // A directory under the stream's own name makes opening it for writing fail, whatever rights the
  // test runs with.
  fs::create_directories(opt.root / kHome / "folder1" / "1.qvp");
  EXPECT_EQ(e2e::printed(":pts.txt temp_point_in\n", opt), "  CANNOT WRITE folder1/1.qvp. STREAMS STOPPED.  \n");
}

// The 5 typed first is what pop prints, so a name without a file is taken off the stack and
// nothing is left in its place.
TEST(PointStreamFiles, NameMissingOrEmpty) {
  EXPECT_EQ(e2e::printed("5 :none.txt temp_point_in pop }} temp_point_in :| ( pop :| (\n"), "5\n|\n|");
}

}  // namespace
