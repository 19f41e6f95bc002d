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
// too_many_symbolic_link_levels.
struct LinkEnd {
  std::filesystem::path path;
  std::filesystem::file_type type = std::filesystem::file_type::none;
};
LinkEnd FollowLinks(const std::filesystem::path& path, std::error_code& error);

// Whether two paths name the same file, through links or different spellings; a file that
// does not exist yet is named by its folder and name.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// The bytes of a regular file of at most limit bytes. Opening never waits, so a FIFO or a
// device in its place is refused without being read. Empty with no error when nothing is
// there; empty with the error when something is there that cannot be read.
std::optional<std::string> ReadSmallRegularFile(const std::filesystem::path& path,
                                                std::size_t limit, std::error_code& error);

// std::fopen for a path of either system.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

// Puts a written file's bytes on the disk; false (with errno) when that fails.
bool SyncToDisk(std::FILE* file);

}  // namespace vertikon
