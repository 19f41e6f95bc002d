#pragma once
// Reads Moodle XML back as Moodle's import takes it: the questions with their fields, and
// the numerical blanks of a cloze text by Moodle's documented grammar
// {weight:NUMERICAL:=answer:tolerance} ("NM" for "NUMERICAL").

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <string>
#include <vector>

namespace vertikon::testing {

struct ReadQuestion {
  std::string type;
  std::string name;
  std::string text;  // the question text, its CDATA sections joined
  std::string category;
  std::string idnumber;
  std::string answer;
  std::string fraction;
  std::string tolerance;
};

struct ReadQuiz {
  std::vector<ReadQuestion> questions;
  std::string error;  // the XML reader's, "" when the file read to its end
};

inline ReadQuiz ReadMoodleXml(const std::string& xml) {
  ReadQuiz quiz;
  QXmlStreamReader reader(QByteArray::fromStdString(xml));
  std::vector<std::string> path;  // the open elements below <question>
  ReadQuestion* question = nullptr;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) {
      const std::string name = reader.name().toString().toStdString();
      if (name == "question") {
        quiz.questions.push_back({});
        question = &quiz.questions.back();
        question->type = reader.attributes().value("type").toString().toStdString();
        path.clear();
        continue;
      }
      path.push_back(name);
      if (question && name == "answer")
        question->fraction = reader.attributes().value("fraction").toString().toStdString();
    } else if (reader.isEndElement()) {
      if (!path.empty()) path.pop_back();
    } else if (reader.isCharacters() && question && !reader.isWhitespace()) {
      const std::string text = reader.text().toString().toStdString();
      const auto at = [&](std::vector<std::string> expected) { return path == expected; };
      if (at({"name", "text"})) question->name += text;
      if (at({"questiontext", "text"})) question->text += text;
      if (at({"category", "text"})) question->category += text;
      if (at({"idnumber"})) question->idnumber += text;
      if (at({"answer", "text"})) question->answer += text;
      if (at({"answer", "tolerance"})) question->tolerance += text;
    }
  }
  if (reader.hasError()) quiz.error = reader.errorString().toStdString();
  return quiz;
}

struct NumericalBlank {
  std::string weight;
  std::string answer;
  std::string tolerance;
};

// The numerical answer as Moodle's cloze parser accepts it.
inline constexpr const char* kMoodleNumber =
    "-?(?:(?:[0-9]+[.,]?[0-9]*|[.,][0-9]+)(?:[eE][-+]?[0-9]+)?)";

// The blanks in order, and in rest the text with each blank cut out.
inline std::vector<NumericalBlank> NumericalBlanks(const std::string& text, std::string& rest) {
  // QRegularExpression rather than std::regex, whose libstdc++ 12 code fails to build with
  // warnings as errors under the sanitizers.
  static const QRegularExpression blank(QString(R"(\{([0-9]*):(?:NUMERICAL|NM):=()") +
                                        kMoodleNumber + R"():([0-9]+(?:\.[0-9]+)?)\})");
  const QString subject = QString::fromStdString(text);
  std::vector<NumericalBlank> blanks;
  rest.clear();
  qsizetype from = 0;
  for (QRegularExpressionMatchIterator it = blank.globalMatch(subject); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    blanks.push_back({match.captured(1).toStdString(), match.captured(2).toStdString(),
                      match.captured(3).toStdString()});
    rest += subject.mid(from, match.capturedStart(0) - from).toStdString();
    from = match.capturedEnd(0);
  }
  rest += subject.mid(from).toStdString();
  return blanks;
}

}  // namespace vertikon::testing
