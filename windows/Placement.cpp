/*
 * Centres a window on its screen or over another window so that the whole outer frame, not only
 * the client area, lands in the middle. CentreOnScreen and CentreOverActive pick the area, and
 * both end in CentreOn, which measures a shown window's frame from its geometries. For a framed
 * window not yet shown, PredictFrameMargins reads _NET_FRAME_EXTENTS, or sends
 * _NET_REQUEST_FRAME_EXTENTS to the root and polls for the answer. When the frame stays unknown,
 * the window is only moved by its top-left.
 */
#include "Placement.h"

#include <QApplication>
#include <QScreen>

#include <cstdint>
#include <cstdlib>

#include "X11Atom.h"

#ifdef TREVANTA_HAVE_XCB
#include <xcb/xcb.h>
#include <unistd.h>
#endif

namespace trevanta {

namespace {

#ifdef TREVANTA_HAVE_XCB
// The window's _NET_FRAME_EXTENTS as left, top, right, bottom, if it has them.
bool ReadFrameExtents(xcb_connection_t* connection, xcb_window_t id, xcb_atom_t extents, QMargins& margins)
{
    // Asks for four 32-bit CARDINALs from offset 0 without deleting the property.
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, id, extents, XCB_ATOM_CARDINAL, 0, 4);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    bool found = false;
    // Only all four values (16 bytes) count; a missing, short or differently formatted property
    // leaves margins untouched.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        const auto* value = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        // The property lists left, right, top, bottom, hence indices 0, 2, 1, 3: extents 4, 4, 24,
        // 4 give QMargins(4, 24, 4, 4).
        margins = QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]), static_cast<int>(value[1]),
                           static_cast<int>(value[3]));
        found = true;
    }
    std::free(reply);
    return found;
}

bool WindowManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t feature)
{
    const xcb_atom_t supported = InternAtom(connection, "_NET_SUPPORTED");
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    bool found = false;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The value length is in bytes, four per atom.
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count && !found; ++i)
            found = atoms[i] == feature;
    }
    std::free(reply);
    return found;
}
#endif

// The frame the window manager puts around a window that is not on screen
// yet. X11 window managers tell it on request (_NET_REQUEST_FRAME_EXTENTS);
// elsewhere, or when none answers, it is unknown.
bool PredictFrameMargins([[maybe_unused]] QWidget* window, [[maybe_unused]] QMargins& margins)
{
#ifdef TREVANTA_HAVE_XCB
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr)
        return false;
    // winId creates the native window if needed, so it exists before it is mapped.
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t extents = InternAtom(connection, "_NET_FRAME_EXTENTS");
    const xcb_atom_t request = InternAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (extents == xcb_atom_t{XCB_ATOM_NONE} || request == xcb_atom_t{XCB_ATOM_NONE})
        return false;
    if (ReadFrameExtents(connection, id, extents, margins))
        return true;

    // The request must go to this window's own root.
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    const xcb_window_t root = geometry ? geometry->root : xcb_window_t{XCB_WINDOW_NONE};
    std::free(geometry);
    if (root == xcb_window_t{XCB_WINDOW_NONE} || !WindowManagerSupports(connection, root, request))
        return false;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // The answer is a property set by another process: look a few times,
    // for a tenth of a second at most, rather than take Qt's events here.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (ReadFrameExtents(connection, id, extents, margins))
            return true;
        ::usleep(2000);
    }
#endif
    // Reached off X11, without a connection, or when no answer came within the attempts.
    return false;
}

// The whole window, frame included, goes in the middle of `area`, as a
// window placed by the system at start-up would.
void CentreOn(QWidget* window, const QRect& area)
{
    QMargins frame;
    bool known = false;
    // Outside (100,70)-(519,389) and inside (104,94)-(515,385) give margins 4, 24, 4, 4.
    if (window->isVisible()) {
        const QRect outside = window->frameGeometry();
        const QRect inside = window->geometry();
        frame = QMargins(inside.left() - outside.left(), inside.top() - outside.top(),
                         outside.right() - inside.right(), outside.bottom() - inside.bottom());
        known = true;
    } else if (!window->windowFlags().testFlag(Qt::FramelessWindowHint)) {
        known = PredictFrameMargins(window, frame);
    }

    // A 400×300 client with those margins is 408×328; centred on a 1920×1080 area at the origin,
    // its top-left is (756,376), so the client goes to (760,400).
    QRect place(QPoint(0, 0), window->size().grownBy(frame));
    place.moveCenter(area.center());
    // An unknown frame counts as zero, so only the client size is centred and move puts the window
    // there.
    if (known)
        window->setGeometry(QRect(place.topLeft() + QPoint(frame.left(), frame.top()), window->size()));
    else
        window->move(place.topLeft());
}

} // namespace

void CentreOnScreen(QWidget* window)
{
    // A window on no screen yet uses the primary one; availableGeometry leaves out panels.
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen)
        CentreOn(window, screen->availableGeometry());
}

void CentreOverActive(QWidget* window, QWidget* fallback)
{
    QWidget* over = QApplication::activeWindow();
    if ((over == nullptr || over == window) && fallback != nullptr && fallback->isVisible())
        over = fallback;
    // A hidden window or the window itself never serves as the area; the screen does then.
    if (over != nullptr && over != window && over->isVisible())
        CentreOn(window, over->geometry());
    else
        CentreOnScreen(window);
}

} // namespace trevanta
