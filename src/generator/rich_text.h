#pragma once
// What the generation run writes through: a rich-text pane and a progress sink. The
// window implements them on its Qt panes and gauge, the headless tool and the tests on
// memory panes. Text is UTF-8.

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "user_error.h"

namespace vertikon {

struct TextStyle {
  bool bold = false;
  bool italic = false;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

inline constexpr TextStyle kRegular{};
inline constexpr TextStyle kBold{true, false};
inline constexpr TextStyle kBoldItalic{true, true};

// The four styles as an index 0..3, for tables of fonts and metrics by style: bold is
// bit 1, italic bit 0.
inline constexpr std::size_t kStyleCount = 4;
constexpr std::size_t StyleIndex(TextStyle style) {
  return (style.bold ? 2u : 0u) + (style.italic ? 1u : 0u);
}
constexpr TextStyle StyleAt(std::size_t index) { return {(index & 2) != 0, (index & 1) != 0}; }

enum class Alignment { Left, Center };

class RichTextPane {
 public:
  virtual ~RichTextPane() = default;
  // Removes all text and formatting; the caret style returns to regular.
  virtual void Clear() = 0;
  // Paragraph alignment of the whole pane.
  virtual void SetAlignment(Alignment alignment) = 0;
  // Style of what is inserted next; stays in force until set again.
  virtual void SetCaretStyle(TextStyle style) = 0;
  // Adds text as a new last line in the style in force; the caret ends on the following
  // empty line.
  virtual void AppendLine(std::string_view text) = 0;
  // Inserts text at the caret (always the end) in the style in force; "\r\n" ends a line.
  virtual void InsertAtCaret(std::string_view text) = 0;
  virtual void Enable() = 0;
};

// The gauge refuses a maximum below its minimum 0 with this error: the gauge's own text, in
// English as the program has always shown it.
class RangeError : public UserError {
 public:
  using UserError::UserError;
};

// Throws RangeError "Value must be between 1 and 2147483647" for a negative maximum.
void CheckProgressMaximum(std::int64_t maximum);

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void SetProgress(std::int32_t value) = 0;
  // Implementations call CheckProgressMaximum first.
  virtual void SetMaximum(std::int64_t maximum) = 0;
};

}  // namespace vertikon
