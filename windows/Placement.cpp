#include "Placement.h"

#include <QApplication>
#include <QScreen>

namespace trevanta {

namespace {

void CentreOn(QWidget* window, const QRect& area)
{
    QRect place(QPoint(0, 0), window->size());
    place.moveCenter(area.center());
    window->move(place.topLeft());
}

} // namespace

void CentreOnScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen)
        CentreOn(window, screen->availableGeometry());
}

void CentreOverActive(QWidget* window, QWidget* fallback)
{
    QWidget* over = QApplication::activeWindow();
    if ((over == nullptr || over == window) && fallback != nullptr && fallback->isVisible())
        over = fallback;
    if (over != nullptr && over != window && over->isVisible())
        CentreOn(window, over->geometry());
    else
        CentreOnScreen(window);
}

} // namespace trevanta
