// トレヴァンタ！ — entry point.
#include "Game.h"
#include "Looks.h"
#include "Platform.h"
#include "RulesWindow.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    trevanta::PreferX11OnWayland(argc, argv);
    QApplication app(argc, argv);
    // The game decides when it ends; a hidden title window between two
    // matches is not the end of it.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("trevanta"));
    QApplication::setDesktopFileName(QStringLiteral("jp.kalverin.trevanta"));
    QIcon icon;
    icon.addFile(QStringLiteral(":/trevanta/icon-48.png"));
    icon.addFile(QStringLiteral(":/trevanta/icon-128.png"));
    QApplication::setWindowIcon(icon);
    trevanta::InstallFontSubstitutes();
    trevanta::WatchTerminationSignals();
    trevanta::RulesKey rulesKey;
    trevanta::Main();
}
