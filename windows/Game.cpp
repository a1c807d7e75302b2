#include "Game.h"

#include "M_Function.h"
#include "frmInit.h"

#include <cstdlib>

namespace trevanta {

Game::Game(std::uint64_t seed)
    : random_(seed), table_(state_), coach_(state_, table_), shown_(state_, table_),
      engine_(state_, shown_, media_, events_, random_), program_(state_, engine_, shown_, events_, *this)
{
    table_.SetEngine(&engine_);
    table_.SetShown(&shown_);
    // The table's readings keep the last lines told (the Recent key). The
    // engine goes before both listeners: it never tells a gone one.
    engine_.AddListener(&shown_);
    engine_.AddListener(&table_);
    engine_.AddListener(&coach_);
}

Game::~Game() = default;

void Game::BeforeSplash()
{
    static SingleInstance instance;
    if (!instance.Claim())
        std::_Exit(0);
    // The splash shows long enough for the soundfont to be read behind it.
    M_Function::PrepareMusic();
}

void Game::ShowSplashWindow()
{
    frmInit splash;
    splash.ShowModal();
}

void Game::ShowTitleWindow()
{
    title_ = std::make_unique<frmTitle>(state_.TitleWait);
    title_->ShowCentred();
}

void Game::TitleWindowDone()
{
    title_.reset();
}

void Game::Run()
{
    program_.Run(M_Function::AppDir());
}

void Main()
{
    Game game(modProg::ClockSeed());
    game.Run();
}

} // namespace trevanta
