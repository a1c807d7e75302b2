// The cards: how a card is coded, its suit and rank, and its name.
//
// A card is suit * 100 + rank, so codes sort by suit first and then by rank;
// within a suit the rank is also the card's strength (0 lowest, 12 highest).
#pragma once

#include <cstdint>
#include <string>

namespace modProg {

struct GameState;

// suit index * 100 + rank index; -1 means "no card".
using CardCode = std::int16_t;
inline constexpr CardCode kNoCard = -1;

inline constexpr int kSuits = 4;
inline constexpr int kRanks = 13;
inline constexpr int kPackSize = kSuits * kRanks;

inline constexpr CardCode MakeCard(int suit, int rank)
{
    return static_cast<CardCode>(suit * 100 + rank);
}

inline constexpr bool IsCard(CardCode code)
{
    return code >= 0 && code / 100 < kSuits && code % 100 < kRanks;
}

// The suit of an empty slot is -1, which matches no suit.
inline constexpr int SuitOf(CardCode code)
{
    return code == kNoCard ? -1 : code / 100;
}

inline constexpr int RankOf(CardCode code)
{
    return code % 100;
}

// Whether `code` is a card of `suit`: the codes of a suit run from its rank 0
// to its rank 12. An empty slot is of no suit, and no card is of "no suit".
inline constexpr bool OfSuit(CardCode code, int suit)
{
    // Both ends judged at once, as one unsigned distance from the suit's
    // rank 0: anything below it wraps round to a huge distance. A scan of a
    // shuffled hand cannot guess which cards are of a suit, so this saves
    // it a branch it would often guess wrong.
    return static_cast<unsigned>(code - MakeCard(suit, 0)) < static_cast<unsigned>(kRanks);
}

// The card's place in a fresh pack, 0..51: suit by suit, ranks ascending.
inline constexpr int PackIndex(CardCode code)
{
    return SuitOf(code) * kRanks + RankOf(code);
}

// Display text of a real card: suit name then rank name, e.g. 109 -> "地10".
std::string CardName(const GameState& g, CardCode code);

} // namespace modProg
