#include "desktop_session.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QtGlobal>

namespace vertikon {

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
  return QCoreApplication::installTranslator(translator);
}

}  // namespace vertikon
