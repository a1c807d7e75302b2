// The table's reading keys: at every moment a player could press one (every
// wait of a whole match), each answer is what the table shows right then,
// worked out afresh from the recording table's own log.
#include "Fakes.h"
#include "Rng.h"
#include "ShownTable.h"

#include <algorithm>
#include <set>

using namespace enginetest;
using modProg::TableQuestion;

namespace {

// Whether `entry` is `prefix` followed by a value, which goes to `value`.
bool Sets(const std::string& entry, const std::string& prefix, std::string& value)
{
    if (entry.rfind(prefix, 0) != 0)
        return false;
    value = entry.substr(prefix.size());
    return true;
}

// The table as its log leaves it: the last caption of each box, and the
// played cards shown, in the order they came up.
struct TableFromLog {
    std::string phase, lead, trump, tricks, points;
    std::array<std::string, 4> card;
    std::vector<int> shown;
    std::size_t read = 0; // entries of the log taken in so far
    const modProg::GameState* g = nullptr;

    void Follow(const Log& log)
    {
        for (; read < log.size(); ++read) {
            const std::string& entry = log[read];
            if (entry == "UnloadMain") {
                const std::size_t at = read;
                const modProg::GameState* state = g;
                *this = TableFromLog{};
                read = at;
                g = state;
                continue;
            }
            Sets(entry, "PhaseCaption:", phase) || Sets(entry, "Mark0:", lead) || Sets(entry, "Mark1:", trump) ||
                Sets(entry, "TeamData0:", tricks) || Sets(entry, "TeamData1:", points);
            // A message tells the trump (the deal) and the points (a round's
            // result) before the table shows them.
            if (entry.rfind("Message:", 0) == 0 && g) {
                trump = g->MarkName[g->Mark[1]];
                points = modProg::CountText(g->Point[0], g->Point[1]);
            }
            for (int seat = 0; seat < 4; ++seat) {
                const std::string visible = "BafudaVisible" + std::to_string(seat) + ":";
                Sets(entry, "Bafuda" + std::to_string(seat) + ":", card[seat]);
                if (entry.rfind(visible, 0) == 0) {
                    std::erase(shown, seat);
                    if (entry == visible + "1")
                        shown.push_back(seat);
                }
            }
        }
    }
};

std::string OrNone(const std::string& text)
{
    return text.empty() ? "なし" : text;
}

} // namespace

class TableReadings : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(TableReadings, SayWhatTheTableShowsAtEveryMoment)
{
    EngineRig rig;
    modProg::ShownTable shown(rig.g, rig.table);
    modProg::Rng rng(GetParam());
    modProg::Engine engine(rig.g, shown, rig.media, rig.pump, rng);
    int changes = 0;
    shown.onChanged = [&] { ++changes; };

    int moments = 0;
    std::set<std::string> cardReadings;
    TableFromLog table;
    table.g = &rig.g;
    std::set<std::string> toldTrumps;
    const auto check = [&] {
        ++moments;
        table.Follow(rig.log);
        std::string cards = "場の札 ";
        for (std::size_t i = 0; i < table.shown.size(); ++i)
            cards += (i ? "、" : "") + rig.g.Chara[table.shown[i]].Name + " " + table.card[table.shown[i]];
        if (table.shown.empty())
            cards += "なし";
        cardReadings.insert(cards);
        ASSERT_EQ(shown.Reading(TableQuestion::Cards), cards);
        ASSERT_EQ(shown.Reading(TableQuestion::Suits), "台札 " + OrNone(table.lead) + "、切り札 " + OrNone(table.trump));
        ASSERT_EQ(shown.Reading(TableQuestion::Scores),
                  "現ラウンドの勝ち数 " + OrNone(table.tricks) + "、チーム別得点 " + OrNone(table.points));
        ASSERT_EQ(shown.Reading(TableQuestion::Turn), table.phase.empty() ? "ターン なし" : table.phase);
        if (!rig.log.empty() && rig.log.back().rfind("Message:", 0) == 0)
            toldTrumps.insert(table.trump);
    };
    rig.media.onWait = [&](std::int32_t) { check(); };
    const auto play = PlayFirstAcceptedCard(rig.table, engine);
    rig.pump.onEvents = [&] {
        check();
        play();
    };
    rig.table.onMessage = check;
    engine.PlayMatch();
    rig.log.push_back("UnloadMain");
    shown.UnloadMain();
    check();

    EXPECT_GT(moments, 100);
    EXPECT_FALSE(toldTrumps.count("")) << "a message that named the trump while 2 read none";
    EXPECT_GT(changes, moments / 2) << "the answers change as the table does";
    // Four cards read in the order they were played, and none between tricks.
    EXPECT_TRUE(cardReadings.count("場の札 なし"));
    EXPECT_TRUE(std::any_of(cardReadings.begin(), cardReadings.end(),
                            [](const std::string& r) { return std::count(r.begin(), r.end(), ' ') == 5; }));
}

INSTANTIATE_TEST_SUITE_P(Seeds, TableReadings, ::testing::Values(7u, 31337u));

TEST(TableReadings, ReadTheBoxesByTheirNames)
{
    EngineRig rig;
    modProg::ShownTable shown(rig.g, rig.table);
    shown.SetBafudaCaption(2, "地７");
    shown.SetBafudaVisible(2, true);
    shown.SetBafudaCaption(0, "水13");
    shown.SetBafudaVisible(0, true);
    shown.SetMarkCaption(0, "地");
    shown.SetMarkCaption(1, "水");
    shown.SetTeamDataCaption(0, "Red 1 - 0 Black");
    shown.SetTeamDataCaption(1, "Red 0 - 0 Black");
    shown.SetPhaseCaption("あなたのターン");
    EXPECT_EQ(shown.Reading(TableQuestion::Cards), "場の札 トキマル 地７、リシア 水13");
    EXPECT_EQ(shown.Reading(TableQuestion::Suits), "台札 地、切り札 水");
    EXPECT_EQ(shown.Reading(TableQuestion::Scores), "現ラウンドの勝ち数 Red 1 - 0 Black、チーム別得点 Red 0 - 0 Black");
    EXPECT_EQ(shown.Reading(TableQuestion::Turn), "あなたのターン");
    // Everything passed on to the window itself.
    EXPECT_EQ(rig.log.front(), "Bafuda2:地７");
    EXPECT_EQ(rig.log.back(), "PhaseCaption:あなたのターン");
    EXPECT_EQ(rig.log.size(), 9u);
}

TEST(TableReadings, RecentLinesComeBackNewestFirst)
{
    EngineRig rig;
    modProg::ShownTable shown(rig.g, rig.table);
    EXPECT_EQ(shown.Reading(TableQuestion::Recent), "最近 なし");
    rig.g.TrickNo = 2;
    const auto played = [](int seat, modProg::CardCode card) {
        modProg::GameEvent e;
        e.kind = modProg::GameEventKind::CardPlayed;
        e.seat = seat;
        e.card = card;
        return e;
    };
    modProg::GameEvent won;
    won.kind = modProg::GameEventKind::TrickWon;
    won.seat = 1;
    modProg::GameEvent silent; // the deal: its message says it
    silent.kind = modProg::GameEventKind::Dealt;
    for (const modProg::GameEvent& e : {played(0, 4), played(1, 12), silent, played(2, 3), played(3, 0), won})
        shown.OnGameEvent(e);
    EXPECT_EQ(shown.Reading(TableQuestion::Recent),
              "最近 ゾルタの勝ち、次はトキマル。あなた 火１。トキマル 火４。ゾルタ 火13。リシア 火５");
    shown.OnGameEvent(played(0, 5));
    EXPECT_EQ(shown.Reading(TableQuestion::Recent),
              "最近 リシア 火６。ゾルタの勝ち、次はトキマル。あなた 火１。トキマル 火４。ゾルタ 火13");
    shown.UnloadMain();
    EXPECT_EQ(shown.Reading(TableQuestion::Recent), "最近 なし");
}
