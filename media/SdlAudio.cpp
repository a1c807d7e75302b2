#include "SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace M_Function::SdlAudio {
namespace {

constexpr int kEffectChannel = 0;
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/default-GM.sf2";

enum class DeviceState { Untried, Open, Unavailable };

DeviceState g_state = DeviceState::Untried;
Mix_Chunk* g_effect = nullptr;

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
        if (!EnsureOpen()) {
            return false;
        }
        QuietStderr quiet;
        music_ = Mix_LoadMUS(path.c_str());
        return music_ != nullptr;
    }

    bool PlayFromStart() override
    {
        if (music_ == nullptr) {
            return false;
        }
        // Once through; looping is the music timer's business.
        QuietStderr quiet;
        return Mix_PlayMusic(music_, 0) == 0;
    }

    bool IsPlaying() override { return music_ != nullptr && Mix_PlayingMusic() != 0; }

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
    {
        QuietStderr quiet;
        g_effect = Mix_LoadWAV(path.c_str());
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
