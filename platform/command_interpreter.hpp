#pragma once
// The command interpreter: runs DOS command lines without any host shell.
//
//   [@] [?] word [arguments] [< in] [> out | >> out]
//
// '?' shows the line and asks "[Y/N]?" through the keyboard first. Built in:
// CD/CHDIR, DIR, COPY, TYPE, DEL/ERASE, REN/RENAME, MD/MKDIR, RD/RMDIR, ECHO,
// CLS, TIME (shows the time only), MORE, PAUSE, REM, plus the batch words
// GOTO, SHIFT, CALL, IF ([NOT] EXIST f | ERRORLEVEL n | a==b) and EXIT.
// A drive word ("C:") does nothing. Words may be joined to their argument
// as on DOS ("cd\x", "cd..", "dir/w", "echo."). Anything else is searched
// (platform/program_search.hpp): a batch file runs line by line through this
// same interpreter (%0-%9, %% and %NAME% from the environment, :labels,
// ECHO ON/OFF, '@'; Ctrl-C between two lines asks "Terminate batch job
// (Y/N)?", and Y ends every batch file that runs; a line longer than
// 127 characters does not run and shows "Line too long", since one cut
// short could be a different command); a host program gets an argument
// vector, its DOS-looking arguments translated to host paths, and its own
// output goes straight to the terminal (a '>' file gets it through the
// environment). Nothing found prints "Bad command or file name".
//
// A pipe ('|') runs its stages one after the other through work files; a
// stage whose output could not be written ends it.
//
// Output of built-in commands goes through the console (or the '>' file).
// The current folder is the one of platform/dos_path.hpp, shared with every
// program started.
//
// Every line is logged ("cmd: <line>", platform/command_log.hpp). With
// KORVA_CMDDRY=1 nothing runs, with one exception: a CD to an existing
// folder still changes the environment's own folder (silently), so that the
// files words write land where they would.
#include <string>
#include <vector>

namespace platform {

// What a command line whose program cannot be found shows: "Bad command or
// file name", or nothing (the environment's own closing command lines).
enum class WhenMissing { say_so, stay_silent };

// Runs one command line. The result is the status of the command (0 for
// success); callers that follow DOS ignore it.
int run_command_line(const std::string& line, WhenMissing missing = WhenMissing::say_so);

// Runs the batch file at `host_path`; argv[0] is %0, argv[1] %1 and so on.
int run_batch_file(const std::string& host_path, const std::vector<std::string>& argv);

}  // namespace platform
