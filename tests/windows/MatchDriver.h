// A scripted player for whole matches in-process, with the game's clock run
// fast, and a look at every moment of the match from inside the waits: the
// match tests of the windows and the hostile-data and closing tests of the
// reliability suite are built on it.
#pragma once

#include "Game.h"
#include "M_Function.h"
#include "Platform.h"
#include "TestSupport.h"
#include "frmMsg.h"
#include "frmTalkMsg.h"

#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace trevanta::test {

class FastClock {
public:
    explicit FastClock(int divisor) { SetTimeDivisor(divisor); }
    ~FastClock() { SetTimeDivisor(1); }
    FastClock(const FastClock&) = delete;
    FastClock& operator=(const FastClock&) = delete;
};

// Ends the test process when the window thread is stuck, even inside a
// blocking system call where no timer of its own can fire.
class HangWatch {
public:
    HangWatch(int ms, int complaintFd)
        : thread_([this, ms, complaintFd] {
              std::unique_lock lock(mutex_);
              if (cancelled_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return done_; }))
                  return;
              static const char complaint[] = "the game hangs: the window thread has not come back\n";
              [[maybe_unused]] const auto written = ::write(complaintFd, complaint, sizeof complaint - 1);
              std::_Exit(1);
          })
    {
    }
    ~HangWatch()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        cancelled_.notify_one();
        thread_.join();
    }
    HangWatch(const HangWatch&) = delete;
    HangWatch& operator=(const HangWatch&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable cancelled_;
    bool done_ = false;
    std::thread thread_;
};

// What is on the screen when the player looks.
enum class Showing { Nothing, Splash, Title, Table, Message, Talk };

// Acts as a person would: Enter on the title, 確認 on each message, and on
// its turn the cards from the top of the list until the play button takes
// one. It acts from a timer, so it runs inside whatever wait the game is in;
// `onLook` sees every moment before the player acts on it.
class ScriptedPlayer {
public:
    explicit ScriptedPlayer(Game& game, int watchdogMs = 45000) : game_(game)
    {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Act(); });
        timer_.start();
        // A game that stops answering fails this test at once instead of
        // holding the suite until its time-out.
        watchdog_.setSingleShot(true);
        watchdog_.setInterval(watchdogMs);
        QObject::connect(&watchdog_, &QTimer::timeout, [this] {
            static const char complaint[] = "the game stopped answering the scripted player\n";
            [[maybe_unused]] const auto written = ::write(complaintFd, complaint, sizeof complaint - 1);
            std::_Exit(1);
        });
        watchdog_.start();
    }

    // Where the watchdog complains; a test that captures stderr points it
    // at the real one.
    int complaintFd = 2;

    // Returns false to hold back the player's action at this look.
    std::function<bool(Showing, QWidget*)> onLook;

    // The key that starts a match from the title (the start button has the focus).
    Qt::Key startKey = Qt::Key_Return;

    int titles = 0;
    int messages = 0; // messages confirmed so far
    int talks = 0;    // talk windows seen so far
    int plays = 0;

private:
    void Act()
    {
        if (busy_)
            return;
        busy_ = true;
        Step();
        busy_ = false;
    }

    bool Look(Showing showing, QWidget* window) { return !onLook || onLook(showing, window); }

    void Step()
    {
        if (QWidget* modal = ModalPanel::Front()) {
            const QString name = modal->objectName();
            if (name == QStringLiteral("frmMsg")) {
                if (!static_cast<frmMsg*>(modal)->TakesConfirm())
                    return;
                if (!Look(Showing::Message, modal))
                    return;
                ++messages;
                Click(static_cast<frmMsg*>(modal)->Command1);
            } else if (name == QStringLiteral("frmTalkMsg")) {
                if (modal != lastTalk_) {
                    lastTalk_ = modal;
                    ++talks;
                }
                Look(Showing::Talk, modal);
            } else {
                Look(Showing::Splash, modal);
            }
            return;
        }
        lastTalk_ = nullptr;
        if (frmTitle* title = game_.Title(); title && title->isVisible()) {
            if (!Look(Showing::Title, title))
                return;
            ++titles;
            PressKey(title, startKey);
            return;
        }
        frmMain* table = game_.Table().Main();
        if (!table || !table->isVisible()) {
            Look(Showing::Nothing, nullptr);
            return;
        }
        if (!Look(Showing::Table, table))
            return;
        const auto& g = game_.State();
        if (g.Turn != 3 || g.SelectedIndex != -1 || g.Bafuda[3] != -1 || table->lstTefuda->count() == 0)
            return;
        if (table->cmdOutput->isEnabled()) {
            Click(table->cmdOutput);
            ++plays;
            tryRow_ = 0;
        } else {
            ClickItem(table->lstTefuda, tryRow_ % table->lstTefuda->count());
            ++tryRow_;
        }
    }

    Game& game_;
    QTimer timer_;
    QTimer watchdog_;
    QWidget* lastTalk_ = nullptr;
    bool busy_ = false;
    int tryRow_ = 0;
};

// The table on screen in the middle of a trick, for the tests of the
// player's turn: the player holds 火１, 地２ and 水３; 火 was led, 水 is
// trump; the play button is off.
inline void ShowTableWithThreeCards(Game& game)
{
    game.InitTables();
    game.SetDataFolders(M_Function::AppDir() + "data/");
    game.Table().HideMain();
    game.Engine().SetupTable();
    game.Table().ShowMain();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(game.Table().Main()));

    auto& g = game.State();
    for (auto& slot : g.Tefuda)
        slot[modProg::kHumanSeat] = modProg::kNoCard;
    g.Tefuda[0][modProg::kHumanSeat] = 0;
    g.Tefuda[1][modProg::kHumanSeat] = 101;
    g.Tefuda[2][modProg::kHumanSeat] = 302;
    g.Mark = {0, 3};
    g.PlayCount = 2;
    game.Engine().RefreshTefuda();
    game.Table().SetOutputEnabled(false);
}

} // namespace trevanta::test
