#pragma once
// Writing a whole file so that a failure never damages what was there: the bytes go to a
// temporary file beside the target, which replaces the target only once complete. Where the
// file system allows it the temporary file has no name until it is complete, so that a
// process killed while it writes leaves nothing behind; a name too long to take the
// temporary suffix gets a short stem of ours instead.
//
// What the path names decides how: a regular file, or nothing yet, is replaced (created)
// that way; through a symbolic link it is the file at the end of the link that is replaced,
// and the link stays. A name of the program's own open descriptor (/dev/stdout,
// /dev/fd/N, /proc/self/fd/N) is the caller's open stream and is written into where it
// stands, whatever it is open on. A character device or a FIFO (/dev/null, a pipe of the
// shell) is written into directly, as command-line programs do, and its write errors are
// reported; a FIFO that nobody reads from is refused rather than waited for. Anything else
// (a folder, a block device, a socket, a chain of links that never ends) is refused. Every
// error message names the file as given and says why in Russian.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include "user_error.h"

namespace vertikon {

class FileWriteError : public UserError {
 public:
  using UserError::UserError;
};

// Whether a character device, FIFO or open descriptor at the path is written into or refused.
enum class SpecialFiles { WriteInto, Refuse };

// The path is bytes (see file_access.h). Throws FileWriteError.
void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         SpecialFiles special = SpecialFiles::WriteInto);

struct FileBytes {
  std::string path;
  std::string_view bytes;
};

// Several files that belong together: either every file is replaced or every target is left
// as it was. All are written out before the first replaces its target, and the old files are
// kept until the last has replaced its own, to be put back if that fails. Devices, FIFOs and
// open streams among them are written before any file is replaced, and cannot be taken back.
// A process killed between the replacements leaves the files replaced so far new, the rest
// old, and the old files kept beside them under temporary names.
void WriteFilesAtomically(const std::vector<FileBytes>& files);

// The same with a last step that belongs to the files (a record of them elsewhere): it runs
// once every file is in place, and when it throws, every target is put back as it was
// (a file that was not there goes again) and its exception goes on.
void WriteFilesAtomically(const std::vector<FileBytes>& files,
                          const std::function<void()>& lastStep);

// The same with a step before: beforeReplacing (the run's standard output) runs once every
// new file is written and before the first replaces its target; what it throws leaves every
// target as it was. Either step may be empty.
void WriteFilesAtomically(const std::vector<FileBytes>& files,
                          const std::function<void()>& beforeReplacing,
                          const std::function<void()>& lastStep);

}  // namespace vertikon
