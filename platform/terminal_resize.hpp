#pragma once
// Changes of the terminal's size, and other times its content is lost. The
// handler of the size-change signal only raises a flag and makes a pipe
// readable, so that a wait for keys wakes up and the screen can be redrawn
// at once.
namespace platform {

// Starts watching (once); until then nothing is noticed.
void watch_terminal_size();
// True once after each change since the last call.
bool take_terminal_resize();
// Someone else drew on the terminal (while the process was stopped, say):
// counts as a change, so the next drawing paints everything and a wait for
// keys wakes up for it. Async-signal-safe.
void terminal_content_lost();
// Readable while a change waits to be taken; -1 when not watching.
int terminal_resize_fd();

// The size of the terminal on `fd`; false when it is not a terminal.
bool terminal_size(int fd, int& cols, int& rows);

}  // namespace platform
