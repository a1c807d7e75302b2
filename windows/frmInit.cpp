/*
 * Sets up the splash from its design, loads its picture at the screen's pixel ratio and centres
 * it; a timer started here unloads the splash after the scaled splash time.
 */
#include "frmInit.h"

#include "Placement.h"
#include "Platform.h"
#include "Timing.h"

#include <QPainter>

namespace trevanta {

frmInit::frmInit()
{
    const design::Form design = SetupUi(this);
    // The picture travels inside the program; without it the splash is plain grey.
    picture_ = ReadPicture(QStringLiteral(":/trevanta/") + design.picture, devicePixelRatioF());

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
    // Stopped first, so the timer cannot fire a second unload.
    Timer1->stop();
    Unload();
}

} // namespace trevanta
