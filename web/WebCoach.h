// The coach's side of the running game in the page: it follows the engine's
// events (the player's view of the round) and tells the page what the coach's
// keys need after each of them. The searches themselves run in a Web Worker
// (CoachWorker.cpp, coach.js), never on the page's thread.
#pragma once

#include "Events.h"
#include "PlayerView.h"

#include <vector>

namespace modProg {
struct GameState;
}

namespace web {

class WebCoach final : public modProg::GameListener {
public:
    explicit WebCoach(const modProg::GameState& state) : state_(state), recorder_(state) {}

    void OnGameEvent(const modProg::GameEvent& event) override;

private:
    const modProg::GameState& state_;
    coach::CoachRecorder recorder_;
    int turn_ = 0;
    bool playersTurn_ = false;
    int finishedRounds_ = 0;
    std::vector<coach::CoachRecorder::Turn> finishedRound_;
};

} // namespace web
