#pragma once
// Writing a whole file so that a failure never damages what was there: the bytes go to a
// temporary file beside the target, which replaces the target only once complete.
//
// What the path names decides how: a regular file, or nothing yet, is replaced (created)
// that way; through a symbolic link it is the file at the end of the link that is replaced,
// and the link stays. A character device or a FIFO (/dev/null, a pipe of the shell) is
// written into directly, as command-line programs do, and its write errors are reported.
// Anything else (a folder, a block device, a socket, a chain of links that never ends) is
// refused. Every error message names the file as given and says why in Russian.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vertikon {

class FileWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether a character device or FIFO at the path is written into or refused.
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
// kept until the last has replaced its own, to be put back if that fails. Devices and FIFOs
// among them are written before any file is replaced, and cannot be taken back.
void WriteFilesAtomically(const std::vector<FileBytes>& files);

}  // namespace vertikon
