// trevanta_audition: plays a sound or tune through SDL2_mixer (with its
// FluidSynth decoder for MIDI) into SDL's disk driver and reports how loud
// and how long the result is. A listening aid for the data files:
//
//   trevanta_audition <file.wav|file.mid> <seconds> <raw-output>
//
// The disk driver renders in real time, so `seconds` bounds the run.

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Mixer output rate, also used to convert the rendered sample count back into seconds.
constexpr int kRate = 44100;

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: trevanta_audition <file.wav|file.mid> <seconds> <raw-output>\n", stderr);
        return 2;
    }
    const std::string file = argv[1];
    const double seconds = std::atof(argv[2]);
    const std::string raw = argv[3];
    // Set before SDL_Init so that SDL picks the disk driver, which writes the mixed output to the
    // raw file instead of a sound device.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);

    // 16-bit samples in native byte order, two channels and a 1024-sample buffer; the analysis
    // below reads the file as exactly this layout.
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "audio: %s\n", SDL_GetError());
        return 1;
    }
    // Only the .mid suffix chooses the music path; every other file is loaded as a sound chunk.
    const bool midi = endsWith(file, ".mid");
    Mix_Music* music = nullptr;
    Mix_Chunk* chunk = nullptr;
    if (midi) {
        Mix_Init(MIX_INIT_MID);
        music = Mix_LoadMUS(file.c_str());
        if (music == nullptr || Mix_PlayMusic(music, 0) != 0) {
            std::fprintf(stderr, "music: %s\n", Mix_GetError());
            return 1;
        }
    } else {
        chunk = Mix_LoadWAV(file.c_str());
        if (chunk == nullptr || Mix_PlayChannel(-1, chunk, 0) < 0) {
            std::fprintf(stderr, "wave: %s\n", Mix_GetError());
            return 1;
        }
    }
    const Uint32 start = SDL_GetTicks();
    // Waits until playback ends or the time limit passes, polling every 10 ms.
    while (SDL_GetTicks() - start < static_cast<Uint32>(seconds * 1000)) {
        if (midi ? Mix_PlayingMusic() == 0 : Mix_Playing(-1) == 0)
            break;
        SDL_Delay(10);
    }
    // A short pause gives the disk driver time to write the last buffers before the device closes.
    SDL_Delay(200);
    Mix_CloseAudio();
    if (music != nullptr)
        Mix_FreeMusic(music);
    if (chunk != nullptr)
        Mix_FreeChunk(chunk);
    SDL_Quit();

    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Two bytes per sample; with two channels, 88200 samples make one second.
    const std::size_t count = bytes.size() / 2;
    const auto* samples = reinterpret_cast<const std::int16_t*>(bytes.data());
    int peak = 0;
    long clipped = 0;
    double sum = 0;
    std::size_t first = count, last = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int s = std::abs(static_cast<int>(samples[i]));
        peak = std::max(peak, s);
        clipped += s >= 32767 ? 1 : 0;
        sum += static_cast<double>(s) * s;
        // Samples above 64 count as audible, and the span from the first to the last of them is
        // the audible length.
        if (s > 64) {
            first = std::min(first, i);
            last = i;
        }
    }
    const double rms = count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
    // Measured against full scale 32768; silence is printed as -999 rather than minus infinity.
    const auto dbfs = [](double v) { return v > 0 ? 20 * std::log10(v / 32768.0) : -999.0; };
    // Sample indexes interleave both channels, hence the division by 2 * kRate: samples 44100
    // apart are half a second apart.
    const double audible = last > first ? static_cast<double>(last - first) / (2.0 * kRate) : 0.0;
    std::printf("%s: rendered %.2f s, audible %.3f s, peak %d (%.1f dBFS), RMS %.1f (%.1f dBFS), clipped %ld\n",
                file.c_str(), static_cast<double>(count) / (2.0 * kRate), audible, peak, dbfs(peak), rms,
                dbfs(rms), clipped);
    return 0;
}
