// The palette of the graphics datafile, read through the library.
#include <allegro.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>

#include "graphics/graphics_datafile.hpp"
#include "graphics/module/palette_library.hpp"
#include "graphics/screen.hpp"
#include "platform/file_bytes.hpp"

namespace korva {

namespace {

struct DatafileDeleter {
  void operator()(DATAFILE* d) const noexcept { unload_datafile(d); }
};
using Datafile = std::unique_ptr<DATAFILE, DatafileDeleter>;

// Bytes held in an anonymous file in memory, sealed so that they can no
// longer change: the library's loader opens datafiles by name only, and
// under this file's name it reads exactly the bytes that were checked.
class SealedMemoryFile {
 public:
  explicit SealedMemoryFile(std::string_view bytes) : fd_(memfd_create("kq.dat", MFD_CLOEXEC | MFD_ALLOW_SEALING)) {
    if (fd_ < 0) return;
    for (std::size_t at = 0; at < bytes.size();) {
      const ssize_t n = write(fd_, bytes.data() + at, bytes.size() - at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      at += static_cast<std::size_t>(n);
    }
    sealed_ = fcntl(fd_, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) == 0;
  }
  ~SealedMemoryFile() {
    if (fd_ >= 0) close(fd_);
  }
  SealedMemoryFile(const SealedMemoryFile&) = delete;
  SealedMemoryFile& operator=(const SealedMemoryFile&) = delete;

  // The name under which it opens; nothing when it could not be made.
  std::optional<std::string> name() const {
    if (!sealed_) return std::nullopt;
    return "/proc/self/fd/" + std::to_string(fd_);
  }

 private:
  int fd_;
  bool sealed_ = false;
};

}  // namespace

bool palette_of_datafile_bytes(std::string_view bytes, Palette& palette) {
  if (!graphics_datafile_as_built(bytes)) return false;
  const SealedMemoryFile file(bytes);
  const std::optional<std::string> name = file.name();
  if (!name) return false;
  const Datafile data(load_datafile(name->c_str()));
  if (!data) return false;
  constexpr int kPaletteObject = 3;
  for (int i = 0; i <= kPaletteObject; ++i)
    if (data.get()[i].type == DAT_END) return false;
  const DATAFILE& object = data.get()[kPaletteObject];
  if (object.type != DAT_PALETTE || object.size < static_cast<long>(sizeof(PALETTE))) return false;
  palette_from_library(static_cast<const RGB*>(object.dat), palette);
  return true;
}

bool load_datafile_palette(const std::string& dos_name, Palette& palette) {
  // One byte more than the build's file: a longer one is refused unread.
  const std::optional<std::string> bytes =
      platform::read_file_bytes(graphics_file_path(dos_name), graphics_datafile_bytes().size() + 1);
  if (!bytes) return false;
  const FileWorkLibrary library;
  return library.ok() && palette_of_datafile_bytes(*bytes, palette);
}

}  // namespace korva
