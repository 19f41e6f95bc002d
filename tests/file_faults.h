#pragma once
// Faults of the file system between the choice of a file and its write, made for real:
// a folder without write permission, a full disk, a folder where the file should be, a
// folder that disappears; and things that are no regular file standing where one is
// expected (device nodes, FIFOs, sockets), always made inside a test's own folder. The one
// place of the tests that changes the user, mounts or makes special files.
//
// Root ignores permissions, and CI runs the tests as root: a step that must meet a
// permission runs inside an UnprivilegedUser scope, as the user nobody. A full disk is a
// tmpfs of 64 KiB (or the size a test asks for) mounted for the test (root only); where that
// cannot be done the test skips and says why.

#include <grp.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace vertikon::testing {

// As root: the effective user is nobody, in the group nogroup and no other, while the
// scope lasts, and root with its groups again when it ends, also when a failed assertion
// or an exception leaves the test. Otherwise nothing changes. Whatever the steps touch must
// be open to others: nobody owns none of it and is in none of its groups.
class UnprivilegedUser {
 public:
  UnprivilegedUser() {
    if (geteuid() != 0) return;
    groups_.resize(static_cast<std::size_t>(getgroups(0, nullptr)));
    if (getgroups(static_cast<int>(groups_.size()), groups_.data()) < 0) groups_.clear();
    group_ = getegid();
    if (setgroups(0, nullptr) != 0 || setegid(kNogroup) != 0 || seteuid(kNobody) != 0) {
      Restore();
      return;
    }
    switched_ = true;
  }
  ~UnprivilegedUser() {
    if (switched_) Restore();
  }
  UnprivilegedUser(const UnprivilegedUser&) = delete;
  UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;

  // False when the steps would still run as root (the switch was refused).
  bool PermissionsApply() const { return geteuid() != 0; }

 private:
  void Restore() {
    // Going on as nobody would turn every later failure into a riddle.
    if (seteuid(0) != 0 || setegid(group_) != 0 || setgroups(groups_.size(), groups_.data()) != 0)
      std::abort();
  }

  static constexpr uid_t kNobody = 65534;
  static constexpr gid_t kNogroup = 65534;
  std::vector<gid_t> groups_;
  gid_t group_ = 0;
  bool switched_ = false;
};

inline constexpr char kStillRoot[] =
    "running as root and the switch to the user nobody was refused, so permissions do not apply";

enum class FileFault { UnwritableFolder, FullDisk, TargetIsAFolder, FolderVanished };

// What a write meets with each fault: the end of the error message after the file's name.
struct WriteFaultCase {
  const char* name;
  FileFault fault;
  const char* reason;
  friend void PrintTo(const WriteFaultCase& c, std::ostream* os) { *os << c.name; }
};

inline constexpr WriteFaultCase kWriteFaults[] = {
    {"UnwritableFolder", FileFault::UnwritableFolder, "нет прав доступа"},
    {"FullDisk", FileFault::FullDisk, "на диске нет места"},
    {"TargetIsAFolder", FileFault::TargetIsAFolder, "это папка"},
    {"FolderVanished", FileFault::FolderVanished, "нет такой папки"},
};

inline std::string WriteFailure(const std::string& path, const char* reason) {
  return "Не удалось записать файл \"" + path + "\": " + reason;
}

// Every file under root, by its path relative to root, with its bytes.
inline std::map<std::string, std::string> FilesUnder(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  if (!std::filesystem::exists(root)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    std::error_code unreadable;  // a link in a circle, say
    if (!entry.is_regular_file(unreadable)) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files[std::filesystem::relative(entry.path(), root).string()] = bytes.str();
  }
  return files;
}

// A folder "place" in a fresh temporary folder, open to others, with the target file
// "place/<name>" holding its old bytes (a folder of that name for TargetIsAFolder) and a
// file "place/neighbour"; then the fault, in two steps: what is there before the file is
// chosen (the constructor) and what happens after (Strike).
class FaultyFolder {
 public:
  // diskKiB: the size of the full disk; a file that needs room beside it before the disk
  // fills (a database with its log) asks for more.
  FaultyFolder(FileFault fault, const std::string& targetName, const std::string& oldBytes,
               int diskKiB = 64)
      : fault_(fault), diskKiB_(diskKiB) {
    std::filesystem::permissions(
        Root(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                    std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                    std::filesystem::perms::others_exec);
    std::filesystem::create_directory(Place());
    if (fault_ == FileFault::FullDisk && !MountSmallDisk()) return;
    target_ = Place() / targetName;
    if (fault_ == FileFault::TargetIsAFolder) {
      std::filesystem::create_directory(target_);
      Write(target_ / "inside", "kept inside");
    } else {
      Write(target_, oldBytes);
      // The file itself may be written by anyone; only its folder refuses.
      std::filesystem::permissions(
          target_, std::filesystem::perms::all & ~std::filesystem::perms::owner_exec &
                       ~std::filesystem::perms::group_exec & ~std::filesystem::perms::others_exec);
    }
    Write(Place() / "neighbour", "a neighbour");
    if (fault_ == FileFault::UnwritableFolder) {
      UnprivilegedUser probe;
      if (!probe.PermissionsApply()) unavailable_ = kStillRoot;
    }
  }
  ~FaultyFolder() {
    Heal();
    std::error_code ignored;
    std::filesystem::permissions(Place(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    if (mounted_) umount2(Place().c_str(), MNT_DETACH);
  }
  FaultyFolder(const FaultyFolder&) = delete;
  FaultyFolder& operator=(const FaultyFolder&) = delete;

  // Why the fault cannot be made here; empty when it can.
  const std::string& Unavailable() const { return unavailable_; }
  std::filesystem::path Root() const { return root_.path().toStdString(); }
  std::filesystem::path Place() const { return Root() / "place"; }
  std::string Target() const { return target_.string(); }

  // After the file was chosen, before it is written. From here to Heal (or the end of the
  // folder's life) the process runs as nobody where the fault is a permission.
  void Strike() {
    switch (fault_) {
      case FileFault::UnwritableFolder:
        std::filesystem::permissions(Place(),
                                     std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove);
        unprivileged_.emplace();
        break;
      case FileFault::FullDisk:
        FillTheDisk();
        break;
      case FileFault::TargetIsAFolder:
        break;
      case FileFault::FolderVanished:
        std::filesystem::remove_all(Place());
        break;
    }
  }

  // The user the test started as again.
  void Heal() { unprivileged_.reset(); }

 private:
  static void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }

  bool MountSmallDisk() {
    const std::string options = "size=" + std::to_string(diskKiB_) + "k,mode=0755";
    if (mount("tmpfs", Place().c_str(), "tmpfs", 0, options.c_str()) != 0) {
      unavailable_ = std::string("cannot mount a small tmpfs to fill up (") + std::strerror(errno) +
                     "); it needs root";
      return false;
    }
    mounted_ = true;
    return true;
  }

  void FillTheDisk() {
    std::FILE* filler = std::fopen((Place() / "filler").c_str(), "wb");
    if (filler == nullptr) return;
    std::setvbuf(filler, nullptr, _IONBF, 0);
    const std::string block(4096, 'f');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
    }
    while (std::fputc('f', filler) != EOF) {
    }
    std::fclose(filler);
  }

  FileFault fault_;
  int diskKiB_;
  QTemporaryDir root_;
  std::filesystem::path target_;
  bool mounted_ = false;
  std::string unavailable_;
  std::optional<UnprivilegedUser> unprivileged_;
};

// Special files for a test to meet at a path it chose (never anywhere but its own folder,
// since a wrong write would go to the machine's device). Each returns why it cannot be made
// here, or an empty string.
inline std::string MakeDeviceNode(const std::filesystem::path& path, mode_t type, unsigned major,
                                  unsigned minor) {
  if (::mknod(path.c_str(), type | 0666, makedev(major, minor)) == 0) return {};
  return "cannot make a device node (" + std::string(std::strerror(errno)) + "); it needs root";
}
// The devices the tests write into, by what Linux has under these numbers.
inline std::string MakeNullDevice(const std::filesystem::path& path) {
  return MakeDeviceNode(path, S_IFCHR, 1, 3);
}
inline std::string MakeZeroDevice(const std::filesystem::path& path) {
  return MakeDeviceNode(path, S_IFCHR, 1, 5);
}
inline std::string MakeFullDevice(const std::filesystem::path& path) {
  return MakeDeviceNode(path, S_IFCHR, 1, 7);
}
// The first RAM disk: harmless, and refused before it is opened.
inline std::string MakeBlockDevice(const std::filesystem::path& path) {
  return MakeDeviceNode(path, S_IFBLK, 1, 0);
}

inline std::string MakeFifo(const std::filesystem::path& path) {
  if (::mkfifo(path.c_str(), 0666) == 0) return {};
  return "cannot make a FIFO (" + std::string(std::strerror(errno)) + ")";
}

// A socket bound to the path; it stays after its descriptor is closed.
inline std::string MakeSocket(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.native().size() >= sizeof address.sun_path) return "the socket's path is too long";
  std::strcpy(address.sun_path, path.c_str());
  const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
  const bool bound =
      descriptor >= 0 &&
      ::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  const std::string reason =
      bound ? "" : "cannot bind a socket (" + std::string(std::strerror(errno)) + ")";
  if (descriptor >= 0) ::close(descriptor);
  return reason;
}

}  // namespace vertikon::testing
