// The simulator's other players of the human's seat, and the random numbers
// of duplicate play.
#pragma once

#include "Coach.h"
#include "ComPlayer.h"
#include "Engine.h"
#include "PlayerView.h"
#include "Rng.h"
#include "Rules.h"
#include "SimPorts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace sim {

// Who plays the human's seat.
enum class SeatPlayer { Random, Rule, Coach };

// Plays the human's seat through the hand list's handlers, as AutoChooser
// does: by the characters' rule (its random leads from its own generator)
// or by the coach's best card, read from the player's view alone.
class ChosenPlay final : public modProg::EventPump {
public:
    ChosenPlay(NullTable& table, std::uint64_t seed, SeatPlayer player, const coach::CoachRecorder& recorder,
               coach::CoachOptions options)
        : table_(table), random_(seed), player_(player), recorder_(recorder), options_(options)
    {
    }

    void Attach(modProg::Engine& engine) { engine_ = &engine; }

    void ProcessEvents() override
    {
        const modProg::GameState& g = engine_->State();
        const int slot = player_ == SeatPlayer::Coach ? CoachSlot(g) : RuleSlot(g);
        table_.SetTefudaSelectedIndex(slot);
        engine_->lstTefuda_Click();
        if (!table_.OutputEnabled()) {
            std::fprintf(stderr, "trevanta-sim: the seat's player chose a card the rules refuse\n");
            std::abort();
        }
        engine_->cmdOutput_Click();
    }

private:
    int RuleSlot(const modProg::GameState& g)
    {
        return modProg::ChooseCard(g, modProg::kHumanSeat, modProg::LeaderOfTrick(g), random_);
    }

    int CoachSlot(const modProg::GameState& g) const
    {
        const coach::Advice advice = coach::Advise(recorder_.View(), options_);
        // The human's hand is packed: list index and slot agree.
        for (int slot = 0; slot < modProg::kHandSlots; ++slot) {
            if (g.Tefuda[slot][modProg::kHumanSeat] == advice.best) {
                return slot;
            }
        }
        return -1;
    }

    NullTable& table_;
    modProg::Rng random_;
    SeatPlayer player_;
    const coach::CoachRecorder& recorder_;
    coach::CoachOptions options_;
    modProg::Engine* engine_ = nullptr;
};

// Plays the characters' seats the coach is given (any of 0..2) through the
// engine's card picker, each from its own seat's view; the rest stay with the
// characters' rule. Each seat's recorder must hear the game's events.
class CoachSeats final : public modProg::CardPicker {
public:
    CoachSeats(const modProg::GameState& g, coach::CoachOptions options)
        : g_(g), recorders_{coach::CoachRecorder(g, 0), coach::CoachRecorder(g, 1), coach::CoachRecorder(g, 2)},
          options_(options)
    {
    }

    // The seat's recorder, to be added as a listener, once the seat is taken.
    coach::CoachRecorder& Take(int seat)
    {
        taken_[seat] = true;
        return recorders_[seat];
    }

    bool Any() const { return taken_[0] || taken_[1] || taken_[2]; }

    int PickSlot(int seat) override
    {
        if (seat < 0 || seat >= 3 || !taken_[seat]) {
            return -1;
        }
        const coach::Advice advice = coach::Advise(recorders_[seat].View(), options_);
        // A character's hand keeps its gaps: look the card up slot by slot.
        for (int slot = 0; slot < modProg::kHandSlots; ++slot) {
            if (advice.best != modProg::kNoCard && g_.Tefuda[slot][seat] == advice.best) {
                return slot;
            }
        }
        return -1;
    }

private:
    const modProg::GameState& g_;
    std::array<coach::CoachRecorder, 3> recorders_;
    std::array<bool, 3> taken_{};
    coach::CoachOptions options_;
};

// Asks the coach at each of the human's turns and heeds nothing: asking must
// change nothing of the game.
class HintAsker final : public modProg::GameListener {
public:
    explicit HintAsker(const coach::CoachRecorder& recorder) : recorder_(recorder) {}

    void OnGameEvent(const modProg::GameEvent& event) override
    {
        if (event.kind == modProg::GameEventKind::TurnBegan && event.seat == modProg::kHumanSeat) {
            asked_ += coach::Advise(recorder_.View()).best != modProg::kNoCard ? 1 : 0;
        }
    }

    std::uint64_t Asked() const { return asked_; }

private:
    const coach::CoachRecorder& recorder_;
    std::uint64_t asked_ = 0;
};

// Duplicate play: every round's deal comes from a stream of its own, seeded
// from the seed, the match and the round, and the characters' leads from
// another; so the same match and round get the same deal however the seats
// played before. (The game's one generator would carry every earlier draw
// into the next deal.) A listener, told before anyone else, switches the
// streams as the round begins and once it is dealt.
class DuplicateRandom final : public modProg::Random, public modProg::GameListener {
public:
    explicit DuplicateRandom(std::uint64_t seed) : seed_(seed) {}

    double Next() override { return current_->Next(); }

    void OnGameEvent(const modProg::GameEvent& event) override
    {
        using Kind = modProg::GameEventKind;
        if (event.kind == Kind::MatchBegan) {
            ++match_;
            round_ = 1;
            deal_.Seed(StreamSeed('d'));
            current_ = &deal_;
        } else if (event.kind == Kind::Dealt) {
            play_.Seed(StreamSeed('p'));
            current_ = &play_;
        } else if (event.kind == Kind::RoundScored) {
            ++round_;
            deal_.Seed(StreamSeed('d'));
            current_ = &deal_;
        }
    }

private:
    std::uint64_t StreamSeed(char stream) const
    {
        std::uint64_t state = seed_;
        modProg::SplitMix64(state);
        state ^= match_ * 0x100000001B3ULL;
        modProg::SplitMix64(state);
        state ^= round_ * 0x9E3779B1ULL + static_cast<std::uint64_t>(stream);
        return modProg::SplitMix64(state);
    }

    std::uint64_t seed_;
    std::uint64_t match_ = 0;
    std::uint64_t round_ = 0;
    modProg::Rng deal_{0};
    modProg::Rng play_{0};
    modProg::Rng* current_ = &deal_;
};

// Red's results round by round, with what a 95 % interval needs.
class RedTally final : public modProg::GameListener {
public:
    void OnGameEvent(const modProg::GameEvent& event) override
    {
        using Kind = modProg::GameEventKind;
        if (event.kind == Kind::TricksCounted) {
            redTricks_ = event.counts[0];
        } else if (event.kind == Kind::RoundScored) {
            tricks.Add(redTricks_);
            points.Add(event.team == 0 ? event.gained : 0);
        } else if (event.kind == Kind::MatchWon) {
            matches.Add(event.team == 0 ? 1 : 0);
        }
    }

    struct Mean {
        double sum = 0;
        double squares = 0;
        double count = 0;
        void Add(double value)
        {
            sum += value;
            squares += value * value;
            count += 1;
        }
        double Value() const { return count > 0 ? sum / count : 0; }
        // Half the width of the normal 95 % interval of the mean.
        double HalfWidth() const
        {
            if (count < 2) {
                return 0;
            }
            const double mean = Value();
            const double variance = (squares - count * mean * mean) / (count - 1);
            return 1.96 * std::sqrt(std::max(variance, 0.0) / count);
        }
    };
    Mean tricks;
    Mean points;
    Mean matches;

private:
    int redTricks_ = 0;
};

} // namespace sim
