// The engine's view of the windows in the page: the table window frmMain and
// the two modal windows frmMsg and frmTalkMsg. The state the engine reads
// back (the hand list's selection, the play button) is kept here; the page
// only shows it.
#pragma once

#include "EventLoop.h"
#include "Events.h"
#include "Page.h"
#include "Ports.h"
#include "WebMedia.h"

#include <functional>
#include <string>
#include <vector>

namespace modProg {
class Engine;
class ShownTable;
struct GameState;
}

namespace web {

// Every showing of a window gets a number of its own (see page::CreateForm).
int NextSerial();

// Also the game's listener: what happens is told to the page's screen-reader
// layer, and the play button's help follows the player's turn.
class WebTable final : public modProg::TableWindow, public modProg::GameListener {
public:
    WebTable(const modProg::GameState& state, EventLoop& events, WebMedia& media);

    // The engine whose handlers the table window's input runs.
    void SetEngine(modProg::Engine* engine) { engine_ = engine; }
    // What the table shows: the page keeps its readings at hand for the
    // table's reading keys, since it cannot ask the game in a wait.
    void SetShown(modProg::ShownTable* shown);
    // What a close of the table window that the program did not make does.
    void SetOnUserClose(std::function<void()> onUserClose) { onUserClose_ = std::move(onUserClose); }

    // Input for frmMain, frmMsg and frmTalkMsg; false when it was not theirs.
    bool HandleInput(const page::Input& input);

    void HideMain() override;
    void LoadMain() override;
    void ShowMain() override;
    void UnloadMain() override;
    void SetMainCaption(const std::string& text) override;

    void SetNameCaption(int seat, const std::string& text) override;
    void LoadPlayerPicture(int seat, const std::string& path) override;

    void SetPhaseCaption(const std::string& text) override;
    void MovePhaseFrame(int left, int top) override;
    void SetPhaseFrameVisible(bool visible) override;
    void SetBafudaCaption(int seat, const std::string& text) override;
    void SetBafudaVisible(int seat, bool visible) override;
    void SetBafudaBackColor(int seat, std::uint32_t bgr) override;
    void SetMarkCaption(int index, const std::string& text) override;
    void SetTeamDataCaption(int index, const std::string& text) override;

    void ClearTefuda() override;
    void AddTefudaItem(const std::string& text) override;
    void SetTefudaEnabled(bool enabled) override;
    void SetTefudaSelectedIndex(int index) override;
    void SetTefudaCurrentIndex(int index) override;
    int TefudaSelectedIndex() const override;
    void SetOutputEnabled(bool enabled) override;
    bool OutputEnabled() const override;

    void SetBgmCheckEnabled(bool enabled) override;

    void OnGameEvent(const modProg::GameEvent& event) override;

    void ShowMessageWindow(const std::string& text) override;
    void ShowTalkWindow(int seat, const std::string& speaker, const std::string& picturePath,
                        const std::string& text) override;

private:
    // A control used while no table window exists brings one into being,
    // hidden, as a form does when its controls are touched.
    void EnsureMain();

    // frmMain's handlers.
    void lstTefuda_Press(int index);
    void cmdOutput_Press();
    void Form_QueryUnload(bool byProgram);

    // Tells the page why the play button is off, after anything that may
    // have changed it: the turn, the selection, the button.
    void UpdatePlayHelp();

    const modProg::GameState& state_;
    EventLoop& events_;
    WebMedia& media_;
    modProg::Engine* engine_ = nullptr;
    std::function<void()> onUserClose_;

    // frmMain: 0 while it does not exist.
    int mainSerial_ = 0;
    bool mainShown_ = false;
    std::vector<std::string> items_;
    int selected_ = -1;
    bool playersTurn_ = false; // from the turn's start to the player's card
    bool tefudaEnabled_ = true;
    bool outputEnabled_ = true; // enabled as designed
    int bgmTimer_ = 0;

    // The modal window on screen (frmMsg or frmTalkMsg), 0 for none.
    int modalSerial_ = 0;
    bool modalOpen_ = false;
};

} // namespace web
