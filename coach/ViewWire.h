// The player's view as plain text, for a front-end that hands it to a search
// running elsewhere (the page's coach runs in a Web Worker, which shares no
// memory with the game): numbers separated by spaces, read back exactly.
#pragma once

#include "PlayerView.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace coach {

std::string WriteView(const PlayerView& view);
// Nothing when the text is not a view written by WriteView.
std::optional<PlayerView> ReadView(std::string_view text);

// The round's turns for the look back: each turn's view and the card then
// played.
std::string WriteTurns(const std::vector<CoachRecorder::Turn>& turns);
std::optional<std::vector<CoachRecorder::Turn>> ReadTurns(std::string_view text);

} // namespace coach
