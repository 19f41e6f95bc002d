#pragma once
// The program's standard streams where the platforms differ: a closed standard input, and
// a pipe whose reading end has gone. Command-line programs on POSIX systems die of SIGPIPE
// when they write into such a pipe; the tool instead sees the failed write, reports it and
// leaves its files as they were.

#include <string>

namespace vertikon {

// Writes into a pipe nobody reads then fail instead of ending the process.
void IgnoreBrokenPipes();

// Whether the process was started with its standard input closed (`<&-`), rather than
// open on something empty.
bool StandardInputIsClosed();

// Why the last write of standard output failed, in Russian, as the end of a message:
// ": читающая сторона канала закрыта" when the reading end of its pipe was closed, ""
// otherwise. Call right after the failed write.
std::string StandardOutputFailure();

}  // namespace vertikon
