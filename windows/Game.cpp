#include "Game.h"

#include "M_Function.h"
#include "frmInit.h"

#include <QApplication>

#include <chrono>
#include <cstdlib>

namespace trevanta {

Game::Game(std::uint64_t seed)
    : random_(seed), table_(state_), engine_(state_, table_, media_, events_, random_)
{
    table_.SetEngine(&engine_);
}

Game::~Game() = default;

void Game::SetDataFolders(const std::string& folder)
{
    state_.WavePath = folder;
    state_.MidiPath = folder;
    state_.PicturePath = folder;
}

void Game::InitTables()
{
    modProg::InitTables(state_);
}

void Game::ShowSplash()
{
    frmInit splash;
    splash.ShowModal();
}

void Game::ShowTitle()
{
    state_.TitleWait = -1;
    title_ = std::make_unique<frmTitle>(state_.TitleWait);
    title_->ShowCentred();
    while (state_.TitleWait == -1)
        events_.ProcessEvents();
    title_.reset();
}

void Game::PlayMatch()
{
    engine_.PlayMatch();
    table_.UnloadMain();
}

void Main()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    Game game(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));

    game.SetDataFolders(M_Function::AppDir() + "data/");

    static SingleInstance instance;
    if (!instance.Claim())
        std::_Exit(0);

    game.InitTables();
    // The splash shows long enough for the soundfont to be read behind it.
    M_Function::PrepareMusic();
    game.ShowSplash();
    for (;;) {
        game.ShowTitle();
        game.PlayMatch();
    }
}

} // namespace trevanta
