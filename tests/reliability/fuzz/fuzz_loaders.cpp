// libFuzzer targets: the game reads its pictures (JPEG through Qt's image
// readers), its effects (our chunk check, then SDL_mixer's WAV reader) and its
// tune (FluidSynth's own MIDI file reader, then its player on a synthesiser
// with the soundfont) from files a player can replace. Whatever the bytes,
// loading must not crash, hang or corrupt memory, nor ask for memory out of
// all proportion to the file.
#include <QCoreApplication>
#include <QImage>

#include <SDL.h>
#include <SDL_mixer.h>

#include <fluidsynth.h>

#include "MidiCheck.h"
#include "WaveCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

#if defined(FUZZ_wave)
bool g_audio = false;
#endif

#if defined(FUZZ_tune)
fluid_synth_t* g_synth = nullptr;

void DropLogLine(int, const char*, void*) {}
#endif

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
#if defined(FUZZ_wave)
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    g_audio = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) == 0;
#elif defined(FUZZ_tune)
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
        fluid_set_log_function(level, DropLogLine, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    g_synth = new_fluid_synth(settings);
    if (g_synth != nullptr && fluid_synth_sfload(g_synth, "/usr/share/sounds/sf2/default-GM.sf2", 1) == FLUID_FAILED) {
        delete_fluid_synth(g_synth);
        g_synth = nullptr;
    }
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
#if defined(FUZZ_picture)
    QImage image;
    if (image.loadFromData(data, static_cast<int>(size)) && !image.isNull()) {
        volatile QRgb corner = image.pixel(0, 0);
        (void)corner;
    }
#elif defined(FUZZ_wave)
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!M_Function::WaveChunksFit(bytes) || !g_audio)
        return 0;
    if (Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1))
        Mix_FreeChunk(chunk);
#elif defined(FUZZ_tune)
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!M_Function::FluidSynthReadsMidi(bytes) || g_synth == nullptr)
        return 0;
    // As the game plays it: a fresh player on the one synthesiser, the first
    // moments rendered, then dropped and the synthesiser reset.
    if (fluid_player_t* player = new_fluid_player(g_synth)) {
        if (fluid_player_add_mem(player, data, size) == FLUID_OK && fluid_player_play(player) == FLUID_OK) {
            std::vector<std::int16_t> block(2 * 4096);
            fluid_synth_write_s16(g_synth, 4096, block.data(), 0, 2, block.data(), 1, 2);
        }
        delete_fluid_player(player);
        fluid_synth_system_reset(g_synth);
    }
#endif
    return 0;
}
