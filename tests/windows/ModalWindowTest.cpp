// The borderless windows close only the way the game closes them: the
// splash and the talk window on their own timer, the message window on its
// button. Escape, Enter, clicks and close requests do nothing to them. The
// title window's exit button and close box end the program.
#include "Platform.h"
#include "TestSupport.h"
#include "frmInit.h"
#include "frmMsg.h"
#include "frmTalkMsg.h"
#include "frmTitle.h"

#include <QApplication>
#include <QTimer>

// Another program taking the keys is told to Qt as the platform tells it.
#if __has_include(<QtGui/qpa/qwindowsysteminterface.h>)
#include <QtGui/qpa/qwindowsysteminterface.h>
#define TREVANTA_CAN_MOVE_KEYS_ELSEWHERE 1
#endif

#include <gtest/gtest.h>

#include <cstdlib>

using namespace trevanta;
using namespace trevanta::test;

namespace {

// What a player might try, short of a button; returns whether the window
// is still open.
bool SurvivesDismissal(ModalPanel& window, bool alsoEnterAndSpace = true)
{
    PressKey(&window, Qt::Key_Escape);
    if (alsoEnterAndSpace) {
        PressKey(&window, Qt::Key_Return);
        PressKey(&window, Qt::Key_Space);
    }
    ClickAt(&window, QPoint(5, 5));
    window.close();
    return window.isVisible() && !window.IsUnloaded();
}

class FastTimers : public ::testing::Test {
protected:
    FastTimers() { SetTimeDivisor(10); }
    ~FastTimers() override { SetTimeDivisor(1); }
};

} // namespace

TEST_F(FastTimers, TheSplashCannotBeDismissedAndClosesOnItsTimer)
{
    frmInit splash;
    bool survived = false;
    QTimer::singleShot(0, [&] { survived = SurvivesDismissal(splash); });
    splash.ShowModal();
    EXPECT_TRUE(survived);
    EXPECT_TRUE(splash.IsUnloaded());
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(splash.Timer1->isActive());
}

TEST_F(FastTimers, TheTalkWindowIgnoresThePlayerAndClosesOnItsTimer)
{
    frmTalkMsg talk;
    bool survived = false;
    QTimer::singleShot(0, [&] { survived = SurvivesDismissal(talk); });
    talk.ShowModal();
    EXPECT_TRUE(survived);
    EXPECT_TRUE(talk.IsUnloaded());
    EXPECT_FALSE(talk.Timer1->isActive());
}

TEST(ModalWindows, TheMessageWindowStaysUntilItsButtonIsPressed)
{
    frmMsg message;
    message.lblMsg->SetCaption(QStringLiteral("一行目\r\n二行目"));
    bool survived = false;
    QTimer::singleShot(0, [&] {
        // Enter and Space would press 確認, which is the way out.
        survived = SurvivesDismissal(message, false);
        RunUntil([&] { return message.TakesConfirm(); });
        Click(message.Command1);
    });
    message.ShowModal();
    EXPECT_TRUE(survived);
    EXPECT_TRUE(message.IsUnloaded());
    EXPECT_FALSE(message.isVisible());
}

// A press within 300 ms of the window appearing (a double click whose second
// half lands on the next message) is not taken, whether a click, Return or Space.
TEST(ModalWindows, TheMessageWindowTakesNoConfirmBeforeItCouldBeRead)
{
    for (const auto press : {+[](frmMsg& m) { Click(m.Command1); },
                             +[](frmMsg& m) { PressKey(&m, Qt::Key_Return); },
                             +[](frmMsg& m) { PressKey(&m, Qt::Key_Space); }}) {
        frmMsg message;
        bool early = false;
        bool stayed = false;
        QTimer::singleShot(0, [&] {
            early = !message.TakesConfirm();
            press(message);
            stayed = message.isVisible() && !message.IsUnloaded();
            RunUntil([&] { return message.TakesConfirm(); });
            press(message);
        });
        message.ShowModal();
        EXPECT_TRUE(early);
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(message.IsUnloaded());
    }
}

// When a window goes, the keys go back where they were without help from a
// window manager (the offscreen platform gives none): to the window that had
// them, else to the owner; and nowhere when the player went to another
// program meanwhile.
TEST_F(FastTimers, AClosingWindowHandsTheKeysBackOnlyIfItStillHadThem)
{
    struct Row {
        const char* what;
        bool otherHadTheKeys; // a second window of the game had them, not the owner
        bool nothingHadThem;
        bool keysGoElsewhere; // to another program while the window is up
        bool byMessage;       // a message closed by 確認, else a talk window on its timer
    } const rows[] = {
        {"a talk window: back to the owner", false, false, false, false},
        {"a message: back to the owner", false, false, false, true},
        {"back to the other window that had them", true, false, false, false},
        {"nothing had them: to the owner", false, true, false, true},
        {"another program took them: left there", false, false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
#ifndef TREVANTA_CAN_MOVE_KEYS_ELSEWHERE
        if (row.keysGoElsewhere)
            continue;
#endif
        QWidget owner;
        QWidget other;
        owner.show();
        other.show();
        QWidget* before = row.otherHadTheKeys ? &other : &owner;
        before->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(before));
        if (row.nothingHadThem) {
#ifdef TREVANTA_CAN_MOVE_KEYS_ELSEWHERE
            QWindowSystemInterface::handleWindowActivated(nullptr, Qt::ActiveWindowFocusReason);
            ASSERT_TRUE(RunUntil([] { return QApplication::activeWindow() == nullptr; }));
#else
            continue;
#endif
        }
        frmMsg message;
        frmTalkMsg talk;
        ModalPanel& window = row.byMessage ? static_cast<ModalPanel&>(message) : talk;
        window.KeepOver(&owner);
        QTimer::singleShot(0, [&] {
            window.activateWindow();
            ASSERT_TRUE(RunUntil([&] { return window.isActiveWindow(); }));
#ifdef TREVANTA_CAN_MOVE_KEYS_ELSEWHERE
            if (row.keysGoElsewhere) {
                QWindowSystemInterface::handleWindowActivated(nullptr, Qt::ActiveWindowFocusReason);
                ASSERT_TRUE(RunUntil([] { return QApplication::activeWindow() == nullptr; }));
            }
#endif
            if (row.byMessage) {
                RunUntil([&] { return message.TakesConfirm(); });
                Click(message.Command1);
            }
        });
        window.ShowModal();
        ASSERT_TRUE(window.IsUnloaded());
        QWidget* expected = row.keysGoElsewhere ? nullptr : row.otherHadTheKeys ? &other : &owner;
#ifdef TREVANTA_CAN_MOVE_KEYS_ELSEWHERE
        // An activation asked for is queued: taken before looking.
        QWindowSystemInterface::flushWindowSystemEvents();
#endif
        RunUntil([&] { return QApplication::activeWindow() == expected; }, 1000);
        EXPECT_EQ(QApplication::activeWindow(), expected);
    }
}

TEST(TitleDeathTest, TheExitButtonEndsTheProgramWithStatusZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::int16_t titleWait = -1;
            frmTitle title(titleWait);
            title.ShowCentred();
            Click(title.cmdExit);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(TitleDeathTest, TheCloseBoxEndsTheProgramWithStatusZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::int16_t titleWait = -1;
            frmTitle title(titleWait);
            title.ShowCentred();
            title.close();
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Title, TheStartButtonClosesTheWindowAndTheProgramGoesOn)
{
    std::int16_t titleWait = -1;
    frmTitle title(titleWait);
    title.ShowCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&title));
    Click(title.cmdStart);
    EXPECT_EQ(titleWait, 0);
    EXPECT_FALSE(title.isVisible());
}

TEST(Platform, X11IsPreferredOnWaylandOnlyWithXWaylandAndNoChoiceMadeByTheUser)
{
    struct Case {
        bool chosen;
        const char* waylandDisplay;
        const char* sessionType;
        const char* display;
        bool x11;
    };
    const Case cases[] = {
        {false, "wayland-0", "wayland", ":0", true},
        {false, "wayland-0", "", ":1", true},
        {false, "", "wayland", ":0", true},
        {false, "wayland-0", "wayland", "", false}, // no XWayland: native Wayland
        {true, "wayland-0", "wayland", ":0", false}, // the user's choice stands
        {false, "", "x11", ":0", false},             // a plain X11 session needs nothing
        {false, "", "", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShouldPreferX11(c.chosen, c.waylandDisplay, c.sessionType, c.display), c.x11)
            << c.chosen << " '" << c.waylandDisplay << "' '" << c.sessionType << "' '" << c.display << "'";
    }
}
