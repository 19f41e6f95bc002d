/*
 * With SIGPIPE ignored, a write to a closed pipe fails with EPIPE instead of ending the process,
 * and StandardOutputFailure words that failure from errno.
 */
#include "standard_streams.h"

#include <cerrno>
#include <csignal>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "file_access.h"

namespace vertikon {

void IgnoreBrokenPipes() {
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

bool StandardInputIsClosed() {
#ifdef _WIN32
  return _get_osfhandle(0) < 0;
#else
  return fcntl(STDIN_FILENO, F_GETFD) == -1 && errno == EBADF;
#endif
}

std::string StandardOutputFailure() {
  // Must come right after the failed write, before errno changes.
  const std::error_code error = LastSystemError();
  return error == std::errc::broken_pipe ? ": " + FileErrorReason(error) : "";
}

}  // namespace vertikon
