// The reasons at the end of our error messages: our own Russian words for what a user can
// mend, the system's text for the rest.

#include "file_access.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "output/file_helpers.h"

namespace vertikon {
namespace {

namespace fs = std::filesystem;

// Portable conditions, raw errno values and NotAFile codes all arrive as std::error_code, so one
// function has to give the words for all of them.
TEST(FileErrorReasonTest, SaysInRussianWhatWentWrong) {
  struct Case {
    std::error_code error;
    const char* reason;
  };
  // Reasons are not unique: a busy device and a busy program file are both "файл занят", and
  // file_too_large shares its words with NotAFile::TooLarge. The text cannot be turned back into a
  // code.
  const Case cases[] = {
      {std::make_error_code(std::errc::permission_denied), "нет прав доступа"},
      {std::make_error_code(std::errc::operation_not_permitted), "нет прав на это действие"},
      {std::make_error_code(std::errc::no_such_file_or_directory), "нет такой папки"},
      {std::make_error_code(std::errc::not_a_directory), "часть пути не является папкой"},
      {std::make_error_code(std::errc::is_a_directory), "это папка"},
      {std::make_error_code(std::errc::no_space_on_device), "на диске нет места"},
      {std::make_error_code(std::errc::file_too_large), "файл слишком велик"},
      {std::make_error_code(std::errc::read_only_file_system),
       "файловая система доступна только для чтения"},
      {std::make_error_code(std::errc::too_many_symbolic_link_levels),
       "символические ссылки замкнуты в кольцо"},
      {std::make_error_code(std::errc::filename_too_long), "слишком длинное имя"},
      {std::make_error_code(std::errc::broken_pipe), "читающая сторона канала закрыта"},
      {std::make_error_code(std::errc::io_error), "ошибка ввода-вывода"},
      {std::make_error_code(std::errc::device_or_resource_busy), "файл занят"},
      {std::make_error_code(std::errc::text_file_busy), "файл занят"},
      // As the file system's calls give them, in the system's category.
      {std::error_code(ENOSPC, std::system_category()), "на диске нет места"},
      {std::error_code(EDQUOT, std::generic_category()), "превышена дисковая квота"},
      {MakeErrorCode(NotAFile::Folder), "это папка"},
      {MakeErrorCode(NotAFile::Fifo), "это именованный канал, а не обычный файл"},
      {MakeErrorCode(NotAFile::CharacterDevice), "это устройство, а не обычный файл"},
      {MakeErrorCode(NotAFile::BlockDevice), "это блочное устройство, а не обычный файл"},
      {MakeErrorCode(NotAFile::Socket), "это сокет, а не обычный файл"},
      {MakeErrorCode(NotAFile::Unknown), "это не обычный файл"},
      {MakeErrorCode(NotAFile::TooLarge), "файл слишком велик"},
      {MakeErrorCode(NotAFile::NobodyReads), "из канала никто не читает"},
      {MakeErrorCode(NotAFile::OpenStream), "это открытый поток программы, а не файл"},
      {std::make_error_code(std::errc::bad_file_descriptor), "поток не открыт для записи"},
  };
  for (const Case& c : cases) {
    // The trace carries the system's message, because a reason shared by two rows would not show
    // which row failed.
    SCOPED_TRACE(c.error.message());
    EXPECT_EQ(FileErrorReason(c.error), c.reason);
  }
}

TEST(FileErrorReasonTest, LeavesTheRareFailuresToTheSystemsWords) {
  // A code with no Russian words of its own. The expected text is asked from the code itself, so
  // the test does not depend on how the system library phrases it.
  const std::error_code rare = std::make_error_code(std::errc::protocol_error);
  EXPECT_EQ(FileErrorReason(rare), rare.message());
}

// Paths relative to a folder of the test's, which is the working folder meanwhile; in it a
// folder "real", a link "link" to it and a file "old".
struct SameFileCase {
  // A leading "ABS" stands for the absolute path of the test's folder, which is known only at run
  // time.
  const char* a;
  const char* b;
  bool same;
};

// Nothing ever creates "new", so SameFile has to reach its answer for a file that does not exist
// yet, from the folder part of the path and the last name.
TEST(SameFileTest, OneFileUnderEverySpellingNewOrOld) {
  const testing::TempFolder folder;
  const fs::path root = folder.Path();
  fs::create_directory(root / "real");
  // The link's target is relative and is resolved from the folder that holds the link, so link/new
  // and real/new are one file.
  fs::create_directory_symlink("real", root / "link");
  testing::WriteFile(root / "old", "old");
  const std::string absolute = root.string();
  const SameFileCase cases[] = {
      {"new", "new", true},
      {"new", "./new", true},
      {"new", "ABS/new", true},
      {"real/new", "real/../real/new", true},
      {"real/new", "link/new", true},
      {"real/new", "ABS/link/./new", true},
      {"old", "ABS/real/../old", true},
      {"new", "other", false},
      {"new", "real/new", false},
      {"old", "real/old", false},
  };
  // The working folder belongs to the whole process, so it is saved here and put back before the
  // temporary folder goes out of scope. The loop uses EXPECT, so a failed row still lets the run
  // reach that last step.
  const fs::path before = fs::current_path();
  fs::current_path(root);
  for (const SameFileCase& c : cases) {
    // Copies, because the rows hold constant literals. Replacing three characters leaves the
    // slash: ABS/new becomes the folder's path followed by /new.
    std::string a = c.a, b = c.b;
    for (std::string* path : {&a, &b})
      if (path->starts_with("ABS")) path->replace(0, 3, absolute);
    EXPECT_EQ(SameFile(a, b), c.same) << a << " " << b;
    // The answer must not depend on which path comes first, so each pair is also asked the other
    // way round.
    EXPECT_EQ(SameFile(b, a), c.same) << b << " " << a;
  }
  fs::current_path(before);
}

}  // namespace
}  // namespace vertikon
