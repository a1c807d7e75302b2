#include "frmMain.h"

#include "Platform.h"
#include "Timing.h"

#include <QCloseEvent>

namespace trevanta {

frmMain::frmMain()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    SetupUi(this);

    lstTefuda->onClick = [this] {
        if (lstTefuda_Click)
            lstTefuda_Click();
    };
    connect(cmdOutput, &QPushButton::clicked, this, [this] {
        if (cmdOutput_Click)
            cmdOutput_Click();
    });

    BGM_Check = new QTimer(this);
    BGM_Check->setInterval(modProg::kBgmCheckMs);
    connect(BGM_Check, &QTimer::timeout, this, [this] {
        if (BGM_Check_Timer)
            BGM_Check_Timer();
    });
}

void frmMain::Unload()
{
    unloading_ = true;
    BGM_Check->stop();
    close();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    Form_QueryUnload(unloading_);
    event->accept();
}

void frmMain::Form_QueryUnload(bool byProgram)
{
    if (byProgram)
        return;
    // The player or the system closes the table: the match is abandoned on
    // the spot, whatever the game was waiting for.
    EndProgram();
}

} // namespace trevanta
