// Headless stand-ins for the game's windows, clock and sound, and the
// automatic player of seat 3. Shared by trevanta-sim and the engine benchmark.
#pragma once

#include "Engine.h"
#include "Ports.h"
#include "Rng.h"

#include <cstdio>
#include <cstdlib>

namespace sim {

// A table window that shows nothing. It keeps only what the engine reads
// back: the hand list's items (their number), its selection and the state of
// the play button.
class NullTable final : public modProg::TableWindow {
public:
    void HideMain() override {}
    void LoadMain() override {}
    void ShowMain() override {}
    void UnloadMain() override {}
    void SetMainCaption(const std::string&) override {}
    void SetNameCaption(int, const std::string&) override {}
    void LoadPlayerPicture(int, const std::string&) override {}
    void SetPhaseCaption(const std::string&) override {}
    void MovePhaseFrame(int, int) override {}
    void SetPhaseFrameVisible(bool) override {}
    void SetBafudaCaption(int, const std::string&) override {}
    void SetBafudaVisible(int, bool) override {}
    void SetBafudaBackColor(int, std::uint32_t) override {}
    void SetMarkCaption(int, const std::string&) override {}
    void SetTeamDataCaption(int, const std::string&) override {}

    // Emptying a list also drops its selection.
    void ClearTefuda() override
    {
        items_ = 0;
        selected_ = -1;
    }
    void AddTefudaItem(const std::string&) override { ++items_; }
    void SetTefudaEnabled(bool) override {}
    void SetTefudaSelectedIndex(int index) override { selected_ = index; }
    int TefudaSelectedIndex() const override { return selected_; }
    void SetOutputEnabled(bool enabled) override { outputEnabled_ = enabled; }
    bool OutputEnabled() const override { return outputEnabled_; }
    void SetBgmCheckEnabled(bool) override {}
    void ShowMessageWindow(const std::string&) override {}
    void ShowTalkWindow(int, const std::string&, const std::string&, const std::string&) override {}

    int ItemCount() const { return items_; }

private:
    int items_ = 0;
    int selected_ = -1;
    bool outputEnabled_ = false;
};

// Waits that take no time and no sound.
class NullMedia final : public modProg::Media {
public:
    void Wait(std::int32_t) override {}
    void PlayWave(const std::string&, std::int16_t) override {}
    void PlayMidi(const std::string&) override {}
};

// Seat 3's player. It acts from inside the human's wait for events, exactly
// as a person at the window would: it tries each item of the hand list
// through the list's click handler to learn which ones the play button
// accepts, picks one of those uniformly at random, selects it, lets the rule
// judge it and presses the button.
class AutoChooser final : public modProg::EventPump {
public:
    AutoChooser(NullTable& table, std::uint64_t seed) : table_(table), random_(seed) {}

    void Attach(modProg::Engine& engine) { engine_ = &engine; }

    void ProcessEvents() override
    {
        const int items = table_.ItemCount();
        int accepted[13];
        int count = 0;
        for (int index = 0; index < items && index < 13; ++index) {
            table_.SetTefudaSelectedIndex(index);
            engine_->lstTefuda_Click();
            if (table_.OutputEnabled()) {
                accepted[count++] = index;
            }
        }
        if (count == 0) {
            // The rule accepts a card of every non-empty hand; waiting here
            // would never end.
            std::fprintf(stderr, "trevanta-sim: the play rule accepts no card of the human's hand\n");
            std::abort();
        }

        int pick = static_cast<int>(random_.Next() * count);
        if (pick >= count) {
            pick = count - 1;
        }
        table_.SetTefudaSelectedIndex(accepted[pick]);
        engine_->lstTefuda_Click();
        if (table_.OutputEnabled()) {
            engine_->cmdOutput_Click();
        }
    }

private:
    NullTable& table_;
    modProg::Rng random_;
    modProg::Engine* engine_ = nullptr;
};

// The chooser's generator is its own, so that the engine draws exactly the
// sequence the game would draw from the same seed.
inline std::uint64_t ChooserSeed(std::uint64_t seed)
{
    return seed ^ 0xA5A5A5A5A5A5A5A5ULL;
}

} // namespace sim
