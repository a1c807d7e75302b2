/*
 * Runs the program's fixed order: Run points the sound, tune and picture paths at one data folder,
 * fills the tables, lets the platform prepare, shows the splash, then alternates a title and a
 * match forever. The title wait relies on the event pump's handlers changing `TitleWait`.
 */
#include "Program.h"

#include "DataFiles.h"

#include <chrono>

namespace modProg {

Program::Program(GameState& g, Engine& engine, TableWindow& table, EventPump& events, StartWindows& windows)
    : g_(g), engine_(engine), table_(table), events_(events), windows_(windows)
{
}

void Program::SetDataFolders(const std::string& folder)
{
    g_.WavePath = folder;
    g_.MidiPath = folder;
    g_.PicturePath = folder;
}

void Program::InitTables()
{
    modProg::InitTables(g_);
}

void Program::ShowSplash()
{
    windows_.ShowSplashWindow();
}

void Program::ShowTitle()
{
    // Reset before each showing, so a value left by the previous title cannot end this wait at
    // once.
    g_.TitleWait = -1;
    windows_.ShowTitleWindow();
    while (g_.TitleWait == -1)
        events_.ProcessEvents();
    windows_.TitleWindowDone();
}

void Program::PlayMatch()
{
    engine_.PlayMatch();
    // Unloaded after each match, so the next title is followed by a fresh table.
    table_.UnloadMain();
}

void Program::Run(const std::string& appDir)
{
    SetDataFolders(appDir + DataFiles::kFolder);
    InitTables();
    windows_.BeforeSplash();
    ShowSplash();
    for (;;) {
        ShowTitle();
        PlayMatch();
    }
}

std::uint64_t ClockSeed()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The signed nanosecond count is reinterpreted as unsigned, so only the low 64 bits matter.
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

} // namespace modProg
