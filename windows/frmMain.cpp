/*
 * Builds the table and forwards the hand's click, the play button and the music timer to handlers
 * wired from outside; an unset handler leaves the event ignored.
 */
#include "frmMain.h"

#include "Timing.h"

namespace trevanta {

frmMain::frmMain()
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
    // Stopped first, so no music check fires after the close.
    BGM_Check->stop();
    TitledWindow::Unload();
}

} // namespace trevanta
