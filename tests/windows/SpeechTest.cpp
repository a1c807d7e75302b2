// The desktop as a screen reader hears it, caught in-process from the
// accessibility events Qt sends (QAccessible::installUpdateHandler): every
// announcement of the game said in order (Telling.h's words) wherever the
// focus is, the focus in 手札 when the player's turn begins, the hand and the
// play button saying what the play rule allows, the reading keys saying
// what the table shows, a message read as a dialog that gives the focus
// back, and a talk window that leaves the keys where they are.
#include "Announcer.h"
#include "M_Function.h"
#include "MatchDriver.h"
#include "ShownTable.h"
#include "Telling.h"

#include <QAccessible>
#include <QImage>
#include <qpa/qwindowsysteminterface.h>

// The offscreen platform never switches Qt's accessibility on (on X11 the
// AT-SPI bridge does, once a screen reader listens), and Qt sends no
// accessibility event while it is off: the tests switch it on through the
// platform's own object.
#if __has_include(<QtGui/qpa/qplatformaccessibility.h>)
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#define TREVANTA_CAN_SWITCH_ACCESSIBILITY_ON 1
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace trevanta;
using namespace trevanta::test;

namespace {

// What a screen reader is told: the lines said wherever the focus is, and
// where the focus goes.
class ReaderSpy {
public:
    ReaderSpy()
    {
        spy_ = this;
        previous_ = QAccessible::installUpdateHandler(&ReaderSpy::Handle);
        SwitchOn(true);
    }
    ~ReaderSpy()
    {
        SwitchOn(false);
        QAccessible::installUpdateHandler(previous_);
        spy_ = nullptr;
    }

    static bool CanListen()
    {
#ifdef TREVANTA_CAN_SWITCH_ACCESSIBILITY_ON
        return true;
#else
        return false;
#endif
    }
    ReaderSpy(const ReaderSpy&) = delete;
    ReaderSpy& operator=(const ReaderSpy&) = delete;

    std::vector<std::string> said;
    // Everything said, and each notice's name asked again when the next
    // line shows: a reader that asks a moment late still hears its line.
    std::vector<std::string> all;
    std::vector<std::string> saidLate;
    int noticesNotNotifications = 0;
    // Name changes told of children: (object, child index).
    std::vector<std::pair<QObject*, int>> renamed;

    std::vector<std::string> Take() { return std::exchange(said, {}); }

private:
    static void SwitchOn([[maybe_unused]] bool on)
    {
#ifdef TREVANTA_CAN_SWITCH_ACCESSIBILITY_ON
        if (QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
            platform->setActive(on);
#endif
    }

    static void Handle(QAccessibleEvent* event)
    {
        if (spy_ != nullptr)
            spy_->Note(event);
    }

    void Note(QAccessibleEvent* event)
    {
        if (event->type() == QAccessible::NameChanged && event->child() >= 0)
            renamed.emplace_back(event->object(), event->child());
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement) {
            said.push_back(static_cast<QAccessibleAnnouncementEvent*>(event)->message().toStdString());
            if (!all.empty())
                saidLate.push_back(all.back());
            all.push_back(said.back());
        }
#else
        if (event->type() != QAccessible::ObjectShow || qobject_cast<Notice*>(event->object()) == nullptr)
            return;
        if (last_ != nullptr)
            saidLate.push_back(last_->text(QAccessible::Name).toStdString());
        QAccessibleInterface* notice = event->accessibleInterface();
        // A notification inside a status bar: read without its role's name.
        if (notice->role() != QAccessible::Notification || notice->parent() == nullptr ||
            notice->parent()->role() != QAccessible::StatusBar)
            ++noticesNotNotifications;
        said.push_back(notice->text(QAccessible::Name).toStdString());
        all.push_back(said.back());
        last_ = notice;
#endif
    }

    static inline ReaderSpy* spy_ = nullptr;
    QAccessible::UpdateHandler previous_ = nullptr;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QAccessibleInterface* last_ = nullptr;
#endif
};

constexpr const char* kNoPrivateHeaders =
    "Qt's platform headers are not installed (Debian: qt6-base-private-dev): nothing can switch accessibility on";

// How a reader finds a window as it is shown: its role and name.
struct WindowReading {
    QAccessible::Role role = QAccessible::NoRole;
    std::string name;

    void Read(QWidget* window)
    {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(window);
        role = read->role();
        name = read->text(QAccessible::Name).toStdString();
    }
};

modProg::GameEvent Event(modProg::GameEventKind kind, int seat = -1)
{
    modProg::GameEvent event;
    event.kind = kind;
    event.seat = seat;
    return event;
}

// A table on screen with the player's hand of 火１, 地２ and 水３; 火 was
// led, 水 is trump.
class Speech : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ReaderSpy::CanListen())
            GTEST_SKIP() << kNoPrivateHeaders;
        ASSERT_NO_FATAL_FAILURE(ShowTableWithThreeCards(game));
        Form()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form()));
    }

    frmMain* Form() { return game.Table().Main(); }
    HandList* List() { return Form()->lstTefuda; }

    // What the engine does when a seat's turn begins.
    void BeginTurn(int seat)
    {
        game.State().Turn = static_cast<std::int16_t>(seat);
        game.Table().SetTefudaEnabled(true);
        game.Table().SetOutputEnabled(false);
        game.Table().OnGameEvent(Event(modProg::GameEventKind::TurnBegan, seat));
        if (seat == modProg::kHumanSeat) {
            // PlayerTurn
            game.Table().SetOutputEnabled(false);
            game.Table().SetTefudaSelectedIndex(-1);
        }
    }

    std::string Description(QWidget* widget)
    {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description).toStdString();
    }

    Game game{4242};
};

} // namespace

TEST_F(Speech, EachEventIsSaidInTheTellingsWordsInOrderAndTheTableLooksTheSame)
{
    using Kind = modProg::GameEventKind;
    const auto& g = game.State();
    modProg::GameEvent counted = Event(Kind::TricksCounted);
    counted.counts = {2, 1};
    modProg::GameEvent dealt = Event(Kind::Dealt, 2);
    dealt.suit = 3;
    modProg::GameEvent said = Event(Kind::LineSaid, 1);
    said.line = 0;
    said.text = g.Chara[1].Talk[0];
    modProg::GameEvent led = Event(Kind::CardPlayed, 0);
    led.card = 204;
    led.slot = 4;
    led.suit = 2;
    modProg::GameEvent followed = Event(Kind::CardPlayed, 1);
    followed.card = 7;
    followed.slot = 0;
    modProg::GameEvent won = Event(Kind::TrickWon, 0);
    won.team = g.TeamOf[0];
    modProg::GameEvent began = Event(Kind::MatchBegan);
    modProg::GameEvent scored = Event(Kind::RoundScored, -1);
    scored.team = 1;
    scored.gained = 3;
    scored.counts = {0, 3};
    modProg::GameEvent matchWon = Event(Kind::MatchWon);
    matchWon.team = 1;
    modProg::GameEvent message = Event(Kind::MessageShown);
    message.text = "テスト";

    struct Row {
        const char* what;
        std::vector<modProg::GameEvent> events; // told one after the other, with no pause
    } const rows[] = {
        {"match began", {began}},
        {"a computer's turn", {Event(Kind::TurnBegan, 1)}},
        {"the player's turn", {Event(Kind::TurnBegan, modProg::kHumanSeat)}},
        {"a line", {said}},
        {"a lead with its suit", {led}},
        {"a card that follows", {followed}},
        {"a trick's winner", {won}},
        {"the counts", {counted}},
        {"round scored", {scored}},
        {"match won (the message said it)", {matchWon}},
        {"a message (it reads itself)", {message}},
        {"the deal's burst: counts, trump, turn", {counted, dealt, Event(Kind::TurnBegan, 0)}},
        {"many lines at once",
         {led, followed, won, counted, dealt, said, Event(Kind::TurnBegan, 2), scored, led}},
    };
    QWidget* const focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    const QImage before = Form()->grab().toImage();
    ReaderSpy reader;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::vector<std::string> expected;
        for (const modProg::GameEvent& event : row.events) {
            if (std::string line = modProg::Announcement(g, event); !line.empty())
                expected.push_back(line);
            game.Table().OnGameEvent(event);
        }
        EXPECT_EQ(reader.Take(), expected);
        BeginTurn(0); // the player's turn ends; nothing else is checked here
        reader.Take();
    }
    EXPECT_EQ(reader.noticesNotNotifications, 0);
    // A notice, asked for its name once the next line is out, still says its own.
    ASSERT_GT(reader.all.size(), 1u);
    EXPECT_EQ(reader.saidLate, std::vector<std::string>(reader.all.begin(), reader.all.end() - 1));
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // However long the match, a few dozen notices at most, and one showing.
    for (int i = 0; i < Announcer::kNotices + 5; ++i)
        game.Table().OnGameEvent(said);
    const QList<Notice*> notices = Form()->findChildren<Notice*>();
    EXPECT_EQ(notices.size(), Announcer::kNotices);
    EXPECT_EQ(std::count_if(notices.begin(), notices.end(), [](Notice* n) { return n->isVisible(); }), 1);
#endif
    // Nothing of it shows: with the focus where it was, the table looks the same.
    focused->setFocus();
    EXPECT_EQ(Form()->grab().toImage(), before);
}

TEST_F(Speech, WhatIsToldWhileTheTableIsHiddenIsSaidOnceItShows)
{
    ReaderSpy reader;
    game.Table().HideMain();
    modProg::GameEvent won = Event(modProg::GameEventKind::TrickWon, 1);
    game.Table().OnGameEvent(won);
    game.Table().OnGameEvent(Event(modProg::GameEventKind::TurnBegan, modProg::kHumanSeat));
    EXPECT_TRUE(reader.Take().empty());
    game.Table().ShowMain();
    const std::vector<std::string> expected = {modProg::Announcement(game.State(), won),
                                               modProg::TurnLine(game.State(), modProg::kHumanSeat)};
    EXPECT_EQ(reader.Take(), expected);
}

TEST_F(Speech, TheFocusGoesToTheHandAtThePlayersTurnWhereverItWas)
{
    for (int seat = 0; seat < modProg::kSeats; ++seat) {
        SCOPED_TRACE(seat);
        Form()->picPlayer[1]->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), Form()->picPlayer[1]);
        BeginTurn(seat);
        EXPECT_EQ(QApplication::focusWidget() == List(), seat == modProg::kHumanSeat);
    }
}

TEST_F(Speech, ThePlayersCardPlayedLeavesTheFocusInTheHand)
{
    // Pressing the play button turns it off, and Qt hands its focus on to a portrait.
    for (int seat = 0; seat < modProg::kSeats; ++seat) {
        SCOPED_TRACE(seat);
        Form()->picPlayer[1]->setFocus();
        modProg::GameEvent played = Event(modProg::GameEventKind::CardPlayed, seat);
        played.card = 101;
        game.Table().OnGameEvent(played);
        EXPECT_EQ(QApplication::focusWidget() == List(), seat == modProg::kHumanSeat);
    }
}

TEST_F(Speech, TheHandReadsARefusedCardAndThePlayButtonSaysWhyItIsOff)
{
    const auto& g = game.State();
    QPushButton* play = Form()->cmdOutput;
    const std::string notYours = modProg::WhyPlayIsOff(g, false, false);
    const std::string choose = modProg::WhyPlayIsOff(g, true, false);
    const std::string refused = modProg::WhyPlayIsOff(g, true, true);

    BeginTurn(0);
    EXPECT_EQ(Description(play), notYours);
    BeginTurn(modProg::kHumanSeat);
    EXPECT_EQ(Description(play), choose);
    ASSERT_EQ(QApplication::focusWidget(), List());

    // Down from no card: 火１, then 地２ (neither lead nor trump), then 水３ (trump).
    struct Row {
        int row;
        bool playable;
        std::string why;
    } const rows[] = {{0, true, ""}, {1, false, refused}, {2, true, ""}};
    ReaderSpy reader;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.row);
        reader.renamed.clear();
        QTest::keyClick(List(), Qt::Key_Down);
        ASSERT_EQ(List()->SelectedIndex(), row.row);
        EXPECT_EQ(play->isEnabled(), row.playable);
        EXPECT_EQ(Description(play), row.why);
        // A reader that has read the card before hears it is refused: the
        // change of its name is told (and told again when it reads plain).
        const bool renamedNow = std::count(reader.renamed.begin(), reader.renamed.end(),
                                           std::pair<QObject*, int>(List(), row.row)) > 0;
        const bool renamedBefore = row.row > 0 && std::count(reader.renamed.begin(), reader.renamed.end(),
                                                             std::pair<QObject*, int>(List(), row.row - 1)) > 0;
        EXPECT_EQ(renamedNow, !row.playable);
        EXPECT_EQ(renamedBefore, row.row > 0 && !rows[row.row - 1].playable);
        for (int other = 0; other < List()->count(); ++other) {
            const std::string card = List()->item(other)->text().toStdString();
            const std::string reading =
                other == row.row && !row.playable ? modProg::RefusedCardReading(card) : card;
            EXPECT_EQ(QAccessible::queryAccessibleInterface(List())->child(other)->text(QAccessible::Name).toStdString(),
                      reading)
                << other;
        }
    }

    // The card played, the turn over: not the player's turn any more.
    modProg::GameEvent played = Event(modProg::GameEventKind::CardPlayed, modProg::kHumanSeat);
    played.card = 302;
    game.Table().SetOutputEnabled(false);
    game.Table().OnGameEvent(played);
    EXPECT_EQ(Description(play), notYours);
}

// The table in the middle of a trick: リシア has led 火５, 火 led, 水 trump.
void ShowATrick(modProg::ShownTable& shown)
{
    shown.SetBafudaCaption(0, "火５");
    shown.SetBafudaVisible(0, true);
    shown.SetMarkCaption(0, "火");
    shown.SetMarkCaption(1, "水");
    shown.SetTeamDataCaption(0, "Red 2 - 1 Black");
    shown.SetTeamDataCaption(1, "Red 0 - 3 Black");
    shown.SetPhaseCaption("ゾルタのターン");
}

const std::pair<Qt::Key, std::string> kReadings[] = {
    {Qt::Key_F2, "場の札 リシア 火５"},
    {Qt::Key_F3, "台札 火、切り札 水"},
    {Qt::Key_F4, "現ラウンドの勝ち数 Red 2 - 1 Black、チーム別得点 Red 0 - 3 Black"},
    {Qt::Key_F5, "ゾルタのターン"},
};

TEST_F(Speech, TheReadingKeysReadWhatTheTableShowsWhereverTheFocusIsAndDoNothingElse)
{
    ShowATrick(game.Shown());
    BeginTurn(1);
    List()->SetSelectedIndex(0);
    ReaderSpy reader;
    for (QWidget* focus : {static_cast<QWidget*>(List()), static_cast<QWidget*>(Form()->picPlayer[2])}) {
        focus->setFocus();
        for (const auto& [key, reading] : kReadings) {
            SCOPED_TRACE(reading);
            QTest::keyClick(focus, key);
            EXPECT_EQ(reader.Take(), std::vector<std::string>{reading});
            EXPECT_EQ(QApplication::focusWidget(), focus);
            EXPECT_EQ(List()->SelectedIndex(), 0);
        }
    }
    // A digit, and a reading key with a modifier, are the reader's or nobody's.
    QTest::keyClick(List(), Qt::Key_2);
    QTest::keyClick(List(), Qt::Key_F3, Qt::ControlModifier);
    EXPECT_TRUE(reader.Take().empty());
}

TEST_F(Speech, ReturnOnTheHandPlaysAnAllowedCardAndSaysWhyARefusedOneCannot)
{
    BeginTurn(modProg::kHumanSeat);
    game.State().SelectedIndex = -1; // the player's wait begins
    ASSERT_EQ(QApplication::focusWidget(), List());
    ReaderSpy reader;
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_EQ(reader.Take(), std::vector<std::string>{modProg::WhyPlayIsOff(game.State(), true, false)});
    QTest::keyClick(List(), Qt::Key_Down);
    QTest::keyClick(List(), Qt::Key_Down); // 地２: neither lead nor trump
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_EQ(reader.Take(), std::vector<std::string>{modProg::WhyPlayIsOff(game.State(), true, true)});
    EXPECT_EQ(game.State().SelectedIndex, -1);
    QTest::keyClick(List(), Qt::Key_Down); // 水３, a trump
    QTest::keyClick(List(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(reader.Take().empty());
    EXPECT_EQ(game.State().SelectedIndex, 2);
    EXPECT_FALSE(Form()->cmdOutput->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), List());
}

// A talk window comes and goes without taking the keys: it asks the
// platform not to be activated (that the table stays the active window
// under a real window manager is the X11 test's to see; the offscreen
// platform activates every window shown), and it blocks nothing by Qt's
// modality, which would make the platform move the keys. The table takes no
// key, click or close meanwhile all the same, but the reading keys still
// read it, and afterwards the keys are where they were.
TEST_F(Speech, ATalkWindowLeavesTheKeysWhereTheyAreWhileTheTableTakesNoInput)
{
    const auto& g = game.State();
    ShowATrick(game.Shown());
    BeginTurn(1);
    List()->setFocus();
    List()->SetSelectedIndex(0);
    ReaderSpy reader;
    SetTimeDivisor(4);
    WindowReading talk;
    struct During {
        int selected = -2;
        std::vector<std::string> said;
        bool tableShown = false;
    } during;
    game.Table().onModalShown = [&](QWidget* window) {
        talk.Read(window);
        EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_TRUE(window->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        EXPECT_EQ(window->windowModality(), Qt::NonModal);
        QTimer::singleShot(0, [&] {
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            QTest::keyClick(List(), Qt::Key_Down);
            ClickItem(List(), 2);
            QTest::keyClick(List(), Qt::Key_F3);
            // The window manager's close box.
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
                Form()->windowHandle());
            during = {List()->SelectedIndex(), reader.Take(), Form()->isVisible()};
        });
    };
    game.Table().ShowTalkWindow(2, g.Chara[2].Name, "", g.Chara[2].Talk[1]);
    SetTimeDivisor(1);
    EXPECT_EQ(during.selected, 0) << "a key or a click reached the hand";
    EXPECT_EQ(during.said, std::vector<std::string>{"台札 火、切り札 水"});
    EXPECT_TRUE(during.tableShown) << "the close box closed the table under a talk window";
    EXPECT_TRUE(RunUntil([&] { return QApplication::activeWindow() == Form(); }, 2000));
    EXPECT_EQ(QApplication::focusWidget(), List());
    // What a reviewing reader finds in it: speaker and line.
    EXPECT_EQ(talk.name, g.Chara[2].Name + ": " + g.Chara[2].Talk[1]);
    // Once it has gone the table takes keys again.
    QTest::keyClick(List(), Qt::Key_Down);
    EXPECT_EQ(List()->SelectedIndex(), 1);
}

TEST_F(Speech, AMessageReadsAsADialogAndGivesTheFocusBack)
{
    struct Row {
        const char* what;
        int turn;      // whose turn it is
        int focusedAt; // the picture that has the focus before, -1 for none
        bool toHand;
    } const rows[] = {
        {"a computer's turn: back to what had it", 0, 2, false},
        {"nobody's turn yet: back to what had it", -1, 0, false},
        {"the player's turn: to the hand", modProg::kHumanSeat, 1, true},
        {"nothing had it: to the hand", 1, -1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.turn >= 0)
            BeginTurn(row.turn);
        if (row.focusedAt >= 0) {
            Form()->picPlayer[row.focusedAt]->setFocus();
        } else if (QWidget* focused = QApplication::focusWidget()) {
            focused->clearFocus();
        }
        WindowReading shown;
        game.Table().onModalShown = [&](QWidget* window) {
            shown.Read(window);
            QTimer::singleShot(0, [window] {
                auto* message = static_cast<frmMsg*>(window);
                RunUntil([message] { return message->TakesConfirm(); });
                Click(message->Command1);
            });
        };
        game.Table().ShowMessageWindow("テスト");
        EXPECT_EQ(shown.name, "テスト");
        EXPECT_EQ(shown.role, QAccessible::Dialog);
        QWidget* expected = row.toHand ? static_cast<QWidget*>(List()) : Form()->picPlayer[row.focusedAt];
        EXPECT_TRUE(RunUntil([&] { return QApplication::focusWidget() == expected; }, 2000));
    }
}

// A whole match as the scripted player plays it: every announcement the
// game makes is said, in order, and nothing else; at each of the player's
// turns the focus is in 手札, wherever the player had moved it.
TEST(SpeechMatch, AWholeMatchSaysEveryAnnouncementInOrderAndGivesTheHandTheFocusAtEachTurn)
{
    if (!ReaderSpy::CanListen())
        GTEST_SKIP() << kNoPrivateHeaders;
    FastClock fast(200);
    Game game(20240601);
    game.SetDataFolders(M_Function::AppDir() + "data/");
    game.InitTables();
    ScriptedPlayer player(game);

    // Listens after the table: sees the focus the table gave.
    struct Told final : modProg::GameListener {
        Game* game = nullptr;
        std::vector<std::string> lines;
        int turns = 0, turnsInHand = 0;
        void OnGameEvent(const modProg::GameEvent& event) override
        {
            if (std::string line = modProg::Announcement(game->State(), event); !line.empty())
                lines.push_back(line);
            frmMain* table = game->Table().Main();
            if (event.kind == modProg::GameEventKind::TurnBegan && event.seat == modProg::kHumanSeat) {
                ++turns;
                turnsInHand += table->focusWidget() == table->lstTefuda ? 1 : 0;
            } else if (event.kind == modProg::GameEventKind::CardPlayed && event.seat == modProg::kHumanSeat) {
                // The player wanders off to a portrait.
                table->picPlayer[0]->setFocus();
            }
        }
    } told;
    told.game = &game;
    game.Engine().AddListener(&told);

    ReaderSpy reader;
    game.ShowSplash();
    game.ShowTitle();
    game.PlayMatch();
    game.Engine().RemoveListener(&told);

    EXPECT_GT(told.lines.size(), 100u);
    EXPECT_EQ(reader.said, told.lines);
    EXPECT_EQ(reader.noticesNotNotifications, 0);
    EXPECT_EQ(told.turns, player.plays);
    EXPECT_EQ(told.turnsInHand, told.turns);
}
