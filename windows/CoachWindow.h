// The coach at the player's side on the desktop: a hint for the card to play
// and why, the last trick, the cards gone and a look back at the round just
// finished, each on a key that works wherever the game's reading keys do,
// said once through the table's announcer and shown in a window of its own
// (コーチ) beside the table. The window never takes the activation from the
// game, so the player's keys stay where they were.
#pragma once

#include "Coach.h"
#include "CoachFollower.h"
#include "CoachTexts.h"
#include "Design.h"
#include "Events.h"
#include "PlayerView.h"

#include <QDialog>
#include <QObject>
#include <QThreadPool>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;

namespace modProg {
struct GameState;
}

namespace trevanta {

class TableView;

using coach::CoachKey;
using coach::CoachQuestion;
using coach::kCoachKeys;

// コーチ: the latest answer to each question, under its heading.
class CoachWindow : public QDialog {
public:
    CoachWindow();

    // Shows the window beside `table` without taking the activation; when
    // it is open already, it stays where the player put it.
    void ShowBeside(QWidget* table);

    void SetText(CoachQuestion question, const QString& text);
    QString Text(CoachQuestion question) const;
    QPushButton* CloseButton() const { return close_; }

private:
    // Tall enough for every answer, as the screen allows.
    void Fit();
    // Whole on the screen, frame and all, once shown.
    void KeepOnScreen();

    QWidget* header_ = nullptr;
    QWidget* page_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    std::array<QLabel*, kCoachKeys.size()> texts_{};
    QPushButton* close_ = nullptr;
};

// The coach's side of the running game: it follows the engine's events (the
// player's view of the round), answers the coach's keys, and runs the
// searches off the window thread.
class CoachDesk final : public QObject, public modProg::GameListener {
public:
    CoachDesk(const modProg::GameState& state, TableView& table);
    ~CoachDesk() override;

    void OnGameEvent(const modProg::GameEvent& event) override;

    const coach::CoachRecorder& Recorder() const { return follower_.Recorder(); }
    // Between the player's turn beginning and the player's card played.
    bool PlayersTurn() const { return follower_.PlayersTurn(); }
    // The window, once a key has opened it.
    CoachWindow* Window() const { return window_.get(); }

    // How hard the searches look (tests use few deals).
    coach::CoachOptions options;
    // Runs a search's job off the window thread; the job hands its answer
    // back to the window thread itself. Tests may hold jobs back.
    std::function<void(std::function<void()>)> runOffThread;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Ask(CoachQuestion question);
    void AskHint();
    void AskLookBack();
    // The hint's card chosen in 手札 as a click would, and its text told and
    // kept for the turn, unless the turn it was asked in is over.
    void TakeHint(int turn, coach::CardCode card, const QString& text);
    // Says `text` once and shows it under its heading.
    void Tell(CoachQuestion question, const QString& text);
    CoachWindow& MadeWindow();

    const modProg::GameState& state_;
    TableView& table_;
    coach::CoachFollower follower_;
    std::unique_ptr<CoachWindow> window_;
    // The turn whose hint is asked, and the hint once known (empty while it
    // is on its way): one search a turn, its answer said again on asking.
    int hintTurn_ = -1;
    QString hint_;
    // The round of this match whose look back is asked or known (0: none),
    // and the look back once worked out (empty while it is on its way).
    int lookBackRound_ = 0;
    QString lookBack_;
    // Which search for a look back an answer belongs to: a new match or a
    // later round makes an answer still on its way stale.
    int lookBackSearch_ = 0;
    // Last, so that it is gone first: its destructor waits for the searches
    // still running, which hand their answers to this object.
    QThreadPool pool_;
};

} // namespace trevanta
