// The desktop as a screen reader hears it, caught in-process from the
// accessibility events Qt sends (QAccessible::installUpdateHandler): every
// announcement of the game said in order (Telling.h's words) wherever the
// focus is, the focus in 手札 when the player's turn begins, the hand and the
// play button saying what the play rule allows, the reading keys saying
// what the table shows, a message read as a dialog that gives the focus
// back, and a talk window that leaves the keys where they are. The hand
// starts each of the player's turns on the first card the rule allows, and
// its current card is told as the focus whenever the hand gets the focus.
#include "Announcer.h"
#include "M_Function.h"
#include "MatchDriver.h"
#include "Rules.h"
#include "ShownTable.h"
#include "Telling.h"

#include <QAccessible>
#include <QImage>
#include <QKeySequence>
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
    // Where the focus was told to be: (object, child index or -1).
    std::vector<std::pair<QObject*, int>> focused;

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
        if (event->type() == QAccessible::Focus)
            focused.emplace_back(event->object(), event->child());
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
            game.Table().SetTefudaCurrentIndex(modProg::FirstPlayableSlot(game.State(), seat));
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

// The player's turn: the focus in the hand, wherever it was, on the first
// card the rule allows, which is current but not chosen (the play button
// stays off), and a reader is told the focus is on that card.
TEST_F(Speech, ThePlayersTurnPutsTheFocusOnTheFirstCardTheRuleAllowsUnchosen)
{
    // The hand: 火１, 地２, 水３; 水 is trump.
    struct Row {
        const char* what;
        std::int16_t lead; // -1: the player leads
        bool fromPortrait; // the focus was on a portrait, else in the hand
        int current;
    } const rows[] = {
        {"the player leads: the first card", -1, true, 0},
        {"火 led: 火１", 0, false, 0},
        {"地 led: 地２", 1, true, 1},
        {"風 led, none held: the trump 水３", 2, false, 2},
        {"水 led, the trump: 水３", 3, true, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto& g = game.State();
        g.Mark[0] = row.lead;
        g.PlayCount = row.lead < 0 ? 1 : 2;
        BeginTurn(0);
        QWidget* before = row.fromPortrait ? static_cast<QWidget*>(Form()->picPlayer[1]) : List();
        before->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), before);
        ReaderSpy reader;
        BeginTurn(modProg::kHumanSeat);
        EXPECT_EQ(QApplication::focusWidget(), List());
        EXPECT_EQ(List()->currentRow(), row.current);
        EXPECT_EQ(List()->SelectedIndex(), -1);
        EXPECT_FALSE(Form()->cmdOutput->isEnabled());
        // The last focus told is the card, after the list's own.
        const std::pair<QObject*, int> onCard(List(), row.current);
        EXPECT_TRUE(RunUntil([&] { return !reader.focused.empty() && reader.focused.back() == onCard; }, 2000));
    }
    // A computer's turn leaves the focus where it is, and a current card
    // set meanwhile (as at the player's turn with 遊び方 in front) tells a
    // reader no focus on it.
    Form()->picPlayer[1]->setFocus();
    BeginTurn(1);
    ReaderSpy reader;
    game.Table().SetTefudaCurrentIndex(1);
    EXPECT_EQ(QApplication::focusWidget(), Form()->picPlayer[1]);
    EXPECT_EQ(std::count(reader.focused.begin(), reader.focused.end(), std::make_pair(static_cast<QObject*>(List()), 1)),
              0);
}

// Coming back to the hand (Tab, Shift+Tab, a window closed over it) a
// reader is told the current card as the focus; with a card chosen it reads
// the chosen one itself, and nothing more is told.
TEST_F(Speech, TheHandTellsItsCurrentCardAsTheFocusWhenItGetsTheFocus)
{
    BeginTurn(modProg::kHumanSeat);
    struct Row {
        const char* what;
        Qt::FocusReason reason;
        int chosen; // -1: none
        int toldChild;
    } const rows[] = {
        {"Tab", Qt::TabFocusReason, -1, 0},
        {"Shift+Tab", Qt::BacktabFocusReason, -1, 0},
        {"its window active again", Qt::ActiveWindowFocusReason, -1, 0},
        {"a card chosen", Qt::TabFocusReason, 2, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.chosen >= 0)
            ClickItem(List(), row.chosen);
        Form()->picPlayer[1]->setFocus();
        ReaderSpy reader;
        List()->setFocus(row.reason);
        QCoreApplication::processEvents(); // what the list tells once its focus is told
        ASSERT_FALSE(reader.focused.empty());
        EXPECT_EQ(reader.focused.back(), std::make_pair(static_cast<QObject*>(List()), row.toldChild));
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

    // The turn begins on 火１, not chosen; Space chooses it, then Down: 地２
    // (neither lead nor trump), 水３ (trump).
    struct Row {
        Qt::Key key;
        int row;
        bool playable;
        std::string why;
    } const rows[] = {{Qt::Key_Space, 0, true, ""}, {Qt::Key_Down, 1, false, refused}, {Qt::Key_Down, 2, true, ""}};
    ReaderSpy reader;
    bool refusedBefore = false;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.row);
        reader.renamed.clear();
        QTest::keyClick(List(), row.key);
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
        EXPECT_EQ(renamedBefore, refusedBefore);
        refusedBefore = !row.playable;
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

// The table in the middle of a trick: リシア has led 火５, 火 led, 水 trump;
// ゾルタ has said a line and it is ゾルタ's turn.
void ShowATrick(Game& game)
{
    modProg::ShownTable& shown = game.Shown();
    shown.SetBafudaCaption(0, "火５");
    shown.SetBafudaVisible(0, true);
    shown.SetMarkCaption(0, "火");
    shown.SetMarkCaption(1, "水");
    shown.SetTeamDataCaption(0, "Red 2 - 1 Black");
    shown.SetTeamDataCaption(1, "Red 0 - 3 Black");
    shown.SetPhaseCaption("ゾルタのターン");
    modProg::GameEvent led = Event(modProg::GameEventKind::CardPlayed, 0);
    led.card = 4; // 火５
    modProg::GameEvent said = Event(modProg::GameEventKind::LineSaid, 1);
    said.text = "ここは悩みどころやな";
    for (const modProg::GameEvent& event : {led, Event(modProg::GameEventKind::TurnBegan, 1), said})
        shown.OnGameEvent(event);
}

// The key that asks `question`, from the one table of keys.
Qt::Key KeyFor(modProg::TableQuestion question)
{
    for (const modProg::TableKey& key : modProg::kTableKeys) {
        if (key.question == question)
            return QKeySequence::fromString(QString::fromLatin1(key.key))[0].key();
    }
    ADD_FAILURE() << "no key asks this";
    return Qt::Key_unknown;
}

const std::pair<modProg::TableQuestion, std::string> kReadings[] = {
    {modProg::TableQuestion::Cards, "場の札 リシア 火５"},
    {modProg::TableQuestion::Suits, "台札 火、切り札 水"},
    {modProg::TableQuestion::Scores, "現ラウンドの勝ち数 Red 2 - 1 Black、チーム別得点 Red 0 - 3 Black"},
    {modProg::TableQuestion::Turn, "ゾルタのターン"},
    {modProg::TableQuestion::Recent, "最近 「ここは悩みどころやな」。リシア 火５"},
};

TEST_F(Speech, TheReadingKeysReadWhatTheTableShowsAndWhatWasToldWhereverTheFocusIsAndDoNothingElse)
{
    ShowATrick(game);
    BeginTurn(1);
    List()->SetSelectedIndex(0);
    ReaderSpy reader;
    for (QWidget* focus : {static_cast<QWidget*>(List()), static_cast<QWidget*>(Form()->picPlayer[2])}) {
        focus->setFocus();
        for (const auto& [question, reading] : kReadings) {
            SCOPED_TRACE(reading);
            QTest::keyClick(focus, KeyFor(question));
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

// Return plays the card the keys are on, chosen or not, when the rule
// allows it, and otherwise says why it cannot.
TEST_F(Speech, ReturnOnTheHandPlaysTheCardTheKeysAreOnOrSaysWhyNot)
{
    struct Row {
        const char* what;
        int current;  // -1: none
        bool chosen;  // the current card chosen too
        Qt::KeyboardModifiers modifiers;
        bool plays;
        bool cardSelected; // for the reason said, when it does not play
    } const rows[] = {
        {"no card current", -1, false, Qt::NoModifier, false, false},
        {"火１ current, not chosen", 0, false, Qt::NoModifier, true, true},
        {"地２ chosen, which the rule refuses", 1, true, Qt::NoModifier, false, true},
        {"地２ current, not chosen", 1, false, Qt::NoModifier, false, true},
        {"水３ chosen, the keypad's Enter", 2, true, Qt::KeypadModifier, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        BeginTurn(modProg::kHumanSeat);
        game.State().SelectedIndex = -1; // the player's wait begins
        ASSERT_EQ(QApplication::focusWidget(), List());
        if (row.chosen)
            ClickItem(List(), row.current);
        else
            game.Table().SetTefudaCurrentIndex(row.current);
        ReaderSpy reader;
        QTest::keyClick(List(), row.modifiers == Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return, row.modifiers);
        const std::vector<std::string> why = {modProg::WhyPlayIsOff(game.State(), true, row.cardSelected)};
        EXPECT_EQ(reader.Take(), row.plays ? std::vector<std::string>{} : why);
        EXPECT_EQ(game.State().SelectedIndex, row.plays ? row.current : -1);
        EXPECT_EQ(QApplication::focusWidget(), List());
    }
}

// An arrow key that finds no card beyond the first or the last says so,
// with the card the keys stay on; anywhere else the move itself is heard.
TEST_F(Speech, AnArrowPastTheFirstOrTheLastCardSaysTheCardAndThatItIsTheEnd)
{
    BeginTurn(modProg::kHumanSeat);
    const std::string refused = modProg::RefusedCardReading("地２");
    struct Row {
        const char* what;
        int from;
        bool chosen;
        Qt::Key key;
        std::vector<std::string> said;
    } const rows[] = {
        {"Up on the first, current", 0, false, Qt::Key_Up, {modProg::HandEndReading("火１", false)}},
        {"Down on the last, chosen", 2, true, Qt::Key_Down, {modProg::HandEndReading("水３", true)}},
        {"Down in the middle", 0, true, Qt::Key_Down, {}},
        {"Up on the first, chosen", 0, true, Qt::Key_Up, {modProg::HandEndReading("火１", false)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.chosen)
            ClickItem(List(), row.from);
        else
            game.Table().SetTefudaCurrentIndex(row.from);
        ReaderSpy reader;
        QTest::keyClick(List(), row.key);
        EXPECT_EQ(reader.Take(), row.said);
    }
    // A card the rule refuses is said as it reads: refused.
    game.State().Mark[0] = 2; // 風 led: 地２ is refused, and it is the first card now
    game.Table().ClearTefuda();
    game.Table().AddTefudaItem("地２");
    game.Table().AddTefudaItem("水３");
    ClickItem(List(), 0);
    ReaderSpy reader;
    QTest::keyClick(List(), Qt::Key_Up);
    EXPECT_EQ(reader.Take(), std::vector<std::string>{modProg::HandEndReading(refused, false)});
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
    ShowATrick(game);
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
            QTest::keyClick(List(), KeyFor(modProg::TableQuestion::Suits));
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
// turns the focus is in 手札, wherever the player had moved it, on the
// first card the rule allows, not chosen, and the Recent key would begin
// with the turn just told.
TEST(SpeechMatch, AWholeMatchSaysEveryAnnouncementInOrderAndGivesTheHandTheFocusAtEachTurn)
{
    if (!ReaderSpy::CanListen())
        GTEST_SKIP() << kNoPrivateHeaders;
    FastClock fast(200);
    Game game(20240601);
    game.SetDataFolders(M_Function::AppDir() + "data/");
    game.InitTables();
    ScriptedPlayer player(game);

    struct Told final : modProg::GameListener {
        Game* game = nullptr;
        std::vector<std::string> lines;
        void OnGameEvent(const modProg::GameEvent& event) override
        {
            if (std::string line = modProg::Announcement(game->State(), event); !line.empty())
                lines.push_back(line);
            // The player wanders off to a portrait.
            if (event.kind == modProg::GameEventKind::CardPlayed && event.seat == modProg::kHumanSeat)
                game->Table().Main()->picPlayer[0]->setFocus();
        }
    } told;
    told.game = &game;
    game.Engine().AddListener(&told);

    // At the player's first look of each turn, before it chooses.
    int turns = 0, turnsOnTheFirstAllowedCard = 0, turnsRecentFromTheTurn = 0;
    const std::string recentFromTheTurn = "最近 " + modProg::TurnLine(game.State(), modProg::kHumanSeat) + "。";
    player.onLook = [&](Showing showing, QWidget* window) {
        const auto& g = game.State();
        if (showing != Showing::Table || g.Turn != modProg::kHumanSeat || g.SelectedIndex != -1 ||
            g.Bafuda[modProg::kHumanSeat] != modProg::kNoCard || turns > player.plays)
            return true;
        auto* table = static_cast<frmMain*>(window);
        ++turns;
        turnsOnTheFirstAllowedCard += table->focusWidget() == table->lstTefuda &&
                                      table->lstTefuda->currentRow() == modProg::FirstPlayableSlot(g, g.Turn) &&
                                      table->lstTefuda->SelectedIndex() == -1;
        turnsRecentFromTheTurn += game.Shown().Reading(modProg::TableQuestion::Recent).rfind(recentFromTheTurn, 0) == 0;
        return true;
    };

    ReaderSpy reader;
    game.ShowSplash();
    game.ShowTitle();
    game.PlayMatch();
    game.Engine().RemoveListener(&told);

    EXPECT_GT(told.lines.size(), 100u);
    EXPECT_EQ(reader.said, told.lines);
    EXPECT_EQ(reader.noticesNotNotifications, 0);
    EXPECT_EQ(turns, player.plays);
    EXPECT_EQ(turnsOnTheFirstAllowedCard, turns);
    EXPECT_EQ(turnsRecentFromTheTurn, turns);
}
