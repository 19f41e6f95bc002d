#pragma once
// Real files and folders for the output tests.

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vertikon::testing {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A fresh folder, removed with everything in it at the end of the test. Others may
// enter it, so that a test can look at it as an unprivileged user.
class TempFolder {
 public:
  TempFolder() {
    std::filesystem::permissions(
        Path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                    std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                    std::filesystem::perms::others_exec);
  }
  std::filesystem::path Path() const { return dir_.path().toStdString(); }
  // UTF-8 path of name inside the folder.
  std::string operator/(const std::string& name) const { return (Path() / name).string(); }

 private:
  QTemporaryDir dir_;
};

}  // namespace vertikon::testing
