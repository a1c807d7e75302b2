// The running game in the page: the one shared state, the engine and the
// windows it plays on, the splash and title windows, and the order of it all.
#pragma once

#include "Engine.h"
#include "EventLoop.h"
#include "GameState.h"
#include "Rng.h"
#include "WebMedia.h"
#include "WebTable.h"

#include <cstdint>
#include <string>

namespace web {

class WebGame final : public InputHandler {
public:
    // The one random generator is seeded here, once.
    explicit WebGame(std::uint64_t seed);

    // The folder of the pictures, the sounds and the tune, ending in '/'.
    void SetDataFolders(const std::string& folder);
    void InitTables();

    // The splash, modal; returns when it has closed itself after 3 s.
    void ShowSplash();
    // One showing of a fresh title window; returns when its start button
    // was pressed (its exit button and its close box end the game).
    void ShowTitle();
    // One match on a fresh table window, which is unloaded afterwards.
    void PlayMatch();

    void HandleInput(const page::Input& input) override;

    // Stops the music and every sound, and ends the game at once from inside
    // whatever wait it is in.
    [[noreturn]] void EndProgram();

private:
    // frmTitle's handlers.
    void cmdStart_Click();
    void cmdExit_Click();
    void Form_QueryUnload(bool byProgram);

    modProg::GameState state_;
    modProg::Rng random_;
    EventLoop events_;
    WebMedia media_;
    WebTable table_;
    modProg::Engine engine_;

    // frmTitle: 0 while it does not exist.
    int titleSerial_ = 0;
};

// The program: the splash, then titles and matches until the player leaves.
// (The page lets only one copy run before it starts the program.) Never
// returns.
[[noreturn]] void Main();

} // namespace web
