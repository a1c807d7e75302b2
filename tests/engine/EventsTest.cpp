// What the engine tells its listeners, checked against what the table showed
// at that moment: a listener writes each event into the same log as the
// recording table, so every event can be held against the entries before it.
#include "Fakes.h"
#include "Rng.h"
#include "Telling.h"

#include <map>

using namespace enginetest;
using modProg::GameEvent;
using modProg::GameEventKind;

namespace {

// Events as they were told, each with its place in the table's log.
class EventLog final : public modProg::GameListener {
public:
    explicit EventLog(Log& log) : log_(log) {}

    void OnGameEvent(const GameEvent& event) override
    {
        told.push_back({event, std::string(event.text), log_.size()});
        log_.push_back("Event");
    }

    struct Told {
        GameEvent event;
        std::string text; // a copy: the event's own is seen only while it is told
        std::size_t at;   // its place in the log
    };
    std::vector<Told> told;

private:
    Log& log_;
};

// The last entry before `at` that starts with `prefix`, without the prefix;
// nullopt when there is none.
std::optional<std::string> LastBefore(const Log& log, std::size_t at, const std::string& prefix)
{
    for (std::size_t i = at; i-- > 0;) {
        if (log[i].rfind(prefix, 0) == 0) {
            return log[i].substr(prefix.size());
        }
    }
    return std::nullopt;
}

// The next entry after `at` that is not another event.
std::string NextAfter(const Log& log, std::size_t at)
{
    for (std::size_t i = at + 1; i < log.size(); ++i) {
        if (log[i] != "Event") {
            return log[i];
        }
    }
    return {};
}

std::string Seat(int seat)
{
    return std::to_string(seat);
}

} // namespace

// A whole match with the real generator, the human playing the first card
// the rule accepts: every event agrees with what the table showed when it
// was told, and the events of each kind come as often as the game has them.
class EventsOfAMatch : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(EventsOfAMatch, TellWhatTheTableShows)
{
    EngineRig rig;
    modProg::Rng rng(GetParam());
    modProg::Engine engine(rig.g, rig.table, rig.media, rig.pump, rng);
    EventLog events(rig.log);
    engine.AddListener(&events);
    rig.pump.onEvents = PlayFirstAcceptedCard(rig.table, engine);
    engine.PlayMatch();

    const modProg::GameState& g = rig.g;
    const Log& log = rig.log;
    std::map<GameEventKind, int> count;
    int rounds = 0;
    int turnSeat = -1;
    int lastLineSeat = -1;
    for (const auto& [e, text, at] : events.told) {
        ++count[e.kind];
        SCOPED_TRACE("event " + std::to_string(static_cast<int>(e.kind)) + " at log entry " + std::to_string(at));
        switch (e.kind) {
        case GameEventKind::MatchBegan:
            EXPECT_EQ(LastBefore(log, at, "TeamData1:"), "Red 0 - 0 Black");
            EXPECT_EQ(e.counts, (std::array<int, 2>{0, 0}));
            break;
        case GameEventKind::Dealt:
            ++rounds;
            EXPECT_EQ(LastBefore(log, at, "Mark1:"), g.MarkName[e.suit]);
            EXPECT_NE(LastBefore(log, at, "Message:")->find("親は" + g.Chara[e.seat].Name + "に決まりました。"),
                      std::string::npos);
            break;
        case GameEventKind::TurnBegan:
            turnSeat = e.seat;
            EXPECT_EQ(LastBefore(log, at, "PhaseCaption:"), g.Chara[e.seat].Name + "のターン");
            EXPECT_EQ(LastBefore(log, at, "PhaseMove:"),
                      std::to_string(g.PhaseLeft[e.seat]) + "," + std::to_string(g.PhaseTop[e.seat]));
            break;
        case GameEventKind::LineSaid:
            lastLineSeat = e.seat;
            EXPECT_EQ(e.seat, turnSeat);
            EXPECT_EQ(text, g.Chara[e.seat].Talk[e.line]);
            // Told as the talk window opens.
            EXPECT_EQ(NextAfter(log, at), "Talk" + Seat(e.seat) + ":data/" + g.Chara[e.seat].Picture + ":" + text);
            break;
        case GameEventKind::CardPlayed:
            EXPECT_EQ(e.seat, turnSeat);
            EXPECT_EQ(LastBefore(log, at, "Bafuda" + Seat(e.seat) + ":"), modProg::CardName(g, e.card));
            EXPECT_EQ(LastBefore(log, at, "BafudaVisible" + Seat(e.seat) + ":"), "1");
            if (e.seat == modProg::kHumanSeat) {
                EXPECT_EQ(e.slot >= 0 && e.slot < 13, true);
            } else {
                EXPECT_EQ(lastLineSeat, e.seat) << "a computer plays after its line";
            }
            if (e.suit >= 0) {
                EXPECT_EQ(e.suit, e.card / 100) << "the lead suit is the led card's";
                EXPECT_EQ(LastBefore(log, at, "Mark0:"), g.MarkName[e.suit]);
            }
            break;
        case GameEventKind::TrickWon:
            EXPECT_EQ(log[at - 1], "BafudaColor" + Seat(e.seat) + ":0000FFFF") << "told with the first flash";
            EXPECT_EQ(e.team, g.TeamOf[e.seat]);
            break;
        case GameEventKind::TricksCounted:
            EXPECT_EQ(log[at - 1], "TeamData0:" + modProg::CountText(e.counts[0], e.counts[1]));
            break;
        case GameEventKind::RoundScored:
            EXPECT_EQ(log[at - 1], "TeamData1:" + modProg::CountText(e.counts[0], e.counts[1]));
            EXPECT_GT(e.gained, 0);
            EXPECT_EQ(LastBefore(log, at, "Message:")->rfind("＜現在のスコア＞", 0), 0u) << "after the score message";
            break;
        case GameEventKind::MatchWon:
            EXPECT_GE(g.Point[e.team], 7);
            EXPECT_LT(g.Point[1 - e.team], 7);
            break;
        case GameEventKind::MessageShown:
            EXPECT_EQ(NextAfter(log, at), "Message:" + text);
            break;
        }
    }

    ASSERT_GT(rounds, 0);
    ASSERT_EQ(rig.table.speakers.size(), static_cast<std::size_t>(count[GameEventKind::LineSaid]));
    for (std::size_t i = 0, line = 0; i < events.told.size(); ++i) {
        if (events.told[i].event.kind == GameEventKind::LineSaid) {
            EXPECT_EQ(rig.table.speakers[line++], g.Chara[events.told[i].event.seat].Name);
        }
    }
    EXPECT_EQ(count[GameEventKind::MatchBegan], 1);
    EXPECT_EQ(count[GameEventKind::Dealt], rounds);
    EXPECT_EQ(count[GameEventKind::TurnBegan], 52 * rounds);
    EXPECT_EQ(count[GameEventKind::CardPlayed], 52 * rounds);
    EXPECT_EQ(count[GameEventKind::LineSaid], 39 * rounds);
    EXPECT_EQ(count[GameEventKind::TrickWon], 13 * rounds);
    // After every trick, and when the deal sets the counts back to nought.
    EXPECT_EQ(count[GameEventKind::TricksCounted], 14 * rounds);
    EXPECT_EQ(count[GameEventKind::RoundScored], rounds);
    EXPECT_EQ(count[GameEventKind::MessageShown], 3 * rounds);
    EXPECT_EQ(count[GameEventKind::MatchWon], 1);
    EXPECT_EQ(events.told.back().event.kind, GameEventKind::MatchWon);
}

INSTANTIATE_TEST_SUITE_P(Seeds, EventsOfAMatch, ::testing::Values(1u, 2024u));

// The simulator's table and sound are seen and heard by nobody. The engine
// then hands them none of the texts and sounds that are only seen or heard,
// and everything else, the game and what it tells above all, goes exactly as
// at a table somebody looks at.
TEST(Events, ATableNobodySeesChangesNothingElse)
{
    struct Match {
        Log log;
        std::vector<std::string> told;
    };
    auto play = [](bool seen) {
        EngineRig rig;
        rig.table.seen = seen;
        rig.media.heard = seen;
        modProg::Rng rng(7);
        modProg::Engine engine(rig.g, rig.table, rig.media, rig.pump, rng);
        EventLog events(rig.log);
        engine.AddListener(&events);
        rig.HumanPlaysFirstAllowedCard(engine);
        engine.PlayMatch();
        Match match{rig.log, {}};
        for (const auto& [e, text, at] : events.told) {
            match.told.push_back(std::to_string(static_cast<int>(e.kind)) + " " + Seat(e.seat) + " " +
                                 std::to_string(e.team) + " " + std::to_string(e.card) + " " + std::to_string(e.slot) +
                                 " " + std::to_string(e.suit) + " " + std::to_string(e.line) + " " +
                                 std::to_string(e.gained) + " " + std::to_string(e.counts[0]) + "-" +
                                 std::to_string(e.counts[1]) + " " + text);
        }
        return match;
    };
    const Match seen = play(true);
    const Match unseen = play(false);
    ASSERT_GT(seen.told.size(), 100u);
    EXPECT_EQ(unseen.told, seen.told);

    auto onlySeenOrHeard = [](const std::string& entry) {
        for (const char* prefix : {"AddTefuda:", "Bafuda0:", "Bafuda1:", "Bafuda2:", "Bafuda3:", "TeamData", "Talk",
                                   "PlayWave:"}) {
            if (entry.rfind(prefix, 0) == 0) {
                return true;
            }
        }
        return entry.rfind("PhaseCaption:", 0) == 0 && entry != "PhaseCaption:";
    };
    Log rest;
    std::copy_if(seen.log.begin(), seen.log.end(), std::back_inserter(rest),
                 [&](const std::string& entry) { return !onlySeenOrHeard(entry); });
    ASSERT_LT(rest.size(), seen.log.size());
    EXPECT_EQ(unseen.log, rest);
}

TEST(Events, AListenerRemovedHearsNoMore)
{
    EngineRig rig;
    EventLog first(rig.log);
    EventLog second(rig.log);
    rig.engine.AddListener(&first);
    rig.engine.AddListener(&second);
    rig.engine.ShowMessage("一");
    rig.engine.RemoveListener(&first);
    rig.engine.ShowMessage("二");
    EXPECT_EQ(first.told.size(), 1u);
    EXPECT_EQ(second.told.size(), 2u);
}

// What a listening player is told for each kind of event.
struct SayCase {
    GameEvent event;
    std::string line;
};

GameEvent Make(GameEventKind kind, int seat, int card = -1, int suit = -1, std::array<int, 2> counts = {0, 0},
               std::string_view text = {})
{
    GameEvent e;
    e.kind = kind;
    e.seat = seat;
    e.card = static_cast<modProg::CardCode>(card);
    e.suit = suit;
    e.counts = counts;
    e.text = text;
    return e;
}

class Announcement : public ::testing::TestWithParam<SayCase> {};

TEST_P(Announcement, SaysWhatHappenedOnce)
{
    modProg::GameState g;
    modProg::InitTables(g);
    g.TrickNo = 5;
    EXPECT_EQ(modProg::Announcement(g, GetParam().event), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Announcement,
    ::testing::Values(
        // The player's turn is said; a computer's is heard in its line.
        SayCase{Make(GameEventKind::TurnBegan, 3), "あなたのターン"},
        SayCase{Make(GameEventKind::TurnBegan, 0), ""},
        SayCase{Make(GameEventKind::LineSaid, 1, -1, -1, {0, 0}, "ここは悩みどころやな"), "「ここは悩みどころやな」"},
        // Every card with its player, whole when heard alone; the player's
        // own card is the confirmation of the play.
        SayCase{Make(GameEventKind::CardPlayed, 0, 4, 0), "リシア 火５"},
        SayCase{Make(GameEventKind::CardPlayed, 2, 109), "トキマル 地10"},
        SayCase{Make(GameEventKind::CardPlayed, 3, 312), "あなた 水13"},
        // The seat after the winner leads next.
        // ... but the player's own lead is said by its turn, at once.
        SayCase{Make(GameEventKind::TrickWon, 2), "トキマルの勝ち"},
        SayCase{Make(GameEventKind::TrickWon, 3), "あなたの勝ち、次はリシア"},
        SayCase{Make(GameEventKind::TricksCounted, -1, -1, -1, {1, 0}), "Red 1 - 0 Black"},
        SayCase{Make(GameEventKind::TricksCounted, -1, -1, -1, {6, 6}), "Red 6 - 6 Black"},
        // The last trick's counts are the round's result, which its message says.
        SayCase{Make(GameEventKind::TricksCounted, -1, -1, -1, {6, 7}), ""},
        // Nought to nought at a new round or match is no news.
        SayCase{Make(GameEventKind::TricksCounted, -1, -1, -1, {0, 0}), ""},
        SayCase{Make(GameEventKind::MatchBegan, -1), ""},
        // The messages say the trump, the result and the score.
        SayCase{Make(GameEventKind::Dealt, 2, -1, 3), ""},
        SayCase{Make(GameEventKind::RoundScored, -1, -1, -1, {3, 12}), ""},
        SayCase{Make(GameEventKind::MatchWon, -1), ""},
        SayCase{Make(GameEventKind::MessageShown, -1, -1, -1, {0, 0}, "確認"), ""}));

TEST(Readings, PlayButtonAndTable)
{
    modProg::GameState g;
    modProg::InitTables(g);
    EXPECT_EQ(modProg::WhyPlayIsOff(g, false, false), "あなたのターンではありません。");
    EXPECT_EQ(modProg::WhyPlayIsOff(g, true, false), "手札から札を選んでください。");
    EXPECT_EQ(modProg::RefusedCardReading("火５"), "火５ 出せません");
    EXPECT_EQ(modProg::BafudaReadingPrefix(g, 0), "リシアの札 ");
    EXPECT_EQ(modProg::TeamReading(g, 0), "Redチーム（あなたのチーム）");
    EXPECT_EQ(modProg::TeamReading(g, 1), "Blackチーム");
}

TEST(Announcement, TheRoundsLastTrickHasNoNextLeader)
{
    modProg::GameState g;
    modProg::InitTables(g);
    g.TrickNo = modProg::kHandSlots;
    EXPECT_EQ(modProg::Announcement(g, Make(GameEventKind::TrickWon, 1)), "ゾルタの勝ち");
}

// What a refused card's reason says the hand may play, for each case of the
// play rule.
struct RefusalCase {
    const char* what;
    std::array<std::int16_t, 2> mark; // lead, trump
    std::vector<modProg::CardCode> hand;
    std::string says;
};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, NamesWhatThisHandMayPlay)
{
    modProg::GameState g;
    modProg::InitTables(g);
    g.Mark = GetParam().mark;
    g.PlayCount = 2;
    for (int slot = 0; slot < modProg::kHandSlots; ++slot) {
        g.Tefuda[slot][modProg::kHumanSeat] = slot < static_cast<int>(GetParam().hand.size()) ? GetParam().hand[slot] : -1;
    }
    EXPECT_EQ(modProg::WhyPlayIsOff(g, true, true), "この札は出せません。" + GetParam().says) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    PlayRule, Refusal,
    ::testing::Values(
        RefusalCase{"lead suit and trumps", {1, 2}, {3, 105, 201}, "台札（地）か切り札（風）の札を出してください。"},
        RefusalCase{"lead suit, no trump", {1, 2}, {3, 105, 301}, "台札（地）の札を出してください。"},
        RefusalCase{"only trumps", {1, 2}, {3, 201, 301}, "切り札（風）の札を出してください。"},
        RefusalCase{"neither", {1, 2}, {3, 301}, "どの札でも出せます。"},
        RefusalCase{"trump led, held", {1, 1}, {3, 105}, "台札・切り札（地）の札を出してください。"},
        RefusalCase{"trump led, none held", {1, 1}, {3, 301}, "どの札でも出せます。"}));
