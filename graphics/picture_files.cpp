#include "graphics/picture_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "platform/dos_path.hpp"

namespace korva::picture {

std::optional<std::vector<std::uint8_t>> read_exactly(const std::string& dos_name, std::size_t count) {
  platform::FileHandle f = platform::dos_fopen(dos_name, "rb");
  if (!f) return std::nullopt;
  std::vector<std::uint8_t> bytes(count);
  if (std::fread(bytes.data(), 1, count, f.get()) != count) return std::nullopt;
  return bytes;
}

namespace {

bool write_all(int fd, const std::vector<std::uint8_t>& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t w = ::write(fd, data.data() + done, data.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace

bool replace_file(const std::string& dos_name, const std::vector<std::uint8_t>& bytes) {
  if (platform::device_of(dos_name) != platform::Device::none) {
    const int fd = platform::dos_open(dos_name, O_WRONLY);
    if (fd < 0) return false;
    const bool ok = write_all(fd, bytes);
    return ::close(fd) == 0 && ok;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target = fs::weakly_canonical(platform::host_path(dos_name), ec);
  if (ec || fs::is_directory(target, ec)) return false;
  std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  struct stat old {};
  bool ok = write_all(fd, bytes);
  if (ok) {
    // A new file gets the usual mode; a replaced one keeps its own.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    fchmod(fd, ::stat(target.c_str(), &old) == 0 ? old.st_mode & 07777 : 0666 & ~mask);
  }
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok && std::rename(temp.c_str(), target.c_str()) == 0) return true;
  ::unlink(temp.c_str());
  return false;
}

}  // namespace korva::picture
