#include "marking_pdf.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QString>
#include <QTextDocument>

namespace vertikon {

namespace {

QString Html(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped(); }

QString Cell(const QString& text, const char* tag = "td") {
  return QStringLiteral("<%1>%2</%1>").arg(QString::fromLatin1(tag), text);
}

QString StudentsTable(const WorkResults& results) {
  QString html = QStringLiteral("<table border='1' cellspacing='0' cellpadding='3'><tr>");
  html += Cell(QStringLiteral("Ученик"), "th") + Cell(QStringLiteral("Карточка"), "th");
  for (int item = 1; item <= kSlotCount; ++item) html += Cell(QString::number(item), "th");
  html += Cell(QStringLiteral("Верно"), "th") + Cell(QStringLiteral("Оценка"), "th") +
          QStringLiteral("</tr>");
  for (const StudentResult& student : results.students) {
    html += QStringLiteral("<tr>") + Cell(Html(student.student)) +
            Cell(QString::number(student.cardNumber));
    for (const auto& item : student.items) html += Cell(Html(ItemSymbol(item)));
    html += student.marked ? Cell(QStringLiteral("%1/%2").arg(student.score).arg(kSlotCount)) +
                                 Cell(QString::number(student.mark))
                           : Cell({}) + Cell({});
    html += QStringLiteral("</tr>");
  }
  return html + QStringLiteral("</table>");
}

QString CasesList(const WorkResults& results) {
  if (results.cases.empty()) return {};
  QString html = QStringLiteral("<p><b>Особые случаи: не решили из проверенных</b></p><p>");
  for (const CaseTally& tally : results.cases) html += Html(CaseLine(tally)) + "<br/>";
  return html + QStringLiteral("</p>");
}

}  // namespace

const FileType kMarkingPdfFileType = {"Документ PDF", "pdf"};

std::string MarkingPdf(const WorkResults& results) {
  return PdfOfHtml(results.title, QStringLiteral("<h3>") + Html(results.title) +
                                      QStringLiteral("</h3>") + StudentsTable(results) +
                                      CasesList(results));
}

std::string PdfOfHtml(const std::string& title, const QString& html) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setTitle(QString::fromStdString(title));
    writer.setCreator(QStringLiteral("Вертикон"));
    QTextDocument document;
    document.setHtml(html);
    document.setPageSize(writer.pageLayout().paintRectPixels(writer.resolution()).size());
    document.print(&writer);
  }
  return bytes.toStdString();
}

}  // namespace vertikon
