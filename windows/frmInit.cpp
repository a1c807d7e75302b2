#include "frmInit.h"

#include "Looks.h"
#include "Placement.h"
#include "Platform.h"
#include "Timing.h"

#include <QPainter>

namespace trevanta {

frmInit::frmInit()
{
    setObjectName(QStringLiteral("frmInit"));
    setWindowTitle(QStringLiteral("トレヴァンタ！"));
    setFixedSize(Twips(0, 0, 1455, 1935).size());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Bgr(0x00808080));
    setPalette(pal);
    setAccessibleName(QStringLiteral("Project Kalverin Presents"));

    // The picture travels inside the program; without it the splash is plain grey.
    picture_ = ReadPicture(QStringLiteral(":/trevanta/splash.bmp"), devicePixelRatioF());

    Shape1 = new VbShape(this);
    Shape1->setGeometry(Twips(0, 0, 1455, 1935));
    Shape1->SetBorder(SystemWindowTextColor(), 1);
    Shape1->setAccessibleName(QStringLiteral("Kalverin"));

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
