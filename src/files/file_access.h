#pragma once
// The file system as the outputs and the settings meet it: what a path names, why an
// access failed (in Russian), and the few calls that differ between systems.
//
// Paths are strings of bytes. On POSIX they keep exactly the bytes given, so a name from the
// command line that is not UTF-8 stays that name; on Windows they are UTF-8.

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace vertikon {

std::filesystem::path PathOfBytes(const std::string& bytes);

// Things that stand where a file was expected and are no file to read or replace.
enum class NotAFile {
  Folder = 1,
  Fifo,
  CharacterDevice,
  BlockDevice,
  Socket,
  Unknown,
  TooLarge,
  NobodyReads,  // a FIFO that no program has open for reading
  OpenStream,   // a name of the program's own open descriptor, where a file must be
};
std::error_code MakeErrorCode(NotAFile kind);
// Why something of that type cannot be read or replaced as a file; no error for a regular
// file or for nothing at all.
std::error_code NotAFileError(std::filesystem::file_type type);

// The end of our error messages: our own Russian words for the usual failures, the system's
// text for the rest.
std::string FileErrorReason(std::error_code error);

// The last failure of a C library call (errno).
std::error_code LastSystemError();

// The file a chain of symbolic links finally names (the path itself when it is no link), and
// what that is: not_found when nothing is there yet. A chain that never ends sets error to
// too_many_symbolic_link_levels. A chain that reaches a name of one of the program's own
// open descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N) ends there: the descriptor is
// the caller's open stream, whatever it points to, and it is never followed to a file.
struct LinkEnd {
  std::filesystem::path path;
  std::filesystem::file_type type = std::filesystem::file_type::none;
  std::optional<int> descriptor;
};
LinkEnd FollowLinks(const std::filesystem::path& path, std::error_code& error);

// Whether two paths name the same file: one file under any names, through links, or, for a
// file that does not exist yet, the same absolute, lexically normal path or the same name in
// one folder however the folder is spelt.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether the path names what takes writes one after another rather than being replaced:
// a character device or an open descriptor of the program's.
bool NamesAStream(const std::filesystem::path& path);

// Whether a write to the path goes into what is there rather than replacing it: a device, a
// FIFO or an open descriptor of the program's (see atomic_file.h).
bool IsWrittenInto(const std::filesystem::path& path);

// The bytes of a regular file of at most limit bytes. Opening never waits, so a FIFO or a
// device in its place is refused without being read. Empty with no error when nothing is
// there; empty with the error when something is there that cannot be read.
std::optional<std::string> ReadSmallRegularFile(const std::filesystem::path& path,
                                                std::size_t limit, std::error_code& error);

// std::fopen for a path of either system.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

// Puts a written file's bytes on the disk; false (with errno) when that fails.
bool SyncToDisk(std::FILE* file);

// The descriptor that the path itself names, when it is an entry of the program's own
// descriptor folder (on Linux /proc/self/fd, also reached as /dev/fd); no links are followed.
std::optional<int> DescriptorNamed(const std::filesystem::path& path);

// A device or FIFO opened for writing without waiting: a FIFO that nobody reads from, after
// a moment for a reader that is just starting, gives NotAFile::NobodyReads. Writes to the
// stream then wait as usual. nullptr with the error when it cannot be opened.
std::FILE* OpenStreamForWriting(const std::filesystem::path& path, std::error_code& error);

// A stream that writes into one of the program's open descriptors; closing it leaves the
// descriptor open. nullptr with the error when the descriptor is not open for writing.
std::FILE* OpenDescriptorForWriting(int descriptor, std::error_code& error);

// A new file in the folder that has no name until NameUnnamedFile gives it one, so that it
// goes with the process if that is killed first (Linux's O_TMPFILE). It gets the given
// permissions, or those of a new file. nullptr where the system or the file system has no
// such files, or cannot make one now: the caller then writes a named file, which reports
// the reason if there is one.
std::FILE* OpenUnnamedFile(const std::filesystem::path& folder,
                           std::optional<std::filesystem::perms> permissions);
// Gives an unnamed file its first name; file_exists when something has that name.
std::error_code NameUnnamedFile(std::FILE* file, const std::filesystem::path& name);

}  // namespace vertikon
