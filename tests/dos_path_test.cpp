// Drive C:, DOS path mapping, the current folder and settings.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/dos_path.hpp"
#include "platform/settings.hpp"

namespace {

namespace fs = std::filesystem;

// Only builds a name and creates nothing. The process id keeps runs going on at the same time
// apart, and the counter keeps calls within one run apart: with pid 812 the first two calls for
// tag "t-" end in t-812-0 and t-812-1.
fs::path temp_name(const char* tag) {
  static std::atomic<int> counter{0};
  return fs::temp_directory_path() / (std::string(tag) + std::to_string(getpid()) + "-" + std::to_string(counter++));
}

// The stream is a temporary, so it is closed, and the bytes written out, by the end of the
// statement. A file already there is replaced.
void put(const fs::path& p, const std::string& bytes = "x") {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// Binary mode keeps "\r\n" as two bytes for the comparisons. A file that cannot be opened gives
// "", the same as an empty one.
std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Gives each test a drive root of its own under the temporary folder. The root, the environment
// and the host's current folder belong to the whole process, so SetUp and TearDown have to change
// them in step.
class DosPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_cwd_ = fs::current_path();
    root_ = temp_name("korva-dospath-");
    fs::remove_all(root_);
    setenv("KORVA_ROOT", root_.c_str(), 1);
    unsetenv("KORVA_CMDDRY");
    unsetenv("KORVA_CMDLOG");
    // Starts the process outside the new root, which the test of the current folder relies on when
    // it expects "\\" at first.
    fs::current_path(fs::temp_directory_path());
    // The variables must be set before this, since the settings take up a changed environment on a
    // reload.
    platform::reload_settings();
    (void)platform::korva_root();
  }
  void TearDown() override {
    // Leave the drive before it is deleted below. A process left standing in a removed folder has
    // no current path, and the next SetUp would fail when it asks for one.
    fs::current_path(saved_cwd_);
    unsetenv("KORVA_ROOT");
    platform::reload_settings();
    fs::remove_all(root_);
  }
  fs::path root_, saved_cwd_;
};

TEST_F(DosPathTest, FreshDriveGetsHomeFolderAndStarterText) {
  EXPECT_TRUE(fs::is_directory(root_ / "draun" / "draunian"));
  EXPECT_EQ(slurp(root_ / "draun" / "draunian" / "DEMO.TXT"), "hi\r\n");

  // An existing root is left as it is, apart from a missing home folder.
  const fs::path other = temp_name("korva-existing-");
  // Creating the folder first is what makes this root an existing one, so no DEMO.TXT may appear
  // in it.
  fs::create_directories(other);
  platform::prepare_drive(other);
  EXPECT_TRUE(fs::is_directory(other / "draun" / "draunian"));
  EXPECT_FALSE(fs::exists(other / "draun" / "draunian" / "DEMO.TXT"));
  fs::remove_all(other);
}

TEST_F(DosPathTest, SettingsComeFromTheEnvironment) {
  const fs::path xdg = temp_name("korva-xdg-");
  // Copied into a string at once, because the pointer from getenv need not outlive the setenv
  // below.
  const std::string data_home = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  // SetUp's root has to go, so that the drive's place is worked out from XDG_DATA_HOME.
  unsetenv("KORVA_ROOT");
  setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  setenv("KORVA_CMDDRY", "1", 1);
  setenv("KORVA_COM2", "/dev/pts/9", 1);
  platform::reload_settings();
  EXPECT_EQ(platform::korva_root(), xdg / "korva" / "c");
  EXPECT_TRUE(fs::is_directory(xdg / "korva" / "c" / "draun" / "draunian"));
  EXPECT_TRUE(platform::settings().cmd_dry);
  EXPECT_EQ(platform::settings().com1, "/dev/ttyS0");
  EXPECT_EQ(platform::settings().com2, "/dev/pts/9");
  EXPECT_EQ(platform::host_path("COM2"), "/dev/pts/9");
  setenv("XDG_DATA_HOME", data_home.c_str(), 1);  // the run's own, never the user's
  unsetenv("KORVA_COM2");
  fs::remove_all(xdg);
}

TEST_F(DosPathTest, PathsMapUnderTheRootWithoutRegardToCase) {
  put(root_ / "draun" / "draunian" / "Mixed.Txt");
  put(root_ / "VINTREKS" / "a.txt");
  put(root_ / "vintreks" / "b.txt");
  // Three folders that differ only in case need a host file system that tells case apart. "\\CaSe"
  // equals none of them, so the first in byte order is taken: 'A' sorts before 'a', which gives
  // CASE.
  for (const char* n : {"Case", "CASE", "case"}) fs::create_directories(root_ / n);
  ASSERT_TRUE(platform::change_folder("\\draun\\draunian"));

  const fs::path home = root_ / "draun" / "draunian";
  // The relative rows start from the folder set above, two levels deep: of the four ".." in
  // "..\\..\\..\\..\\x", two reach the root and the other two change nothing. Rows such as
  // folder1/3.qvp name nothing that exists, and still get a host path.
  const struct {
    const char* dos;
    fs::path host;
  } cases[] = {
      {"\\draun\\draunian", home},
      {"C:\\DRAUN\\DRAUNIAN\\mixed.txt", home / "Mixed.Txt"},
      {"/DRAUN/draunian/NEW.TXT", home / "NEW.TXT"},  // a new name stays as written
      {"mixed.TXT", home / "Mixed.Txt"},
      {"folder1/3.qvp", home / "folder1" / "3.qvp"},
      {"..\\..\\..\\..\\x", root_ / "x"},  // never above the root
      {"\\..\\draun", root_ / "draun"},
      {"\\Vintreks\\A.TXT", root_ / "VINTREKS" / "a.txt"},  // first variant in sorted order
      {"\\vintreks\\B.TXT", root_ / "vintreks" / "b.txt"},
      {"\\case", root_ / "case"},                           // exact match first
      {"\\CaSe", root_ / "CASE"},
      {"  \\draun\\  ", root_ / "draun"},
      {"c:", home},
      {".\\.\\mixed.txt", home / "Mixed.Txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::host_path(c.dos), c.host.string()) << c.dos;
}

// Drive C: is the only drive: a path on another names nothing on the host,
// and the current folder cannot move there.
TEST_F(DosPathTest, OnlyDriveCExists) {
  ASSERT_TRUE(platform::change_folder("\\draun\\draunian"));
  // A drive letter counts only at the start, after any blanks, so the "d:" inside "\\x\\d:y" is
  // part of a name. In "b:NUL" the foreign drive decides, not the device name.
  const struct {
    const char* dos;
    bool on_c;
  } cases[] = {{"C:\\draun", true}, {"c:demo.txt", true}, {"demo.txt", true},  {"\\x\\d:y", true},
               {"D:\\draun", false}, {"a:demo.txt", false}, {"  Z:\\", false}, {"q:", false}, {"b:NUL", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(platform::valid_dos_name(c.dos), c.on_c) << c.dos;
    EXPECT_EQ(platform::host_path(c.dos).starts_with(root_.string()), c.on_c) << c.dos;
    if (!c.on_c) {
      EXPECT_FALSE(platform::change_folder(c.dos)) << c.dos;
    }
  }
  EXPECT_EQ(platform::current_folder(), "\\draun\\draunian");
}

TEST_F(DosPathTest, DeviceNames) {
  using platform::Device;
  // Only the last part of a path can name a device, and it must match whole once its extension or
  // closing colon is off: "nul.txt" is NUL, while "NULL" and "\\nul\\x.txt" are not.
  const struct {
    const char* dos;
    Device dev;
  } cases[] = {{"NUL", Device::nul},   {"nul.txt", Device::nul},   {"\\x\\Nul", Device::nul},
               {"C:NUL", Device::nul}, {"COM1", Device::com1},     {"com2:", Device::com2},
               {"NULL", Device::none}, {"COM3", Device::none},     {"\\nul\\x.txt", Device::none}};
  for (const auto& c : cases) EXPECT_EQ(platform::device_of(c.dos), c.dev) << c.dos;
  EXPECT_EQ(platform::host_path("nul"), "/dev/null");
}

TEST_F(DosPathTest, CurrentFolderFollowsChangesAndTheHostFolder) {
  EXPECT_EQ(platform::current_folder(), "\\");  // started outside the drive
  EXPECT_EQ(fs::current_path(), root_);

  ASSERT_TRUE(platform::change_folder("\\DRAUN\\DRAUNIAN\\"));
  // The answer takes the host's spelling and drops the closing backslash, whatever was typed.
  EXPECT_EQ(platform::current_folder(), "\\draun\\draunian");
  EXPECT_EQ(fs::current_path(), root_ / "draun" / "draunian");

  // Makes "..\\file" exist, so that it is refused for not being a folder rather than for being
  // missing.
  put(root_ / "draun" / "file");
  for (const char* bad : {"\\nowhere", "..\\file", "NUL", ""}) {
    EXPECT_FALSE(platform::change_folder(bad)) << bad;
    EXPECT_EQ(platform::current_folder(), "\\draun\\draunian");
  }
  ASSERT_TRUE(platform::change_folder(".."));
  EXPECT_EQ(platform::current_folder(), "\\draun");
  ASSERT_TRUE(platform::change_folder("..\\..\\.."));
  EXPECT_EQ(platform::current_folder(), "\\");

  // Starting inside the drive picks the host folder up.
  fs::current_path(root_ / "draun" / "draunian");
  // The host folder was changed directly, not through change_folder, so the remembered folder must
  // be dropped before the next question.
  platform::forget_current_folder();
  EXPECT_EQ(platform::current_folder(), "\\draun\\draunian");
  EXPECT_EQ(platform::dos_form(root_ / "draun"), "\\draun");
  // A host path outside the root has no DOS form, and the answer is empty.
  EXPECT_EQ(platform::dos_form("/"), "");
}

TEST_F(DosPathTest, WildcardPatterns) {
  // "*.*" takes README although it has no dot. A '?' stands for exactly one character, so "d?mo"
  // refuses "dmo", and the pattern must use up the whole name, so "*.TXT" refuses "demo.txt2".
  const struct {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {{"*.*", "README", true},    {"*.*", "a.b", true},      {"*.TXT", "demo.txt", true},
               {"*.TXT", "demo.txt2", false}, {"D?MO.*", "demo.txt", true}, {"d?mo", "dmo", false},
               {"*", "x.y", true},         {"TONES1*.BAT", "tones14.bat", true}, {"a*b*c", "aXbYc", true},
               {"a*b*c", "aXbY", false},   {"DEMO.TXT", "Demo.Txt", true}};
  for (const auto& c : cases) EXPECT_EQ(platform::wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
  EXPECT_TRUE(platform::has_wildcards("*.x"));
  EXPECT_FALSE(platform::has_wildcards("x.y"));
}

// A matcher that says plainly what a pattern means: at each '*' every split
// of the rest of the name is tried. It takes time exponential in the number
// of '*'s, so it stands here only, as the measure of the matcher's answers.
bool reference_from(const std::string& pat, std::size_t p, const std::string& name, std::size_t n) {
  const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  while (p < pat.size()) {
    if (pat[p] == '*') {
      // Runs up to and including name.size(), so a '*' may take nothing or all that is left. For
      // "a*c" on "abc", k = 1 sets 'c' against 'b' and fails, then k = 2 meets the 'c' and ends
      // the name.
      for (std::size_t k = n; k <= name.size(); ++k)
        if (reference_from(pat, p + 1, name, k)) return true;
      return false;
    }
    // The length is tested first, so name[n] is not read past the end.
    if (n >= name.size() || (pat[p] != '?' && fold(pat[p]) != fold(name[n]))) return false;
    ++p;
    ++n;
  }
  return n == name.size();
}

// "*.*" is set apart because, read character by character, it would demand a dot.
bool reference_match(const std::string& pattern, const std::string& name) {
  return pattern == "*.*" || reference_from(pattern, 0, name, 0);
}

// Random short names and patterns over a few characters, so that matches,
// near misses, runs of '*' and case variants all come up often.
TEST(WildcardMatch, AnswersAsTheReferenceOnRandomNamesAndPatterns) {
  std::mt19937 random(44061);
  // No pattern character equals \x01, so only a wildcard can match it.
  const std::string name_chars = "aAbB.x\x01";
  const std::string pattern_chars = "aAbB.x**??";
  const auto text = [&](const std::string& chars, std::size_t longest) {
    // Lengths start at 0, so empty names and empty patterns are tried too.
    std::string s(random() % (longest + 1), ' ');
    for (auto& c : s) c = chars[random() % chars.size()];
    return s;
  };
  int matches = 0;
  for (int i = 0; i < 200000; ++i) {
    const std::string name = text(name_chars, 9);
    const std::string pattern = i % 50 == 0 ? "*.*" : text(pattern_chars, 7);
    const bool expected = reference_match(pattern, name);
    ASSERT_EQ(platform::wildcard_match(pattern, name), expected) << "pattern \"" << pattern << "\" name \"" << name << "\"";
    matches += expected;
  }
  // The fixed "*.*" comes up 4000 times in 200000 rounds and matches each time, so passing 10000
  // takes matches from the random patterns as well.
  EXPECT_GT(matches, 10000) << "the names and patterns match often enough to try both answers";
}

TEST_F(DosPathTest, DosFopenGoesThroughTheMapping) {
  ASSERT_TRUE(platform::change_folder("\\draun\\draunian"));
  {
    auto f = platform::dos_fopen("demo.txt", "rt");
    ASSERT_TRUE(f);
    char buf[8] = {};
    // Eight bytes are asked for and the four of "hi\r\n" come back, even in mode "rt".
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, f.get()), 4u);  // no translation here
  }
  {
    // The block ends the handle's life, which closes the file and flushes the "z" before it is
    // read back.
    auto f = platform::dos_fopen("\\draun\\New.Dat", "wb");
    ASSERT_TRUE(f);
    std::fputs("z", f.get());
  }
  EXPECT_EQ(slurp(root_ / "draun" / "New.Dat"), "z");
  EXPECT_FALSE(platform::dos_fopen("\\draun", "r"));  // a folder is not a file
  EXPECT_FALSE(platform::dos_fopen("missing.txt", "r"));
  auto nul = platform::dos_fopen("NUL", "w");
  ASSERT_TRUE(nul);
  EXPECT_GT(std::fputs("gone", nul.get()), -1);
}

// Only a regular file opens, in every mode and never waiting: a FIFO
// without a writer (or a reader) would wait for ever, /dev/zero never ends.
// The devices of the drive's own names still open.
TEST_F(DosPathTest, OnlyRegularFilesOpenAndNothingWaits) {
  ASSERT_TRUE(platform::change_folder("\\draun\\draunian"));
  const fs::path home = root_ / "draun" / "draunian";
  put(home / "file.txt", "x");
  fs::create_symlink("file.txt", home / "link.txt");
  ASSERT_EQ(mkfifo((home / "fifo").c_str(), 0666), 0);
  fs::create_symlink("/dev/zero", home / "zero");
  fs::create_directory(home / "sub");
  const struct {
    const char* name;
    int error;  // 0: it opens
  } cases[] = {{"file.txt", 0}, {"link.txt", 0}, {"new.txt", 0}, {"fifo", ENXIO}, {"zero", ENXIO}, {"sub", EISDIR}};
  for (const auto& c : cases) {
    for (const char* mode : {"rt", "rb+", "a", "w"}) {
      SCOPED_TRACE(std::string(c.name) + " " + mode);
      // Removed before each mode, so that "a" and "w" have to create it. The reading modes cannot,
      // and are skipped for this name.
      fs::remove(home / "new.txt");
      if (mode[0] == 'r' && c.name == std::string("new.txt")) continue;
      // Cleared so that an error left by an earlier case cannot pass for this one's.
      errno = 0;
      const platform::FileHandle f = platform::dos_fopen(c.name, mode);
      EXPECT_EQ(f != nullptr, c.error == 0);
      if (c.error) {
        EXPECT_EQ(errno, c.error);
      }
    }
    for (const int flags : {O_RDONLY, O_RDWR, O_WRONLY | O_CREAT}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(flags));
      if (c.name == std::string("new.txt") && !(flags & O_CREAT)) continue;
      const int fd = platform::dos_open(c.name, flags);
      EXPECT_EQ(fd >= 0, c.error == 0);
      if (fd >= 0) {
        // The descriptor handed back must not carry O_NONBLOCK, whatever was used to keep the
        // opening from waiting.
        EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "reads wait for the disk as usual";
        close(fd);
      }
    }
  }
  // The writing modes must not have put a regular file in the FIFO's place.
  EXPECT_TRUE(fs::is_fifo(home / "fifo"));
  EXPECT_TRUE(platform::dos_fopen("NUL", "rb"));
  EXPECT_FALSE(platform::dos_fopen("file.txt", "q")) << "no mode of fopen's";
}

}  // namespace
