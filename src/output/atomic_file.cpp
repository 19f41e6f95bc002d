#include "atomic_file.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "file_access.h"

namespace vertikon {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& path, std::error_code error) {
  throw FileWriteError("Не удалось записать файл \"" + path + "\": " + FileErrorReason(error));
}

// One file of a write: where its bytes end up and, while the write goes on, the files beside
// it that are removed unless they are needed.
struct Target {
  const FileBytes* file = nullptr;
  fs::path destination;
  bool direct = false;   // a device or FIFO, written into
  bool existed = false;  // a regular file was there
  fs::path temporary;    // the new bytes, until they replace the destination
  fs::path backup;       // the old file, until every target is replaced
};

// A file its owner made read-only stays so: it is not replaced behind the owner's back.
void RefuseUnwritable(const Target& target) {
  std::FILE* probe = OpenFile(target.destination, "r+b");
  if (probe == nullptr) Fail(target.file->path, LastSystemError());
  std::fclose(probe);
}

Target Choose(const FileBytes& file, SpecialFiles special) {
  std::error_code error;
  const LinkEnd end = FollowLinks(PathOfBytes(file.path), error);
  if (error) Fail(file.path, error);
  Target target;
  target.file = &file;
  target.destination = end.path;
  const bool stream = end.type == fs::file_type::character || end.type == fs::file_type::fifo;
  if (stream && special == SpecialFiles::WriteInto) {
    target.direct = true;
    return target;
  }
  if (const std::error_code refusal = NotAFileError(end.type)) Fail(file.path, refusal);
  target.existed = end.type == fs::file_type::regular;
  if (target.existed) RefuseUnwritable(target);
  return target;
}

// A name beside the destination that no file has yet, to be created exclusively.
fs::path NameBeside(const fs::path& destination) {
  static std::atomic<unsigned> counter{0};
  const auto clock =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  char suffix[40];
  std::snprintf(suffix, sizeof suffix, ".%llx%x.tmp", clock, counter++);
  fs::path name = destination;
  name += suffix;
  return name;
}

// Writes all bytes and closes the file; the error of the first step that failed.
std::error_code WriteAndClose(std::FILE* file, std::string_view bytes, bool sync) {
  std::error_code error;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0 ||
      (sync && !SyncToDisk(file)))
    error = LastSystemError();
  if (std::fclose(file) != 0 && !error) error = LastSystemError();
  return error;
}

void WriteTemporary(Target& target) {
  std::FILE* file = nullptr;
  for (int attempt = 0; file == nullptr; ++attempt) {
    target.temporary = NameBeside(target.destination);
    file = OpenFile(target.temporary, "wbx");
    if (file != nullptr) break;
    const std::error_code error = LastSystemError();
    target.temporary.clear();
    if (error != std::errc::file_exists || attempt == 100) Fail(target.file->path, error);
  }
  if (target.existed) {
    // The new file gets the old one's permissions before it holds anything.
    std::error_code ignored;
    fs::permissions(target.temporary, fs::status(target.destination, ignored).permissions(),
                    ignored);
  }
  if (const std::error_code error = WriteAndClose(file, target.file->bytes, true))
    Fail(target.file->path, error);
}

void WriteInto(const Target& target) {
  std::FILE* file = OpenFile(target.destination, "wb");
  if (file == nullptr) Fail(target.file->path, LastSystemError());
  if (const std::error_code error = WriteAndClose(file, target.file->bytes, false))
    Fail(target.file->path, error);
}

// A second name for the old file (a copy where links cannot be made), so that it can be put
// back in one rename.
void KeepOldFile(Target& target) {
  target.backup = NameBeside(target.destination);
  std::error_code error;
  fs::create_hard_link(target.destination, target.backup, error);
  if (error) fs::copy_file(target.destination, target.backup, error);
  if (error) {
    target.backup.clear();
    Fail(target.file->path, error);
  }
}

// The targets of one write; whatever is left beside them when it ends goes.
class Transaction {
 public:
  Transaction(const std::vector<FileBytes>& files, SpecialFiles special) {
    for (const FileBytes& file : files) targets_.push_back(Choose(file, special));
  }
  ~Transaction() {
    std::error_code ignored;
    for (const Target& target : targets_) {
      if (!target.temporary.empty()) fs::remove(target.temporary, ignored);
      if (!target.backup.empty()) fs::remove(target.backup, ignored);
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void Run() {
    for (Target& target : targets_)
      if (!target.direct) WriteTemporary(target);
    for (const Target& target : targets_)
      if (target.direct) WriteInto(target);
    // The last file to be replaced never needs its old one back.
    for (std::size_t i = 0; i + 1 < targets_.size(); ++i)
      if (targets_[i].existed) KeepOldFile(targets_[i]);
    for (std::size_t i = 0; i < targets_.size(); ++i) Replace(i);
  }

 private:
  void Replace(std::size_t i) {
    Target& target = targets_[i];
    if (target.direct) return;
    std::error_code error;
    fs::rename(target.temporary, target.destination, error);
    if (error) {
      PutBackBefore(i);
      Fail(target.file->path, error);
    }
    target.temporary.clear();
  }

  void PutBackBefore(std::size_t end) {
    std::error_code ignored;
    for (std::size_t i = 0; i < end; ++i) {
      Target& target = targets_[i];
      if (target.direct) continue;
      if (target.existed) {
        // Should this fail too, the old bytes stay under the backup's name rather than go.
        fs::rename(target.backup, target.destination, ignored);
        target.backup.clear();
      } else {
        fs::remove(target.destination, ignored);
      }
    }
  }

  std::vector<Target> targets_;
};

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes, SpecialFiles special) {
  const std::vector<FileBytes> files = {{path, bytes}};
  Transaction(files, special).Run();
}

void WriteFilesAtomically(const std::vector<FileBytes>& files) {
  Transaction(files, SpecialFiles::WriteInto).Run();
}

}  // namespace vertikon
