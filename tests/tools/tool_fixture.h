#pragma once
// vertikon-cards run as a command, as a user runs it, in a fresh folder of the test's own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace vertikon::testing {

struct Outcome {
  int exitCode;
  std::string out;
  std::string err;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("vertikon-") + test->test_suite_name() + "-" + test->name() +
                       "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed());
    for (char& c : name)
      if (c == '/') c = '_';
    dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // before: shell commands ahead of the tool's (a cd, or a reader started in the background,
  // which is waited for).
  Outcome Run(const std::string& arguments, const std::string& before = "") {
    const std::filesystem::path out = dir / "stdout", err = dir / "stderr";
    const std::string command = before + std::string(VERTIKON_CARDS) + " " + arguments + " >" +
                                out.string() + " 2>" + err.string() + "; s=$?; wait; exit $s";
    const int status = std::system(command.c_str());
    return {WEXITSTATUS(status), ReadFile(out), ReadFile(err)};
  }

  // A bash script in which TOOL stands for the tool and DIR for the test's folder, for
  // what the shell alone does (pipes, ">>", process substitution, descriptors, limits); a
  // pipeline fails when one of its commands does. What the script's own streams got.
  Outcome Script(std::string script) {
    for (const auto& [mark, text] :
         {std::pair<std::string, std::string>{"TOOL", VERTIKON_CARDS}, {"DIR", dir.string()}})
      for (std::size_t at = 0; (at = script.find(mark, at)) != std::string::npos; at += text.size())
        script.replace(at, mark.size(), text);
    const std::filesystem::path file = dir / "script.sh", out = dir / "stdout",
                                err = dir / "stderr";
    std::ofstream(file) << "set -o pipefail\n" << script << '\n';
    const int status =
        std::system(("bash " + file.string() + " >" + out.string() + " 2>" + err.string()).c_str());
    std::filesystem::remove(file);
    return {WEXITSTATUS(status), ReadFile(out), ReadFile(err)};
  }

  std::filesystem::path dir;
};

}  // namespace vertikon::testing
