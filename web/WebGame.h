// The running game in the page: the one shared state, the engine and the
// windows it plays on, the splash and title windows; the order of it all is
// the engine's (Program).
#pragma once

#include "Engine.h"
#include "EventLoop.h"
#include "GameState.h"
#include "Program.h"
#include "Rng.h"
#include "ShownTable.h"
#include "WebCoach.h"
#include "WebMedia.h"
#include "WebTable.h"

#include <cstdint>

namespace web {

class WebGame final : public InputHandler, private modProg::StartWindows {
public:
    // The one random generator is seeded here, once.
    explicit WebGame(std::uint64_t seed);

    // The whole program; its folder is the page's own.
    [[noreturn]] void Run();

    void HandleInput(const page::Input& input) override;

    // Stops the music and every sound, and ends the game at once from inside
    // whatever wait it is in.
    [[noreturn]] void EndProgram();

private:
    void BeforeSplash() override;
    void ShowSplashWindow() override;
    void ShowTitleWindow() override;
    void TitleWindowDone() override;

    // frmTitle's handlers.
    void cmdStart_Click();
    void cmdExit_Click();
    void Form_QueryUnload(bool byProgram);

    modProg::GameState state_;
    modProg::Rng random_;
    EventLoop events_;
    WebMedia media_;
    WebTable table_;
    // The engine updates the table through this, which keeps what it shows
    // for the table's reading keys.
    modProg::ShownTable shown_;
    modProg::Engine engine_;
    modProg::Program program_;
    // Follows the game for the coach's keys.
    WebCoach coach_;

    // frmTitle: 0 while it does not exist.
    int titleSerial_ = 0;
};

// The program: the splash, then titles and matches until the player leaves.
// (The page lets only one copy run before it starts the program.) Never
// returns.
[[noreturn]] void Main();

} // namespace web
