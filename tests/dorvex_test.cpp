// dorvex end to end: small fake host executables made here, edited by the
// real program, checked byte by byte.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The program is looked up beside the main binary in the build tree, so KORVA_BIN must lie in the
// folder that holds tools/.
fs::path dorvex_path() { return fs::path(KORVA_BIN).parent_path() / "tools" / "dorvex" / "dorvex"; }

// Reads in binary mode so that bytes compare exactly. A file that does not open gives an empty
// string, so an empty result does not prove that the file exists.
std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Replaces the whole content. The stream closes on return, so the bytes are in the file before a
// child process opens it.
void spit(const fs::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << bytes;
}

// status is the exit code of a normal exit and -1 for a run that was ended by a signal.
struct Result {
  std::string out, err;
  int status = -1;
};

// An empty input gives dorvex end of file at its first read, and an empty cwd keeps the folder of
// the test process.
struct RunOptions {
  std::string input = {};
  fs::path cwd = {};
  bool unprivileged = false;  // drop root, so a file without write bits stays read-only
};

// Runs dorvex with its own standard input, output and error files.
Result run_dorvex(const std::vector<std::string>& args, const RunOptions& opt = {}) {
  // The process id keeps test processes running side by side apart, the counter keeps the runs
  // within one process apart.
  static std::atomic<int> counter{0};
  const fs::path io = fs::temp_directory_path() /
                      ("korva-dorvex-io-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  fs::create_directories(io);
  // The input must be written before the fork, since the child opens it straight away.
  spit(io / "in", opt.input);
  const std::string exe = dorvex_path().string();
  pid_t pid = fork();
  if (pid == 0) {
    // The three files are opened before the user is changed: descriptors already open stay usable,
    // while user 65534 might not be able to create files in this folder. Files instead of pipes
    // also mean that a long output cannot block the child while the parent just waits.
    const int in = open((io / "in").c_str(), O_RDONLY);
    const int out = open((io / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err = open((io / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // 125, 126 and 127 mark a failed set-up, apart from the 0, 1 and 2 the tests expect of dorvex.
    // _exit leaves without flushing the stream buffers copied from the parent or running its exit
    // handlers.
    if (!opt.cwd.empty() && chdir(opt.cwd.c_str()) != 0) _exit(126);
    // The group goes first: once the user id is no longer root, setgid would be refused.
    if (opt.unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(125);
    std::vector<std::string> all = {exe};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `all`, so that vector must be complete before this
    // loop and stay unchanged until execv.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  // A run that waits for ever is ended; it counts as status -1.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  int status = 0;
  // With WNOHANG waitpid returns 0 while the child still runs and its pid once it has ended, so
  // the loop can watch the deadline between polls.
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // The blocking wait collects the killed child and fills status with the signal, which makes
      // WIFEXITED false below and the result -1.
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The outputs must be read here, before the folder that holds them is removed.
  Result r{slurp(io / "out"), slurp(io / "err"), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  fs::remove_all(io);
  return r;
}

// A fake host executable: an MZ header with its allocation words, a decoy
// near-magic, and the parameter block at block_at.
struct Fixture {
  // The defaults are the state most tests start from. The heap that dorvex shows is max_alloc less
  // min_alloc, here 4096 - 50 = 4046, and minappmem counts units of 4 KB. With the block at 1000,
  // the name stands at file offset 1008 and the three words at 1058, 1060 and 1062.
  std::size_t size = 2048;
  std::size_t block_at = 1000;
  std::uint16_t min_alloc = 50;
  std::uint16_t max_alloc = 0x1000;
  std::string swapfile = "c:\\cwsdpmi.swp";
  std::int16_t pagetable = 0;
  std::uint16_t minappmem = 0;
  std::int16_t savepara = -1;
};

// Low byte first, whatever the byte order of the machine running the test: 150 becomes 96 00 in
// hex.
void put16(std::string& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

// The casts to unsigned char matter where char is signed: byte 0x96 would otherwise widen to -106
// and spoil the high byte.
std::uint16_t get16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

// Builds the image in memory. The size must reach past the decoy at 200 to 207, and block_at must
// not lie beyond the size, or the subtraction for `room` wraps.
std::string image_bytes(const Fixture& f) {
  std::string b(f.size, '\0');
  // The filler varies from byte to byte, so a stray write shows in a comparison. The value of 'C',
  // 67, is replaced by 1, so the filler cannot begin a magic by chance: at i = 45, 45 * 7 + 3 =
  // 318, and 318 % 251 = 67.
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>((i * 7 + 3) % 251 == 'C' ? 1 : (i * 7 + 3) % 251);
  b[0] = 'M';
  b[1] = 'Z';
  put16(b, 10, f.min_alloc);
  put16(b, 12, f.max_alloc);
  // The decoy shares six letters with the real magic and, in most fixtures, stands before it, so a
  // search that compares too few bytes stops at the wrong place.
  const std::string decoy = std::string("CWSPBLX") + '\0';
  b.replace(200, decoy.size(), decoy);
  const std::string magic = std::string("CWSPBLK") + '\0';
  // The number of block bytes that fit before the end of the file. With size 1020 and the block at
  // 1000 it is 20: the magic and 12 bytes of the name.
  const std::size_t room = std::min<std::size_t>(64, f.size - f.block_at);
  std::string block(64, '\0');
  block.replace(0, 8, magic);
  // As many bytes are replaced as are put in, so the block stays 64 long. The name field has 48
  // bytes, and a name of exactly 48 leaves no room for a closing 0.
  block.replace(8, f.swapfile.size(), f.swapfile);
  // These two bytes lie between the name and the first word. Their odd values reveal a write that
  // runs past the end of the name.
  block[56] = '\xAB';
  block[57] = '\xCD';
  put16(block, 58, static_cast<std::uint16_t>(f.pagetable));
  put16(block, 60, f.minappmem);
  put16(block, 62, static_cast<std::uint16_t>(f.savepara));
  // Replaces exactly `room` bytes by as many, so a cut block does not lengthen the file.
  b.replace(f.block_at, room, block.substr(0, room));
  return b;
}

// Gives each test a folder of its own with one image path in it. A test calls make() to write the
// image, runs dorvex on image() and compares now() with the bytes make() returned.
class DorvexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here skips the test body, so a missing build gives this one message and
    // not a row of puzzling failures.
    ASSERT_TRUE(fs::exists(dorvex_path())) << "build the dorvex target first: " << dorvex_path();
    static std::atomic<int> counter{0};
    dir_ = fs::temp_directory_path() / ("korva-dorvex-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // A folder left by an earlier process with the same id would otherwise bring its old files
    // into the test.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Set explicitly, whatever the umask: the run as user 65534 must be able to enter the folder
    // and read the image.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    image_ = dir_ / "host.exe";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes a fresh image over the old one, so a loop that calls it starts each case from the same
  // state.
  std::string make(const Fixture& f = {}) {
    const std::string bytes = image_bytes(f);
    spit(image_, bytes);
    return bytes;
  }
  std::string image() const { return image_.string(); }
  std::string now() const { return slurp(image_); }

  fs::path dir_, image_;
};

const std::string usage_text =
    "Usage: dorvex [-v] [-h] [cwsdpmi.exe] [field=value . . . ]\n"
    "-h = give help   -v = view info  field=value means set w/o prompt\n"
    "-field-            -description-\n"
    "swapfile           Full name of paging file (\"\" to disable)\n"
    "pagetable          Number of page tables to initially allocate (0=auto)\n"
    "minappmem          Minimum application memory desired before 640K paging\n"
    "savepara           Paragraphs of DOS memory to reserve when 640K paging\n"
    "heap               Paragraphs of memory for extra CWSDPMI internal heap\n";

// Builds the expected table: the value padded to 18 columns, a space, then the description.
std::string listing(const std::string& swap, const std::string& pages, const std::string& mem,
                    const std::string& para, const std::string& heap) {
  auto row = [](const std::string& v, const std::string& d) {
    std::string s = v;
    // Pads short values only, because resize would cut a longer one. A name of 48 characters
    // pushes its description to the right.
    if (s.size() < 18) s.resize(18, ' ');
    return s + " " + d + "\n";
  };
  return row("-value-", "-field description-") + row(swap, "Full name of paging file (\"\" to disable)") +
         row(pages, "Number of page tables to initially allocate (0=auto)") +
         row(mem, "Minimum application memory desired before 640K paging") +
         row(para, "Paragraphs of DOS memory to reserve when 640K paging") +
         row(heap, "Paragraphs of memory for extra CWSDPMI internal heap");
}

TEST_F(DorvexTest, ViewListsEveryFieldAndWritesNothing) {
  // The shown values follow from the stored words: 2048 units of 4 KB are 8Mb, 25 units are 100Kb,
  // and the heap is 150 - 50 = 100 or 5 - 10 = -5, so the difference is signed. The name of 48
  // characters has no closing 0 and must still end at the edge of its field.
  struct Case {
    Fixture fixture;
    std::string expected;
  } cases[] = {
      {{}, listing("c:\\cwsdpmi.swp", "0", "0Mb", "-1", "4046")},
      {{.max_alloc = 150, .swapfile = "", .pagetable = 12, .minappmem = 2048, .savepara = 300},
       listing("*Disabled*", "12", "8Mb", "300", "100")},
      {{.min_alloc = 10, .max_alloc = 5, .swapfile = std::string(48, 'w'), .minappmem = 25},
       listing(std::string(48, 'w'), "0", "100Kb", "-1", "-5")},
  };
  for (const auto& c : cases) {
    const std::string before = make(c.fixture);
    const Result r = run_dorvex({"-v", image()});
    EXPECT_EQ(r.status, 0);
    // The table is expected on the error stream, and standard output stays empty.
    EXPECT_EQ(r.err, c.expected);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(now(), before);
  }
}

TEST_F(DorvexTest, AssignmentsStoreEachFormAndTouchNothingElse) {
  // An empty name clears just its first byte, while a new name is filled with zeros to 48 bytes
  // and cut to 47 characters. Here a name ends at a space. Numbers may be hexadecimal or octal and
  // keep their low 16 bits: 70000 - 65536 = 4464 = 0x1170, stored as 70 11. Memory is given in
  // bytes, or with k or M, and rounded up to units of 4096: 4097 gives 2.
  struct Case {
    std::string assignment;
    std::size_t at;        // file offset of the bytes that change
    std::string expected;  // their new value
  } cases[] = {
      {"swapfile=\"\"", 1008, std::string(1, '\0') + ":\\cwsdpmi.swp"},
      {"swapfile=d:\\swap.tmp", 1008, "d:\\swap.tmp" + std::string(37, '\0')},
      {"swapfile=" + std::string(60, 's'), 1008, std::string(47, 's') + '\0'},
      {"swapfile=a b", 1008, "a" + std::string(47, '\0')},
      {"pagetable=0x10", 1058, std::string("\x10\x00", 2)},
      {"pagetable=010", 1058, std::string("\x08\x00", 2)},
      {"pagetable=-3", 1058, std::string("\xFD\xFF", 2)},
      {"pagetable=70000", 1058, std::string("\x70\x11", 2)},
      {"pagetable=abc", 1058, std::string("\x00\x00", 2)},
      {"minappmem=8M", 1060, std::string("\x00\x08", 2)},
      {"minappmem=100k", 1060, std::string("\x19\x00", 2)},
      {"minappmem=1", 1060, std::string("\x01\x00", 2)},
      {"minappmem=4096", 1060, std::string("\x01\x00", 2)},
      {"minappmem=4097x", 1060, std::string("\x02\x00", 2)},
      {"savepara=0x7fff", 1062, std::string("\xFF\x7F", 2)},
      {"heap=100", 12, std::string("\x96\x00", 2)},  // 100 + the minimum allocation 50
  };
  for (const auto& c : cases) {
    std::string expected = make();
    // The replacement has the length of what it replaces, so the comparison below covers the whole
    // file, its length included.
    expected.replace(c.at, c.expected.size(), c.expected);
    const Result r = run_dorvex({image(), c.assignment});
    EXPECT_EQ(r.status, 0) << c.assignment;
    EXPECT_EQ(r.out + r.err, "") << c.assignment;
    EXPECT_EQ(now(), expected) << c.assignment;
  }
}

TEST_F(DorvexTest, StoredMemoryShowsInItsUnit) {
  // A whole number of megabytes is shown in Mb, other amounts in Kb: 1m is 256 units and shows as
  // 1Mb, 1 byte rounds up to one unit and shows as 4Kb. Zero counts as whole megabytes.
  const struct {
    std::string value, shown;
  } cases[] = {{"8M", "8Mb"}, {"100k", "100Kb"}, {"1", "4Kb"}, {"1m", "1Mb"}, {"0", "0Mb"}};
  for (const auto& c : cases) {
    make();
    ASSERT_EQ(run_dorvex({image(), "minappmem=" + c.value}).status, 0);
    EXPECT_EQ(run_dorvex({"-v", image()}).err, listing("c:\\cwsdpmi.swp", "0", c.shown, "-1", "4046")) << c.value;
  }
}

TEST_F(DorvexTest, SeveralAssignmentsAtOnce) {
  make();
  const Result r = run_dorvex({image(), "swapfile=\"\"", "pagetable=7", "heap=100", "savepara=3"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(run_dorvex({"-v", image()}).err, listing("*Disabled*", "7", "0Mb", "3", "100"));
  EXPECT_EQ(get16(now(), 10), 50);
  // The heap is stored as the maximum allocation, 100 + 50 = 150, and the minimum above keeps its
  // value.
  EXPECT_EQ(get16(now(), 12), 150);
}

TEST_F(DorvexTest, RefusedAssignmentGivesUsageAndLeavesImageAlone) {
  const std::string before = make();
  const struct {
    std::string assignment, error;
  } cases[] = {
      {"swap=x", "Error: swap is not a valid field name.\n"},
      {"heap", "Error: heap is given no value (field=value).\n"},
      {"pagetable=", "Error: pagetable is given no value (field=value).\n"},
      {"swapfile= ", "Error: swapfile is given no value (field=value).\n"},
  };
  for (const auto& c : cases) {
    // The valid pagetable=9 stands before the refused word, so the unchanged image proves that
    // nothing is written until the whole command line has been accepted.
    const Result r = run_dorvex({image(), "pagetable=9", c.assignment});
    EXPECT_EQ(r.status, 1) << c.assignment;
    EXPECT_EQ(r.err, c.error + usage_text) << c.assignment;
    EXPECT_EQ(now(), before) << c.assignment;
  }

  // The message must repeat the name of 5000 characters uncut, which a fixed short buffer would
  // not manage.
  const std::string long_name(5000, 'n');
  const Result l = run_dorvex({image(), long_name + "=" + std::string(5000, 'v')});
  EXPECT_EQ(l.status, 1);
  EXPECT_EQ(l.err, "Error: " + long_name + " is not a valid field name.\n" + usage_text);
  EXPECT_EQ(now(), before);
}

TEST_F(DorvexTest, HelpPrintsUsage) {
  make();
  // Help wins over -v and over an image name, and it ends with status 1 like a refused command
  // line.
  for (const auto& args : std::vector<std::vector<std::string>>{{"-h"}, {"-v", "-h"}, {"-h", image()}}) {
    const Result r = run_dorvex(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, usage_text);
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(DorvexTest, QuestionsShowValuesAndTakeAnswers) {
  // Answers typed with DOS line ends are the same answers.
  for (const std::string input : {"d:\\paging file.swp\n\n8M\n\n0x20\n", "d:\\paging file.swp\r\n\r\n8M\r\n\r\n0x20\r\n",
                                  "d:\\paging file.swp\r\n\r\n8M\r\n\r\n0x20\r"}) {
    // The stored 25 units make the third question offer 100Kb, so the shown default is seen to
    // come from the image.
    make({.minappmem = 25});
    const Result r = run_dorvex({image()}, {.input = input});
    EXPECT_EQ(r.status, 0);
    // The questions follow each other on one line because the line ends typed by a user are not
    // echoed when the input is a file.
    EXPECT_EQ(r.out,
              "Full name of paging file (\"\" to disable) ? [c:\\cwsdpmi.swp] "
              "Number of page tables to initially allocate (0=auto) ? [0] "
              "Minimum application memory desired before 640K paging ? [100Kb] "
              "Paragraphs of DOS memory to reserve when 640K paging ? [-1] "
              "Paragraphs of memory for extra CWSDPMI internal heap ? [4046] ");
    EXPECT_EQ(run_dorvex({"-v", image()}).err, listing("d:\\paging file.swp", "0", "8Mb", "-1", "32"));
    // The 18 characters and their closing 0. A typed name keeps its space, unlike a name given on
    // the command line.
    EXPECT_EQ(now().substr(1008, 19), std::string("d:\\paging file.swp") + '\0');
    // The answer 0x20 is 32 paragraphs of heap, stored as 32 + 50 = 82.
    EXPECT_EQ(get16(now(), 12), 82);
  }
}

TEST_F(DorvexTest, EndOfInputKeepsTheRemainingValues) {
  make();
  // The input ends after the second answer. The three questions left without one count as answered
  // by an empty line.
  const Result r = run_dorvex({image()}, {.input = "\n5\n"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(run_dorvex({"-v", image()}).err, listing("c:\\cwsdpmi.swp", "5", "0Mb", "-1", "4046"));
}

TEST_F(DorvexTest, LongAnswerIsOneAnswer) {
  make();
  // If the long line were read in pieces, its rest would answer the next questions. The four empty
  // lines keep the other fields as they were, and the name is cut to 47 characters.
  const Result r = run_dorvex({image()}, {.input = std::string(5000, '7') + "\n\n\n\n\n"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(run_dorvex({"-v", image()}).err, listing(std::string(47, '7'), "0", "0Mb", "-1", "4046"));
}

TEST_F(DorvexTest, NothingSetWritesNothing) {
  const std::string before = make();
  // A time far in the past: writing the same bytes again would leave the content equal but move
  // the modification time, so the time is what reveals it.
  const utimbuf old{1000000000, 1000000000};
  ASSERT_EQ(utime(image_.c_str(), &old), 0);
  const Result r = run_dorvex({image()}, {.input = "\n\n\n\n\n"});
  EXPECT_EQ(r.status, 0);
  struct stat st{};
  ASSERT_EQ(stat(image_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1000000000);
  EXPECT_EQ(now(), before);
}

TEST_F(DorvexTest, ReadOnlyImageIsOnlyViewed) {
  const std::string before = make();
  fs::permissions(image_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Root may write in spite of the missing write bits, so this run gives up its rights first. The
  // assignment is dropped without an error status and the values are listed instead.
  const Result r = run_dorvex({image(), "pagetable=9"}, {.unprivileged = true});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, image() + " is read only, you can only view:\n");
  EXPECT_EQ(r.err, listing("c:\\cwsdpmi.swp", "0", "0Mb", "-1", "4046"));
  EXPECT_EQ(now(), before);
}

TEST_F(DorvexTest, RefusedImages) {
  // 30000 bytes is the smallest refused size; LargestImageThatFits covers 29999, the largest
  // accepted one.
  make({.size = 30000, .block_at = 20000});
  Result r = run_dorvex({"-v", image()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "Buffer not large enough to hold " + image() + " (30000 bytes).\n");

  make({.size = 40000, .block_at = 100});
  EXPECT_EQ(run_dorvex({image(), "heap=1"}).status, 1);

  std::string no_magic = image_bytes({});
  // Offset 1004 is the fifth letter of the magic at 1000. The decoy is still there, so this also
  // shows that a near match is not accepted.
  no_magic[1004] = 'X';
  spit(image_, no_magic);
  r = run_dorvex({image(), "heap=1"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "Parameter block magic not found in " + image() + "!\n");
  EXPECT_EQ(now(), no_magic);

  const std::string missing = (dir_ / "missing.exe").string();
  r = run_dorvex({"-v", missing});
  EXPECT_EQ(r.status, 1);
  // rfind with position 0 tests for a beginning only; the reason after the colon is left open.
  EXPECT_EQ(r.err.rfind(missing + ": ", 0), 0u) << r.err;
}

// What is no regular file is refused at once, as an image that does not
// open: a FIFO must not wait for a writer, nor /dev/zero be read as an image
// too large, nor a folder as one without the block.
TEST_F(DorvexTest, NoRegularFileIsRefusedAtOnce) {
  enum class Kind { fifo, link_to_zero, folder };
  const struct {
    Kind kind;
    const char* name;
    std::string error;
  } images[] = {
      {Kind::fifo, "fifo.exe", "No such device or address"},
      {Kind::link_to_zero, "zero.exe", "No such device or address"},
      {Kind::folder, "folder.exe", "Is a directory"},
  };
  for (const auto& i : images) {
    const std::string name = (dir_ / i.name).string();
    switch (i.kind) {
      case Kind::fifo: ASSERT_EQ(mkfifo(name.c_str(), 0666), 0); break;
      case Kind::link_to_zero: fs::create_symlink("/dev/zero", name); break;
      case Kind::folder: fs::create_directory(name); break;
    }
    // The three ways to run dorvex: view, assignment and questions. If one of them waited for a
    // writer on the FIFO, the deadline in run_dorvex would end it and the status would be -1.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-v", name}, std::vector<std::string>{name, "pagetable=3"}, std::vector<std::string>{name}}) {
      SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : std::string()));
      const Result r = run_dorvex(args);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, name + ": " + i.error + "\n");
    }
  }
}

TEST_F(DorvexTest, LargestImageThatFits) {
  // The second block ends with the file's last byte.
  for (const std::size_t block_at : {29000, 29935}) {
    // 29935 + 64 = 29999, so the second block fills the file to its end, while the first leaves
    // bytes behind it.
    make({.size = 29999, .block_at = block_at});
    const Result r = run_dorvex({image(), "pagetable=3"});
    EXPECT_EQ(r.status, 0) << block_at;
    ASSERT_EQ(now().size(), 29999u);
    EXPECT_EQ(get16(now(), block_at + 58), 3) << block_at;
  }
}

// A block is one the file holds whole: one that the end of the file cuts
// short, down to a magic without its 0 byte, is none, however dorvex is run,
// and the image keeps its bytes and its length.
TEST_F(DorvexTest, BlockCutShortByTheEndOfTheFileIsNone) {
  // The sizes leave 7, 8, 20, 63 and 9 bytes of the block. In the third case the short name itself
  // is complete in the file, yet the block is still refused.
  const struct {
    const char* title;
    Fixture fixture;
  } cases[] = {
      {"the magic without its 0 byte", {.size = 1007, .block_at = 1000}},
      {"the magic alone", {.size = 1008, .block_at = 1000}},
      {"part of the name", {.size = 1020, .block_at = 1000, .swapfile = "c:\\x"}},
      {"all but the last byte", {.size = 1063, .block_at = 1000}},
      {"the largest image, nine bytes of its block", {.size = 29999, .block_at = 29990}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const std::string before = make(c.fixture);
    const std::string not_found = "Parameter block magic not found in " + image() + "!\n";
    // The run with questions has answers waiting, so a block wrongly accepted would be written to
    // and the comparison would show it.
    const struct {
      std::vector<std::string> args;
      std::string answers;
    } runs[] = {{{"-v", image()}, ""}, {{image(), "pagetable=3"}, ""}, {{image()}, "d:\\s\n5\n\n\n\n"}};
    for (const auto& run : runs) {
      const Result r = run_dorvex(run.args, {.input = run.answers});
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, not_found);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(now(), before);
    }
  }
}

// The image is outside input: wherever its magics stand and wherever the
// file ends, a run leaves its length alone and changes only the block it
// reports, which the file holds whole.
TEST_F(DorvexTest, NoRunChangesTheImagesLength) {
  const std::string magic = std::string("CWSPBLK") + '\0';
  // The fixed seed repeats the same rounds on the same standard library, so the round number in a
  // failure message is enough to find the case again.
  std::mt19937 random(20240605);
  // Gives 0 to n - 1. n must be at least 1, since n - 1 would wrap at 0.
  auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  for (int round = 0; round < 64; ++round) {
    // About one image in eight has 29900 to 29999 bytes, just within the accepted size; the others
    // have 1 to 1500.
    const std::size_t size = below(8) == 0 ? 29900 + below(100) : 1 + below(1500);
    std::string bytes(size, '\0');
    for (auto& b : bytes) b = static_cast<char>(below(256));
    // A magic anywhere, and mostly one near the end, cut by it or not.
    std::vector<std::size_t> places;
    if (below(2) == 0) places.push_back(below(size));
    // Starts within the last 72 bytes, so a block of 64 sometimes just fits and is mostly cut. The
    // min keeps the subtraction from wrapping in a file shorter than that.
    if (below(4) != 0) places.push_back(size - 1 - below(std::min<std::size_t>(size, 72)));
    // Both counts are clipped to the same length, so the size stays: with 100 bytes and a start at
    // 97, just the three letters CWS are written.
    for (const std::size_t at : places) bytes.replace(at, std::min(magic.size(), size - at), magic, 0, size - at);
    spit(image_, bytes);
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(size) + " bytes");

    const std::size_t block = bytes.find(magic);
    // Looking at the first magic is enough: if its block does not fit, a later one, nearer to the
    // end, cannot fit either.
    const bool whole = block != std::string::npos && block + 64 <= size;
    std::string expected = bytes;
    if (whole) expected.replace(block + 58, 2, "\x34\x12");
    const Result r = run_dorvex({image(), "pagetable=0x1234"});
    EXPECT_EQ(r.status, whole ? 0 : 2);
    const std::string after = now();
    // The size must be checked before std::mismatch, which walks `expected` as far as `after`
    // reaches and would run past its end if the file had grown.
    ASSERT_EQ(after.size(), size);
    // Yields the offset of the first wrong byte, or the size when there is none, so a failure
    // prints one number instead of thousands of random bytes.
    const auto differ = std::mismatch(after.begin(), after.end(), expected.begin()).first - after.begin();
    EXPECT_EQ(differ, static_cast<std::ptrdiff_t>(size)) << "from this byte on, the image is not the one expected";
  }
}

TEST_F(DorvexTest, DefaultImageIsCwsdpmiInTheCurrentFolder) {
  // The fixture's path is changed before make(), so the image gets the name that dorvex looks for
  // in its current folder when no file is named.
  image_ = dir_ / "cwsdpmi.exe";
  make();
  const Result r = run_dorvex({"savepara=12"}, {.cwd = dir_});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(get16(now(), 1062), 12);
  EXPECT_EQ(run_dorvex({"-v"}, {.cwd = dir_}).err, listing("c:\\cwsdpmi.swp", "0", "0Mb", "12", "4046"));
}

}  // namespace
