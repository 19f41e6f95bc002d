#include "atomic_file.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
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
  bool direct = false;            // a device, FIFO or open descriptor, written into
  std::optional<int> descriptor;  // the caller's open stream that the path names
  bool existed = false;           // a regular file was there
  std::FILE* unnamed = nullptr;   // the new bytes in a file with no name yet
  fs::path temporary;             // the new bytes, until they replace the destination
  fs::path backup;                // the old file, until every target is replaced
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
  if (end.descriptor) {
    if (special == SpecialFiles::Refuse) Fail(file.path, MakeErrorCode(NotAFile::OpenStream));
    target.direct = true;
    target.descriptor = end.descriptor;
    return target;
  }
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

// A name beside the destination that no file has yet, to be created exclusively. Where the
// destination's own name leaves no room for the suffix, a short stem of ours stands for it.
fs::path NameBeside(const fs::path& destination, bool shortStem) {
  static std::atomic<unsigned> counter{0};
  const auto clock =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  char suffix[40];
  std::snprintf(suffix, sizeof suffix, ".%llx%x.tmp", clock, counter++);
  fs::path name = shortStem ? destination.parent_path() / "vertikon" : destination;
  name += suffix;
  return name;
}

// Makes a new file beside the destination with create(name), which gives the error of its
// attempt; the name it was made under.
fs::path CreateBeside(const Target& target,
                      const std::function<std::error_code(const fs::path&)>& create) {
  bool shortStem = false;
  for (int attempt = 0;; ++attempt) {
    const fs::path name = NameBeside(target.destination, shortStem);
    const std::error_code error = create(name);
    if (!error) return name;
    if (error == std::errc::filename_too_long && !shortStem) {
      shortStem = true;
    } else if (error != std::errc::file_exists || attempt == 100) {
      Fail(target.file->path, error);
    }
  }
}

// Writes all bytes and puts them on the disk if asked; the error of the first step that failed.
std::error_code WriteAll(std::FILE* file, std::string_view bytes, bool sync) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0 ||
      (sync && !SyncToDisk(file)))
    return LastSystemError();
  return {};
}

std::error_code WriteAndClose(std::FILE* file, std::string_view bytes, bool sync) {
  std::error_code error = WriteAll(file, bytes, sync);
  if (std::fclose(file) != 0 && !error) error = LastSystemError();
  return error;
}

// The new bytes in a file with no name where the system has such files, so that a write
// that is killed leaves nothing behind; in a named file beside the destination elsewhere.
void WriteNewContents(Target& target) {
  std::optional<fs::perms> permissions;
  if (target.existed) {
    // The new file gets the old one's permissions before it holds anything.
    std::error_code error;
    const fs::file_status status = fs::status(target.destination, error);
    if (!error) permissions = status.permissions();
  }
  target.unnamed = OpenUnnamedFile(target.destination.parent_path(), permissions);
  if (target.unnamed != nullptr) {
    if (const std::error_code error = WriteAll(target.unnamed, target.file->bytes, true))
      Fail(target.file->path, error);
    return;
  }
  std::FILE* file = nullptr;
  target.temporary = CreateBeside(target, [&file](const fs::path& name) {
    file = OpenFile(name, "wbx");
    return file == nullptr ? LastSystemError() : std::error_code();
  });
  if (permissions) {
    std::error_code ignored;
    fs::permissions(target.temporary, *permissions, ignored);
  }
  if (const std::error_code error = WriteAndClose(file, target.file->bytes, true))
    Fail(target.file->path, error);
}

// The finished unnamed file gets its temporary name only now, just before the rename.
void NameNewContents(Target& target) {
  if (target.unnamed == nullptr) return;
  target.temporary = CreateBeside(
      target, [&target](const fs::path& name) { return NameUnnamedFile(target.unnamed, name); });
  std::fclose(target.unnamed);  // its bytes are on the disk already
  target.unnamed = nullptr;
}

void WriteInto(const Target& target) {
  std::error_code error;
  std::FILE* file = target.descriptor ? OpenDescriptorForWriting(*target.descriptor, error)
                                      : OpenStreamForWriting(target.destination, error);
  if (file == nullptr) Fail(target.file->path, error);
  if (const std::error_code failure = WriteAndClose(file, target.file->bytes, false))
    Fail(target.file->path, failure);
}

// A second name for the old file (a copy where links cannot be made), so that it can be put
// back in one rename.
void KeepOldFile(Target& target) {
  target.backup = CreateBeside(target, [&target](const fs::path& name) {
    std::error_code error;
    fs::create_hard_link(target.destination, name, error);
    if (error && error != std::errc::file_exists && error != std::errc::filename_too_long)
      fs::copy_file(target.destination, name, error);
    return error;
  });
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
      if (target.unnamed != nullptr) std::fclose(target.unnamed);
      if (!target.temporary.empty()) fs::remove(target.temporary, ignored);
      if (!target.backup.empty()) fs::remove(target.backup, ignored);
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void Run(const std::function<void()>& beforeReplacing = nullptr,
           const std::function<void()>& lastStep = nullptr) {
    for (Target& target : targets_)
      if (!target.direct) WriteNewContents(target);
    for (const Target& target : targets_)
      if (target.direct) WriteInto(target);
    if (beforeReplacing) beforeReplacing();
    // The last file to be replaced needs its old one back only for a last step.
    const std::size_t kept = lastStep || targets_.empty() ? targets_.size() : targets_.size() - 1;
    for (std::size_t i = 0; i < kept; ++i)
      if (targets_[i].existed) KeepOldFile(targets_[i]);
    for (std::size_t i = 0; i < targets_.size(); ++i) Replace(i);
    if (!lastStep) return;
    try {
      lastStep();
    } catch (...) {
      PutBackBefore(targets_.size());
      throw;
    }
  }

 private:
  void Replace(std::size_t i) {
    Target& target = targets_[i];
    if (target.direct) return;
    try {
      NameNewContents(target);
    } catch (const FileWriteError&) {
      PutBackBefore(i);
      throw;
    }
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

void WriteFilesAtomically(const std::vector<FileBytes>& files,
                          const std::function<void()>& lastStep) {
  Transaction(files, SpecialFiles::WriteInto).Run(nullptr, lastStep);
}

void WriteFilesAtomically(const std::vector<FileBytes>& files,
                          const std::function<void()>& beforeReplacing,
                          const std::function<void()>& lastStep) {
  Transaction(files, SpecialFiles::WriteInto).Run(beforeReplacing, lastStep);
}

}  // namespace vertikon
