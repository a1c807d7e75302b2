#include "frmTalkMsg.h"

#include "Looks.h"
#include "Platform.h"
#include "Timing.h"

namespace trevanta {

frmTalkMsg::frmTalkMsg()
{
    setObjectName(QStringLiteral("frmTalkMsg"));
    setWindowTitle(QStringLiteral("トレヴァンタ！"));
    setFixedSize(Twips(0, 0, 6045, 1905).size());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Bgr(0x00C0FFFF));
    setPalette(pal);

    picPlayer = new VbPicture(this);
    picPlayer->setGeometry(Twips(120, 120, 1530, 1530));
    // Nothing on this window takes input.
    picPlayer->setFocusPolicy(Qt::NoFocus);

    lblMsg = new VbLabel(this);
    lblMsg->setGeometry(Twips(1800, 480, 4095, 735));
    lblMsg->SetBorder(Border::Flat);
    lblMsg->SetBackColor(Bgr(0x00800000));
    lblMsg->SetForeColor(Bgr(0x00FFFFFF));
    lblMsg->setFont(DesignFont(kPMincho, 15.75));
    lblMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);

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
