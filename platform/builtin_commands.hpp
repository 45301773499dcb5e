#pragma once
// The commands the command interpreter knows itself: CD/CHDIR, DIR, COPY,
// TYPE, DEL/ERASE, REN/RENAME, MD/MKDIR, RD/RMDIR, CLS, TIME, MORE, PAUSE.
// (ECHO, REM, GOTO, SHIFT, CALL, IF and EXIT belong to the interpreter.)
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file.hpp"
#include "platform/dos_path.hpp"

namespace platform {

// Where a command's output goes: the console, or a file opened by '>'/'>>'
// (written in text mode, so line ends become CR LF as on DOS). A '>' file
// takes the place of the old one only when finish() finds it whole.
class CommandOutput {
 public:
  CommandOutput() = default;
  explicit CommandOutput(AtomicFile file) : file_(std::move(file)) {}
  void write(std::string_view bytes);
  void line(std::string_view text) {
    write(text);
    write("\n");
  }
  bool to_console() const { return !file_; }
  // Makes the file final. False (the old file kept, the reason shown on the
  // console) when it could not be written whole.
  bool finish();

 private:
  AtomicFile file_;
};

// What the console shows for a file that could not be written whole:
// "Insufficient disk space", "Access denied", "Sharing violation" (another
// session appends to it) or "File creation error".
std::string write_failure_text(int error);
// What it shows for a '>' or '>>' file that could not be opened:
// "Sharing violation", or else "File creation error".
std::string creation_failure_text(int error);
void say(const std::string& text);

struct BuiltinCall {
  const std::vector<std::string>& args;  // quotes removed
  CommandOutput& out;
  std::FILE* in;  // '<' input, or null
};

using Builtin = int (*)(const BuiltinCall&);

// The routine of a command word (any case), or null when it is not built in.
Builtin find_builtin(const std::string& word);
// Names of the built-in commands in upper case, for the interpreter's split
// of words like "CD\X" or "DIR/W".
const std::vector<std::string>& builtin_names();

// The routines, one file per group.
int command_cd(const BuiltinCall& c);
int command_md(const BuiltinCall& c);
int command_rd(const BuiltinCall& c);
int command_cls(const BuiltinCall& c);
int command_time(const BuiltinCall& c);
int command_pause(const BuiltinCall& c);
int command_dir(const BuiltinCall& c);
int command_copy(const BuiltinCall& c);
int command_type(const BuiltinCall& c);
int command_del(const BuiltinCall& c);
int command_ren(const BuiltinCall& c);
int command_more(const BuiltinCall& c);

// Asks a yes/no question through the keyboard; only y or Y is yes, so the
// end of the input is a no. The key is echoed, then a line end.
bool ask_yes_no(CommandOutput& out, const std::string& question);

// Arguments that are not switches ("/X").
std::vector<std::string> operands(const std::vector<std::string>& args);
bool has_switch(const std::vector<std::string>& args, char letter);

}  // namespace platform
