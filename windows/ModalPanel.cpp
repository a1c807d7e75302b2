#include "ModalPanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QWindow>

#include <vector>

#include "X11Atom.h"

#ifdef TREVANTA_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace trevanta {

namespace {

// The panels being shown, the innermost last.
std::vector<QPointer<ModalPanel>>& Shown()
{
    static std::vector<QPointer<ModalPanel>> shown;
    return shown;
}

// Keeps a window and everything in it from taking keys, clicks and the
// window manager's close while it lives. The game's own keys (F1, the
// table's reading keys) are caught for the whole program before a window's
// own filters see them, so they still work.
class InputBlock final : public QObject {
public:
    explicit InputBlock(QWidget* window)
    {
        if (window == nullptr)
            return;
        watched_.emplace_back(window);
        for (QWidget* child : window->findChildren<QWidget*>())
            watched_.emplace_back(child);
        for (const QPointer<QWidget>& widget : watched_)
            widget->installEventFilter(this);
    }

    ~InputBlock() override
    {
        for (const QPointer<QWidget>& widget : watched_) {
            if (widget)
                widget->removeEventFilter(this);
        }
    }

    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
            return true;
        case QEvent::Close:
            // The window manager's close (the close box, Alt+F4); the
            // program's own closes are not spontaneous.
            if (event->spontaneous()) {
                event->ignore();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    std::vector<QPointer<QWidget>> watched_;
};

} // namespace

ModalPanel::ModalPanel(Keys keys) : QDialog(nullptr, Qt::Tool | Qt::FramelessWindowHint), keys_(keys)
{
    if (keys_ == Keys::Take) {
        setModal(true);
        setWindowModality(Qt::ApplicationModal);
    } else {
        // Shown without taking the keys, on X11 by telling the window
        // manager that it takes none and was not asked for by the player.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    }
    setAutoFillBackground(true);
}

ModalPanel* ModalPanel::Front()
{
    auto& shown = Shown();
    while (!shown.empty() && !shown.back())
        shown.pop_back();
    return shown.empty() ? nullptr : shown.back().data();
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
    Shown().emplace_back(this);
    if (keys_ == Keys::Take) {
        exec();
    } else {
        ShowLeavingTheKeys();
    }
    std::erase(Shown(), QPointer<ModalPanel>(this));
    HandKeysBack(before);
}

// Shown over its owner, which takes no input until the program closes this.
void ModalPanel::ShowLeavingTheKeys()
{
    InputBlock block(owner_.data());
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    if (!unloaded_)
        loop.exec();
}

// A window manager usually gives the keys back to the window below when a
// window goes, but not always: openbox has been seen to leave them with no
// window at all, and then no key reaches the table again. So the window
// asks for it itself. It does so only when it still had the keys at the
// end: a player who went to another program meanwhile is not pulled back.
// (A window that leaves the keys has them only where the platform gave them
// to it all the same, as Qt's offscreen platform does.)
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
