// The tests that call the environment's code in this process find drive C:
// at its default place whenever KORVA_ROOT is unset (a test of the settings,
// or a word reached without a drive of its own). That place is a folder of
// this run's own, never the user's data folder: a test run leaves the
// user's drive C: to the first session.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

class ScratchDataHome {
 public:
  ScratchDataHome() : folder_(fs::absolute(fs::temp_directory_path()) / ("korva-data-home-" + std::to_string(getpid()))) {
    setenv("XDG_DATA_HOME", folder_.c_str(), 1);
  }
  ~ScratchDataHome() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  ScratchDataHome(const ScratchDataHome&) = delete;
  ScratchDataHome& operator=(const ScratchDataHome&) = delete;

 private:
  fs::path folder_;
};

const ScratchDataHome scratch_data_home;

}  // namespace
