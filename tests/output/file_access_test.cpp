// The reasons at the end of our error messages: our own Russian words for what a user can
// mend, the system's text for the rest.

#include "file_access.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace vertikon {
namespace {

TEST(FileErrorReasonTest, SaysInRussianWhatWentWrong) {
  // One row of the table: an error as FileErrorReason receives it and the exact text expected
  // back.
  struct Case {
    std::error_code error;
    const char* reason;
  };
  // Different errors may share one reason: device_or_resource_busy and text_file_busy both give
  // "файл занят", and is_a_directory reads the same as NotAFile::Folder. ENOSPC appears in the
  // generic and in the system category, so a lookup that compares the raw category along with the
  // value would fail one of the two rows. EDQUOT is built from its errno value because std::errc
  // has no name for it.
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
  };
  for (const Case& c : cases) {
    // The rows share one expectation line, so the trace tells which error failed. EXPECT lets the
    // remaining rows run after a failure.
    SCOPED_TRACE(c.error.message());
    EXPECT_EQ(FileErrorReason(c.error), c.reason);
  }
}

TEST(FileErrorReasonTest, LeavesTheRareFailuresToTheSystemsWords) {
  // An error without a row in the table above. The expected text is taken from the error itself,
  // not from a literal, because the system's wording differs between C libraries.
  const std::error_code rare = std::make_error_code(std::errc::protocol_error);
  EXPECT_EQ(FileErrorReason(rare), rare.message());
}

}  // namespace
}  // namespace vertikon
