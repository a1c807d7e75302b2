// The game's whole shared state and its constant tables (module modProg).
//
// Exactly one GameState exists in the running game; the engine and every
// window handler work on that one instance. Every number is a 16-bit signed
// integer as the game was designed; texts are UTF-8, with "\r\n" for a line
// break inside a message.
#pragma once

#include "Cards.h"

#include <array>
#include <cstdint>
#include <string>

namespace modProg {

// Play passes from seat s to seat (s + 1) % kSeats.
inline constexpr int kSeats = 4;
// The one seat a person plays; the others are the computer characters.
inline constexpr int kHumanSeat = 3;
// Slots of a hand: the whole pack is dealt.
inline constexpr int kHandSlots = kPackSize / kSeats;

struct CharaEntry {
    std::string Name;
    std::string Picture;             // file name inside the data folder
    std::array<std::string, 4> Talk; // seat 3 (the human) has none
};

struct GameState {
    // Constant tables, filled once by InitTables().
    std::array<std::string, kSuits> MarkName;
    std::array<std::string, kRanks> NumberName;
    std::array<CharaEntry, kSeats> Chara;
    std::array<std::int16_t, kSeats> TeamOf{};
    std::array<std::int16_t, kSeats> PhaseLeft{};
    std::array<std::int16_t, kSeats> PhaseTop{};

    // The game itself. Everything starts at zero.
    std::array<CardCode, kPackSize> Deck{};
    CardCode Tefuda[kHandSlots][kSeats]{}; // [slot 0..12][seat 0..3]
    std::array<CardCode, kSeats> Bafuda{}; // card each seat played this trick
    std::array<std::int16_t, 2> Mark{}; // [0] lead suit (-1 none), [1] trump suit
    std::array<std::int16_t, 2> WinCount{};
    std::array<std::int16_t, 2> Point{};
    std::int16_t Turn = 0;
    std::int16_t PlayCount = 0;
    std::int16_t TrickNo = 0;
    std::int16_t SelectedIndex = 0;
    std::int16_t TitleWait = 0;
    std::string WavePath;
    std::string MidiPath;
    std::string PicturePath;
};

// Fills the constant tables of `g` (names, pictures, lines, teams, frame places).
void InitTables(GameState& g);

} // namespace modProg
