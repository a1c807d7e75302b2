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
#include <future>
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
// stderr. While one of their calls runs, stderr points at /dev/null. The
// soundfont may be read on a thread of its own while the window thread opens
// the device, so the quiet spells are counted: stderr comes back when the
// last one ends, never in the middle of another.
std::mutex g_quietLock;
int g_quietCount = 0;
int g_savedStderr = -1;

class QuietStderr {
public:
    QuietStderr()
    {
        std::lock_guard<std::mutex> guard(g_quietLock);
        if (g_quietCount++ > 0) {
            return;
        }
        std::fflush(stderr);
        const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (sink < 0) {
            return;
        }
        g_savedStderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (g_savedStderr >= 0) {
            ::dup2(sink, STDERR_FILENO);
        }
        ::close(sink);
    }
    ~QuietStderr()
    {
        std::lock_guard<std::mutex> guard(g_quietLock);
        if (--g_quietCount > 0 || g_savedStderr < 0) {
            return;
        }
        std::fflush(stderr);
        ::dup2(g_savedStderr, STDERR_FILENO);
        ::close(g_savedStderr);
        g_savedStderr = -1;
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
};

// A synthesiser with the soundfont read, set for this game's tune at
// `framesPerSecond`; both null when there is no usable soundfont.
struct BuiltSynth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    int framesPerSecond = 0;
};

void FreeSynth(BuiltSynth& built)
{
    if (built.synth != nullptr) {
        delete_fluid_synth(built.synth);
    }
    if (built.settings != nullptr) {
        delete_fluid_settings(built.settings);
    }
    built = BuiltSynth{};
}

// May run on a thread of its own. A broken soundfont makes the library that
// reads it complain on stderr, past FluidSynth's own log.
BuiltSynth BuildSynth(int framesPerSecond)
{
    QuietStderr quiet;
    BuiltSynth built;
    built.framesPerSecond = framesPerSecond;
    std::error_code ignored;
    if (!std::filesystem::exists(kSoundFont, ignored)) {
        return built;
    }
    built.settings = new_fluid_settings();
    if (built.settings == nullptr) {
        return built;
    }
    fluid_settings_t* settings = built.settings;
    fluid_settings_setnum(settings, "synth.sample-rate", framesPerSecond);
    // Only the samples of the instruments the tune selects are read
    // from the soundfont, when it selects them.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_settings_setint(settings, "synth.polyphony", kPolyphony);
    fluid_settings_setint(settings, "synth.reverb.active", kReverb ? 1 : 0);
    fluid_settings_setint(settings, "synth.chorus.active", kChorus ? 1 : 0);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setnum(settings, "synth.gain", kGain);
    built.synth = new_fluid_synth(settings);
    if (built.synth == nullptr || fluid_synth_sfload(built.synth, kSoundFont, 1) == FLUID_FAILED) {
        FreeSynth(built);
        built.framesPerSecond = framesPerSecond;
        return built;
    }
    // Reading the soundfont's layout leaves megabytes of freed buffers
    // behind in the heap; hand them back.
    malloc_trim(0);
    return built;
}

// The tune: one FluidSynth synthesiser for the whole run, built ahead on a
// thread of its own when asked to (reading the soundfont takes about a
// tenth of a second, too long for the first tune's start), else on the first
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
        // Checking the file builds a small synthesiser of its own: not while
        // the big one is being built on the other thread.
        AwaitPrepared();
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
        AwaitPrepared();
        FreeSynth(ready_);
        if (synth_ != nullptr) {
            Mix_HookMusic(nullptr, nullptr);
            delete_fluid_synth(synth_);
            delete_fluid_settings(settings_);
            synth_ = nullptr;
            settings_ = nullptr;
        }
    }

    // Starts building the synthesiser on a thread of its own; the device is
    // not touched. Once is enough: later calls, and calls once a synthesiser
    // exists, do nothing.
    void Prepare()
    {
        if (synth_ != nullptr || ready_.synth != nullptr || preparing_.valid()) {
            return;
        }
        // Before the thread starts, so its log lines are already dropped.
        SilenceLibraryLogs();
        try {
            preparing_ = std::async(std::launch::async, BuildSynth, g_framesPerSecond);
        } catch (const std::system_error&) {
            // No thread to be had: the first tune builds it, as without asking.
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

    // Waits for a synthesiser being built ahead, and keeps it ready.
    void AwaitPrepared()
    {
        if (preparing_.valid()) {
            ready_ = preparing_.get();
        }
    }

    // The device is open: the synthesiser is built ahead, or now.
    bool EnsureSynth()
    {
        if (synth_ != nullptr) {
            return true;
        }
        AwaitPrepared();
        BuiltSynth built = std::exchange(ready_, BuiltSynth{});
        if (built.framesPerSecond != g_framesPerSecond) {
            // Built for a rate the card did not give: build it again for its own.
            FreeSynth(built);
        }
        if (built.framesPerSecond == 0) {
            built = BuildSynth(g_framesPerSecond);
        }
        if (built.synth == nullptr) {
            return false;
        }
        settings_ = built.settings;
        synth_ = built.synth;
        Mix_HookMusic(Render, this);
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
    std::future<BuiltSynth> preparing_; // valid while built ahead and not yet taken
    BuiltSynth ready_;                  // built ahead, not yet in use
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

void PrepareMusic()
{
    if (g_state != DeviceState::Unavailable) {
        g_music.Prepare();
    }
}

void Close()
{
    // A synthesiser built ahead goes too, whether or not the device was opened.
    g_music.Close();
    if (g_state == DeviceState::Open) {
        Mix_HaltChannel(-1);
        FreeEffect();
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
