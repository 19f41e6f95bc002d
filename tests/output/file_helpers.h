#pragma once
// Real files and folders for the output tests.

#include <QTemporaryDir>
#include <cstdio>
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

// Standard output of a shell command.
inline std::string RunCommand(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  for (std::size_t n; pipe != nullptr && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    out.append(buffer, n);
  if (pipe != nullptr) pclose(pipe);
  return out;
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
