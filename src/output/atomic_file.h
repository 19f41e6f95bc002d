#pragma once
// Writing a whole file so that a failure never damages what was there: the bytes go to a
// temporary file beside the target, which replaces the target only once complete.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vertikon {

class FileWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws FileWriteError with a Russian message that names the file.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

struct FileBytes {
  std::string path;
  std::string_view bytes;
};

// Several files that belong together: all are written out before any replaces its target,
// so a failure while writing leaves every target as it was.
void WriteFilesAtomically(const std::vector<FileBytes>& files);

}  // namespace vertikon
