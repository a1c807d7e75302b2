// The running game: the one shared state, the engine, and the windows it
// plays on; the order of it all is the engine's (Program).
#pragma once

#include "Engine.h"
#include "GameState.h"
#include "Platform.h"
#include "Program.h"
#include "Rng.h"
#include "TableView.h"
#include "frmTitle.h"

#include <cstdint>
#include <memory>
#include <string>

namespace trevanta {

class Game final : private modProg::StartWindows {
public:
    // The one random generator is seeded here, once.
    explicit Game(std::uint64_t seed);
    ~Game() override;

    // The folder of the pictures, the sounds and the tune, ending in '/'.
    void SetDataFolders(const std::string& folder) { program_.SetDataFolders(folder); }
    void InitTables() { program_.InitTables(); }

    // The splash, modal; returns when it has closed itself.
    void ShowSplash() { program_.ShowSplash(); }
    // One showing of a fresh title window; returns when its start button
    // was pressed. (Its exit button and its close end the program.)
    void ShowTitle() { program_.ShowTitle(); }
    // One match on a fresh table window, which is unloaded afterwards.
    void PlayMatch() { program_.PlayMatch(); }

    // The whole program, from the data folder beside the executable on.
    [[noreturn]] void Run();

    modProg::GameState& State() { return state_; }
    modProg::Engine& Engine() { return engine_; }
    TableView& Table() { return table_; }
    // The title window while it is shown, else nullptr.
    frmTitle* Title() const { return title_.get(); }

private:
    void BeforeSplash() override;
    void ShowSplashWindow() override;
    void ShowTitleWindow() override;
    void TitleWindowDone() override;

    modProg::GameState state_;
    modProg::Rng random_;
    MediaAdapter media_;
    QtEventPump events_;
    TableView table_;
    modProg::Engine engine_;
    std::unique_ptr<frmTitle> title_;
    modProg::Program program_;
};

// The program: start-up, the one-copy rule, the splash, then titles and
// matches until the player leaves. Never returns.
[[noreturn]] void Main();

} // namespace trevanta
