// The screen and the cursor as Qt sees them (every platform but Windows,
// where DesktopPlatformWin32.cpp asks the system).
#include "desktop/DesktopPlatform.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace plataforma {

QRect GeometriaTelaPrincipal() {
    const QScreen* tela = QGuiApplication::primaryScreen();
    return tela ? tela->geometry() : QRect();
}

QPoint PosicaoCursorTela() { return QCursor::pos(); }

}  // namespace plataforma
