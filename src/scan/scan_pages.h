#pragma once
// The pages of a scan, one at a time, so that a pile of pages never sits in memory at once:
// each page of a PDF (a copier's) rendered by Poppler, each image of a PNG, JPEG or TIFF file
// (a phone's or a scanner's), in grey.

#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "user_error.h"

namespace vertikon {

// What a PDF page is rendered at: a copier's usual resolution.
inline constexpr double kScanPdfDpi = 300;

struct ScanPage {
  QString file;
  int pageInFile = 1;  // from 1
  int number = 1;      // in the whole scan, from 1
  QImage image;        // Format_Grayscale8
};

// A file that is not a scan this program reads; the message names it and says why.
class ScanFileError : public UserError {
 public:
  using UserError::UserError;
};

class ScanPages {
 public:
  explicit ScanPages(QStringList files, double pdfDpi = kScanPdfDpi);
  ScanPages(ScanPages&&) noexcept;
  ~ScanPages();

  // The next page; none after the last. Throws ScanFileError.
  std::optional<ScanPage> Next();

 private:
  class File;
  QStringList files_;
  double pdfDpi_;
  int nextFile_ = 0;
  int pageNumber_ = 0;
  std::unique_ptr<File> file_;
};

}  // namespace vertikon
