#pragma once
// A fresh main window per test, its settings file in a temporary folder of its own, and
// the error report recorded instead of shown.

#include <gtest/gtest.h>

#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "error_report.h"
#include "main_window.h"
#include "memory_pane.h"
#include "rich_edit_pane.h"

namespace vertikon {

// The section of the sheets' options as a first start writes it, after the four keys.
inline constexpr char kDefaultSheetsSection[] =
    "[Sheets]\nPerSheet=6\nFontSize=0\nAnswerBlanks=1\nNameLine=1\nCutLines=1\n"
    "MarkingTable=1\nLandscape=0\nTitleLine=1\nDateLine=0\nScoreBox=1\nQrCode=1\nPaper=0\n"
    "Class=0\n";

inline std::string WithLineEnds(std::string text, const std::string& lineEnd) {
  for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += lineEnd.size())
    text.replace(at, 1, lineEnd);
  return text;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    qputenv("VERTIKON_SETTINGS", SettingsPath().toUtf8());
    previousData_ = qgetenv("VERTIKON_DATA");
    qputenv("VERTIKON_DATA", JournalPath().toUtf8());
    previousReport_ = SetErrorReport(
        [this](QWidget*, const QString& message) { errors_.push_back(message.toStdString()); });
  }
  void TearDown() override {
    window_.reset();
    SetErrorReport(previousReport_);
    qunsetenv("VERTIKON_SETTINGS");
    qputenv("VERTIKON_DATA", previousData_);
  }

  QString SettingsPath() const { return folder_.filePath(QStringLiteral("vertikon.INI")); }
  QString JournalPath() const { return folder_.filePath(QStringLiteral("vertikon.sqlite")); }
  void WriteSettings(const std::string& bytes) {
    QFile file(SettingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  std::string ReadSettings() const {
    QFile file(SettingsPath());
    if (!file.open(QIODevice::ReadOnly)) return "<no file>";
    return file.readAll().toStdString();
  }

  // Builds the window (FormCreate reads the settings file) and shows it.
  TForm1& Window() {
    if (!window_) {
      window_ = std::make_unique<TForm1>();
      window_->SetRunSeed(7);
      window_->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    return *window_;
  }

  // A click on the round indicator, where a radio button takes it.
  static void ClickRadio(QRadioButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(7, button->height() / 2));
  }

  static std::vector<std::string> ParagraphTexts(const RichEditPane& pane) {
    std::vector<std::string> texts;
    for (const Paragraph& paragraph : pane.Content().paragraphs) texts.push_back(paragraph.Text());
    return texts;
  }

  QTemporaryDir folder_;
  std::unique_ptr<TForm1> window_;
  std::vector<std::string> errors_;
  ErrorReport previousReport_;
  QByteArray previousData_;
};

}  // namespace vertikon
