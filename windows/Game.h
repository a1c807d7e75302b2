// The running game: the one shared state, the engine, and the windows it
// plays on, with the start-up sequence and the title/match loop.
#pragma once

#include "Engine.h"
#include "GameState.h"
#include "Platform.h"
#include "Rng.h"
#include "TableView.h"
#include "frmTitle.h"

#include <cstdint>
#include <memory>
#include <string>

namespace trevanta {

class Game {
public:
    // The one random generator is seeded here, once.
    explicit Game(std::uint64_t seed);
    ~Game();

    // The folder of the pictures, the sounds and the tune, ending in '/'.
    void SetDataFolders(const std::string& folder);
    void InitTables();

    // The splash, modal; returns when it has closed itself.
    void ShowSplash();
    // One showing of a fresh title window; returns when its start button
    // was pressed. (Its exit button and its close end the program.)
    void ShowTitle();
    // One match on a fresh table window, which is unloaded afterwards.
    void PlayMatch();

    modProg::GameState& State() { return state_; }
    modProg::Engine& Engine() { return engine_; }
    TableView& Table() { return table_; }
    // The title window while it is shown, else nullptr.
    frmTitle* Title() const { return title_.get(); }

private:
    modProg::GameState state_;
    modProg::Rng random_;
    MediaAdapter media_;
    QtEventPump events_;
    TableView table_;
    modProg::Engine engine_;
    std::unique_ptr<frmTitle> title_;
};

// The program: start-up, the one-copy rule, the splash, then titles and
// matches until the player leaves. Never returns.
[[noreturn]] void Main();

} // namespace trevanta
