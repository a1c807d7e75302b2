// Whole matches through the real windows, played by a scripted player, with
// the game's clock run fast; and the end of the program when the table
// window is closed in the middle of a trick.
#include "Game.h"
#include "M_Function.h"
#include "TestSupport.h"
#include "frmMsg.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace trevanta;
using namespace trevanta::test;

namespace {

// Plays as a person would: starts from the title with Enter (or Space),
// confirms each message, and on its turn tries the cards from the top of
// the list until the play button accepts one. It acts from a timer, so it
// runs inside whatever wait the game is in.
class ScriptedPlayer {
public:
    explicit ScriptedPlayer(Game& game) : game_(game)
    {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Act(); });
        timer_.start();
        // A game that stops answering would otherwise hold the suite until
        // its time-out; a match at this speed takes a few seconds.
        watchdog_.setSingleShot(true);
        watchdog_.setInterval(45000);
        QObject::connect(&watchdog_, &QTimer::timeout, [] {
            std::fputs("the game stopped answering the scripted player\n", stderr);
            std::_Exit(1);
        });
        watchdog_.start();
    }

    Qt::Key startKey = Qt::Key_Return;
    std::function<void(frmTitle&)> onTitle;
    std::function<void(frmMain&)> onMessage;
    std::function<void(frmMain&)> onTable; // at every look while no modal window is open

    int titles = 0;
    int messages = 0;
    int plays = 0;
    std::vector<QString> messageTexts;

private:
    void Act()
    {
        if (busy_)
            return;
        busy_ = true;
        Step();
        busy_ = false;
    }

    void Step()
    {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (modal->objectName() == QStringLiteral("frmMsg")) {
                auto* message = static_cast<frmMsg*>(modal);
                ++messages;
                messageTexts.push_back(message->lblMsg->text());
                if (onMessage && game_.Table().Main())
                    onMessage(*game_.Table().Main());
                Click(message->Command1);
            }
            return; // a talking character or the splash: nothing to do
        }
        if (frmTitle* title = game_.Title(); title && title->isVisible()) {
            ++titles;
            if (onTitle)
                onTitle(*title);
            PressKey(title, startKey);
            return;
        }
        frmMain* table = game_.Table().Main();
        if (!table || !table->isVisible())
            return;
        if (onTable)
            onTable(*table);
        const auto& g = game_.State();
        if (g.Turn != 3 || g.SelectedIndex != -1 || table->lstTefuda->count() == 0)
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
    bool busy_ = false;
    int tryRow_ = 0;
};

class FastClock {
public:
    FastClock() { SetTimeDivisor(200); }
    ~FastClock() { SetTimeDivisor(1); }
};

} // namespace

TEST(Match, TwoWholeMatchesFromTheTitleAndBackAgain)
{
    FastClock fast;
    Game game(20081225);
    game.SetDataFolders(M_Function::AppDir() + "data/");
    game.InitTables();
    ScriptedPlayer player(game);

    game.ShowSplash();
    game.ShowTitle();
    EXPECT_EQ(game.Title(), nullptr);
    game.PlayMatch();

    const auto& g = game.State();
    EXPECT_GE(std::max(g.Point[0], g.Point[1]), 7);
    EXPECT_EQ(game.Table().Main(), nullptr);
    const int rounds = player.messages / 3;
    EXPECT_EQ(player.messages, rounds * 3);
    EXPECT_EQ(player.plays, rounds * 13);

    // The second match starts from a fresh title window with Space, and on a
    // fresh table at 0 to 0.
    bool titleFresh = false;
    player.onTitle = [&](frmTitle& title) {
        titleFresh = title.focusWidget() == title.cmdStart && title.lblTitle->text() == QStringLiteral("トレヴァンタ！") &&
                     title.lblVersion->text() == QStringLiteral("Version 1.00") &&
                     title.windowTitle() == QStringLiteral("トレヴァンタ！");
    };
    player.startKey = Qt::Key_Space;
    QString pointsAtFirstDeal;
    player.onMessage = [&](frmMain& table) {
        if (pointsAtFirstDeal.isEmpty())
            pointsAtFirstDeal = table.lblTeamData[1]->text();
    };
    game.ShowTitle();
    EXPECT_TRUE(titleFresh);
    game.PlayMatch();
    EXPECT_EQ(pointsAtFirstDeal, QStringLiteral("Red 0 - 0 Black"));
    EXPECT_EQ(player.titles, 2);
    EXPECT_GE(std::max(g.Point[0], g.Point[1]), 7);
}

TEST(MatchDeathTest, ClosingTheTableMidTrickEndsTheProgramWithStatusZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            FastClock fast;
            Game game(77);
            game.SetDataFolders(M_Function::AppDir() + "data/");
            game.InitTables();
            ScriptedPlayer player(game);
            player.onTable = [&](frmMain& table) {
                if (game.State().PlayCount >= 2 && game.State().PlayCount <= 4)
                    table.close(); // as the close box does
            };
            game.ShowTitle();
            game.PlayMatch();
            std::_Exit(3); // the match went on after the close
        },
        ::testing::ExitedWithCode(0), "");
}
