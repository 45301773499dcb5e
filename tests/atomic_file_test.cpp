// Whole-or-nothing writes of user files: a failure at any point leaves the old
// file byte for byte and nothing beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/atomic_file.hpp"
#include "platform/settings.hpp"
#include "tests/e2e.hpp"

namespace {

namespace fs = std::filesystem;
using platform::AtomicFile;

class AtomicFileTest : public ::testing::Test {
 protected:
  // The folder lies in a drive C: of its own.
  void SetUp() override {
    dir_ = e2e::fresh_root() / "files";
    fs::create_directories(dir_);
    setenv("KORVA_ROOT", dir_.parent_path().c_str(), 1);
    platform::reload_settings();
  }
  void TearDown() override {
    platform::simulate_full_disk_after(-1);
    unsetenv("KORVA_ROOT");
    platform::reload_settings();
  }

  fs::path put(const std::string& name, const std::string& bytes) const {
    e2e::put_file(dir_, name, bytes);
    return dir_ / name;
  }
  // Entries of the folder: a left-over temporary file shows here.
  std::size_t entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }
  // Writes `bytes` through the layer and commits; the error, 0 when none.
  static int write(const fs::path& target, const std::string& bytes, AtomicFile::Mode mode) {
    AtomicFile f = AtomicFile::open(target, mode);
    if (!f) return f.error();
    std::fwrite(bytes.data(), 1, bytes.size(), f.get());
    return f.commit() ? 0 : f.error();
  }
  fs::path dir_;
};

TEST_F(AtomicFileTest, ReplacesAndAppendsWhenAllGoesWell) {
  const fs::path old = put("old.txt", "old contents");
  fs::permissions(old, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(write(old, "new", AtomicFile::Mode::replace), 0);
  EXPECT_EQ(e2e::read_file(old), "new");
  EXPECT_EQ(fs::status(old).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(write(old, "+more", AtomicFile::Mode::append), 0);
  EXPECT_EQ(e2e::read_file(old), "new+more");
  EXPECT_EQ(write(dir_ / "made.txt", "x", AtomicFile::Mode::replace), 0);
  EXPECT_EQ(write(dir_ / "made2.txt", "y", AtomicFile::Mode::append), 0);
  EXPECT_EQ(e2e::read_file(dir_ / "made2.txt"), "y");
  EXPECT_EQ(entries(), 3u);

  // A symbolic link stays a link; the file it names gets the contents.
  fs::create_symlink("old.txt", dir_ / "link");
  EXPECT_EQ(write(dir_ / "link", "via link", AtomicFile::Mode::replace), 0);
  EXPECT_TRUE(fs::is_symlink(dir_ / "link"));
  EXPECT_EQ(e2e::read_file(old), "via link");
  // A device is written in place.
  EXPECT_EQ(write("/dev/null", "gone", AtomicFile::Mode::replace), 0);
}

TEST_F(AtomicFileTest, AFailureLeavesTheOldFileWhole) {
  const std::string before(100000, 'o');
  const fs::path old = put("old.txt", before);
  const struct {
    const char* what;
    long long disk_left;
    AtomicFile::Mode mode;
    const char* target;
  } cases[] = {
      {"disk full at once", 0, AtomicFile::Mode::replace, "old.txt"},
      {"disk full half way", 70000, AtomicFile::Mode::replace, "old.txt"},
      {"disk full while appending", 10, AtomicFile::Mode::append, "old.txt"},
      {"a new file", 10, AtomicFile::Mode::replace, "new.txt"},
      {"a new file appended", 10, AtomicFile::Mode::append, "new.txt"},
  };
  for (const auto& c : cases) {
    platform::simulate_full_disk_after(c.disk_left);
    EXPECT_EQ(write(dir_ / c.target, std::string(200000, 'n'), c.mode), ENOSPC) << c.what;
    EXPECT_EQ(e2e::read_file(old), before) << c.what;
    EXPECT_FALSE(fs::exists(dir_ / "new.txt")) << c.what;
    EXPECT_EQ(entries(), 1u) << c.what;
  }
  platform::simulate_full_disk_after(-1);

  // Abandoned without a commit.
  {
    AtomicFile f = AtomicFile::open(old);
    std::fputs("partial", f.get());
  }
  EXPECT_EQ(e2e::read_file(old), before);
  EXPECT_EQ(entries(), 1u);
}

TEST_F(AtomicFileTest, ReadOnlyFilesAndFoldersAreRefused) {
  const fs::path locked = put("locked.txt", "keep");
  fs::permissions(locked, fs::perms::owner_read);
  for (const auto mode : {AtomicFile::Mode::replace, AtomicFile::Mode::append})
    EXPECT_EQ(write(locked, "lost", mode), EACCES);
  EXPECT_EQ(e2e::read_file(locked), "keep");
  fs::create_directories(dir_ / "sub");
  EXPECT_EQ(write(dir_ / "sub", "x", AtomicFile::Mode::replace), EISDIR);
  EXPECT_EQ(write(dir_ / "missing" / "x.txt", "x", AtomicFile::Mode::replace), ENOENT);
  EXPECT_EQ(entries(), 2u);
}

// While an append is under way its file is held: another append, a
// replacing write, and one that began before the append made the file, fail
// with EBUSY and change nothing. A replacing write under way keeps appends
// out the same way. Once the first write is final, the others go on.
TEST_F(AtomicFileTest, AWriteUnderWayKeepsAnAppendOut) {
  const auto append = AtomicFile::Mode::append, replace = AtomicFile::Mode::replace;
  const fs::path log = dir_ / "log.txt";
  {
    put("log.txt", "old");
    AtomicFile first = AtomicFile::open(log, append);
    ASSERT_TRUE(first);
    EXPECT_EQ(write(log, "x", append), EBUSY);
    EXPECT_EQ(write(log, "x", replace), EBUSY);
    std::fputs("+first", first.get());
    EXPECT_TRUE(first.commit());
    EXPECT_EQ(write(log, "+then", append), 0);
    EXPECT_EQ(e2e::read_file(log), "old+first+then");
  }
  {
    fs::remove(log);
    AtomicFile early = AtomicFile::open(log, replace);
    AtomicFile made = AtomicFile::open(log, append);
    ASSERT_TRUE(early && made);
    std::fputs("early", early.get());
    EXPECT_FALSE(early.commit());
    EXPECT_EQ(early.error(), EBUSY);
    std::fputs("made", made.get());
    EXPECT_TRUE(made.commit());
    EXPECT_EQ(e2e::read_file(log), "made");
  }
  {
    AtomicFile replacing = AtomicFile::open(log, replace);
    ASSERT_TRUE(replacing);
    EXPECT_EQ(write(log, "x", append), EBUSY);
    EXPECT_EQ(write(log, "x", replace), 0) << "replacing writes do not keep each other out";
    std::fputs("new", replacing.get());
    EXPECT_TRUE(replacing.commit());
    EXPECT_EQ(e2e::read_file(log), "new");
  }
  EXPECT_EQ(entries(), 1u);
}

// A symbolic link stays a link and the file it names gets the contents,
// whether that file exists yet or not; a link that leads out of drive C: is
// not followed (the write is refused and touches nothing).
TEST_F(AtomicFileTest, ALinkIsWrittenWhereItLeadsInsideTheDrive) {
  const fs::path root = dir_.parent_path();
  const fs::path elsewhere = e2e::fresh_root();  // another drive: outside this one
  const auto replace = AtomicFile::Mode::replace, append = AtomicFile::Mode::append;
  const struct {
    const char* what;
    std::string link_to;
    AtomicFile::Mode mode;
    int error;
    const char* written;  // the file that gets the contents, below the folder
    const char* contents;
  } cases[] = {
      {"to a file", "old.txt", replace, 0, "old.txt", "new"},
      {"to a file, appended", "old.txt", append, 0, "old.txt", "oldnew"},
      {"to no file yet", "made.txt", replace, 0, "made.txt", "new"},
      {"to no file yet, appended", "made.txt", append, 0, "made.txt", "new"},
      {"to no file yet in a folder", "sub/made.txt", replace, 0, "sub/made.txt", "new"},
      {"to no file yet, by its whole path", (dir_ / "made.txt").string(), replace, 0, "made.txt", "new"},
      {"to a link to no file yet", "second", replace, 0, "made.txt", "new"},
      {"up and down inside the drive", "../files/made.txt", replace, 0, "made.txt", "new"},
      {"to a file outside", (elsewhere / "theirs.txt").string(), replace, EACCES, nullptr, nullptr},
      {"to a file outside, appended", (elsewhere / "theirs.txt").string(), append, EACCES, nullptr, nullptr},
      {"to no file yet outside", (elsewhere / "made.txt").string(), replace, EACCES, nullptr, nullptr},
      {"out of the drive by ..", "../../made-outside.txt", replace, EACCES, nullptr, nullptr},
      {"to itself", "link", replace, ELOOP, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::remove_all(elsewhere);
    fs::create_directories(dir_ / "sub");
    put("old.txt", "old");
    e2e::put_file(elsewhere, "theirs.txt", "theirs");
    fs::create_symlink("made.txt", dir_ / "second");
    fs::create_symlink(c.link_to, dir_ / "link");
    EXPECT_EQ(write(dir_ / "link", "new", c.mode), c.error);
    std::error_code ec;
    EXPECT_EQ(fs::read_symlink(dir_ / "link", ec), fs::path(c.link_to)) << "the link stays as it was";
    const std::string written = c.written ? c.written : "";
    if (!written.empty()) {
      EXPECT_EQ(e2e::read_file(dir_ / written), c.contents);
    }
    if (written != "old.txt") {
      EXPECT_EQ(e2e::read_file(dir_ / "old.txt"), "old");
    }
    EXPECT_EQ(e2e::read_file(elsewhere / "theirs.txt"), "theirs");
    EXPECT_EQ(entries(), written == "made.txt" ? 5u : 4u) << "nothing left beside";
    for (const auto& e : fs::directory_iterator(elsewhere))
      EXPECT_EQ(e.path().filename(), "theirs.txt") << "nothing made outside";
    EXPECT_FALSE(fs::exists(root.parent_path() / "made-outside.txt"));
  }
  // A folder that a link puts outside: the same.
  fs::create_symlink(elsewhere, dir_ / "away");
  for (const char* name : {"theirs.txt", "made.txt"}) {
    EXPECT_EQ(write(dir_ / "away" / name, "new", replace), EACCES) << name;
    EXPECT_EQ(write(dir_ / "away" / name, "new", append), EACCES) << name;
  }
  EXPECT_EQ(e2e::read_file(elsewhere / "theirs.txt"), "theirs");
  EXPECT_FALSE(fs::exists(elsewhere / "made.txt"));
}

}  // namespace
