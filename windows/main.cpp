// トレヴァンタ！ — entry point.
#include "Game.h"
#include "Looks.h"
#include "Platform.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The game decides when it ends; a hidden title window between two
    // matches is not the end of it.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("trevanta"));
    QApplication::setDesktopFileName(QStringLiteral("jp.kalverin.trevanta"));
    trevanta::InstallFontSubstitutes();
    trevanta::WatchTerminationSignals();
    trevanta::Main();
}
