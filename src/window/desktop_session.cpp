#include "desktop_session.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QTreeView>
#include <array>
#include <string_view>

namespace vertikon {

namespace {

// What qtbase_ru lacks of the texts our dialogs show.
class MissingQtTexts final : public QTranslator {
 public:
  using QTranslator::QTranslator;

  QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                    int /*n*/) const override {
    for (const Text& text : kTexts)
      if (context != nullptr && sourceText != nullptr && text.context == context &&
          text.source == sourceText)
        return QString::fromUtf8(text.russian.data(), static_cast<qsizetype>(text.russian.size()));
    return {};
  }
  bool isEmpty() const override { return false; }

 private:
  struct Text {
    std::string_view context;
    std::string_view source;
    std::string_view russian;
  };
  static constexpr std::array<Text, 3> kTexts = {{
      {"QAbstractFileIconProvider", "Folder", "Папка"},
      {"QAbstractFileIconProvider", "Drive", "Диск"},
      {"QAbstractFileIconProvider", "Unknown", "Неизвестно"},
  }};
};

// QFileSystemModel's columns of the size and of the time of the last change.
constexpr int kSizeColumn = 1;
constexpr int kModifiedColumn = 3;

// The file dialog's files with the size and the date in Russian.
class RussianFileColumns final : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files == nullptr || role != Qt::DisplayRole) return QIdentityProxyModel::data(index, role);
    const QModelIndex file = mapToSource(index);
    if (index.column() == kSizeColumn && !files->isDir(file))
      return RussianDataSize(files->size(file));
    if (index.column() == kModifiedColumn)
      return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
    return QIdentityProxyModel::data(index, role);
  }
};

// Gives each file dialog the columns when it is first shown: before that, Qt has not yet
// made the dialog's views (nor decided on a native dialog, which has none).
class RussianFileDialogs final : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* dialog = qobject_cast<QFileDialog*>(watched);
      if (dialog != nullptr && dialog->proxyModel() == nullptr) {
        dialog->setProxyModel(new RussianFileColumns(dialog));
        FitColumnsToTheirText(*dialog);
      }
    }
    return false;
  }

 private:
  // Qt sizes the columns for its English texts: the Russian sizes and dates would be cut
  // («45…иБ», «26.12.2…6»).
  static void FitColumnsToTheirText(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr) return;
    for (int column = kSizeColumn; column <= kModifiedColumn; ++column)
      view->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
};

// "байт" after 1, 21, 101 and 5..20, "байта" after 2..4, 22..24.
const char* BytesWord(qint64 count) {
  const qint64 lastTwo = count % 100;
  const qint64 last = count % 10;
  const bool few = last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14);
  return few ? "байта" : "байт";
}

}  // namespace

bool GraphicalSessionAvailable() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  // An X server or a Wayland compositor announces itself in the environment; a platform
  // chosen by hand (offscreen, vnc, ...) is the user's to answer for.
  for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
    if (!qEnvironmentVariableIsEmpty(variable)) return true;
  return false;
#else
  return true;
#endif
}

const char* NoGraphicalSessionMessage() {
  return "vertikon: окну Вертикона нужен графический сеанс, а его нет (не заданы DISPLAY и "
         "WAYLAND_DISPLAY).\n"
         "Карточки и ответы без окна делает vertikon-cards (vertikon-cards --help).\n";
}

bool InstallQtTranslations() {
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_ru"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  if (!QCoreApplication::installTranslator(translator)) return false;
  // Installed later, asked first.
  return QCoreApplication::installTranslator(new MissingQtTexts(QCoreApplication::instance()));
}

void UseRussianLocale() {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  QCoreApplication* application = QCoreApplication::instance();
  const QString filterName = QStringLiteral("RussianFileDialogs");
  if (application->findChild<QObject*>(filterName, Qt::FindDirectChildrenOnly) != nullptr) return;
  auto* filter = new RussianFileDialogs(application);
  filter->setObjectName(filterName);
  application->installEventFilter(filter);
}

QString RussianDataSize(qint64 bytes) {
  const QLocale russian(QLocale::Russian, QLocale::Russia);
  constexpr qint64 kStep = 1024;
  if (bytes < kStep)
    return russian.toString(bytes) + QLatin1Char(' ') + QString::fromUtf8(BytesWord(bytes));
  static constexpr std::array<const char*, 6> kUnits = {"КиБ", "МиБ", "ГиБ", "ТиБ", "ПиБ", "ЭиБ"};
  double size = static_cast<double>(bytes);
  std::size_t unit = 0;
  for (size /= kStep; size >= kStep && unit + 1 < kUnits.size(); size /= kStep) ++unit;
  return russian.toString(size, 'f', 2) + QLatin1Char(' ') + QString::fromUtf8(kUnits[unit]);
}

}  // namespace vertikon
