// What a player who listens hears during a trick, held against the trick's
// own time: the game tells every line once, in the order of play, and all of
// it is said, at a screen reader's usual pace, well inside the time the trick
// takes, so that the talk never runs on behind the game. Both editions say
// exactly these lines (the page and the desktop speak Announcement), so one
// count serves both.
//
// Speech is counted in morae, the beats of spoken Japanese, from MeCab's
// readings (measure/morae.py), at 8 morae a second, a usual default rate of a
// Japanese synthesizer.
#include "Fakes.h"
#include "Rng.h"
#include "Telling.h"
#include "Timing.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

using namespace enginetest;
using modProg::GameEvent;
using modProg::GameEventKind;

namespace {

constexpr double kMoraePerSecond = 8.0;
// The share of a trick's time its talk may take, and the least time a
// player takes to choose a card once the turn is said (hear it, press a
// key or two); the game's own pauses make the rest of a trick's time.
constexpr double kShareOfTrick = 0.8;
constexpr int kPlayersThoughtMs = 3000;

// The morae of each line, from measure/morae.py (MeCab's readings); nullopt
// when MeCab is not installed.
std::optional<std::vector<int>> Morae(const std::vector<std::string>& lines)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("trevanta-pace-" + std::to_string(::getpid()) + ".txt");
    {
        std::ofstream out(file);
        for (const std::string& line : lines)
            out << line << '\n';
    }
    std::string text;
    int status = -1;
    const std::string command = "python3 '" TREVANTA_MORAE "' < '" + file.string() + "'";
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            text.append(buffer, n);
        status = ::pclose(pipe);
    }
    std::filesystem::remove(file);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2)
        return std::nullopt;
    EXPECT_EQ(status, 0) << "morae.py could not read every line";
    std::vector<int> counts;
    std::istringstream in(text);
    for (int count = 0; in >> count;)
        counts.push_back(count);
    EXPECT_EQ(counts.size(), lines.size());
    counts.resize(lines.size());
    return counts;
}

// One trick as a listener lives it: what is said, and how long the trick
// takes by the game's own pauses.
struct Trick {
    std::vector<std::string> said;
    std::vector<int> seats; // in the order they played
    std::vector<std::string> cards;
    int winner = -1;
    std::array<int, 2> counts{};
    int designedMs = 0;
};

class TrickRecorder final : public modProg::GameListener {
public:
    explicit TrickRecorder(const modProg::GameState& g) : g_(g) {}

    void OnGameEvent(const GameEvent& event) override
    {
        if (event.kind == GameEventKind::TurnBegan && g_.PlayCount == 1) {
            tricks.emplace_back();
            inTrick_ = true;
        }
        if (!inTrick_)
            return;
        Trick& trick = tricks.back();
        if (std::string line = modProg::Announcement(g_, event); !line.empty())
            trick.said.push_back(std::move(line));
        switch (event.kind) {
        case GameEventKind::LineSaid:
            trick.designedMs += modProg::kTalkMs;
            break;
        case GameEventKind::CardPlayed:
            trick.seats.push_back(event.seat);
            trick.cards.push_back(modProg::CardName(g_, event.card));
            break;
        case GameEventKind::TrickWon:
            trick.winner = event.seat;
            break;
        case GameEventKind::TricksCounted:
            trick.counts = event.counts;
            inTrick_ = false;
            break;
        default:
            break;
        }
    }

    void Waited(std::int32_t ms)
    {
        if (inTrick_)
            tricks.back().designedMs += ms;
    }

    std::vector<Trick> tricks;

private:
    const modProg::GameState& g_;
    bool inTrick_ = false;
};

} // namespace

class Pace : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(Pace, ATricksTalkIsSaidOnceInOrderAndWellWithinTheTrick)
{
    EngineRig rig;
    modProg::Rng rng(GetParam());
    modProg::Engine engine(rig.g, rig.table, rig.media, rig.pump, rng);
    TrickRecorder recorder(rig.g);
    engine.AddListener(&recorder);
    rig.media.onWait = [&](std::int32_t ms) { recorder.Waited(ms); };
    rig.pump.onEvents = PlayFirstAcceptedCard(rig.table, engine);
    engine.PlayMatch();
    ASSERT_GE(recorder.tricks.size(), 13u);

    // Each trick says, in order: for a computer its line, then its card with
    // its name; for the player the turn, then the card played as its
    // confirmation; then the winner with who leads next, and the counts.
    // Nothing else, nothing twice.
    const modProg::GameState& g = rig.g;
    std::vector<std::string> all;
    for (const Trick& trick : recorder.tricks) {
        std::vector<std::string> expected;
        for (std::size_t play = 0; play < trick.seats.size(); ++play) {
            const int seat = trick.seats[play];
            if (seat == modProg::kHumanSeat) {
                expected.push_back("あなたのターン");
            } else {
                const std::string& line = trick.said.size() > expected.size() ? trick.said[expected.size()] : "";
                EXPECT_EQ(line.rfind("「", 0), 0u) << line;
                expected.push_back(line);
            }
            expected.push_back(g.Chara[seat].Name + " " + trick.cards[play]);
        }
        // After the round's last trick the result's message says the counts,
        // and the next round's message who leads; the player's own lead is
        // said by its turn, at once.
        const bool lastOfRound = trick.counts[0] + trick.counts[1] == modProg::kHandSlots;
        const int next = (trick.winner + 1) % modProg::kSeats;
        expected.push_back(g.Chara[trick.winner].Name + "の勝ち" +
                           (lastOfRound || next == modProg::kHumanSeat ? "" : "、次は" + g.Chara[next].Name));
        if (!lastOfRound)
            expected.push_back(modProg::CountText(trick.counts[0], trick.counts[1]));
        EXPECT_EQ(trick.said, expected);
        all.insert(all.end(), trick.said.begin(), trick.said.end());
    }

    const std::optional<std::vector<int>> morae = Morae(all);
    if (!morae)
        GTEST_SKIP() << "MeCab (Debian: mecab, mecab-ipadic-utf8) is not installed";
    std::size_t at = 0;
    double share = 0;
    for (std::size_t t = 0; t < recorder.tricks.size(); ++t) {
        const Trick& trick = recorder.tricks[t];
        int beats = 0;
        std::string heard;
        for (std::size_t i = 0; i < trick.said.size(); ++i) {
            beats += (*morae)[at];
            heard += " / " + trick.said[i] + " (" + std::to_string((*morae)[at++]) + ")";
        }
        const double spoken = beats / kMoraePerSecond;
        const double trickSeconds = (trick.designedMs + kPlayersThoughtMs) / 1000.0;
        share = std::max(share, spoken / trickSeconds);
        EXPECT_LE(spoken, kShareOfTrick * trickSeconds)
            << "trick " << t + 1 << ": " << beats << " morae, " << spoken << " s of speech in a trick of "
            << trickSeconds << " s:" << heard;
        EXPECT_EQ(trick.designedMs, 13000) << "the game's own pauses of a trick";
    }
    std::printf("longest talk of a trick: %.0f %% of the trick's time\n", share * 100);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Pace, ::testing::Values(1u, 2u, 3u, 2024u, 31337u));
