#pragma once
// A save dialog for the window tests: answers every question with one path and records
// what it was asked ("title | proposed name | file type").

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "save_flow.h"

namespace vertikon::testing {

class OnePathDialog final : public SaveDialogs {
 public:
  explicit OnePathDialog(std::string path) : path_(std::move(path)) {}
  std::optional<std::string> AskForFile(const std::string& title, const std::string& proposedName,
                                        const FileType& type) override {
    asked.push_back(title + " | " + proposedName + " | " + FileFilter(type));
    return path_;
  }
  void SetPath(std::string path) { path_ = std::move(path); }
  std::vector<std::string> asked;

 private:
  std::string path_;
};

}  // namespace vertikon::testing
