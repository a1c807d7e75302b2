// The coach's side of the running game in the page: it follows the engine's
// events (the player's view of the round) and tells the page what the coach's
// keys need after each of them. The searches themselves run in a Web Worker
// (CoachWorker.cpp, coach.js), never on the page's thread.
#pragma once

#include "CoachFollower.h"
#include "Events.h"

namespace modProg {
struct GameState;
}

namespace web {

class WebCoach final : public modProg::GameListener {
public:
    explicit WebCoach(const modProg::GameState& state) : state_(state), follower_(state) {}

    void OnGameEvent(const modProg::GameEvent& event) override;

private:
    const modProg::GameState& state_;
    coach::CoachFollower follower_;
};

} // namespace web
