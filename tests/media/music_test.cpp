/*
 * Tests the music path at two levels. SentCommands swaps the command sink through
 * Testing::SetCommandSink to record the text commands PlayMidi and BGM_Check_Timer send and to
 * answer status queries with a chosen CommandResult. CommandLayer drives a MusicCommands object
 * over FakePlayer, checking how command text maps to open, play, stop, close and status and which
 * codes come back. The last test chains both by routing the sink into that MusicCommands. Each
 * fixture calls Testing::Reset in TearDown so a sink set by one test does not reach the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "M_Function.h"
#include "M_FunctionTesting.h"
#include "MusicCommands.h"

namespace {

using M_Function::CommandResult;
using M_Function::MusicCommands;
namespace Testing = M_Function::Testing;

using Commands = std::vector<std::string>;

// Stands in for the real player: remembers what it was asked and lets the
// test end the tune.
class FakePlayer : public M_Function::MusicPlayer {
public:
    // A path ending in broken.mid fails to load, which lets tests reach the failed-open case; each
    // attempt is recorded in loads, failed or not.
    bool Load(const std::string& path) override
    {
        loads.push_back(path);
        loaded = !path.ends_with("broken.mid");
        return loaded;
    }
    // Counts every start, even with nothing loaded; playing turns true only over a loaded tune.
    bool PlayFromStart() override
    {
        ++starts;
        playing = loaded;
        return loaded;
    }
    bool IsPlaying() override { return playing; }
    void Halt() override { playing = false; }
    void Free() override
    {
        playing = false;
        loaded = false;
    }
    // The tune ending by itself: not playing but still loaded, so the status query reports
    // stopped.
    void ReachEnd() { playing = false; }

    std::vector<std::string> loads;
    int starts = 0;
    bool loaded = false;
    bool playing = false;
};

// ---- What PlayMidi and the timer send --------------------------------------

class SentCommands : public testing::Test {
protected:
    void SetUp() override
    {
        // Status commands get statusAnswer; every other command gets a default-built
        // CommandResult.
        Testing::SetCommandSink([this](const std::string& command) {
            sent.push_back(command);
            return command.starts_with("status") ? statusAnswer : CommandResult{};
        });
    }
    void TearDown() override { Testing::Reset(); }

    Commands sent;
    CommandResult statusAnswer;
};

TEST_F(SentCommands, EmptyPathStopsAndCloses)
{
    M_Function::PlayMidi("");
    // The stop command keeps its trailing space, and the expected text must match byte for byte.
    EXPECT_EQ(sent, (Commands{"stop midifile ", "close midifile"}));
}

TEST_F(SentCommands, PathStopsClosesOpensAndPlaysFromTheStart)
{
    // Spaces, Japanese and a doubled slash check that the path goes into the open command
    // unchanged, inside quotes.
    const std::string path = "/opt/ゲーム フォルダ/data//bgm.mid";
    M_Function::PlayMidi(path);
    EXPECT_EQ(sent, (Commands{"stop midifile ", "close midifile",
                              "open \"/opt/ゲーム フォルダ/data//bgm.mid\" type sequencer alias midifile",
                              "play midifile from 0"}));
}

struct TimerCase {
    CommandResult status;
    bool restarts;
};

class TimerTick : public SentCommands, public testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTick, RestartsOnlyAStoppedTune)
{
    statusAnswer = GetParam().status;
    M_Function::BGM_Check_Timer();
    Commands expected{"status midifile mode"};
    if (GetParam().restarts) {
        expected.push_back("play midifile from 0");
    }
    EXPECT_EQ(sent, expected);
}

// Only a reply of stopped, in any case and with trailing spaces, triggers a restart; stop, blank
// text and other modes do not, and a nonzero code (263, 274) blocks it whatever the reply says.
INSTANTIATE_TEST_SUITE_P(
    Replies, TimerTick,
    testing::Values(TimerCase{{0, "stopped"}, true}, TimerCase{{0, "Stopped"}, true},
                    TimerCase{{0, "STOPPED"}, true}, TimerCase{{0, "stopped        "}, true},
                    TimerCase{{0, "playing"}, false}, TimerCase{{0, "paused"}, false},
                    TimerCase{{0, "not ready"}, false}, TimerCase{{0, "stop"}, false},
                    TimerCase{{0, ""}, false}, TimerCase{{0, "               "}, false},
                    TimerCase{{263, ""}, false},
                    // Nothing open wins even over a reply that looks stopped.
                    TimerCase{{263, "stopped"}, false},
                    TimerCase{{274, ""}, false}));

// ---- The command layer over a player --------------------------------------

class CommandLayer : public testing::Test {
protected:
    void TearDown() override { Testing::Reset(); }
    CommandResult Send(const std::string& command) { return commands.Send(command); }
    // Maps kNoSuchDevice to closed, so tests can tell nothing open from an open tune's mode reply.
    std::string Mode()
    {
        const CommandResult status = Send("status midifile mode");
        return status.code == M_Function::kNoSuchDevice ? "closed" : status.reply;
    }

    FakePlayer player;
    // Declared after player, so player is already built when MusicCommands takes it.
    MusicCommands commands{player};
};

TEST_F(CommandLayer, TuneGoesClosedPlayingStoppedAndBack)
{
    EXPECT_EQ(Mode(), "closed");
    // Before any open, each of these fails with kNoSuchDevice.
    for (const char* command : {"stop midifile ", "close midifile", "play midifile from 0"}) {
        EXPECT_EQ(Send(command).code, M_Function::kNoSuchDevice) << command;
    }

    ASSERT_EQ(Send("open \"/d/bgm.mid\" type sequencer alias midifile").code, 0u);
    EXPECT_EQ(Mode(), "stopped");
    ASSERT_EQ(Send("play midifile from 0").code, 0u);
    EXPECT_EQ(Mode(), "playing");
    player.ReachEnd();
    EXPECT_EQ(Mode(), "stopped");
    ASSERT_EQ(Send("play midifile from 0").code, 0u);
    EXPECT_EQ(Mode(), "playing");
    EXPECT_EQ(Send("stop midifile ").code, 0u);
    EXPECT_EQ(Mode(), "stopped");
    EXPECT_EQ(Send("close midifile").code, 0u);
    EXPECT_EQ(Mode(), "closed");
    // Close frees the player rather than only halting it.
    EXPECT_FALSE(player.loaded);
}

TEST_F(CommandLayer, PlayFromStartRestartsASoundingTune)
{
    Send("open \"/d/bgm.mid\" type sequencer alias midifile");
    Send("play midifile from 0");
    Send("play midifile from 0");
    // A second play while playing starts again rather than being ignored.
    EXPECT_EQ(player.starts, 2);
    EXPECT_EQ(Mode(), "playing");
}

TEST_F(CommandLayer, FailedOpenLeavesNothingOpen)
{
    EXPECT_EQ(Send("open \"/d/broken.mid\" type sequencer alias midifile").code, M_Function::kCannotOpenFile);
    EXPECT_EQ(Send("play midifile from 0").code, M_Function::kNoSuchDevice);
    EXPECT_EQ(Mode(), "closed");
}

TEST_F(CommandLayer, SecondOpenIsRefusedWhileOneIsOpen)
{
    Send("open \"/d/a.mid\" type sequencer alias midifile");
    EXPECT_EQ(Send("open \"/d/b.mid\" type sequencer alias midifile").code, M_Function::kAliasInUse);
    // The refused open never reaches the player: only the first path was loaded.
    EXPECT_EQ(player.loads, (Commands{"/d/a.mid"}));
    EXPECT_EQ(Send("open \"/d/b.mid\" type sequencer alias other").code, M_Function::kAliasInUse);
    // The refused open did not create the alias other.
    EXPECT_EQ(Send("status other mode").code, M_Function::kNoSuchDevice);
}

struct OpenCase {
    std::string command;
    std::string loadedPath; // empty: refused, nothing loaded
};

class OpenCommand : public CommandLayer, public testing::WithParamInterface<OpenCase> {};

// The file name is handed over byte for byte; whatever it holds is never
// taken as more command.
TEST_P(OpenCommand, PassesTheNameThroughOrRefuses)
{
    const CommandResult result = Send(GetParam().command);
    if (GetParam().loadedPath.empty()) {
        EXPECT_NE(result.code, 0u);
        EXPECT_TRUE(player.loads.empty());
        EXPECT_EQ(Mode(), "closed");
    } else {
        EXPECT_EQ(result.code, 0u);
        EXPECT_EQ(player.loads, (Commands{GetParam().loadedPath}));
    }
}

// Quotes around the name may be left off and keywords match in any case; the name runs from the
// opening quote to the last quote, so inner quotes stay part of it. Refused: an unclosed quote, an
// empty name, no alias, an extra word, no space after the quote, an embedded NUL, and a bare open.
INSTANTIATE_TEST_SUITE_P(
    Commands, OpenCommand,
    testing::Values(
        OpenCase{"open \"/a b/ト レ/data//bgm.mid\" type sequencer alias midifile", "/a b/ト レ/data//bgm.mid"},
        OpenCase{"OPEN \"/d/x.mid\" TYPE Sequencer ALIAS MidiFile", "/d/x.mid"},
        OpenCase{"open /d/x.mid type sequencer alias midifile", "/d/x.mid"},
        OpenCase{"open \"/d/say \"hi\".mid\" type sequencer alias midifile", "/d/say \"hi\".mid"},
        OpenCase{"open \"/d/x.mid\" type sequencer alias other\" type sequencer alias midifile",
                 "/d/x.mid\" type sequencer alias other"},
        OpenCase{"open \"/d/x.mid type sequencer alias midifile", ""},
        OpenCase{"open \"\" type sequencer alias midifile", ""},
        OpenCase{"open \"/d/x.mid\" type sequencer", ""},
        OpenCase{"open \"/d/x.mid\" type sequencer alias midifile wait", ""},
        OpenCase{"open \"/d/x.mid\"type sequencer alias midifile", ""},
        OpenCase{std::string("open \"/d/x.mid\0/y\" type sequencer alias midifile", 48), ""},
        OpenCase{"open", ""}));

// Each of these returns a nonzero code and leaves the playing tune and its start count as they
// were.
TEST_F(CommandLayer, UnknownOrMalformedCommandsChangeNothing)
{
    Send("open \"/d/bgm.mid\" type sequencer alias midifile");
    Send("play midifile from 0");
    for (const char* command : {"", "   ", "pause midifile", "play midifile from 100", "status midifile",
                                "status midifile mode extra", "stop", "close midifile now"}) {
        EXPECT_NE(Send(command).code, 0u) << command;
    }
    EXPECT_EQ(Mode(), "playing");
    EXPECT_EQ(player.starts, 1);
}

// PlayMidi and the timer together over the command layer: the tune restarts
// from its beginning on a second start, loops after its end, and stays off
// after the empty text.
TEST_F(CommandLayer, PlayMidiAndTimerLoopTheTune)
{
    // The sink now forwards to this fixture's MusicCommands, so PlayMidi and the timer act on
    // FakePlayer.
    Testing::SetCommandSink([this](const std::string& command) { return Send(command); });

    // With nothing open the status query gets kNoSuchDevice, so the timer starts nothing.
    M_Function::BGM_Check_Timer();
    EXPECT_EQ(player.starts, 0);

    M_Function::PlayMidi("/d//bgm.mid");
    EXPECT_EQ(Mode(), "playing");
    M_Function::BGM_Check_Timer();
    // The timer sees playing and leaves it, so starts stays 1.
    EXPECT_EQ(player.starts, 1);

    M_Function::PlayMidi("/d//bgm.mid");
    // The same path again is closed and reopened, loading the file a second time.
    EXPECT_EQ(player.starts, 2);
    EXPECT_EQ(player.loads, (Commands{"/d//bgm.mid", "/d//bgm.mid"}));

    player.ReachEnd();
    M_Function::BGM_Check_Timer();
    // After the end the status reads stopped, so the timer plays from 0 again.
    EXPECT_EQ(player.starts, 3);
    EXPECT_EQ(Mode(), "playing");

    M_Function::PlayMidi("");
    EXPECT_EQ(Mode(), "closed");
    M_Function::BGM_Check_Timer();
    EXPECT_EQ(player.starts, 3);

    // A file that fails to load leaves nothing open, so the timer again has nothing to restart.
    M_Function::PlayMidi("/d/broken.mid");
    EXPECT_EQ(Mode(), "closed");
    M_Function::BGM_Check_Timer();
    EXPECT_EQ(player.starts, 3);
}

} // namespace
