// What a front-end's coach needs to know of the running game, kept once for
// both front-ends: the player's view (through the recorder), a count of the
// turns so that an answer keeps the turn it was asked in, whether the player
// is on turn, and the round last finished, for the look back.
#pragma once

#include "Events.h"
#include "PlayerView.h"

#include <vector>

namespace coach {

class CoachFollower final : public modProg::GameListener {
public:
    explicit CoachFollower(const modProg::GameState& game) : recorder_(game) {}

    void OnGameEvent(const modProg::GameEvent& event) override;

    const CoachRecorder& Recorder() const { return recorder_; }
    const PlayerView& View() const { return recorder_.View(); }

    // Goes up with every turn begun and with the player's card played: an
    // answer worked out for one turn is stale once it has moved on.
    int Turn() const { return turn_; }
    // Between the player's turn beginning and the player's card played.
    bool PlayersTurn() const { return playersTurn_; }
    // The rounds finished in this match (none again when a new one begins),
    // and the player's turns of the last of them. A round is finished with
    // its last trick, so the look back is there as the round's result shows.
    int FinishedRounds() const { return finishedRounds_; }
    const std::vector<CoachRecorder::Turn>& FinishedRound() const { return finishedRound_; }

private:
    CoachRecorder recorder_;
    int turn_ = 0;
    bool playersTurn_ = false;
    int finishedRounds_ = 0;
    std::vector<CoachRecorder::Turn> finishedRound_;
};

} // namespace coach
