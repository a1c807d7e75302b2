// Hooks for the tests of M_Function: a clock they control, a recorder in
// place of the music player, and a way back to a fresh start. The game never
// uses these.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "MusicCommands.h"

namespace M_Function::Testing {

// Milliseconds, wrapping at 2^32. An empty function restores the real clock.
using TickSource = std::function<std::uint32_t()>;
void SetTickSource(TickSource source);

// The real clock: a monotonic millisecond count cut to 32 bits.
std::uint32_t RealTickCount();

// Every music command goes here instead of to the real player while set; an
// empty function restores the real player.
using CommandSink = std::function<CommandResult(const std::string& command)>;
void SetCommandSink(CommandSink sink);

// Sends one music command the way PlayMidi does, to the sink or the player.
CommandResult SendMusicCommand(const std::string& command);

// Stops and closes all sound, restores the real clock and the real player,
// and lets the next use open the sound device again.
void Reset();

// The folder part of an executable's path, ending in "/".
std::string FolderOf(const std::string& executablePath);

} // namespace M_Function::Testing
