// The running game: the one shared state, the engine, and the windows it
// plays on; the order of it all is the engine's (Program).
#pragma once

#include "CoachWindow.h"
#include "Engine.h"
#include "GameState.h"
#include "Platform.h"
#include "Program.h"
#include "Rng.h"
#include "ShownTable.h"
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

    // The whole program, its data folder beside the executable.
    [[noreturn]] void Run();

    // The steps of Run one at a time, for the tests (see modProg::Program).
    void SetDataFolders(const std::string& folder) { program_.SetDataFolders(folder); }
    void InitTables() { program_.InitTables(); }
    void ShowSplash() { program_.ShowSplash(); }
    void ShowTitle() { program_.ShowTitle(); }
    void PlayMatch() { program_.PlayMatch(); }

    modProg::GameState& State() { return state_; }
    modProg::Engine& Engine() { return engine_; }
    TableView& Table() { return table_; }
    // The table as the engine updates it (what the reading keys read).
    modProg::ShownTable& Shown() { return shown_; }
    // The coach's keys and window.
    CoachDesk& Coach() { return coach_; }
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
    // Made before the engine and gone after it, as the table is.
    CoachDesk coach_;
    // The engine updates the table through this, which keeps what it shows
    // for the table's reading keys.
    modProg::ShownTable shown_;
    modProg::Engine engine_;
    std::unique_ptr<frmTitle> title_;
    modProg::Program program_;
};

// The program: start-up, the one-copy rule, the splash, then titles and
// matches until the player leaves. Never returns.
[[noreturn]] void Main();

} // namespace trevanta
