#pragma once
// Drive C: and DOS paths on the host.
//
// A DOS path ("\draun\draunian", "C:\X\Y.TXT", "/DRAUN/QUIDRO.BMP",
// "folder1/3.qvp") maps to a host path under KORVA_ROOT: a "C:" in front is
// dropped (drive C: is the only drive; a path on any other names nothing),
// backslashes count as slashes, an absolute path starts at the root,
// a relative one at the current folder, ".." never climbs above the root, and
// each component is matched without regard to case (an exact match first,
// then the first case variant in sorted byte order). A component that matches
// nothing keeps the name as written, so a new file gets the name it was given
// (entry_named below).
//
// The current folder is the environment's own and is shared with the
// commands it runs: the process's working folder always follows it.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/open_file.hpp"

namespace platform {

enum class Device { none, nul, com1, com2 };

// NUL, COM1 and COM2 (any folder, any extension, any case) name devices.
Device device_of(const std::string& dos_path);

// A DOS name holds no control byte (below 32): a NUL would cut it short on
// the host, where "dd<NUL>x" would mean "dd". An entry on the host whose
// name holds one is named by no DOS name, not even through a pattern.
bool holds_control_byte(std::string_view name);

// A valid DOS name holds no control byte. Blanks and tabs around the name
// do not count; they are trimmed. A name on a drive other than C: ("A:X",
// "d:\Y") is not valid either: there is no such drive.
bool valid_dos_name(const std::string& dos_path);

// The entry of the host folder `folder` that the DOS name `name` (one part
// of a path, no wildcards) means: the entry of that very name when there is
// one, else its first case variant in sorted byte order, else `name` as
// written, so that a new file gets the name it was given. This is the one
// answer to which file a name means: every path of the drive goes through
// it part by part, and so every read, write, delete, rename and copy of
// one name takes this one entry.
std::string entry_named(const std::filesystem::path& folder, const std::string& name);

// True for a text that starts with a drive letter and its colon ("C:", "d:\X").
bool has_drive_letter(const std::string& s);

// True for a path that starts with a drive letter other than C: ("A:",
// "d:\X"), after leading blanks.
bool on_another_drive(const std::string& dos_path);

// Host path of a DOS path: "/dev/null" for NUL, the serial device of the
// settings for COM1 and COM2. For a name that is not valid, a path through a
// file ("/dev/null/..."), so that every open, create, rename or removal
// fails as for a name that is not there, and nothing is touched.
std::string host_path(const std::string& dos_path);

// Folder names below the root that a DOS path leads to, as found on disk
// (or as written where nothing matched). Devices are not looked at.
std::vector<std::string> resolve_components(const std::string& dos_path);

// The current folder in DOS form: "\" at the root, else "\draun\draunian"
// (names as they are on disk).
std::string current_folder();
std::filesystem::path current_host_folder();

// Makes the folder named by the DOS path the current one. False (and nothing
// changed) when it is not an existing folder, not a valid name, or a folder
// that a link puts outside the drive (platform/drive_boundary.hpp).
bool change_folder(const std::string& dos_path);

// Whether the DOS path leads to the current folder or to a folder above it
// (the root aside), by whatever links on the way: the folders the session
// stands in, which neither RD nor REN takes away from under it. A link that
// leads there, named itself, is not one of them.
bool holds_current_folder(const std::string& dos_path);

// Forgets the current folder; the next use starts again from the host's
// working folder (when that lies inside drive C:) or from the root.
void forget_current_folder();

// DOS form ("\A\B") of a host path inside drive C:; empty when outside.
std::string dos_form(const std::filesystem::path& host);

// DOS name patterns: '*' any run of characters, '?' one character, letters
// compared without regard to case; "*.*" matches every name.
// A match costs no more than the name's length times the pattern's.
bool has_wildcards(const std::string& name);
bool wildcard_match(std::string_view pattern, std::string_view name);

// Case fold of a to z / A to Z only.
std::string fold_upper(std::string s);
bool same_ignoring_case(const std::string& a, const std::string& b);

// fopen through the drive mapping, for a file whose contents are read to
// their end. The mode is fopen's, where a 't' (text) is accepted and
// dropped: text translation is the job of TextReader and TextWriter
// (platform/text_file.hpp). Only a regular file is opened, never waiting
// (platform/open_file.hpp), and NUL, the null device. A serial port (COM1,
// COM2) is no such file: it has no end, and on a silent line a read waits
// for ever, so it opens as none (errno ENXIO), as TYPE refuses it. The
// serial words and a command's '<' (open_for_input) read a port.
FileHandle dos_fopen(const std::string& dos_path, const char* mode);

// open(2) through the drive mapping, with O_CLOEXEC added, the same files
// and devices as dos_fopen. -1 when it failed.
int dos_open(const std::string& dos_path, int flags, int create_mode = 0666);

// What a name opens for reading as it comes: what dos_open opens, or a
// serial port. A command's '<' reads it; alreadyfile asks whether it opens.
// -1 when it failed.
int open_for_input(const std::string& dos_path);

// The device that `host` is the host path of, exactly as host_path gives it
// for NUL, COM1 and COM2; Device::none for every other path (a link to a
// device among them: that is no file to write).
Device device_at(const std::filesystem::path& host);

}  // namespace platform
