// Driving the real windows the way a player does: clicks and keys go in
// through the window system, so modal windows block them as they would on
// a desktop.
#pragma once

#include "Controls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>

namespace trevanta::test {

inline void ClickAt(QWidget* widget, QPoint local)
{
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, widget->mapTo(top, local));
}

inline void Click(QWidget* widget)
{
    ClickAt(widget, widget->rect().center());
}

inline void DoubleClick(QWidget* widget)
{
    QWidget* top = widget->window();
    const QPoint at = widget->mapTo(top, widget->rect().center());
    QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

inline void ClickItem(QListWidget* list, int row)
{
    list->scrollToItem(list->item(row));
    const QPoint inViewport = list->visualItemRect(list->item(row)).center();
    ClickAt(list->viewport(), inViewport);
}

inline void PressKey(QWidget* window, Qt::Key key)
{
    QTest::keyClick(window->windowHandle(), key);
}

// Runs the event loop until `done` holds or `ms` have passed.
inline bool RunUntil(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QTest::qWait(1);
    }
    return true;
}

} // namespace trevanta::test
