/*
 * Builds a card's display text from the game state's suit-name and rank-name tables.
 */
#include "Cards.h"

#include "Check.h"
#include "GameState.h"

namespace modProg {

std::string CardName(const GameState& g, CardCode code)
{
    TREVANTA_CHECK(IsCard(code), "CardName of a code that is no card");
    return g.MarkName[SuitOf(code)] + g.NumberName[RankOf(code)];
}

} // namespace modProg
