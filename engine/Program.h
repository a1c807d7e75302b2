// The program's order of events, the same in every front-end: the data
// folder and the tables, the platform's own start, the splash, then a title
// and a match, again and again until the player leaves.
#pragma once

#include "Engine.h"
#include "GameState.h"
#include "Ports.h"

#include <cstdint>
#include <string>

namespace modProg {

class Program {
public:
    Program(GameState& g, Engine& engine, TableWindow& table, EventPump& events, StartWindows& windows);

    // The folder of the pictures, the sounds and the tune, ending in '/'.
    void SetDataFolders(const std::string& folder);
    void InitTables();

    void ShowSplash();
    // One showing of a fresh title window; returns when its start button
    // was pressed.
    void ShowTitle();
    // One match on a fresh table window, which is unloaded afterwards.
    void PlayMatch();

    // The whole program, its data folder in `appDir` (ending in '/').
    [[noreturn]] void Run(const std::string& appDir);

private:
    GameState& g_;
    Engine& engine_;
    TableWindow& table_;
    EventPump& events_;
    StartWindows& windows_;
};

// The seed of the one random generator: the time of day, in nanoseconds.
std::uint64_t ClockSeed();

} // namespace modProg
