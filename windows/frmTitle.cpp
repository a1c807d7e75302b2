#include "frmTitle.h"

#include "Placement.h"
#include "Platform.h"

namespace trevanta {

frmTitle::frmTitle(std::int16_t& titleWait)
    : titleWait_(titleWait)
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

void frmTitle::cmdStart_Click()
{
    titleWait_ = 0;
    Unload();
}

void frmTitle::cmdExit_Click()
{
    EndProgram();
}

} // namespace trevanta
