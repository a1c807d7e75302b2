#include "WebGame.h"

#include "Page.h"

#include <chrono>

namespace web {

namespace {

constexpr const char* kInit = "frmInit";
constexpr const char* kTitle = "frmTitle";

} // namespace

WebGame::WebGame(std::uint64_t seed)
    : random_(seed), media_(events_), table_(state_, events_, media_), engine_(state_, table_, media_, events_, random_)
{
    table_.SetEngine(&engine_);
    table_.SetOnUserClose([this] { EndProgram(); });
    events_.SetInputHandler(this);
}

void WebGame::SetDataFolders(const std::string& folder)
{
    state_.WavePath = folder;
    state_.MidiPath = folder;
    state_.PicturePath = folder;
}

void WebGame::InitTables()
{
    modProg::InitTables(state_);
}

void WebGame::ShowSplash()
{
    page::CreateForm(kInit, NextSerial());
    bool open = true;
    int timer = 0;
    timer = events_.StartTimer(media_.Scaled(3000), [this, &open, &timer] {
        events_.StopTimer(timer);
        open = false;
    });
    page::ShowForm(kInit, true);
    while (open) {
        events_.ProcessEvents();
    }
    page::DestroyForm(kInit);
}

void WebGame::ShowTitle()
{
    state_.TitleWait = -1;
    titleSerial_ = NextSerial();
    page::CreateForm(kTitle, titleSerial_);
    // Form_Load
    page::SetCaption(kTitle, "lblTitle", -1, "トレヴァンタ！");
    page::SetFormCaption(kTitle, "トレヴァンタ！");
    page::SetCaption(kTitle, "lblVersion", -1, std::string("Version ") + "1.00");
    page::ShowForm(kTitle, false);
    while (state_.TitleWait == -1) {
        events_.ProcessEvents();
    }
}

void WebGame::PlayMatch()
{
    engine_.PlayMatch();
    table_.UnloadMain();
}

void WebGame::cmdStart_Click()
{
    state_.TitleWait = 0;
    // The program's own close of the window.
    Form_QueryUnload(true);
    page::DestroyForm(kTitle);
    titleSerial_ = 0;
}

void WebGame::cmdExit_Click()
{
    EndProgram();
}

void WebGame::Form_QueryUnload(bool byProgram)
{
    if (byProgram) {
        return;
    }
    // The close box: the player is leaving, exactly as with the exit button.
    EndProgram();
}

void WebGame::HandleInput(const page::Input& input)
{
    if (table_.HandleInput(input)) {
        return;
    }
    const bool forTitle = titleSerial_ != 0 && input.serial == titleSerial_;
    if (!forTitle) {
        return;
    }
    switch (input.kind) {
    case page::kStart:
        cmdStart_Click();
        break;
    case page::kExit:
        cmdExit_Click();
        break;
    case page::kClose:
        Form_QueryUnload(false);
        break;
    default:
        break;
    }
}

void WebGame::EndProgram()
{
    media_.PlayMidi("");
    media_.Shutdown();
    page::EndGame();
}

void Main()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    static WebGame game(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));

    // The program's folder is the page's own: "data/" beside index.html, as a
    // relative address, joined to the file names exactly as on the desktop.
    const std::string appDir;
    game.SetDataFolders(appDir + "data/");

    game.InitTables();
    game.ShowSplash();
    for (;;) {
        game.ShowTitle();
        game.PlayMatch();
    }
}

} // namespace web
