#include "platform/drive_boundary.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "platform/settings.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Links followed one after the other before a chain counts as a loop, as
// the system counts them.
constexpr int kMostLinks = 40;

bool within(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // a trailing separator
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

// Inside the drive as written: under the root as it is named or as it
// really is (the root may itself be reached through a link).
bool named_inside(const fs::path& named, const fs::path& resolved_root) {
  std::error_code ec;
  const fs::path as_named = fs::absolute(named, ec).lexically_normal();
  return within(as_named, korva_root()) || within(as_named, resolved_root);
}

fs::path real_root() {
  std::error_code ec;
  return fs::weakly_canonical(korva_root(), ec);
}

// The place a path names with its links followed, inside the drive or not.
fs::path follow_links(const fs::path& host, int& error) {
  std::error_code ec;
  fs::path at = fs::absolute(host, ec);
  if (ec) at = host;
  for (int links = 0; links <= kMostLinks; ++links) {
    const fs::path folder = fs::weakly_canonical(at.parent_path(), ec);
    if (!ec) at = folder / at.filename();
    // A link to ".." (or one ending in it) names the folder above the one
    // it stands in: as written, "<root>/.." would look inside the root.
    if (at.filename() == ".." || at.filename() == ".") {
      at = at.lexically_normal();
      if (!at.has_filename()) at = at.parent_path();
    }
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    const fs::path next = fs::read_symlink(at, ec);
    if (ec) {
      error = ec.value();
      return {};
    }
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  error = ELOOP;
  return {};
}

}  // namespace

fs::path place_named(const fs::path& host, int& error) {
  const fs::path root = real_root();
  const fs::path place = follow_links(host, error);
  if (error || !named_inside(host, root) || within(place, root)) return place;
  error = EACCES;
  return {};
}

bool leads_out_of_drive(const fs::path& host) {
  if (!named_inside(host, real_root())) return false;
  int error = 0;
  place_named(host, error);
  // The entry itself stands in the folder above it: a link that is removed
  // or renamed is changed there, wherever it leads.
  if (!error) place_named(host.parent_path(), error);
  return error != 0;
}

}  // namespace platform
