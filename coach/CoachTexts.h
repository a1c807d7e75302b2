// What the coach says, in the game's Japanese: the hint and why, the last
// trick, the cards gone and the look back. Every wording lives here.
#pragma once

#include "Coach.h"
#include "PlayerView.h"

#include <array>
#include <string>
#include <vector>

namespace coach {

// What the player can ask the coach, each on a key of its own in both
// editions; the keys are named as the browser and Qt both name them. F1 is
// 遊び方 and F2 to F6 read the table (kTableKeys).
enum class CoachQuestion { Hint, LastTrick, GoneCards, LookBack };

struct CoachKey {
    const char* key;
    CoachQuestion question;
};
inline constexpr std::array<CoachKey, 4> kCoachKeys{{
    {"F7", CoachQuestion::Hint},
    {"F8", CoachQuestion::LastTrick},
    {"F9", CoachQuestion::GoneCards},
    {"F10", CoachQuestion::LookBack},
}};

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
