// The engine's view of the windows: every control update it makes on the
// table window, and the two modal windows, carried out on the real windows.
// It also listens to the game for a player who listens instead of looking
// (the same words as the web edition, from Telling.h): each announcement is
// spoken wherever the focus is, the focus goes to the hand when the
// player's turn begins, on the first card the rule allows, the hand and the
// play button say what the play rule allows (Return on a refused card says
// why), an arrow key past the first or the last card says so, the reading
// keys read the table out, and a message reads as a dialog with its text.
#pragma once

#include "Events.h"
#include "Ports.h"
#include "frmMain.h"

#include <QKeyEvent>
#include <QObject>

#include <functional>
#include <memory>

namespace modProg {
class Engine;
class ShownTable;
struct GameState;
}

namespace trevanta {

class Announcer;
class ModalPanel;

class TableView final : public modProg::TableWindow, public modProg::GameListener {
public:
    explicit TableView(const modProg::GameState& state);
    ~TableView() override;

    // The engine whose handlers the table window's events run.
    void SetEngine(modProg::Engine* engine) { engine_ = engine; }
    // What the table shows, as the reading keys read it.
    void SetShown(const modProg::ShownTable* shown) { shown_ = shown; }

    // The table window of the running match, or nullptr between matches.
    frmMain* Main() const { return main_.get(); }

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

    void ShowMessageWindow(const std::string& text) override;
    void ShowTalkWindow(int seat, const std::string& speaker, const std::string& picturePath,
                        const std::string& text) override;

    void OnGameEvent(const modProg::GameEvent& event) override;

    // Says a line of the game's own (the coach's answers) wherever the focus is.
    void Say(const QString& line);

    // Called with each modal window right before it is shown (tests watch them).
    std::function<void(QWidget*)> onModalShown;

private:
    // A control used while no table window exists brings one into being,
    // invisible, as a form does when its controls are touched.
    frmMain& Form();

    // lblMark(index) reads as 台札 or 切り札 with its value.
    void ReadMark(int index);
    // The play button's description says why it is off, and a chosen card
    // the rule refuses reads so in the hand.
    void UpdatePlayHelp();
    // To the hand, on the table in use; a modal window keeps the focus.
    void FocusHand();
    // After a message: the hand during the player's turn, else the widget
    // that had the focus before (or the hand, when none had).
    void GiveFocusBack(QWidget* before);
    // Return on the hand: plays the chosen card when the rule allows it,
    // else says why not.
    void PlayFromHand();
    // An arrow key found no card beyond `row`, the first or the last.
    void SayHandEdge(int row, bool last);
    // A reading key, wherever the focus is in the game's windows: true when
    // it was one and the table is there to read.
    bool ReadTable(const QKeyEvent& key);
    // Shows a modal window over the table and returns once it has closed.
    void ShowOverTable(ModalPanel& window);

    const modProg::GameState& state_;
    modProg::Engine* engine_ = nullptr;
    const modProg::ShownTable* shown_ = nullptr;
    std::unique_ptr<QObject> readingKeys_; // watches the whole program's keys
    std::unique_ptr<frmMain> main_;
    std::unique_ptr<Announcer> announcer_; // speaks through main_, goes with it
    bool playersTurn_ = false;
};

} // namespace trevanta
