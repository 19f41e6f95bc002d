/*
 * Works out what a path stands for, and opens, reads or names files accordingly, with most
 * failures passed on as std::error_code. FollowLinks walks a chain of links step by step, asking
 * DescriptorNamed at each, and SameFile, NamesAStream and IsWrittenInto judge by the end it
 * returns. Things that cannot serve as a file get codes in a category of their own, which
 * FileErrorReason tells from system codes when it makes the text. On POSIX the functions that open
 * for writing hand their descriptor to StreamOf, which owns it from then on.
 */
#include "file_access.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <string_view>
#include <thread>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vertikon {

namespace fs = std::filesystem;

namespace {

// The category keeps these numbers apart from errno values: Folder is 1, which on Linux would
// otherwise read as EPERM.
class NotAFileCategory : public std::error_category {
 public:
  const char* name() const noexcept override { return "vertikon.not-a-file"; }
  std::string message(int kind) const override {
    switch (static_cast<NotAFile>(kind)) {
      case NotAFile::Folder:
        return "это папка";
      case NotAFile::Fifo:
        return "это именованный канал, а не обычный файл";
      case NotAFile::CharacterDevice:
        return "это устройство, а не обычный файл";
      case NotAFile::BlockDevice:
        return "это блочное устройство, а не обычный файл";
      case NotAFile::Socket:
        return "это сокет, а не обычный файл";
      case NotAFile::Unknown:
        return "это не обычный файл";
      case NotAFile::TooLarge:
        return "файл слишком велик";
      case NotAFile::NobodyReads:
        return "из канала никто не читает";
      case NotAFile::OpenStream:
        return "это открытый поток программы, а не файл";
    }
    // Reached only by a number without an enumerator. The switch has no default, so a compiler can
    // warn when a new kind lacks its text.
    return "это не обычный файл";
  }
};

// Categories compare by address, so our codes must all refer to this one object for the test in
// FileErrorReason to hold.
const NotAFileCategory kNotAFileCategory;

struct Reason {
  std::errc error;
  std::string_view text;
};

// The failures a user can mend, in the words of this program.
constexpr Reason kReasons[] = {
    {std::errc::permission_denied, "нет прав доступа"},
    {std::errc::operation_not_permitted, "нет прав на это действие"},
    {std::errc::no_such_file_or_directory, "нет такой папки"},
    {std::errc::not_a_directory, "часть пути не является папкой"},
    {std::errc::is_a_directory, "это папка"},
    {std::errc::no_space_on_device, "на диске нет места"},
    {std::errc::file_too_large, "файл слишком велик"},
    {std::errc::read_only_file_system, "файловая система доступна только для чтения"},
    {std::errc::too_many_symbolic_link_levels, "символические ссылки замкнуты в кольцо"},
    {std::errc::filename_too_long, "слишком длинное имя"},
    {std::errc::broken_pipe, "читающая сторона канала закрыта"},
    {std::errc::io_error, "ошибка ввода-вывода"},
    {std::errc::device_or_resource_busy, "файл занят"},
    {std::errc::text_file_busy, "файл занят"},
    {std::errc::bad_file_descriptor, "поток не открыт для записи"},
};

}  // namespace

fs::path PathOfBytes(const std::string& bytes) {
#ifdef _WIN32
  // From a plain std::string Windows would read the bytes in its narrow code page; char8_t marks
  // them as UTF-8.
  return fs::path(std::u8string(bytes.begin(), bytes.end()));
#else
  return fs::path(bytes);
#endif
}

std::error_code MakeErrorCode(NotAFile kind) { return {static_cast<int>(kind), kNotAFileCategory}; }

std::error_code NotAFileError(fs::file_type type) {
  switch (type) {
    // A status call that failed also gives none, so its own error has to be checked before the
    // type is passed here.
    case fs::file_type::none:
    case fs::file_type::not_found:
    case fs::file_type::regular:
      return {};
    case fs::file_type::directory:
      return MakeErrorCode(NotAFile::Folder);
    case fs::file_type::fifo:
      return MakeErrorCode(NotAFile::Fifo);
    case fs::file_type::character:
      return MakeErrorCode(NotAFile::CharacterDevice);
    case fs::file_type::block:
      return MakeErrorCode(NotAFile::BlockDevice);
    case fs::file_type::socket:
      return MakeErrorCode(NotAFile::Socket);
    default:
      return MakeErrorCode(NotAFile::Unknown);
  }
}

std::string FileErrorReason(std::error_code error) {
  if (error.category() == kNotAFileCategory) return error.message();
  // Comparison with an errc goes by meaning, so codes of the system category from std::filesystem
  // can match as well as errno values.
  for (const Reason& reason : kReasons)
    if (error == reason.error) return std::string(reason.text);
#ifdef EDQUOT
  if (error == std::error_condition(EDQUOT, std::generic_category()))
    return "превышена дисковая квота";
#endif
  return error.message();
}

// Has to follow the failed call directly, since a later library call may change errno.
std::error_code LastSystemError() { return {errno, std::generic_category()}; }

LinkEnd FollowLinks(const fs::path& path, std::error_code& error) {
  // As many links as Linux follows before it gives up with ELOOP.
  constexpr int kMaxLinks = 40;
  fs::path end = path;
  // After 40 links the last pass still looks at what they lead to and can return it; a 41st link
  // ends the loop with the error.
  for (int links = 0; links <= kMaxLinks; ++links) {
    // Asked before the link test, because /proc/self/fd/1 is itself a symbolic link and would be
    // followed to whatever is behind it. /dev/stdout takes a pass more: it is a link first, and
    // its target is then recognised here.
    if (const std::optional<int> descriptor = DescriptorNamed(end)) {
      // What the descriptor is open on; nothing when it is not open.
      const fs::file_type type = fs::status(end, error).type();
      error.clear();
      return {end, type, descriptor};
    }
    const fs::file_status status = fs::symlink_status(end, error);
    // A missing file is an answer, not a failure: the caller may be about to create it.
    if (status.type() == fs::file_type::not_found) error.clear();
    if (error) return {end, fs::file_type::none, std::nullopt};
    if (status.type() != fs::file_type::symlink) return {end, status.type(), std::nullopt};
    const fs::path target = fs::read_symlink(end, error);
    if (error) return {end, fs::file_type::none, std::nullopt};
    // A relative target counts from the link's own folder: a/link pointing to ../b gives a/../b.
    // The ".." stays in, for the system to resolve.
    end = target.is_absolute() ? target : end.parent_path() / target;
  }
  error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
  return {end, fs::file_type::none, std::nullopt};
}

namespace {

fs::path FolderOf(const fs::path& path) {
  const fs::path folder = path.parent_path();
  // A bare name such as x.txt has an empty parent, which canonical() and equivalent() would not
  // take for the current folder.
  return folder.empty() ? fs::path(".") : folder;
}

}  // namespace

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  if (fs::equivalent(a, b, error)) return true;  // both there: one file, under any names
  // What remains is mainly files not there yet, compared by where they would be created. A link to
  // a missing file thus matches the name it points to.
  const LinkEnd endA = FollowLinks(a, error);
  if (error) return false;
  const LinkEnd endB = FollowLinks(b, error);
  // An open descriptor is there, so equivalent() has told already.
  if (error || endA.descriptor || endB.descriptor) return false;
  // With /w as the current folder, out.txt and ./sub/../out.txt both become /w/out.txt.
  const fs::path whereA = fs::absolute(endA.path, error).lexically_normal();
  if (error) return false;
  const fs::path whereB = fs::absolute(endB.path, error).lexically_normal();
  if (error) return false;
  if (whereA == whereB) return true;
  // One folder under two spellings (links, "..", a second mount of it).
  return endA.path.filename() == endB.path.filename() &&
         fs::equivalent(FolderOf(endA.path), FolderOf(endB.path), error);
}

bool NamesAStream(const fs::path& path) {
  std::error_code error;
  const LinkEnd end = FollowLinks(path, error);
  // A descriptor counts whatever its type, so /dev/stdout redirected to a regular file is a stream
  // too. A path that cannot be followed gives false.
  return !error && (end.descriptor || end.type == fs::file_type::character);
}

bool IsWrittenInto(const fs::path& path) {
  std::error_code error;
  const LinkEnd end = FollowLinks(path, error);
  return !error && (end.descriptor || end.type == fs::file_type::character ||
                    end.type == fs::file_type::fifo);
}

namespace {

#ifndef _WIN32
fs::file_type TypeOfMode(mode_t mode) {
  if (S_ISREG(mode)) return fs::file_type::regular;
  if (S_ISDIR(mode)) return fs::file_type::directory;
  if (S_ISFIFO(mode)) return fs::file_type::fifo;
  if (S_ISCHR(mode)) return fs::file_type::character;
  if (S_ISBLK(mode)) return fs::file_type::block;
  if (S_ISSOCK(mode)) return fs::file_type::socket;
  return fs::file_type::unknown;
}
#endif

// not_a_directory counts as absence as well: when a is a regular file, nothing can exist at a/b.
bool NothingThere(std::error_code error) {
  return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

}  // namespace

std::optional<std::string> ReadSmallRegularFile(const fs::path& path, std::size_t limit,
                                                std::error_code& error) {
  error.clear();
#ifdef _WIN32
  // Windows has no FIFOs or device nodes under ordinary names: the kind is known beforehand.
  const fs::file_status status = fs::status(path, error);
  if (NothingThere(error)) {
    error.clear();
    return std::nullopt;
  }
  if (error) return std::nullopt;
  if (status.type() == fs::file_type::not_found) return std::nullopt;
  error = NotAFileError(status.type());
  if (error) return std::nullopt;
  std::FILE* file = OpenFile(path, "rb");
  if (file == nullptr) {
    error = LastSystemError();
    return std::nullopt;
  }
  std::string bytes(limit + 1, '\0');
  const std::size_t count = std::fread(bytes.data(), 1, bytes.size(), file);
  if (std::ferror(file)) error = LastSystemError();
  std::fclose(file);
#else
  // O_NONBLOCK opens a FIFO at once even without a writer. The kind is then taken from the
  // descriptor, not the path, so what is checked is what is read, even if the path changes
  // meanwhile.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    error = LastSystemError();
    if (NothingThere(error)) error.clear();
    return std::nullopt;
  }
  struct stat status {};
  if (::fstat(descriptor, &status) != 0)
    error = LastSystemError();
  else
    error = NotAFileError(TypeOfMode(status.st_mode));
  // One byte beyond the limit tells a full file from one too long without relying on its reported
  // size: with a limit of 10, a count of 10 is accepted and 11 gives TooLarge. After an error the
  // buffer stays empty and nothing is read.
  std::string bytes(error ? 0 : limit + 1, '\0');
  std::size_t count = 0;
  while (!error && count < bytes.size()) {
    const ssize_t got = ::read(descriptor, bytes.data() + count, bytes.size() - count);
    // An interrupted read has taken nothing and is repeated. A short read is no end either: the
    // loop goes on until read() returns 0 or the buffer is full.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = LastSystemError();
    if (got <= 0) break;
    count += static_cast<std::size_t>(got);
  }
  ::close(descriptor);
#endif
  if (!error && count > limit) error = MakeErrorCode(NotAFile::TooLarge);
  if (error) return std::nullopt;
  bytes.resize(count);
  return bytes;
}

std::FILE* OpenFile(const fs::path& path, const char* mode) {
#ifdef _WIN32
  // _wfopen wants the mode wide too; modes are ASCII, so widening them character by character is
  // exact.
  const std::string narrow(mode);
  return _wfopen(path.c_str(), std::wstring(narrow.begin(), narrow.end()).c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

// Reaches only what the stream has already passed to the system: bytes still in its buffer need
// std::fflush first.
bool SyncToDisk(std::FILE* file) {
#ifdef _WIN32
  return _commit(_fileno(file)) == 0;
#else
  // A file system that cannot sync (EINVAL) keeps the bytes as well as it can anyway.
  return ::fsync(::fileno(file)) == 0 || errno == EINVAL;
#endif
}

namespace {

#ifndef _WIN32
// A stream on a descriptor of our own, which it closes.
std::FILE* StreamOf(int descriptor, std::error_code& error) {
  std::FILE* file = ::fdopen(descriptor, "wb");
  if (file == nullptr) {
    // Taken before close(), which may change errno. The descriptor is closed here on failure, so
    // callers have nothing to release.
    error = LastSystemError();
    ::close(descriptor);
  }
  return file;
}

bool IsFifo(const fs::path& path) {
  std::error_code error;
  // status() follows links, as open() does, so a link to a FIFO counts as one.
  return fs::status(path, error).type() == fs::file_type::fifo;
}
#endif

}  // namespace

std::optional<int> DescriptorNamed(const fs::path& path) {
#ifdef __linux__
  const std::string name = path.filename().native();
  int descriptor = -1;
  // The whole name must be a number that fits an int: "12a" stops early, "-1" is negative, and too
  // many digits are out of range. Testing this first spares ordinary names the file system calls
  // below.
  const auto [end, failure] = std::from_chars(name.data(), name.data() + name.size(), descriptor);
  if (name.empty() || failure != std::errc() || end != name.data() + name.size() || descriptor < 0)
    return std::nullopt;
  std::error_code error;
  // Only the folder is resolved, since resolving the entry would lead on to the open file. /dev/fd
  // and /proc/self/fd both come out as the folder under the process's number, so they compare
  // equal. Whether the descriptor is open is not tested.
  const fs::path folder = fs::canonical(FolderOf(path), error);
  if (error) return std::nullopt;
  const fs::path ownDescriptors = fs::canonical("/proc/self/fd", error);
  if (error || folder != ownDescriptors) return std::nullopt;
  return descriptor;
#else
  (void)path;
  return std::nullopt;
#endif
}

std::FILE* OpenStreamForWriting(const fs::path& path, std::error_code& error) {
  error.clear();
#ifdef _WIN32
  std::FILE* file = OpenFile(path, "wb");
  if (file == nullptr) error = LastSystemError();
  return file;
#else
  // Opening a FIFO for writing waits for a reader, for ever if none comes: it is opened
  // without waiting, and tried again for a moment so that a reader started just before us
  // has time to open its end.
  constexpr int kReaderTries = 20;
  // One try and 20 repeats with 50 ms between them wait about a second in all.
  constexpr auto kReaderWait = std::chrono::milliseconds(50);
  int descriptor = -1;
  for (int attempt = 0;; ++attempt) {
    // Without O_CREAT a path that has vanished is an error, not a new file. O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    descriptor = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor >= 0) break;
    const std::error_code failure = LastSystemError();
    // A device answers ENXIO too when it has no driver: only a FIFO's means no reader.
    if (failure != std::errc::no_such_device_or_address || !IsFifo(path)) {
      error = failure;
      return nullptr;
    }
    if (attempt == kReaderTries) {
      error = MakeErrorCode(NotAFile::NobodyReads);
      return nullptr;
    }
    std::this_thread::sleep_for(kReaderWait);
  }
  // With O_NONBLOCK left on, a write to a full pipe would fail with EAGAIN instead of waiting for
  // the reader.
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    error = LastSystemError();
    ::close(descriptor);
    return nullptr;
  }
  return StreamOf(descriptor, error);
#endif
}

std::FILE* OpenDescriptorForWriting(int descriptor, std::error_code& error) {
  error.clear();
#ifdef _WIN32
  (void)descriptor;
  error = std::make_error_code(std::errc::operation_not_supported);
  return nullptr;
#else
  const int flags = ::fcntl(descriptor, F_GETFL);
  // A closed descriptor and a read-only one give the same error, whose text says that the stream
  // is not open for writing.
  if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
    error = std::make_error_code(std::errc::bad_file_descriptor);
    return nullptr;
  }
  // The copy shares the file position and the append flag, so writing goes on where the caller's
  // stream stands. Bytes that another stream still buffers for this descriptor must be flushed
  // first to come out before these.
  const int copy = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) {
    error = LastSystemError();
    return nullptr;
  }
  return StreamOf(copy, error);
#endif
}

std::FILE* OpenUnnamedFile(const fs::path& folder, std::optional<fs::perms> permissions) {
#if defined(__linux__) && defined(O_TMPFILE)
  // The umask narrows the 0666 below but not fchmod(), so permissions that are given are set as
  // they are.
  const fs::path where = folder.empty() ? fs::path(".") : folder;
  // Without O_EXCL, so that the file can be given a name.
  const int descriptor = ::open(where.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (descriptor < 0) return nullptr;
  // Like the named file's, a failure here leaves a new file's permissions.
  if (permissions) (void)::fchmod(descriptor, static_cast<mode_t>(*permissions & fs::perms::mask));
  // The reason is dropped: the caller learns only that there is no such file to use.
  std::error_code ignored;
  return StreamOf(descriptor, ignored);
#else
  (void)folder;
  (void)permissions;
  return nullptr;
#endif
}

std::error_code NameUnnamedFile(std::FILE* file, const fs::path& name) {
#if defined(__linux__) && defined(O_TMPFILE)
  // The /proc entry is a link to the open file, and AT_SYMLINK_FOLLOW makes linkat() name that
  // file, not the entry. linkat() never replaces an existing name, and the new name must be on the
  // same file system.
  const std::string self = "/proc/self/fd/" + std::to_string(::fileno(file));
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0)
    return LastSystemError();
  return {};
#else
  (void)file;
  (void)name;
  return std::make_error_code(std::errc::operation_not_supported);
#endif
}

}  // namespace vertikon
