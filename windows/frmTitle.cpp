#include "frmTitle.h"

#include "Placement.h"
#include "Platform.h"

#include <QCloseEvent>

namespace trevanta {

frmTitle::frmTitle(std::int16_t& titleWait)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      titleWait_(titleWait)
{
    SetupUi(this);

    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    Form_Load();
}

void frmTitle::Form_Load()
{
    lblTitle->SetCaption(QStringLiteral("トレヴァンタ！"));
    setWindowTitle(QStringLiteral("トレヴァンタ！"));
    lblVersion->SetCaption(QStringLiteral("Version ") + QStringLiteral("1.00"));
}

void frmTitle::ShowCentred()
{
    CentreOnScreen(this);
    show();
    activateWindow();
}

void frmTitle::Unload()
{
    unloading_ = true;
    close();
}

void frmTitle::cmdStart_Click()
{
    titleWait_ = 0;
    Unload();
}

void frmTitle::cmdExit_Click()
{
    EndProgram();
}

void frmTitle::closeEvent(QCloseEvent* event)
{
    Form_QueryUnload(unloading_);
    event->accept();
}

void frmTitle::Form_QueryUnload(bool byProgram)
{
    if (byProgram)
        return;
    // The close box, the window manager or the session closing the title
    // window: the player is leaving, exactly as with the exit button.
    EndProgram();
}

} // namespace trevanta
