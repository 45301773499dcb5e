#pragma once
// Settings of the environment, read once from the process environment.
//
//   KORVA_ROOT    host folder that is drive C:
//                 (default $XDG_DATA_HOME/korva/c, else ~/.local/share/korva/c)
//   KORVA_CMDLOG  file that gets one line per command line run and per
//                 program started (format: platform/command_log.hpp)
//   KORVA_CMDDRY  "1": log as above but run nothing
//   KORVA_COM1, KORVA_COM2  host serial devices (default /dev/ttyS0, /dev/ttyS1)
#include <filesystem>
#include <string>

namespace platform {

struct Settings {
  std::filesystem::path root;  // absolute, normalised, no trailing slash
  std::string cmdlog;          // empty: no log
  bool cmd_dry = false;
  std::string com1 = "/dev/ttyS0";
  std::string com2 = "/dev/ttyS1";
  bool drive_made = false;  // this run made drive C: (its starter files are due)
};

// The settings; the first call reads the environment and makes drive C:.
const Settings& settings();

// Forgets the settings and the current folder: the next use reads the
// environment again (and makes drive C: when missing), and the current
// folder starts again from the host's working folder. For tests that switch
// KORVA_ROOT between cases.
void reload_settings();

// Host folder of drive C:, made on first use.
const std::filesystem::path& korva_root();

// Makes drive C: when it is missing: the folder, the home folder
// draun/draunian and the starter files. A root that already exists only
// gets the home folder when that is missing; nothing in it is touched.
// True when it made the drive.
bool prepare_drive(const std::filesystem::path& root);

// The home folder as the command lines name it.
inline constexpr const char* kHomeFolder = "\\draun\\draunian";

}  // namespace platform
