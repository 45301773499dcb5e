/*
 * Carries out the simpler commands of the interpreter and holds the table that maps every built-in
 * word to its routine. A word goes through find_builtin, and the routine found gets its arguments,
 * output and input in a BuiltinCall. Routines answer through CommandOutput, so the same code
 * serves the console and a redirected file, and return 0 for success or 1 after showing a message.
 * Keys and screen clearing go through command_hooks.
 */
#include "platform/builtin_commands.hpp"

#include <sys/time.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/command_hooks.hpp"
#include "platform/console.hpp"
#include "platform/drive_boundary.hpp"
#include "platform/work_files.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

struct Entry {
  const char* name;
  Builtin routine;
};

// Names must stand here in upper case, because find_builtin folds only the typed word before it
// compares. Aliases such as MD and MKDIR share one routine.
constexpr Entry kBuiltins[] = {
    {"CD", command_cd},       {"CHDIR", command_cd},   {"MD", command_md},         {"MKDIR", command_md},
    {"RD", command_rd},       {"RMDIR", command_rd},   {"DIR", command_dir},       {"COPY", command_copy},
    {"TYPE", command_type},   {"DEL", command_del},    {"ERASE", command_del},     {"REN", command_ren},
    {"RENAME", command_ren},  {"CLS", command_cls},    {"TIME", command_time},     {"MORE", command_more},
    {"PAUSE", command_pause},
};

bool is_folder(const std::string& host) {
  std::error_code ec;
  return fs::is_directory(host, ec);
}

// Removes a folder that holds nothing but work files left by an
// interrupted write (listings do not show them, so to the user it is
// empty), those files with it. False when it holds anything else.
bool remove_empty_folder(const std::string& host) {
  // Collected first and deleted only after the whole folder has been read, so a folder that turns
  // out to hold a user's file loses nothing.
  std::vector<fs::path> leftovers;
  std::error_code ec;
  for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code sec;
    // symlink_status does not follow links, so a link that bears a work file's name counts as
    // other contents and keeps the folder.
    if (!is_work_file_name(it->path().filename().string()) || it->symlink_status(sec).type() != fs::file_type::regular)
      return false;
    leftovers.push_back(it->path());
  }
  if (ec) return false;
  for (const auto& f : leftovers) fs::remove(f, ec);
  // Not recursive: a leftover that could not be deleted, or a file that appeared since the scan,
  // makes this fail and the folder stays.
  return fs::remove(host, ec) && !ec;
}

}  // namespace

void CommandOutput::write(std::string_view bytes) {
  if (file_) {
    for (const char c : bytes) {
      if (c == '\n') std::fputc('\r', file_.get());
      std::fputc(c, file_.get());
    }
  } else {
    console_out(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
}

bool CommandOutput::finish() {
  if (!file_ || file_.commit()) return true;
  // Shown with say() and not write(), as the reason belongs on the console even when the output
  // was redirected.
  say(write_failure_text(file_.error()));
  return false;
}

std::string write_failure_text(int error) {
  switch (write_failure_of(error)) {
    case WriteFailure::disk_full: return "Insufficient disk space";
    case WriteFailure::access_denied: return "Access denied";
    case WriteFailure::sharing_violation: return "Sharing violation";
    case WriteFailure::other: break;
  }
  return "File creation error";
}

std::string creation_failure_text(int error) {
  // Differs from write_failure_text: EACCES gives "File creation error" here, but "Access denied"
  // there.
  return write_failure_of(error) == WriteFailure::sharing_violation ? "Sharing violation" : "File creation error";
}

void say(const std::string& text) {
  const std::string line = text + "\n";  // a name in the text may hold any byte
  console_out(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
}

Builtin find_builtin(const std::string& word) {
  const std::string up = fold_upper(word);
  for (const auto& e : kBuiltins)
    if (up == e.name) return e.routine;
  return nullptr;
}

const std::vector<std::string>& builtin_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const auto& e : kBuiltins) n.emplace_back(e.name);
    // These two have no entry in the table, so find_builtin returns null for them although they
    // are listed here.
    n.emplace_back("ECHO");
    n.emplace_back("REM");
    return n;
  }();
  return names;
}

std::vector<std::string> operands(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  // Only a slash with exactly one character after it is dropped: "/W" goes, while "/" and "/WP"
  // stay as operands.
  for (const auto& a : args)
    if (a.size() != 2 || a[0] != '/') out.push_back(a);
  return out;
}

bool has_switch(const std::vector<std::string>& args, char letter) {
  for (const auto& a : args)
    if (a.size() == 2 && a[0] == '/' && fold_upper(a.substr(1)) == fold_upper(std::string(1, letter))) return true;
  return false;
}

bool ask_yes_no(CommandOutput& out, const std::string& question) {
  out.write(question);
  console_sync();
  const std::uint8_t key = command_hooks.wait_key();
  // Only printable ASCII is echoed; Enter (13), for example, shows just the line end.
  if (key >= 32 && key < 127) out.write(std::string(1, static_cast<char>(key)));
  out.write("\n");
  return key == 'y' || key == 'Y';
}

int command_cd(const BuiltinCall& c) {
  const auto ops = operands(c.args);
  if (!ops.empty() && on_another_drive(ops[0])) {
    c.out.line("Invalid drive");
    return 1;
  }
  // Other drives were turned away above, so a bare "C:" asks for the current folder just as no
  // operand does.
  if (ops.empty() || (ops[0].size() == 2 && ops[0][1] == ':')) {
    c.out.line("C:" + current_folder());
    return 0;
  }
  if (!change_folder(ops[0])) {
    c.out.line("Invalid directory");
    return 1;
  }
  return 0;
}

int command_md(const BuiltinCall& c) {
  const auto ops = operands(c.args);
  if (ops.empty()) {
    c.out.line("Required parameter missing");
    return 1;
  }
  const std::string host = host_path(ops[0]);
  std::error_code ec;
  // The checks run left to right, so nothing is created for a device name or outside the drive.
  // create_directory returns false without an error when the folder already exists, hence both
  // tests.
  if (device_of(ops[0]) != Device::none || leads_out_of_drive(host) || !fs::create_directory(host, ec) || ec) {
    c.out.line("Unable to create directory");
    return 1;
  }
  return 0;
}

int command_rd(const BuiltinCall& c) {
  const auto ops = operands(c.args);
  if (ops.empty()) {
    c.out.line("Required parameter missing");
    return 1;
  }
  const auto comps = resolve_components(ops[0]);
  const std::string host = host_path(ops[0]);
  // Whatever fails these tests, or a removal that fails, ends in the one shared message below;
  // only the current folder gets its own.
  if (device_of(ops[0]) == Device::none && !comps.empty() && is_folder(host) && !leads_out_of_drive(host)) {
    if (holds_current_folder(ops[0])) {
      c.out.line("Attempt to remove current directory - " + ops[0]);
      return 1;
    }
    if (remove_empty_folder(host)) return 0;
  }
  c.out.line("Invalid path, not directory,");
  c.out.line("or directory not empty");
  return 1;
}

int command_cls(const BuiltinCall& c) {
  // With redirected output the screen is left alone, and the command still succeeds.
  if (c.out.to_console()) command_hooks.clear_screen();
  return 0;
}

int command_time(const BuiltinCall& c) {
  timeval tv{};
  gettimeofday(&tv, nullptr);
  std::tm local{};
  const std::time_t secs = tv.tv_sec;
  localtime_r(&secs, &local);
  // Twelve-hour clock: 0 and 12 both show as 12, and 13 as 1. Microseconds divided by 10000 give
  // hundredths, cut and not rounded, so five past midnight with 987654 microseconds prints
  // "12:05:00.98a".
  int hour = local.tm_hour % 12;
  if (hour == 0) hour = 12;
  char text[64];
  std::snprintf(text, sizeof text, "Current time is %2d:%02d:%02d.%02d%c", hour, local.tm_min, local.tm_sec,
                static_cast<int>(tv.tv_usec / 10000), local.tm_hour < 12 ? 'a' : 'p');
  c.out.line(text);
  return 0;
}

int command_pause(const BuiltinCall& c) {
  c.out.write("Press any key to continue . . .");
  console_sync();
  // Which key it was does not matter, so the result is dropped and nothing is echoed.
  command_hooks.wait_key();
  c.out.write("\n");
  return 0;
}

}  // namespace platform
