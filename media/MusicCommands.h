// A small command-string interface to the music player, in the style of the
// classic multimedia command strings the game was written against:
//
//   open "<path>" type sequencer alias <name>
//   play <name> [from 0]
//   stop <name>
//   close <name>
//   status <name> mode          -> reply "playing" or "stopped"
//
// One tune can be open at a time, under one alias. Every command answers with
// a code (0 = done) and a reply text; a command naming an alias that nothing
// is open under answers kNoSuchDevice, which the music timer relies on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace M_Function {

struct CommandResult {
    std::uint32_t code = 0;
    std::string reply;
};

// Codes of the command layer. kNoSuchDevice must stay 263: the timer tells
// "nothing open" from every other failure by that number. The others only
// need to be non-zero and distinct.
inline constexpr std::uint32_t kDone = 0;
inline constexpr std::uint32_t kUnknownCommand = 261;
inline constexpr std::uint32_t kPlayerFailed = 262;
inline constexpr std::uint32_t kNoSuchDevice = 263;
inline constexpr std::uint32_t kBadArguments = 274;
inline constexpr std::uint32_t kCannotOpenFile = 275;
inline constexpr std::uint32_t kAliasInUse = 289;

// What the command layer needs from whatever actually plays the tune.
class MusicPlayer {
public:
    virtual ~MusicPlayer() = default;
    // Loads the file, replacing nothing: the layer frees first. False when the
    // file cannot be played (missing, corrupt, no sound device).
    virtual bool Load(const std::string& path) = 0;
    // Starts the loaded tune from its beginning, once.
    virtual bool PlayFromStart() = 0;
    // True while the tune sounds; false once halted or played to its end.
    virtual bool IsPlaying() = 0;
    virtual void Halt() = 0;
    virtual void Free() = 0;
};

class MusicCommands {
public:
    explicit MusicCommands(MusicPlayer& player) : player_(player) {}
    MusicCommands(const MusicCommands&) = delete;
    MusicCommands& operator=(const MusicCommands&) = delete;

    CommandResult Send(std::string_view command);

    // Closes whatever is open, as "close <alias>" would.
    void CloseAll();

    bool IsOpen() const { return !alias_.empty(); }

private:
    CommandResult Open(std::string_view arguments);
    bool Names(std::string_view alias) const;

    MusicPlayer& player_;
    std::string alias_; // empty while nothing is open
};

// The game's two uses of the layer, the same on every front-end; `send`
// delivers one command text and returns its answer.
using SendCommand = std::function<CommandResult(const std::string& command)>;

// PlayMidi: stop and close whatever is open; then, unless `path` is empty,
// open that file and play it from its beginning.
void PlayTune(const SendCommand& send, const std::string& path);

// The music timer's tick: a tune that has played to its end ("stopped", in
// any case) starts again from its beginning; with nothing open, nothing.
void RestartTuneIfStopped(const SendCommand& send);

} // namespace M_Function
