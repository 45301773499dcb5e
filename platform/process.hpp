#pragma once
// Starting programs. Every child starts with the terminal restored, all
// output flushed, no signal blocked and those the environment catches or
// ignores at their default actions; programs get an argument vector and
// never pass through a shell.
// The console and the keyboard hand the terminal over around every child
// and take it back afterwards, or after a start in place failed.
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

// Standard input and output of a child; -1 keeps the environment's own.
// With `copy_out` set, the child writes into a pipe and the environment
// writes what comes through it to that stream; when the stream fails, the
// pipe is closed and the child's further writes fail (SIGPIPE).
struct ChildIo {
  int in = -1;
  int out = -1;
  std::FILE* copy_out = nullptr;
};

// Low level: starts the host program at `path` with `argv` (argv[0] included)
// and waits. The exit status, 128 + the signal when killed, or -1 when it
// could not be started (an argument holding a NUL byte, which the program
// would get cut short, among the reasons).
int spawn_and_wait(const std::string& path, const std::vector<std::string>& argv, ChildIo io = {});

// Low level: replaces the running program. Returns -1, with everything as it
// was, only when that failed.
int exec_program(const std::string& path, const std::vector<std::string>& argv);

// For the words. argv[0] is the program name as the word gives it; it is
// searched as a command word is (platform/program_search.hpp) and the other
// arguments are translated like a command line's.
//
// Waiting start: logs "start: ...", runs, waits. The exit status, or -1 when
// the program was not found or could not start. Nothing is printed.
int start_waiting(const std::vector<std::string>& argv);

// Start in place: logs "exec: ...". A host program replaces the environment;
// a batch file runs through the command interpreter and the environment then
// ends with its status. Returns -1 only when the program could not be found
// or started, so the word goes on.
int start_in_place(const std::vector<std::string>& argv);

// Restart: logs "exec: VARNO234" and replaces the environment with a fresh
// start of its own executable, without arguments. Returns -1 on failure.
int restart_self();

// With KORVA_CMDDRY=1 all three only log: the waiting start returns 0, the
// start in place and the restart return -1 as a failed start does, so the
// run goes on.

}  // namespace platform
