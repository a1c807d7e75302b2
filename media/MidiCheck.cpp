#include "MidiCheck.h"

#include <fluidsynth.h>

#include <array>
#include <cstdint>

namespace M_Function {
namespace {

// The reader runs from the player's timer, which a synthesiser only ticks
// while it renders. A throwaway synthesiser with one voice, no effects and
// no soundfont renders one block; the events go nowhere.
int IgnoreEvent(void*, fluid_midi_event_t*) { return FLUID_OK; }

// The player calls this only after it has read the whole file.
int NoteFileRead(void* read, int)
{
    *static_cast<bool*>(read) = true;
    return FLUID_OK;
}

struct Throwaway {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;

    ~Throwaway()
    {
        if (player != nullptr) {
            delete_fluid_player(player);
        }
        if (synth != nullptr) {
            delete_fluid_synth(synth);
        }
        if (settings != nullptr) {
            delete_fluid_settings(settings);
        }
    }
};

} // namespace

bool FluidSynthReadsMidi(std::string_view bytes)
{
    // Anything that does not even start like a MIDI file is refused before a
    // synthesiser is built for it.
    if (bytes.size() < 14 || bytes.substr(0, 4) != "MThd") {
        return false;
    }
    Throwaway t;
    if (t.settings == nullptr) {
        return false;
    }
    fluid_settings_setint(t.settings, "synth.polyphony", 1);
    fluid_settings_setint(t.settings, "synth.reverb.active", 0);
    fluid_settings_setint(t.settings, "synth.chorus.active", 0);
    fluid_settings_setint(t.settings, "synth.cpu-cores", 1);
    fluid_settings_setint(t.settings, "player.reset-synth", 0);
    t.synth = new_fluid_synth(t.settings);
    if (t.synth == nullptr) {
        return false;
    }
    t.player = new_fluid_player(t.synth);
    if (t.player == nullptr) {
        return false;
    }
    bool read = false;
    fluid_player_set_playback_callback(t.player, IgnoreEvent, nullptr);
    fluid_player_set_tick_callback(t.player, NoteFileRead, &read);
    if (fluid_player_add_mem(t.player, bytes.data(), bytes.size()) != FLUID_OK
        || fluid_player_play(t.player) != FLUID_OK) {
        return false;
    }
    std::array<std::int16_t, 2 * 64> block{};
    fluid_synth_write_s16(t.synth, 64, block.data(), 0, 2, block.data(), 1, 2);
    return read;
}

} // namespace M_Function
