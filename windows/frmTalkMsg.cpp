#include "frmTalkMsg.h"

#include "Platform.h"
#include "Timing.h"

namespace trevanta {

// It comes before every card a character plays: it leaves the keys where
// they are (see ModalPanel).
frmTalkMsg::frmTalkMsg() : ModalPanel(Keys::Leave)
{
    SetupUi(this);

    // The line stays counted from now, not from the showing.
    Timer1 = new QTimer(this);
    Timer1->setInterval(ScaledMs(modProg::kTalkMs));
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer1->start();
}

void frmTalkMsg::Timer1_Timer()
{
    Timer1->stop();
    Unload();
}

} // namespace trevanta
