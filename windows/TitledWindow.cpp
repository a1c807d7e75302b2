#include "TitledWindow.h"

#include "Platform.h"

#include <QCloseEvent>

namespace trevanta {

TitledWindow::TitledWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
}

void TitledWindow::Unload()
{
    unloading_ = true;
    close();
}

void TitledWindow::closeEvent(QCloseEvent* event)
{
    Form_QueryUnload(unloading_);
    event->accept();
}

void TitledWindow::Form_QueryUnload(bool byProgram)
{
    if (byProgram)
        return;
    // At the title the player leaves as with the exit button; at the table
    // the match is abandoned on the spot, whatever the game was waiting for.
    EndProgram();
}

} // namespace trevanta
