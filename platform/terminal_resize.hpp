#pragma once
// Changes of the terminal's size. The handler of the size-change signal only
// raises a flag and makes a pipe readable, so that a wait for keys wakes up
// and the screen can be redrawn at once.
namespace platform {

// Starts watching (once); until then nothing is noticed.
void watch_terminal_size();
// True once after each change since the last call.
bool take_terminal_resize();
// Readable while a change waits to be taken; -1 when not watching.
int terminal_resize_fd();

// The size of the terminal on `fd`; false when it is not a terminal.
bool terminal_size(int fd, int& cols, int& rows);

}  // namespace platform
