#include "SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

#include "MidiCheck.h"
#include "WaveCheck.h"

namespace M_Function::SdlAudio {
namespace {

constexpr int kEffectChannel = 0;
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

// The synthesiser, set for this game's tune. Its busiest moment sounds 68
// voices (releasing notes included), so 80 never cuts one short, and fewer
// voices kept ready take less memory. Reverb and chorus cost about a fifth of
// the rendering, four-point interpolation about another tenth over linear;
// without them, and with the gain making up the loudness they gave, the tune
// measures the same: its length to the last audible sample within 0.05 s,
// peak and RMS level within 1 dB, nothing clipped.
constexpr int kPolyphony = 80;
constexpr bool kReverb = false;
constexpr bool kChorus = false;
constexpr double kGain = 1.45;
constexpr int kInterpolation = FLUID_INTERP_LINEAR;

enum class DeviceState { Untried, Open, Unavailable };

DeviceState g_state = DeviceState::Untried;
Mix_Chunk* g_effect = nullptr;
int g_framesPerSecond = 44100;

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    // Plain C reads: a folder or an unreadable file is just "no file" here.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxMediaFileBytes) {
        return std::nullopt;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string bytes;
    char block[8192];
    std::size_t count = 0;
    while ((count = std::fread(block, 1, sizeof block, file)) > 0 && bytes.size() <= kMaxMediaFileBytes) {
        bytes.append(block, count);
    }
    const bool failed = std::ferror(file) != 0 || bytes.size() > kMaxMediaFileBytes;
    std::fclose(file);
    if (failed) {
        return std::nullopt;
    }
    return bytes;
}

// The player never sees a console: SDL's and FluidSynth's own log lines go
// nowhere.
void DropLogLine(void*, int, SDL_LogPriority, const char*) {}
void DropFluidLogLine(int, const char*, void*) {}

void SilenceLibraryLogs()
{
    SDL_LogSetOutputFunction(DropLogLine, nullptr);
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
        fluid_set_log_function(level, DropFluidLogLine, nullptr);
    }
}

// The sound libraries underneath (ALSA probing for a card, the MIDI
// synthesiser reading its soundfont) write their complaints straight to
// stderr. While one of their calls runs, stderr points at /dev/null.
class QuietStderr {
public:
    QuietStderr()
    {
        std::fflush(stderr);
        const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (sink < 0) {
            return;
        }
        saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (saved_ >= 0) {
            ::dup2(sink, STDERR_FILENO);
        }
        ::close(sink);
    }
    ~QuietStderr()
    {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

// The tune: one FluidSynth synthesiser for the whole run, built on the first
// tune that is opened, and FluidSynth's own MIDI file player on top. Its
// sound is rendered straight into the mixer's output through the music hook,
// on SDL's audio thread, under the effects; everything the window thread does
// to the player or the synthesiser happens under `lock_`.
class SynthMusic final : public MusicPlayer {
public:
    SynthMusic() = default;
    SynthMusic(const SynthMusic&) = delete;
    SynthMusic& operator=(const SynthMusic&) = delete;

    // A program that ends without closing the device leaves SDL's audio
    // thread running past this object's end: take the hook away first.
    ~SynthMusic() override { Close(); }

    bool Load(const std::string& path) override
    {
        Free();
        SilenceLibraryLogs();
        std::optional<std::string> bytes = ReadWholeFile(path);
        if (!bytes || !FluidSynthReadsMidi(*bytes) || !EnsureOpen() || !EnsureSynth()) {
            return false;
        }
        tune_ = std::move(*bytes);
        return true;
    }

    // A new player each time: FluidSynth's player plays its list once and
    // then only moves on, so a finished or halted one is not started again.
    bool PlayFromStart() override
    {
        if (tune_.empty()) {
            return false;
        }
        std::lock_guard<std::mutex> guard(lock_);
        DropPlayer();
        // Every reset puts the channels back to FluidSynth's own interpolation.
        fluid_synth_set_interp_method(synth_, -1, kInterpolation);
        player_ = new_fluid_player(synth_);
        if (player_ == nullptr) {
            return false;
        }
        tick_ = 0;
        totalTicks_ = -1;
        fluid_player_set_tick_callback(player_, NoteTick, this);
        if (fluid_player_add_mem(player_, tune_.data(), tune_.size()) != FLUID_OK
            || fluid_player_play(player_) != FLUID_OK) {
            DropPlayer();
            return false;
        }
        return true;
    }

    // Over once the player has played the file's last event. FluidSynth's
    // player itself reports done only after the last notes have faded and a
    // further grace of two seconds for the reverb; that tail still sounds
    // until the tune is started again or closed, as it always did.
    bool IsPlaying() override
    {
        if (player_ == nullptr) {
            return false;
        }
        std::lock_guard<std::mutex> guard(lock_);
        if (fluid_player_get_status(player_) != FLUID_PLAYER_PLAYING) {
            return false;
        }
        // Until the player has read the file on its first tick, the tune
        // is only about to start.
        return totalTicks_ < 0 || tick_ < totalTicks_;
    }

    void Halt() override
    {
        if (player_ != nullptr) {
            std::lock_guard<std::mutex> guard(lock_);
            DropPlayer();
        }
    }

    void Free() override
    {
        Halt();
        tune_.clear();
        tune_.shrink_to_fit();
    }

    // Before the device closes: the hook is gone once the mixer lets go.
    void Close()
    {
        Free();
        if (synth_ != nullptr) {
            Mix_HookMusic(nullptr, nullptr);
            delete_fluid_synth(synth_);
            delete_fluid_settings(settings_);
            synth_ = nullptr;
            settings_ = nullptr;
        }
    }

private:
    // On SDL's audio thread. The mixer has cleared `stream` already; the
    // synthesiser only runs while a tune plays, so between rounds and after
    // the tune's end the music costs nothing.
    static void Render(void* self, Uint8* stream, int length)
    {
        auto& music = *static_cast<SynthMusic*>(self);
        std::lock_guard<std::mutex> guard(music.lock_);
        if (music.player_ == nullptr || fluid_player_get_status(music.player_) != FLUID_PLAYER_PLAYING) {
            return;
        }
        const int frames = length / static_cast<int>(2 * sizeof(Sint16));
        fluid_synth_write_s16(music.synth_, frames, stream, 0, 2, stream, 1, 2);
    }

    // On SDL's audio thread, from inside Render: where the player has got to,
    // once it has read the file.
    static int NoteTick(void* self, int tick)
    {
        auto& music = *static_cast<SynthMusic*>(self);
        if (music.totalTicks_ < 0) {
            music.totalTicks_ = fluid_player_get_total_ticks(music.player_);
        }
        music.tick_ = tick;
        return FLUID_OK;
    }

    bool EnsureSynth()
    {
        if (synth_ != nullptr) {
            return true;
        }
        std::error_code ignored;
        if (!std::filesystem::exists(kSoundFont, ignored)) {
            return false;
        }
        settings_ = new_fluid_settings();
        if (settings_ == nullptr) {
            return false;
        }
        fluid_settings_setnum(settings_, "synth.sample-rate", g_framesPerSecond);
        // Only the samples of the instruments the tune selects are read
        // from the soundfont, when it selects them.
        fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
        fluid_settings_setint(settings_, "synth.lock-memory", 0);
        fluid_settings_setint(settings_, "synth.polyphony", kPolyphony);
        fluid_settings_setint(settings_, "synth.reverb.active", kReverb ? 1 : 0);
        fluid_settings_setint(settings_, "synth.chorus.active", kChorus ? 1 : 0);
        fluid_settings_setint(settings_, "synth.cpu-cores", 1);
        fluid_settings_setnum(settings_, "synth.gain", kGain);
        QuietStderr quiet;
        synth_ = new_fluid_synth(settings_);
        if (synth_ == nullptr || fluid_synth_sfload(synth_, kSoundFont, 1) == FLUID_FAILED) {
            if (synth_ != nullptr) {
                delete_fluid_synth(synth_);
                synth_ = nullptr;
            }
            delete_fluid_settings(settings_);
            settings_ = nullptr;
            return false;
        }
        Mix_HookMusic(Render, this);
        // Reading the soundfont's layout leaves megabytes of freed buffers
        // behind in the heap; hand them back.
        malloc_trim(0);
        return true;
    }

    // With `lock_` held. Deleting a player does not silence its notes; the
    // reset does, and leaves the synthesiser as fresh for the next player.
    void DropPlayer()
    {
        if (player_ != nullptr) {
            delete_fluid_player(player_);
            player_ = nullptr;
            fluid_synth_system_reset(synth_);
        }
    }

    std::mutex lock_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
    int tick_ = 0;
    int totalTicks_ = -1; // -1 until the player has read the file
    std::string tune_;    // the open file's bytes; empty while nothing is open
};

SynthMusic g_music;

void FreeEffect()
{
    if (g_effect != nullptr) {
        // Halting first means the mixer no longer reads the samples we free.
        Mix_HaltChannel(kEffectChannel);
        Mix_FreeChunk(g_effect);
        g_effect = nullptr;
    }
}

} // namespace

bool EnsureOpen()
{
    if (g_state != DeviceState::Untried) {
        return g_state == DeviceState::Open;
    }
    g_state = DeviceState::Unavailable;

    QuietStderr quiet;
    SilenceLibraryLogs();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    // 16-bit stereo whatever the card offers, so that the synthesiser can
    // render straight into the mixer's buffer; only the rate may differ.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(1);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency > 0) {
        g_framesPerSecond = frequency;
    }
    g_state = DeviceState::Open;
    return true;
}

void PlayEffect(const std::string& path, int loops, bool waitForEnd)
{
    if (!EnsureOpen()) {
        return;
    }
    // A new effect cuts off the old one even when the new file turns out to
    // be unplayable: the call asked for that sound, not the previous one.
    FreeEffect();
    if (path.empty() || path.find('\0') != std::string::npos) {
        return;
    }
    const std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes || !WaveChunksFit(*bytes)) {
        return;
    }
    {
        QuietStderr quiet;
        g_effect = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    }
    if (g_effect == nullptr) {
        return;
    }
    if (Mix_PlayChannel(kEffectChannel, g_effect, loops) < 0) {
        return;
    }
    if (waitForEnd) {
        while (Mix_Playing(kEffectChannel) != 0) {
            SDL_Delay(5);
        }
    }
}

MusicPlayer& Music() { return g_music; }

void Close()
{
    if (g_state == DeviceState::Open) {
        Mix_HaltChannel(-1);
        FreeEffect();
        g_music.Close();
        QuietStderr quiet;
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    g_state = DeviceState::Unavailable;
}

void AllowReopen()
{
    Close();
    g_state = DeviceState::Untried;
}

} // namespace M_Function::SdlAudio
