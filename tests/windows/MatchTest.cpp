// Whole matches through the real windows, played by a scripted player, with
// the game's clock run fast; and the end of the program when the table
// window is closed in the middle of a trick.
#include "M_Function.h"
#include "MatchDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace trevanta;
using namespace trevanta::test;

TEST(Match, TwoWholeMatchesFromTheTitleAndBackAgain)
{
    FastClock fast(200);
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
    QString pointsAtFirstDeal;
    player.startKey = Qt::Key_Space;
    player.onLook = [&](Showing showing, QWidget* window) {
        if (showing == Showing::Title) {
            auto& title = *static_cast<frmTitle*>(window);
            titleFresh = title.focusWidget() == title.cmdStart &&
                         title.lblTitle->text() == QStringLiteral("トレヴァンタ！") &&
                         title.lblVersion->text() == QStringLiteral("Version 1.00") &&
                         title.windowTitle() == QStringLiteral("トレヴァンタ！");
        } else if (showing == Showing::Message && pointsAtFirstDeal.isEmpty() && game.Table().Main()) {
            pointsAtFirstDeal = game.Table().Main()->lblTeamData[1]->text();
        }
        return true;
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
            FastClock fast(200);
            Game game(77);
            game.SetDataFolders(M_Function::AppDir() + "data/");
            game.InitTables();
            ScriptedPlayer player(game);
            player.onLook = [&](Showing showing, QWidget* window) {
                if (showing == Showing::Table && game.State().PlayCount >= 2 && game.State().PlayCount <= 4)
                    window->close(); // as the close box does
                return true;
            };
            game.ShowTitle();
            game.PlayMatch();
            std::_Exit(3); // the match went on after the close
        },
        ::testing::ExitedWithCode(0), "");
}
