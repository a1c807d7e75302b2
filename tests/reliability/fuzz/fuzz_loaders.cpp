// libFuzzer targets: the game reads its pictures (JPEG through Qt's image
// readers), its effects (our chunk check, then SDL_mixer's WAV reader) and its
// tune (our MIDI reader, then SDL_mixer's FluidSynth decoder) from files a
// player can replace. Whatever the bytes, loading must not crash, hang or
// corrupt memory, nor ask for memory out of all proportion to the file.
#include <QCoreApplication>
#include <QImage>

#include <SDL.h>
#include <SDL_mixer.h>

#include "MidiLength.h"
#include "WaveCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#if defined(FUZZ_wave) || defined(FUZZ_tune)
namespace {

bool g_audio = false;

} // namespace
#endif

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
#if defined(FUZZ_wave) || defined(FUZZ_tune)
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) == 0) {
        Mix_Init(MIX_INIT_MID);
        Mix_SetSoundFonts("/usr/share/sounds/sf2/default-GM.sf2");
        g_audio = true;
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
    if (!M_Function::MidiLengthMs(bytes) || !g_audio)
        return 0;
    if (Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1)) {
        // Start and stop it so the decoder also parses the events, not only the header.
        Mix_PlayMusic(music, 0);
        Mix_HaltMusic();
        Mix_FreeMusic(music);
    }
#endif
    return 0;
}
