// What the coach says, in the game's Japanese: the hint and why, the last
// trick, the cards gone and the look back. Every wording lives here.
#pragma once

#include "Coach.h"
#include "PlayerView.h"

#include <string>
#include <vector>

namespace coach {

// "おすすめは『火13』。…": the card, why, and how clear the choice is.
std::string HintText(const PlayerView& view, const Advice& advice);

// The last finished trick: its four cards with their seats in play order,
// and who took it.
std::string LastTrickText(const PlayerView& view);

// For each suit, the cards played this round.
std::string GoneCardsText(const PlayerView& view);

// The round's clearly worse plays, or that there were none.
std::string LookBackText(const std::vector<JudgedTurn>& judged);

} // namespace coach
