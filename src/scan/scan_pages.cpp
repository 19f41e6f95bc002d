#include "scan_pages.h"

#include <poppler-qt6.h>
#include <QFileInfo>
#include <QImageReader>

namespace vertikon {

namespace {

ScanFileError Unreadable(const QString& file, const QString& why) {
  return ScanFileError(
      QStringLiteral("Не удалось прочитать скан «%1»: %2").arg(file, why).toStdString());
}

bool StartsLikePdf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

}  // namespace

// One open file: a PDF's pages or an image file's images.
class ScanPages::File {
 public:
  File(const QString& path, double pdfDpi) : path_(path), pdfDpi_(pdfDpi) {
    if (!QFileInfo(path).isFile()) throw Unreadable(path, QStringLiteral("нет такого файла"));
    if (StartsLikePdf(path)) {
      pdf_ = Poppler::Document::load(path);
      if (!pdf_) throw Unreadable(path, QStringLiteral("файл PDF повреждён"));
      if (pdf_->isLocked()) throw Unreadable(path, QStringLiteral("файл PDF защищён паролем"));
      // A copier's page is one image: Qt's painter renders it about three times as fast as
      // Poppler's own Splash (8 pages at 300 dpi on one core: 1.1 s against 3.8 s), and our
      // sheets' text and codes read the same from either.
      pdf_->setRenderBackend(Poppler::Document::QPainterBackend);
      pdf_->setRenderHint(Poppler::Document::Antialiasing);
      pdf_->setRenderHint(Poppler::Document::TextAntialiasing);
      return;
    }
    reader_ = std::make_unique<QImageReader>(path);
    reader_->setAutoTransform(true);
    if (!reader_->canRead())
      throw Unreadable(path, QStringLiteral("это не PDF и не изображение PNG, JPEG или TIFF"));
  }

  // The next page of the file, in grey; none after its last.
  std::optional<QImage> Next() {
    ++page_;
    QImage image = pdf_ ? NextPdfPage() : NextImage();
    if (image.isNull()) return std::nullopt;
    return image.convertToFormat(QImage::Format_Grayscale8);
  }

  int Page() const { return page_; }

 private:
  QImage NextPdfPage() {
    if (page_ > pdf_->numPages()) return {};
    const std::unique_ptr<Poppler::Page> page = pdf_->page(page_ - 1);
    if (!page) throw Unreadable(path_, QStringLiteral("страница %1 повреждена").arg(page_));
    QImage image = page->renderToImage(pdfDpi_, pdfDpi_);
    if (image.isNull())
      throw Unreadable(path_, QStringLiteral("страница %1 не рисуется").arg(page_));
    return image;
  }

  QImage NextImage() {
    if (page_ > 1 && !reader_->jumpToNextImage()) return {};
    QImage image = reader_->read();
    if (image.isNull() && page_ == 1) throw Unreadable(path_, reader_->errorString());
    return image;
  }

  QString path_;
  double pdfDpi_;
  int page_ = 0;
  std::unique_ptr<Poppler::Document> pdf_;
  std::unique_ptr<QImageReader> reader_;
};

ScanPages::ScanPages(QStringList files, double pdfDpi)
    : files_(std::move(files)), pdfDpi_(pdfDpi) {}
ScanPages::ScanPages(ScanPages&&) noexcept = default;
ScanPages::~ScanPages() = default;

std::optional<ScanPage> ScanPages::Next() {
  for (;;) {
    if (!file_) {
      if (nextFile_ >= files_.size()) return std::nullopt;
      file_ = std::make_unique<File>(files_[nextFile_++], pdfDpi_);
    }
    std::optional<QImage> image = file_->Next();
    if (!image) {
      file_.reset();
      continue;
    }
    return ScanPage{files_[nextFile_ - 1], file_->Page(), ++pageNumber_, std::move(*image)};
  }
}

}  // namespace vertikon
