#include "frmInit.h"

#include "Designed.h"
#include "Placement.h"
#include "Platform.h"
#include "Timing.h"

#include <QPainter>

namespace trevanta {

frmInit::frmInit()
{
    const Designed design(this, "frmInit");
    Shape1 = design.Get<VbShape>("Shape1");
    // The picture travels inside the program; without it the splash is plain grey.
    picture_ = ReadPicture(QStringLiteral(":/trevanta/") + design.Design().picture, devicePixelRatioF());

    Timer1 = new QTimer(this);
    Timer1->setInterval(ScaledMs(modProg::kSplashMs));
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer1->start();

    CentreOnScreen(this);
}

void frmInit::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    if (!picture_.isNull())
        p.drawPixmap(0, 0, picture_);
}

void frmInit::Timer1_Timer()
{
    Timer1->stop();
    Unload();
}

} // namespace trevanta
