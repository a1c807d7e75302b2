// 遊び方 on F1: it opens over whichever of the game's windows has the keys, a
// modal message included; Escape or 閉じる close it and give the focus back;
// and it is never a pause nor a way into the game.
#include "Design.h"
#include "M_Function.h"
#include "MatchDriver.h"
#include "RulesWindow.h"

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

using namespace trevanta;
using namespace trevanta::test;

namespace {

// Everything of a match the player could change with a key or a click.
std::vector<int> Snapshot(const modProg::GameState& g)
{
    std::vector<int> all(g.Deck.begin(), g.Deck.end());
    for (const auto& slot : g.Tefuda)
        all.insert(all.end(), std::begin(slot), std::end(slot));
    all.insert(all.end(), g.Bafuda.begin(), g.Bafuda.end());
    for (int value : {g.Mark[0], g.Mark[1], g.WinCount[0], g.WinCount[1], g.Point[0], g.Point[1], g.Turn, g.PlayCount,
                      g.TrickNo, g.SelectedIndex, g.TitleWait})
        all.push_back(value);
    return all;
}

bool IsOpenOver(const RulesWindow* rules, const QWidget* owner)
{
    return rules && rules->isVisible() && rules->windowHandle()->transientParent() == owner->windowHandle() &&
           QApplication::focusWidget() == rules->Title();
}

bool PlayersTurnWaits(Game& game)
{
    const auto& g = game.State();
    return g.Turn == modProg::kHumanSeat && g.SelectedIndex == -1 && g.Bafuda[modProg::kHumanSeat] == -1 &&
           game.Table().Main()->lstTefuda->count() > 0;
}

// The accessible texts under `root` in reading order, with their roles.
void Read(QAccessibleInterface* root, std::vector<std::pair<QAccessible::Role, QString>>& out)
{
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (child->role() == QAccessible::Heading || child->role() == QAccessible::StaticText)
            out.emplace_back(child->role(), child->text(QAccessible::Name));
        Read(child, out);
    }
}

} // namespace

TEST(Rules, F1OverTheTitleTheTableAndAMessageLeavesTheGameAsItWasAndGivesTheFocusBack)
{
    FastClock fast(200);
    Game game(424242);
    game.SetDataFolders(M_Function::AppDir() + "data/");
    game.InitTables();
    RulesKey rulesKey;
    ScriptedPlayer player(game);

    // Each window the player may press F1 in while the game waits for them,
    // and the way the rules are closed there.
    enum class Closing { Escape, Button };
    std::map<Showing, Closing> cases = {
        {Showing::Title, Closing::Escape}, {Showing::Table, Closing::Button}, {Showing::Message, Closing::Escape}};
    player.onLook = [&](Showing showing, QWidget* window) {
        const auto it = cases.find(showing);
        if (it == cases.end() || (showing == Showing::Table && !PlayersTurnWaits(game)))
            return true;
        const Closing closing = it->second;
        cases.erase(it);
        SCOPED_TRACE(window->objectName().toStdString());

        // The player is in the window (offscreen, none is active after a
        // message closes).
        window->activateWindow();
        EXPECT_TRUE(RunUntil([&] { return QApplication::activeWindow() == window; }));
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && focus->window() == window);
        const std::vector<int> before = Snapshot(game.State());
        PressKey(window, Qt::Key_F1);
        RulesWindow* rules = rulesKey.Window();
        EXPECT_TRUE(RunUntil([&] { return IsOpenOver(rules, window); }));
        // The keys that would start, confirm or move the hand go to the rules.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Down, Qt::Key_F1})
            PressKey(rules, key);
        QTest::qWait(20);
        EXPECT_TRUE(rules->isVisible());
        EXPECT_EQ(Snapshot(game.State()), before);

        if (closing == Closing::Escape)
            PressKey(rules, Qt::Key_Escape);
        else
            Click(rules->CloseButton());
        EXPECT_TRUE(RunUntil([&] { return !rules->isVisible() && QApplication::focusWidget() == focus; }));
        EXPECT_EQ(Snapshot(game.State()), before);
        return true;
    };
    game.ShowTitle();
    game.PlayMatch();
    EXPECT_TRUE(cases.empty()) << cases.size() << " windows never reached";
}

TEST(Rules, TheMatchGoesOnUnderTheRulesAndItsModalWindowsKeepTheirKeys)
{
    FastClock fast(200);
    Game game(31337);
    game.SetDataFolders(M_Function::AppDir() + "data/");
    game.InitTables();
    RulesKey rulesKey;
    ScriptedPlayer player(game);

    // Open over the table on a computer's turn, then stays open: the
    // computers play their cards, the player confirms the messages.
    std::vector<int> atOpening;
    bool checkedAtMessage = false;
    player.onLook = [&](Showing showing, QWidget* window) {
        RulesWindow* rules = rulesKey.Window();
        if (!rules && showing == Showing::Table && game.State().Turn != modProg::kHumanSeat) {
            PressKey(window, Qt::Key_F1);
            EXPECT_TRUE(RunUntil([&] { return IsOpenOver(rulesKey.Window(), window); }));
            atOpening = Snapshot(game.State());
            return true;
        }
        if (!rules || checkedAtMessage || showing != Showing::Message)
            return true;
        checkedAtMessage = true;
        // A message came up over the open rules: the rules wait behind it,
        // and keys go to the message, not to them.
        EXPECT_TRUE(rules->isVisible());
        EXPECT_NE(Snapshot(game.State()), atOpening);
        EXPECT_EQ(QApplication::activeModalWidget(), window);
        // F1 in the message brings the rules over it, where they take
        // Escape; the focus goes back to 確認.
        QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(focus, static_cast<frmMsg*>(window)->Command1);
        PressKey(window, Qt::Key_F1);
        EXPECT_TRUE(RunUntil([&] { return IsOpenOver(rules, window); }));
        PressKey(rules, Qt::Key_Escape);
        EXPECT_TRUE(RunUntil([&] { return !rules->isVisible() && QApplication::focusWidget() == focus; }));
        return true;
    };
    game.ShowTitle();
    game.PlayMatch();
    EXPECT_TRUE(checkedAtMessage);
    EXPECT_GE(std::max(game.State().Point[0], game.State().Point[1]), 7);
}

TEST(Rules, OpenedOverATalkWindowTheyOutliveItAndGiveTheFocusToTheTable)
{
    RulesKey rulesKey;
    QWidget table;
    table.show();
    table.activateWindow();
    ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == &table; }));
    frmTalkMsg talk;
    QTimer::singleShot(0, [&] {
        // The line stays until the rules are open, then ends as it does.
        talk.Timer1->stop();
        PressKey(&talk, Qt::Key_F1);
        EXPECT_TRUE(RunUntil([&] { return IsOpenOver(rulesKey.Window(), &talk); }));
        talk.Timer1->start(1);
    });
    talk.ShowModal();
    RulesWindow* rules = rulesKey.Window();
    ASSERT_TRUE(rules);
    EXPECT_TRUE(rules->isVisible());
    PressKey(rules, Qt::Key_Escape);
    EXPECT_TRUE(RunUntil([&] { return !rules->isVisible() && QApplication::activeWindow() == &table; }));
}

TEST(Rules, TheWindowReadsTheRulesAsHeadingsAndParagraphsUnderItsTitle)
{
    // As with a screen reader listening: its interfaces are made from the start.
    const auto previous = QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
    RulesWindow rules;
    rules.show();
    QAccessible::installUpdateHandler(previous);

    const design::Rules source = design::LoadRules(QStringLiteral(":/trevanta/design"));
    std::vector<std::pair<QAccessible::Role, QString>> expected = {{QAccessible::Heading, source.title},
                                                                   {QAccessible::StaticText, source.note}};
    for (const design::RulesSection& section : source.sections) {
        expected.emplace_back(QAccessible::Heading, section.heading);
        expected.emplace_back(QAccessible::StaticText, section.text);
    }
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&rules);
    EXPECT_EQ(window->role(), QAccessible::Dialog);
    EXPECT_EQ(window->text(QAccessible::Name), source.title);
    std::vector<std::pair<QAccessible::Role, QString>> read;
    Read(window, read);
    EXPECT_EQ(read, expected);
    EXPECT_EQ(rules.CloseButton()->text(), source.close);
    EXPECT_FALSE(rules.isModal());
}

// A fault in the rules' source stops the program (and the build tool, which
// reads it with the same code) with a message that says what is wrong,
// rather than showing a blank where a text should be.
TEST(RulesDeathTest, AFaultyRulesSourceIsNamed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"title": "t", "close": "c", "note": "n", "sections": [{"heading": "h", "text": "x"}], "titel": "t"})",
         "unknown property \"titel\""},
        {R"({"title": "t", "close": "c", "note": "n", "sections": [{"heading": "", "text": "x"}]})",
         "needs the text \"heading\""},
        {R"({"title": "t", "note": "n", "sections": [{"heading": "h", "text": "x"}]})", "needs the text \"close\""},
        {R"({"title": "t", "close": "c", "note": "n", "sections": []})", "has no sections"},
        {R"({"title": "t", )", "rules.json"},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("rules.json")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.json);
        file.close();
        EXPECT_DEATH(design::LoadRules(folder.path()), c.message) << c.json;
    }
}
