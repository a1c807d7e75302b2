#include "frmTitle.h"

#include "Designed.h"
#include "Placement.h"
#include "Platform.h"

#include <QCloseEvent>

namespace trevanta {

frmTitle::frmTitle(std::int16_t& titleWait)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      titleWait_(titleWait)
{
    const Designed design(this, "frmTitle");
    lblTitle = design.Get<VbLabel>("lblTitle");
    lblVersion = design.Get<VbLabel>("lblVersion");
    cmdStart = design.Get<QPushButton>("cmdStart");
    cmdExit = design.Get<QPushButton>("cmdExit");
    Label1 = design.Get<VbLabel>("Label1");
    lblCopyright = design.Get<VbLabel>("lblCopyright");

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
