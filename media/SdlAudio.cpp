#include "SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "MidiLength.h"
#include "WaveCheck.h"

namespace M_Function::SdlAudio {
namespace {

constexpr int kEffectChannel = 0;
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

enum class DeviceState { Untried, Open, Unavailable };

DeviceState g_state = DeviceState::Untried;
Mix_Chunk* g_effect = nullptr;

// Frames sent to the device so far, counted in the mixer's thread: the
// tune's position is measured in what was actually played.
std::atomic<std::uint64_t> g_framesMixed{0};
int g_bytesPerFrame = 4;
int g_framesPerSecond = 44100;

void CountMixedFrames(void*, Uint8*, int length)
{
    g_framesMixed.fetch_add(static_cast<std::uint64_t>(length / g_bytesPerFrame), std::memory_order_relaxed);
}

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

// The player never sees a console: SDL's own log lines go nowhere.
void DropLogLine(void*, int, SDL_LogPriority, const char*) {}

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

class SdlMusic final : public MusicPlayer {
public:
    bool Load(const std::string& path) override
    {
        Free();
        // Only files that read through as MIDI reach the synthesiser, which
        // would otherwise complain about a broken one while it plays.
        const std::optional<std::string> bytes = ReadWholeFile(path);
        const std::optional<double> length = bytes ? MidiLengthMs(*bytes) : std::nullopt;
        if (!length || !EnsureOpen()) {
            return false;
        }
        QuietStderr quiet;
        music_ = Mix_LoadMUS(path.c_str());
        lengthFrames_ = static_cast<std::uint64_t>(*length * g_framesPerSecond / 1000.0);
        return music_ != nullptr;
    }

    bool PlayFromStart() override
    {
        if (music_ == nullptr) {
            return false;
        }
        // Once through; looping is the music timer's business.
        QuietStderr quiet;
        startFrame_ = g_framesMixed.load(std::memory_order_relaxed);
        return Mix_PlayMusic(music_, 0) == 0;
    }

    // Over once the file's last event has been played, even while the
    // synthesiser still lets the last notes fade out.
    bool IsPlaying() override
    {
        if (music_ == nullptr || Mix_PlayingMusic() == 0) {
            return false;
        }
        return g_framesMixed.load(std::memory_order_relaxed) - startFrame_ < lengthFrames_;
    }

    void Halt() override
    {
        if (music_ != nullptr) {
            Mix_HaltMusic();
        }
    }

    void Free() override
    {
        if (music_ != nullptr) {
            Mix_HaltMusic();
            Mix_FreeMusic(music_);
            music_ = nullptr;
        }
    }

private:
    Mix_Music* music_ = nullptr;
    std::uint64_t lengthFrames_ = 0;
    std::uint64_t startFrame_ = 0;
};

SdlMusic g_music;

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
    SDL_LogSetOutputFunction(DropLogLine, nullptr);
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
        fluid_set_log_function(level, nullptr, nullptr);
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    // Without the MIDI decoder the effects still play; the tune then simply
    // fails to open and the game runs without music.
    Mix_Init(MIX_INIT_MID);
    std::error_code ignored;
    if (std::filesystem::exists(kSoundFont, ignored)) {
        Mix_SetSoundFonts(kSoundFont);
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(1);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency > 0 && channels > 0) {
        g_framesPerSecond = frequency;
        g_bytesPerFrame = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    }
    Mix_SetPostMix(CountMixedFrames, nullptr);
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
        g_music.Free();
        QuietStderr quiet;
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        Mix_Quit();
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
