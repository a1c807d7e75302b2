#include "WebGame.h"

#include "Page.h"
#include "Timing.h"
#include "Title.h"

namespace web {

namespace {

constexpr const char* kInit = "frmInit";
constexpr const char* kTitle = "frmTitle";

} // namespace

WebGame::WebGame(std::uint64_t seed)
    : random_(seed), media_(events_), table_(state_, events_, media_), shown_(state_, table_),
      engine_(state_, shown_, media_, events_, random_), program_(state_, engine_, shown_, events_, *this), coach_(state_)
{
    table_.SetEngine(&engine_);
    table_.SetShown(&shown_);
    engine_.AddListener(&table_);
    // What the game told, kept for the key that says it again.
    engine_.AddListener(&shown_);
    engine_.AddListener(&coach_);
    table_.SetOnUserClose([this] { EndProgram(); });
    events_.SetInputHandler(this);
}

void WebGame::Run()
{
    // The program's folder is the page's own: "data/" beside index.html, as a
    // relative address, joined to the file names exactly as on the desktop.
    program_.Run("");
}

// Nothing of the desktop's: the page lets only one copy run before it starts
// the program.
void WebGame::BeforeSplash() {}

void WebGame::ShowSplashWindow()
{
    page::CreateForm(kInit, NextSerial());
    bool open = true;
    int timer = 0;
    timer = events_.StartTimer(media_.Scaled(modProg::kSplashMs), [this, &open, &timer] {
        events_.StopTimer(timer);
        open = false;
    });
    page::ShowForm(kInit, page::Showing::Modal);
    while (open) {
        events_.ProcessEvents();
    }
    page::DestroyForm(kInit);
}

void WebGame::ShowTitleWindow()
{
    titleSerial_ = NextSerial();
    page::CreateForm(kTitle, titleSerial_);
    // Form_Load
    page::SetCaption(kTitle, "lblTitle", -1, modProg::kTitleLine);
    page::SetFormCaption(kTitle, modProg::kTitleLine);
    page::SetCaption(kTitle, "lblVersion", -1, modProg::kVersionLine);
    page::ShowForm(kTitle, page::Showing::Modeless);
}

// The start button has removed the window already.
void WebGame::TitleWindowDone() {}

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
    if (input.Is(kTitle, "cmdStart")) {
        cmdStart_Click();
    } else if (input.Is(kTitle, "cmdExit")) {
        cmdExit_Click();
    } else if (input.IsClose(kTitle)) {
        Form_QueryUnload(false);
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
    static WebGame game(modProg::ClockSeed());
    game.Run();
}

} // namespace web
