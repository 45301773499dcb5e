/*
 * Finishes a file write by committing it, and turns a failed commit into a message line that names
 * the cause and the file.
 */
#include "dos/file_commit.hpp"

#include "text/console_output.hpp"

namespace korva {

namespace {

const char* reason(int error) {
  switch (platform::write_failure_of(error)) {
    case platform::WriteFailure::disk_full: return "DISK FULL";
    case platform::WriteFailure::access_denied: return "ACCESS DENIED";
    case platform::WriteFailure::sharing_violation: return "SHARING VIOLATION";
    // Leaves the switch for the general text below.
    case platform::WriteFailure::other: break;
  }
  return "WRITE ERROR";
}

}  // namespace

bool commit_file(platform::AtomicFile& file, const std::string& name) {
  if (file.commit()) return true;
  print_line(("  " + std::string(reason(file.error())) + ": " + name + " NOT WRITTEN  ").c_str());
  return false;
}

}  // namespace korva
