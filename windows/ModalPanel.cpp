#include "ModalPanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWindow>

#include "X11Atom.h"

#ifdef TREVANTA_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace trevanta {

ModalPanel::ModalPanel(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setModal(true);
    setWindowModality(Qt::ApplicationModal);
    setAutoFillBackground(true);
}

namespace {

// On X11 a utility window may still get a taskbar button; say plainly that
// it should not, before the window is first mapped.
void KeepOffTaskbar([[maybe_unused]] QWidget* window)
{
#ifdef TREVANTA_HAVE_XCB
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || window->isVisible())
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr)
        return;
    const auto atom = [connection](const char* name) { return InternAtom(connection, name); };
    const xcb_atom_t state = atom("_NET_WM_STATE");
    const xcb_atom_t skip[] = {atom("_NET_WM_STATE_SKIP_TASKBAR"), atom("_NET_WM_STATE_SKIP_PAGER")};
    if (state == xcb_atom_t{XCB_ATOM_NONE} || skip[0] == xcb_atom_t{XCB_ATOM_NONE} || skip[1] == xcb_atom_t{XCB_ATOM_NONE})
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 2, skip);
    xcb_flush(connection);
#endif
}

} // namespace

void ModalPanel::KeepOver(QWidget* owner)
{
    if (owner == nullptr || owner->windowHandle() == nullptr)
        return;
    owner_ = owner;
    winId();
    windowHandle()->setTransientParent(owner->windowHandle());
}

void ModalPanel::ShowModal()
{
    // A window whose timer fired before it could be shown closes at once.
    if (unloaded_)
        return;
    const QPointer<QWidget> before = QApplication::activeWindow();
    KeepOffTaskbar(this);
    exec();
    HandKeysBack(before);
}

// A window manager usually gives the keys back to the window below when a
// window goes, but not always: openbox has been seen to leave them with no
// window at all, and then no key reaches the table again. So the window
// asks for it itself. It does so only when it still had the keys at the
// end: a player who went to another program meanwhile is not pulled back.
void ModalPanel::HandKeysBack(QWidget* before) const
{
    if (!activeAtClose_)
        return;
    QWidget* back = before != nullptr && before->isVisible() ? before : owner_.data();
    if (back != nullptr && back->isVisible())
        back->activateWindow();
}

void ModalPanel::Unload()
{
    activeAtClose_ = isActiveWindow();
    unloaded_ = true;
    done(0);
}

void ModalPanel::reject()
{
    // Escape, and any close not made by the program, do nothing.
    if (unloaded_)
        QDialog::reject();
}

void ModalPanel::closeEvent(QCloseEvent* event)
{
    if (unloaded_)
        event->accept();
    else
        event->ignore();
}

} // namespace trevanta
