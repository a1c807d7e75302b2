// Headless stand-ins for the game's windows, clock and sound, and the
// automatic player of the human's seat. Shared by trevanta-sim and the engine benchmark.
#pragma once

#include "Engine.h"
#include "Ports.h"
#include "Rng.h"
#include "Rules.h"

#include <cstdio>
#include <cstdlib>

namespace sim {

// A table window that shows nothing. It keeps only what the engine reads
// back: the hand list's selection and the state of the play button.
class NullTable final : public modProg::TableWindow {
public:
    bool Seen() const override { return false; }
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
    void ClearTefuda() override { selected_ = -1; }
    void AddTefudaItem(const std::string&) override {}
    void SetTefudaEnabled(bool) override {}
    void SetTefudaSelectedIndex(int index) override { selected_ = index; }
    int TefudaSelectedIndex() const override { return selected_; }
    void SetOutputEnabled(bool enabled) override { outputEnabled_ = enabled; }
    bool OutputEnabled() const override { return outputEnabled_; }
    void SetBgmCheckEnabled(bool) override {}
    void ShowMessageWindow(const std::string&) override {}
    void ShowTalkWindow(int, const std::string&, const std::string&, const std::string&) override {}

private:
    int selected_ = -1;
    bool outputEnabled_ = false;
};

// Waits that take no time and no sound.
class NullMedia final : public modProg::Media {
public:
    bool Heard() const override { return false; }
    void Wait(std::int32_t) override {}
    void PlayWave(const std::string&, std::int16_t) override {}
    void PlayMidi(const std::string&) override {}
};

// The human seat's player. It acts from inside the human's wait for events,
// as a person at the window would: it picks one of the cards the rules allow
// uniformly at random, selects it in the hand list, lets the list's handler
// judge it and presses the button.
class AutoChooser final : public modProg::EventPump {
public:
    AutoChooser(NullTable& table, std::uint64_t seed) : table_(table), random_(seed) {}

    void Attach(modProg::Engine& engine) { engine_ = &engine; }

    void ProcessEvents() override
    {
        const modProg::GameState& g = engine_->State();
        const modProg::SuitsHeld held = modProg::SuitsInHand(g, modProg::kHumanSeat);
        // The human's hand is packed: list index and slot agree.
        int allowed[modProg::kHandSlots];
        int count = 0;
        for (int slot = 0; slot < modProg::kHandSlots; ++slot) {
            if (modProg::Playable(g, held, g.Tefuda[slot][modProg::kHumanSeat])) {
                allowed[count++] = slot;
            }
        }
        if (count == 0) {
            // The rules allow a card of every non-empty hand; waiting here
            // would never end.
            std::fprintf(stderr, "trevanta-sim: the rules allow no card of the human's hand\n");
            std::abort();
        }

        table_.SetTefudaSelectedIndex(allowed[modProg::RandomIndex(random_, count)]);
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
