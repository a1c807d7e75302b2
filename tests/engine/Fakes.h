// Recording stand-ins for the engine's ports. Every call lands in one shared
// log, in order, as a short line such as "PhaseCaption:あなたのターン", so a
// test can check both what reached the window and in which order.
#pragma once

#include "Engine.h"
#include "GameState.h"
#include "Ports.h"
#include "Rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace enginetest {

using Log = std::vector<std::string>;

class RecordingTable final : public modProg::TableWindow {
public:
    explicit RecordingTable(Log& log) : log_(log) {}

    bool Seen() const override { return seen; }
    void HideMain() override { log_.push_back("HideMain"); }
    void LoadMain() override { log_.push_back("LoadMain"); }
    void ShowMain() override { log_.push_back("ShowMain"); }
    void UnloadMain() override { log_.push_back("UnloadMain"); }
    void SetMainCaption(const std::string& text) override { log_.push_back("MainCaption:" + text); }
    void SetNameCaption(int seat, const std::string& text) override
    {
        log_.push_back("Name" + std::to_string(seat) + ":" + text);
    }
    void LoadPlayerPicture(int seat, const std::string& path) override
    {
        log_.push_back("Picture" + std::to_string(seat) + ":" + path);
    }
    void SetPhaseCaption(const std::string& text) override { log_.push_back("PhaseCaption:" + text); }
    void MovePhaseFrame(int left, int top) override
    {
        log_.push_back("PhaseMove:" + std::to_string(left) + "," + std::to_string(top));
    }
    void SetPhaseFrameVisible(bool visible) override { log_.push_back(std::string("PhaseVisible:") + (visible ? "1" : "0")); }
    void SetBafudaCaption(int seat, const std::string& text) override
    {
        log_.push_back("Bafuda" + std::to_string(seat) + ":" + text);
    }
    void SetBafudaVisible(int seat, bool visible) override
    {
        log_.push_back("BafudaVisible" + std::to_string(seat) + ":" + (visible ? "1" : "0"));
    }
    void SetBafudaBackColor(int seat, std::uint32_t bgr) override
    {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08X", bgr);
        log_.push_back("BafudaColor" + std::to_string(seat) + ":" + hex);
    }
    void SetMarkCaption(int index, const std::string& text) override
    {
        log_.push_back("Mark" + std::to_string(index) + ":" + text);
    }
    void SetTeamDataCaption(int index, const std::string& text) override
    {
        log_.push_back("TeamData" + std::to_string(index) + ":" + text);
    }
    void ClearTefuda() override
    {
        items.clear();
        selected = -1;
        log_.push_back("ClearTefuda");
    }
    void AddTefudaItem(const std::string& text) override
    {
        items.push_back(text);
        log_.push_back("AddTefuda:" + text);
    }
    void SetTefudaEnabled(bool enabled) override { log_.push_back(std::string("TefudaEnabled:") + (enabled ? "1" : "0")); }
    void SetTefudaSelectedIndex(int index) override
    {
        selected = index;
        log_.push_back("TefudaSelect:" + std::to_string(index));
    }
    int TefudaSelectedIndex() const override { return selected; }
    void SetTefudaCurrentIndex(int index) override { current = index; }
    void SetOutputEnabled(bool enabled) override
    {
        output = enabled;
        log_.push_back(std::string("OutputEnabled:") + (enabled ? "1" : "0"));
    }
    bool OutputEnabled() const override { return output; }
    void SetBgmCheckEnabled(bool enabled) override { log_.push_back(std::string("BgmCheck:") + (enabled ? "1" : "0")); }
    void ShowMessageWindow(const std::string& text) override
    {
        messages.push_back(text);
        log_.push_back("Message:" + text);
        if (onMessage) {
            onMessage();
        }
    }
    void ShowTalkWindow(int seat, const std::string& speaker, const std::string& picturePath,
                        const std::string& text) override
    {
        speakers.push_back(speaker);
        log_.push_back("Talk" + std::to_string(seat) + ":" + picturePath + ":" + text);
    }

    bool seen = true; // false: a table nobody looks at, as the simulator's
    // What a window would hold.
    std::vector<std::string> items;
    int selected = -1;
    bool output = true; // a fresh button is enabled
    std::vector<std::string> messages;
    std::vector<std::string> speakers; // the name handed to each talk window
    std::function<void()> onMessage;
    int current = -1; // the hand list's current item (not logged: no window shows it)

private:
    Log& log_;
};

class RecordingMedia final : public modProg::Media {
public:
    explicit RecordingMedia(Log& log) : log_(log) {}

    bool Heard() const override { return heard; }
    void Wait(std::int32_t ms) override
    {
        log_.push_back("Wait:" + std::to_string(ms));
        if (onWait) {
            onWait(ms);
        }
    }
    void PlayWave(const std::string& path, std::int16_t mode) override
    {
        log_.push_back("PlayWave:" + path + ":" + std::to_string(mode));
    }
    void PlayMidi(const std::string& path) override { log_.push_back("PlayMidi:" + path); }

    std::function<void(std::int32_t)> onWait;
    bool heard = true; // false: sound nobody hears, as the simulator's

private:
    Log& log_;
};

// Runs whatever the test puts in `onEvents`; a pass with nothing to do would
// make the human's wait spin for ever, so that is a failure.
class ScriptedPump final : public modProg::EventPump {
public:
    void ProcessEvents() override
    {
        ++calls;
        if (!onEvents || calls > 1000) {
            ADD_FAILURE() << "the engine waits for events nobody sends";
            throw std::runtime_error("stuck in the wait for the human");
        }
        onEvents();
    }

    int calls = 0;
    std::function<void()> onEvents;
};

// Hands out the values it was given, in order.
class ScriptedRandom final : public modProg::Random {
public:
    double Next() override
    {
        if (values.empty()) {
            ADD_FAILURE() << "the engine drew more random values than scripted";
            return 0.0;
        }
        const double value = values.front();
        values.pop_front();
        ++drawn;
        return value;
    }

    // A value r whose integer part of r * n is `index`.
    void Push(int index, int n) { values.push_back((index + 0.5) / n); }

    std::deque<double> values;
    int drawn = 0;
};

// The human's part in a whole match, run at each pass of the wait for the
// card: the first card of the hand that the play rule accepts.
inline std::function<void()> PlayFirstAcceptedCard(RecordingTable& table, modProg::Engine& engine)
{
    return [&table, &engine] {
        for (int index = 0; index < static_cast<int>(table.items.size()); ++index) {
            table.selected = index;
            engine.lstTefuda_Click();
            if (table.output) {
                engine.cmdOutput_Click();
                return;
            }
        }
        FAIL() << "no card accepted";
    };
}

inline modProg::CardCode Code(int suit, int rank)
{
    return static_cast<modProg::CardCode>(suit * 100 + rank);
}

// An engine on recording ports, with the tables filled and the data folder
// set as the game sets it (ending in a separator).
struct EngineRig {
    EngineRig() : table(log), media(log), engine(g, table, media, pump, random)
    {
        modProg::InitTables(g);
        g.WavePath = "data/";
        g.MidiPath = "data/";
        g.PicturePath = "data/";
    }

    // Empties every hand.
    void ClearHands()
    {
        for (auto& slot : g.Tefuda) {
            std::fill(std::begin(slot), std::end(slot), modProg::kNoCard);
        }
    }

    void SetHand(int seat, const std::vector<int>& cards)
    {
        for (int slot = 0; slot < 13; ++slot) {
            g.Tefuda[slot][seat] = slot < static_cast<int>(cards.size()) ? static_cast<modProg::CardCode>(cards[slot])
                                                                         : modProg::kNoCard;
        }
    }

    // From now on the human plays the first card the rule allows, found in
    // the hand itself (so also at a table whose hand list stays empty), and
    // presses the play button of `player`, the rig's engine or another on
    // the rig's ports.
    void HumanPlaysFirstAllowedCard(modProg::Engine& player)
    {
        pump.onEvents = [this, &player] {
            int slot = 0;
            while (!modProg::Playable(g, modProg::kHumanSeat, slot)) {
                ++slot;
            }
            table.selected = slot;
            player.cmdOutput_Click();
        };
    }

    std::vector<int> Hand(int seat) const
    {
        std::vector<int> cards;
        for (int slot = 0; slot < 13; ++slot) {
            cards.push_back(g.Tefuda[slot][seat]);
        }
        return cards;
    }

    // Index in the log of the first entry equal to `entry` at or after `from`; -1 if none.
    int Find(const std::string& entry, int from = 0) const
    {
        for (int i = from; i < static_cast<int>(log.size()); ++i) {
            if (log[i] == entry) {
                return i;
            }
        }
        return -1;
    }

    modProg::GameState g;
    Log log;
    RecordingTable table;
    RecordingMedia media;
    ScriptedPump pump;
    ScriptedRandom random;
    modProg::Engine engine;
};

} // namespace enginetest
