#pragma once
// A drive C: of the bench's own: KORVA_ROOT names a fresh folder for as long
// as the bench runs, so no bench makes or changes the user's drive.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class ScratchDrive {
 public:
  explicit ScratchDrive(const std::string& name)
      : root_(std::filesystem::absolute(std::filesystem::temp_directory_path()) /
              (name + "-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(root_);
    setenv("KORVA_ROOT", root_.c_str(), 1);
  }
  ~ScratchDrive() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  ScratchDrive(const ScratchDrive&) = delete;
  ScratchDrive& operator=(const ScratchDrive&) = delete;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};
