#include "tool_class.h"

// After the options' header, whose "slots" member Qt's keyword would rename.
#include "class_cards.h"

namespace vertikon {

ToolClass ReadToolClass(const std::string& path) {
  auto file = std::make_shared<ClassFile>(ReadClassFile(QString::fromStdString(path)));
  ToolClass toolClass;
  for (const Student& student : file->list.students)
    toolClass.names.push_back(NameOnCard(student).toStdString());
  toolClass.encodingNote = EncodingNote(file->list).toStdString();
  toolClass.file = std::move(file);
  return toolClass;
}

std::int32_t LastCardOfToolClass(const ToolOptions& options, std::int32_t first,
                                 const ToolClass& toolClass) {
  const std::optional<std::int32_t> last =
      options.lastGiven ? std::optional<std::int32_t>(options.last) : std::nullopt;
  try {
    return LastCardForClass(first, last, toolClass.names.size());
  } catch (const ClassCardsError& error) {
    throw UsageError(std::string("vertikon-cards: ") + error.what());
  }
}

void RecordToolClassWork(const std::string& dataPath, const ToolClass& toolClass,
                         const std::string& seriesCode, const std::string& title,
                         std::int32_t first) {
  RecordClassFileWork(QString::fromStdString(dataPath), *toolClass.file,
                      QString::fromStdString(seriesCode), QString::fromStdString(title),
                      QDate::currentDate(), first);
}

}  // namespace vertikon
