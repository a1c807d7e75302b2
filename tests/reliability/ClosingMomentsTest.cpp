// Ending the game at many moments of a match, in-process with the clock run
// fast: the close of the title or table window, and the termination signal
// (session end, task manager) at every moment, modal windows included. Each
// time the process must end at once with status 0, with the tune stopped
// and the sound device closed on the way out, and no further game code run.
#include "AudioSpy.h"
#include "MatchDriver.h"
#include "M_Function.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

using namespace trevanta;
using namespace trevanta::test;

namespace {

// What the player sees at one look, and how far the game has come.
struct Probe {
    Showing showing;
    const modProg::GameState& g;
    int messages; // confirmed so far: three per round (deal, result, score)
    int titles;   // started so far
};

enum class How { CloseWindow, Terminate };

// What the sound device must have been told on the way out.
enum class Audio {
    NeverOpened,    // no sound yet: nothing to close
    Closed,         // the device was open, no tune sounding
    TuneThenClosed, // the tune was sounding: stopped first, then the device closed
};

struct Moment {
    std::string name;
    std::function<bool(const Probe&)> at;
    Audio audio;
    bool closable; // a window the player can close is in front (no modal window)
};

bool InTrick(const Probe& p)
{
    return p.showing == Showing::Table && p.messages % 3 == 1 && p.g.PlayCount >= 1 && p.g.PlayCount <= 4;
}

const std::vector<Moment>& Moments()
{
    static const std::vector<Moment> moments = {
        {"Splash", [](const Probe& p) { return p.showing == Showing::Splash; }, Audio::NeverOpened, false},
        {"Title", [](const Probe& p) { return p.showing == Showing::Title && p.titles == 0; }, Audio::NeverOpened, true},
        {"DealWait", [](const Probe& p) { return p.showing == Showing::Table && p.messages == 0; }, Audio::NeverOpened, true},
        {"DealAnnouncement", [](const Probe& p) { return p.showing == Showing::Message && p.messages == 0; },
         Audio::NeverOpened, false},
        {"ComputerThinking",
         [](const Probe& p) { return InTrick(p) && p.g.Turn != 3 && p.g.Bafuda[p.g.Turn] == -1; },
         Audio::TuneThenClosed, true},
        {"ComputerTalking", [](const Probe& p) { return p.showing == Showing::Talk && p.messages == 1; },
         Audio::TuneThenClosed, false},
        {"HumanWaitFirstTrick",
         [](const Probe& p) { return InTrick(p) && p.g.TrickNo == 1 && p.g.Turn == 3 && p.g.Bafuda[3] == -1; },
         Audio::TuneThenClosed, true},
        {"HumanWaitSeventhTrick",
         [](const Probe& p) { return InTrick(p) && p.g.TrickNo == 7 && p.g.Turn == 3 && p.g.Bafuda[3] == -1; },
         Audio::TuneThenClosed, true},
        {"PauseAfterComputerPlay",
         [](const Probe& p) { return InTrick(p) && p.g.Turn != 3 && p.g.Bafuda[p.g.Turn] != -1; },
         Audio::TuneThenClosed, true},
        {"PauseAfterHumanPlay", [](const Probe& p) { return InTrick(p) && p.g.Turn == 3 && p.g.Bafuda[3] != -1; },
         Audio::TuneThenClosed, true},
        {"FlashOfFirstTrick",
         [](const Probe& p) {
             return p.showing == Showing::Table && p.messages == 1 && p.g.TrickNo == 1 && p.g.PlayCount == 5;
         },
         Audio::TuneThenClosed, true},
        {"LastTrick", [](const Probe& p) { return InTrick(p) && p.g.TrickNo == 13; }, Audio::TuneThenClosed, true},
        {"FlashOfLastTrick",
         [](const Probe& p) {
             return p.showing == Showing::Table && p.messages == 1 && p.g.TrickNo == 13 && p.g.PlayCount == 5;
         },
         Audio::TuneThenClosed, true},
        {"RoundResult", [](const Probe& p) { return p.showing == Showing::Message && p.messages == 1; },
         Audio::Closed, false},
        {"RoundScore", [](const Probe& p) { return p.showing == Showing::Message && p.messages == 2; },
         Audio::Closed, false},
        {"SecondDealWait", [](const Probe& p) { return p.showing == Showing::Table && p.messages == 3; },
         Audio::Closed, true},
        {"SecondDealAnnouncement", [](const Probe& p) { return p.showing == Showing::Message && p.messages == 3; },
         Audio::Closed, false},
        {"SecondRoundTrick", [](const Probe& p) { return InTrick(p) && p.messages == 4 && p.g.TrickNo == 4; },
         Audio::TuneThenClosed, true},
        {"TitleAfterAWholeMatch", [](const Probe& p) { return p.showing == Showing::Title && p.titles == 1; },
         Audio::Closed, true},
        {"SecondMatchDealWait",
         [](const Probe& p) { return p.showing == Showing::Table && p.titles == 2 && p.messages % 3 == 0; },
         Audio::Closed, true},
    };
    return moments;
}

struct Case {
    const Moment* moment;
    How how;
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.moment->name << (c.how == How::CloseWindow ? " by its close" : " by SIGTERM");
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const Moment& moment : Moments()) {
        if (moment.closable)
            cases.push_back({&moment, How::CloseWindow});
        cases.push_back({&moment, How::Terminate});
    }
    return cases;
}

// Plays from the splash through two matches and ends the game at the first
// look that matches the moment. Never returns: the end path leaves the
// process, and anything else is a failure with its own status.
[[noreturn]] void PlayUntilEnded(const Case& c)
{
    HangWatch watch(30000, STDERR_FILENO);
    FastClock fast(200);
    WatchTerminationSignals();
    Game game(31337);
    game.SetDataFolders(M_Function::AppDir() + "data/");
    game.InitTables();
    ScriptedPlayer player(game, 30000);

    bool ended = false;
    QElapsedTimer sinceEnd;
    player.onLook = [&](Showing showing, QWidget* window) {
        if (ended) {
            if (sinceEnd.elapsed() > 1000) {
                std::fputs("the game was still running a second after it was told to end\n", stderr);
                std::_Exit(4);
            }
            return false;
        }
        if (!c.moment->at(Probe{showing, game.State(), player.messages, player.titles}))
            return true;
        ended = true;
        sinceEnd.start();
        WatchAudioShutdown();
        if (c.how == How::CloseWindow)
            window->close(); // what the window manager's close comes to
        else
            std::raise(SIGTERM);
        return false;
    };

    game.ShowSplash();
    for (int match = 0; match < 2; ++match) {
        game.ShowTitle();
        game.PlayMatch();
    }
    std::fputs("the moment never came\n", stderr);
    std::_Exit(3);
}

std::string ExpectedOnStderr(Audio audio)
{
    switch (audio) {
    case Audio::NeverOpened:
        return "";
    case Audio::Closed:
        return "audio: device closed";
    case Audio::TuneThenClosed:
        return "audio: music halted while playing\naudio: device closed";
    }
    return "";
}

class ClosingAtAnyMoment : public ::testing::TestWithParam<Case> {};

TEST_P(ClosingAtAnyMoment, EndsAtOnceWithStatusZeroAndTheSoundShutDown)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Case& c = GetParam();
    EXPECT_EXIT(PlayUntilEnded(c), ::testing::ExitedWithCode(0), ExpectedOnStderr(c.moment->audio));
}

INSTANTIATE_TEST_SUITE_P(Moments, ClosingAtAnyMoment, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& row) {
                             return row.param.moment->name +
                                    (row.param.how == How::CloseWindow ? "_CloseWindow" : "_Sigterm");
                         });

} // namespace
