// The computer player's choice of a card, as a function of the state.
#pragma once

#include "GameState.h"
#include "Ports.h"
#include "Rules.h"

#include <optional>

namespace modProg {

// The slot `seat` plays now, by a fixed decision table, against the card
// `winning` the trick so far; -1 for an empty hand. A seat that leads (no
// card winning yet) picks one of its cards at random, drawing from `random`
// until the slot holds one; otherwise nothing is drawn.
int ChooseCard(const GameState& g, int seat, const std::optional<TrickLeader>& winning, Random& random);

} // namespace modProg
