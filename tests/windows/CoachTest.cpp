// The coach on the desktop, in a whole match played by the scripted player:
// F7 at the player's turn chooses the search's card in 手札 as a click would
// (the play button lights, nothing is played) and says why once, and again
// when asked again in the same turn; a hint that comes back after its turn is
// dropped; F8, F9 and F10 say their texts (the look back already in the
// round's result, and none yet after a new match begins); and the coach's
// window opens beside the table without taking its keys.
#include "Announcer.h"
#include "CoachTexts.h"
#include "CoachWindow.h"
#include "Design.h"
#include "M_Function.h"
#include "MatchDriver.h"
#include "Telling.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace trevanta;
using namespace trevanta::test;

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// How many times `line` was said through the table (each line is a notice of
// its own, the last few dozen kept).
long TimesSaid(QWidget* table, const QString& line)
{
    const QList<Notice*> notices = table->findChildren<Notice*>();
    return std::count_if(notices.begin(), notices.end(), [&](const Notice* n) { return n->Line() == line; });
}

bool PressedAt(QWidget* window, Qt::Key key)
{
    QWidget* focus = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(focus, key);
    return true;
}

} // namespace

TEST(Coach, HintsLastTrickCardsGoneAndLookBackOnTheirKeysInAWholeMatch)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    GTEST_SKIP() << "lines are announcement events here, not notices this test can count";
#endif
    FastClock fast(200);
    Game game(20081225);
    game.SetDataFolders(M_Function::AppDir() + "data/");
    game.InitTables();
    CoachDesk& coachDesk = game.Coach();
    coachDesk.options.deals = 12;
    const coach::CoachOptions options = coachDesk.options;
    // Jobs are held back while `hold` is set, else run as the game runs them.
    bool hold = false;
    int searches = 0;
    std::vector<std::function<void()>> held;
    const auto offThread = coachDesk.runOffThread;
    coachDesk.runOffThread = [&](std::function<void()> job) {
        ++searches;
        if (hold)
            held.push_back(std::move(job));
        else
            offThread(std::move(job));
    };
    const auto& g = game.State();
    // Qt's offscreen platform activates every window it shows: whether the
    // coach's window leaves the table active is seen under X11 only (the
    // same test run on a virtual X screen with a window manager).
    const bool offscreen = QGuiApplication::platformName() == QStringLiteral("offscreen");

    enum class Step { HoldAHint, DropIt, Hint, LookBackBeforeAnyRound, LookBack, Done };
    Step step = Step::HoldAHint;
    QString lateHint;
    int lateHintSelection = -2;

    ScriptedPlayer player(game);
    player.onLook = [&](Showing showing, QWidget* window) {
        frmMain* table = game.Table().Main();
        const coach::PlayerView& view = coachDesk.Recorder().View();
        // The round's result is up: the look back is there from now on.
        if (step == Step::LookBack && showing == Showing::Message && view.trickWinners.size() == 13) {
            const auto round = coachDesk.Recorder().Turns();
            EXPECT_EQ(round.size(), 13u);
            const QString lookBack = Q(coach::LookBackText(coach::LookBack(round, options)));
            PressedAt(window, Qt::Key_F10);
            EXPECT_EQ(coachDesk.Window()->Text(CoachQuestion::LookBack), QStringLiteral("…"));
            EXPECT_TRUE(RunUntil([&] { return TimesSaid(table, lookBack) > 0; }, 20000));
            EXPECT_EQ(coachDesk.Window()->Text(CoachQuestion::LookBack), lookBack);
            // Known now: said again at once.
            PressedAt(window, Qt::Key_F10);
            EXPECT_EQ(TimesSaid(table, lookBack), 2);
            step = Step::Done;
            return true;
        }
        if (showing != Showing::Table)
            return true;
        const bool waiting = coachDesk.PlayersTurn() && g.SelectedIndex == -1 && g.Bafuda[3] == -1;
        switch (step) {
        case Step::HoldAHint:
            if (!waiting)
                return true;
            hold = true;
            lateHint = Q(coach::HintText(view, coach::Advise(view, options)));
            PressedAt(window, Qt::Key_F7);
            EXPECT_EQ(held.size(), 1u);
            hold = false;
            step = Step::DropIt;
            return true; // the player plays on
        case Step::DropIt: {
            if (coachDesk.PlayersTurn())
                return true;
            lateHintSelection = table->lstTefuda->SelectedIndex();
            held.front()();
            QCoreApplication::sendPostedEvents(&coachDesk);
            EXPECT_EQ(TimesSaid(table, lateHint), 0);
            EXPECT_EQ(table->lstTefuda->SelectedIndex(), lateHintSelection);
            // Out of turn the hint key says so.
            const QString notYours = Q(modProg::WhyPlayIsOff(g, false, false));
            const long before = TimesSaid(table, notYours);
            PressedAt(window, Qt::Key_F7);
            EXPECT_EQ(TimesSaid(table, notYours), before + 1);
            step = Step::Hint;
            return true;
        }
        case Step::Hint: {
            if (!waiting || view.trickWinners.empty())
                return true;
            const coach::Advice advice = coach::Advise(view, options);
            const QString hint = Q(coach::HintText(view, advice));
            const std::vector<coach::CardCode> hand = view.hand;
            const int searchesBefore = searches;
            PressedAt(window, Qt::Key_F7);
            PressedAt(window, Qt::Key_F7); // asked twice, told once
            EXPECT_TRUE(RunUntil([&] { return TimesSaid(table, hint) > 0; }, 20000));
            const int row = table->lstTefuda->SelectedIndex();
            EXPECT_GE(row, 0);
            EXPECT_EQ(row >= 0 ? g.Tefuda[row][3] : coach::kNoCard, advice.best);
            EXPECT_TRUE(table->cmdOutput->isEnabled());
            EXPECT_EQ(g.SelectedIndex, -1);
            EXPECT_EQ(g.Bafuda[3], -1);
            EXPECT_EQ(view.hand, hand);
            EXPECT_EQ(TimesSaid(table, hint), 1);
            // Asked again once known: said again at once, from the one search.
            PressedAt(window, Qt::Key_F7);
            EXPECT_EQ(TimesSaid(table, hint), 2);
            EXPECT_EQ(searches, searchesBefore + 1);
            EXPECT_EQ(table->lstTefuda->SelectedIndex(), row);

            // The last trick and the cards gone: said, and shown in the
            // coach's window, which leaves the table active.
            if (!offscreen) {
                EXPECT_EQ(QApplication::activeWindow(), table);
            }
            for (const auto& [key, text] : {std::pair{Qt::Key_F8, Q(coach::LastTrickText(view))},
                                            std::pair{Qt::Key_F9, Q(coach::GoneCardsText(view))}}) {
                PressedAt(window, key);
                EXPECT_EQ(TimesSaid(table, text), 1) << text.toStdString();
            }
            CoachWindow* coachWindow = coachDesk.Window();
            if (coachWindow == nullptr) {
                ADD_FAILURE() << "no coach window";
                return true;
            }
            EXPECT_TRUE(coachWindow->isVisible());
            EXPECT_EQ(coachWindow->Text(CoachQuestion::Hint), hint);
            EXPECT_EQ(coachWindow->Text(CoachQuestion::LastTrick), Q(coach::LastTrickText(view)));
            EXPECT_EQ(coachWindow->Text(CoachQuestion::GoneCards), Q(coach::GoneCardsText(view)));
            if (!offscreen) {
                // A window manager activates a window as it maps it.
                EXPECT_TRUE(QTest::qWaitForWindowExposed(coachWindow));
                QCoreApplication::processEvents();
                EXPECT_EQ(QApplication::activeWindow(), table);
            }
            step = Step::LookBackBeforeAnyRound;
            return true;
        }
        case Step::LookBackBeforeAnyRound: {
            const QString none = QStringLiteral("まだ終わったラウンドはありません。");
            PressedAt(window, Qt::Key_F10);
            EXPECT_EQ(TimesSaid(table, none), 1);
            // Escape in the coach's window closes it; the next key opens it again.
            CoachWindow* coachWindow = coachDesk.Window();
            QTest::keyClick(coachWindow, Qt::Key_Escape);
            EXPECT_FALSE(coachWindow->isVisible());
            PressedAt(window, Qt::Key_F8);
            EXPECT_TRUE(coachWindow->isVisible());
            Click(coachWindow->CloseButton());
            EXPECT_FALSE(coachWindow->isVisible());
            step = Step::LookBack;
            return true;
        }
        case Step::LookBack:
        case Step::Done:
            return true;
        }
        return true;
    };
    game.ShowTitle();
    game.PlayMatch();
    EXPECT_EQ(step, Step::Done);
}

// A sighted player keeps the window open beside the table: it stands clear
// of the table where the screen leaves room on one side, and shows each
// answer whole, scrolling when they are more than the screen holds.
TEST(Coach, WindowShowsEveryAnswerWholeBesideTheTable)
{
    QWidget table;
    const QRect screen = table.screen()->availableGeometry();
    table.setGeometry(screen.left(), screen.top() + 40, 546, 400);
    table.show();
    CoachWindow window;
    const QString answer = QStringLiteral("おすすめは『水10』。この札でRedがこのトリックを取る見込みは29％です。『水８』よりやや良い手です。");
    for (const CoachKey& key : kCoachKeys)
        window.SetText(key.question, answer.repeated(key.question == CoachQuestion::LookBack ? 6 : 2));
    window.ShowBeside(&table);
    QCoreApplication::processEvents();

    EXPECT_FALSE(window.frameGeometry().intersects(table.frameGeometry()));
    EXPECT_LE(window.frameGeometry().bottom(), screen.bottom());
    EXPECT_LE(window.frameGeometry().right(), screen.right());
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->wordWrap()) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
        }
    }
    // What the window cannot hold is there by scrolling.
    const auto* scroll = window.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(),
              std::max(0, scroll->widget()->height() - scroll->viewport()->height()));
}

// The look back is for this match's rounds: after a new match begins F10
// says there is none yet, and the new match's first round gets a look back
// of its own rather than the last match's. The game's events are told to the
// coach directly, on a table shown for the keys.
TEST(Coach, LookBackAfterANewMatchBeginsHasNoRoundYet)
{
    Game game(4);
    ASSERT_NO_FATAL_FAILURE(ShowTableWithThreeCards(game));
    CoachDesk& coachDesk = game.Coach();
    coachDesk.options.deals = 4;
    int searches = 0;
    coachDesk.runOffThread = [&](std::function<void()> job) {
        ++searches;
        job();
    };
    frmMain* table = game.Table().Main();
    const auto tell = [&](modProg::GameEventKind kind, int seat = -1) {
        modProg::GameEvent event;
        event.kind = kind;
        event.seat = seat;
        coachDesk.OnGameEvent(event);
    };
    const auto finishRound = [&] {
        tell(modProg::GameEventKind::Dealt, 0);
        for (int trick = 0; trick < modProg::kHandSlots; ++trick)
            tell(modProg::GameEventKind::TrickWon, 0);
    };
    const auto lookBack = [&] {
        PressedAt(table, Qt::Key_F10);
        QCoreApplication::sendPostedEvents(&coachDesk);
        return coachDesk.Window()->Text(CoachQuestion::LookBack);
    };
    const QString none = design::LoadCoach(QStringLiteral(":/trevanta/design")).noRoundYet;
    ASSERT_FALSE(none.isEmpty());

    tell(modProg::GameEventKind::MatchBegan);
    finishRound();
    const QString first = lookBack();
    EXPECT_EQ(searches, 1);
    EXPECT_NE(first, none);

    tell(modProg::GameEventKind::MatchBegan);
    EXPECT_EQ(coachDesk.Window()->Text(CoachQuestion::LookBack), QString()) << "the last match's look back still shown";
    EXPECT_EQ(lookBack(), none);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    EXPECT_EQ(TimesSaid(table, none), 1);
#endif
    EXPECT_EQ(searches, 1);

    finishRound();
    EXPECT_EQ(lookBack(), first);
    EXPECT_EQ(searches, 2);
}
