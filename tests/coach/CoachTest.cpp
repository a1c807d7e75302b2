// The coach: what its view holds, that its hint is a card the rules allow and
// the best one where the cards are known, that asking changes nothing of the
// game, that the look back finds a clearly worse play, and what the
// front-ends' coaches follow of the game (the turns and the round finished).
#include "Coach.h"
#include "CoachFollower.h"
#include "CoachSeat.h"
#include "CoachTexts.h"
#include "PlayerView.h"
#include "Rules.h"
#include "SimPorts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using coach::CardCode;
using coach::PlayerView;
using modProg::MakeCard;

constexpr int kFire = 0;
constexpr int kEarth = 1;
constexpr int kWind = 2;
constexpr int kWater = 3;

// Ranks as the table names them, １ to 13.
CardCode C(int suit, int shownRank)
{
    return MakeCard(suit, shownRank - 1);
}

coach::CoachOptions Quick()
{
    coach::CoachOptions options;
    options.deals = 12;
    return options;
}

// Everything said during a round, and the state as it was dealt.
class EventLog final : public modProg::GameListener {
public:
    explicit EventLog(const modProg::GameState& g) : g_(g) {}
    void OnGameEvent(const modProg::GameEvent& event) override
    {
        if (event.kind == modProg::GameEventKind::Dealt) {
            dealt = g_;
            events.clear();
        }
        modProg::GameEvent kept = event;
        kept.text = {};
        events.push_back(kept);
    }
    modProg::GameState dealt;
    std::vector<modProg::GameEvent> events;

private:
    const modProg::GameState& g_;
};

// At each of the recorded seat's turns: the view beside the true hands.
class TurnChecker final : public modProg::GameListener {
public:
    TurnChecker(const modProg::GameState& g, const coach::CoachRecorder& recorder, unsigned ruleSeats = coach::kAllSeats)
        : g_(g), recorder_(recorder), ruleSeats_(ruleSeats)
    {
    }
    void OnGameEvent(const modProg::GameEvent& event) override
    {
        const PlayerView& view = recorder_.View();
        if (event.kind != modProg::GameEventKind::TurnBegan || event.seat != view.seat) {
            return;
        }
        ++turns;
        coach::HiddenHands truth;
        std::set<CardCode> hidden;
        std::vector<CardCode> own;
        for (int slot = 0; slot < modProg::kHandSlots; ++slot) {
            for (int seat = 0; seat < modProg::kSeats; ++seat) {
                const CardCode card = g_.Tefuda[slot][seat];
                if (card == modProg::kNoCard) {
                    continue;
                }
                if (seat == view.seat) {
                    own.push_back(card);
                } else {
                    truth[seat < view.seat ? seat : seat - 1].push_back(card);
                    hidden.insert(card);
                }
            }
        }
        std::sort(own.begin(), own.end());
        EXPECT_EQ(view.hand, own);
        for (const coach::Play& play : view.plays) {
            EXPECT_EQ(hidden.count(play.card), 0u) << "a card still in a character's hand shows as played";
        }
        // The card that named the trump: the dealer played it, or holds it still.
        EXPECT_EQ(modProg::SuitOf(view.trumpCard), view.trump);
        bool dealerHasIt = false;
        for (int slot = 0; slot < modProg::kHandSlots; ++slot) {
            dealerHasIt = dealerHasIt || g_.Tefuda[slot][view.dealer] == view.trumpCard;
        }
        for (const coach::Play& play : view.plays) {
            dealerHasIt = dealerHasIt || (play.seat == view.dealer && play.card == view.trumpCard);
        }
        EXPECT_TRUE(dealerHasIt) << "the announced card is not the dealer's";
        EXPECT_EQ(coach::SeatOnTurn(view), view.seat);
        EXPECT_TRUE(coach::MeetsEvidence(view, truth, ruleSeats_)) << "the evidence ruled out the true deal";
        ruledOutByEverySeat += coach::MeetsEvidence(view, truth) ? 0 : 1;
    }
    int turns = 0;
    int ruledOutByEverySeat = 0; // turns where reading every seat as the rule's would rule out the truth

private:
    const modProg::GameState& g_;
    const coach::CoachRecorder& recorder_;
    unsigned ruleSeats_;
};

// A whole match through the engine, seat 3 by the random chooser.
struct Table {
    explicit Table(std::uint64_t seed)
        : chooser(table, seed), random(seed), engine(state, table, media, chooser, random), recorder(state)
    {
        modProg::InitTables(state);
        chooser.Attach(engine);
        engine.AddListener(&recorder);
    }
    modProg::GameState state;
    sim::NullTable table;
    sim::NullMedia media;
    sim::AutoChooser chooser;
    modProg::Rng random;
    modProg::Engine engine;
    coach::CoachRecorder recorder;
};

TEST(CoachView, HoldsOnlyWhatThePlayerSawAndNeverRulesOutTheTruth)
{
    Table table(2024);
    TurnChecker checker(table.state, table.recorder);
    table.engine.AddListener(&checker);
    table.engine.PlayMatch();
    EXPECT_GE(checker.turns, 13 * 3);
}

// A match with seat 3 by the characters' rule, so that every seat but those
// the coach takes plays by it, as the coach's evidence expects of them.
struct RuleTable {
    explicit RuleTable(std::uint64_t seed)
        : recorder(state), seat3(table, seed, sim::SeatPlayer::Rule, recorder, Quick()), random(seed),
          engine(state, table, media, seat3, random), coachSeats(state, Quick())
    {
        modProg::InitTables(state);
        seat3.Attach(engine);
    }
    modProg::GameState state;
    sim::NullTable table;
    sim::NullMedia media;
    coach::CoachRecorder recorder;
    sim::ChosenPlay seat3;
    modProg::Rng random;
    modProg::Engine engine;
    sim::CoachSeats coachSeats;
};

TEST(CoachView, OfACharactersSeatNeverRulesOutTheTruth)
{
    RuleTable table(77);
    coach::CoachRecorder seat0(table.state, 0);
    TurnChecker checker(table.state, seat0);
    table.engine.AddListener(&seat0);
    table.engine.AddListener(&checker);
    table.engine.PlayMatch();
    EXPECT_GE(checker.turns, 13 * 3);
}

// Beside a seat the rule does not play (seat 3 at random), only the
// characters' follows are evidence: read as the rule's, the random seat's
// would rule out the true deal.
TEST(CoachView, ASeatOffTheRuleIsNoEvidence)
{
    Table table(2024);
    coach::CoachRecorder seat0(table.state, 0);
    TurnChecker checker(table.state, seat0, coach::kAllSeats & ~(1u << modProg::kHumanSeat));
    table.engine.AddListener(&seat0);
    table.engine.AddListener(&checker);
    table.engine.PlayMatch();
    EXPECT_GE(checker.turns, 13 * 3);
    EXPECT_GT(checker.ruledOutByEverySeat, 0);
}

// Before each turn of a seat the coach plays, the cards the rules allow it;
// then the card it played must be one of them.
class AllowedChecker final : public modProg::GameListener {
public:
    explicit AllowedChecker(const modProg::GameState& g) : g_(g) {}
    void OnGameEvent(const modProg::GameEvent& event) override
    {
        if (event.seat < 0 || event.seat >= modProg::kHumanSeat) {
            return;
        }
        if (event.kind == modProg::GameEventKind::TurnBegan) {
            allowed_.clear();
            const modProg::SuitsHeld held = modProg::SuitsInHand(g_, event.seat);
            for (int slot = 0; slot < modProg::kHandSlots; ++slot) {
                const CardCode card = g_.Tefuda[slot][event.seat];
                if (card != modProg::kNoCard && modProg::Playable(g_, held, card)) {
                    allowed_.insert(card);
                }
            }
        } else if (event.kind == modProg::GameEventKind::CardPlayed) {
            ++plays;
            EXPECT_EQ(allowed_.count(event.card), 1u) << "seat " << event.seat << " played a card the rules refuse";
        }
    }
    int plays = 0;

private:
    const modProg::GameState& g_;
    std::set<CardCode> allowed_;
};

TEST(CoachSeats, PlayOnlyCardsTheRulesAllow)
{
    RuleTable table(31);
    AllowedChecker checker(table.state);
    for (int seat = 0; seat < modProg::kHumanSeat; ++seat) {
        table.engine.AddListener(&table.coachSeats.Take(seat));
    }
    table.engine.AddListener(&checker);
    table.engine.SetCardPicker(&table.coachSeats);
    table.engine.PlayMatch();
    table.engine.PlayMatch();
    // A match lasts a round at least: 13 cards from each of the three seats.
    EXPECT_GE(checker.plays, 2 * 13 * 3);
}

// A picker that answers -1 leaves the game exactly as it is without one:
// the characters' rule plays and draws as always.
TEST(CoachSeats, APickerThatPassesChangesNothing)
{
    class Passing final : public modProg::CardPicker {
    public:
        int PickSlot(int /*seat*/) override
        {
            ++asked;
            return -1;
        }
        int asked = 0;
    };
    // Every event with its text, one line each.
    class Told final : public modProg::GameListener {
    public:
        void OnGameEvent(const modProg::GameEvent& e) override
        {
            std::ostringstream line;
            line << static_cast<int>(e.kind) << ' ' << e.seat << ' ' << e.team << ' ' << e.card << ' ' << e.slot << ' '
                 << e.suit << ' ' << e.line << ' ' << e.gained << ' ' << e.counts[0] << ' ' << e.counts[1] << ' '
                 << e.text << '\n';
            text += line.str();
        }
        std::string text;
    };
    Table plain(5);
    Table passed(5);
    Told plainTold;
    Told passedTold;
    plain.engine.AddListener(&plainTold);
    passed.engine.AddListener(&passedTold);
    Passing passing;
    passed.engine.SetCardPicker(&passing);
    for (int match = 0; match < 2; ++match) {
        plain.engine.PlayMatch();
        passed.engine.PlayMatch();
    }
    EXPECT_GT(passing.asked, 0);
    EXPECT_FALSE(plainTold.text.empty());
    EXPECT_EQ(plainTold.text, passedTold.text);
}

TEST(CoachView, ReshuffledHiddenCardsGiveTheSameViewAndAnswer)
{
    Table table(77);
    EventLog log(table.state);
    table.engine.AddListener(&log);
    // One round, stopped at the player's sixth turn.
    struct StopAt final : modProg::GameListener {
        int turns = 0;
        void OnGameEvent(const modProg::GameEvent& event) override
        {
            if (event.kind == modProg::GameEventKind::TurnBegan && event.seat == modProg::kHumanSeat && ++turns == 6) {
                throw 0;
            }
        }
    } stop;
    table.engine.AddListener(&stop);
    try {
        table.engine.PlayMatch();
    } catch (int) {
    }
    const PlayerView seen = table.recorder.View();
    ASSERT_EQ(seen.hand.size(), 8u);

    // The characters' cards dealt otherwise: the announced card stays with
    // the dealer, everything else of seats 0..2 changes places.
    modProg::GameState other = log.dealt;
    const int dealer = log.events.front().seat;
    std::vector<CardCode*> movable;
    for (int slot = 0; slot < modProg::kHandSlots; ++slot) {
        for (int seat = 0; seat < 3; ++seat) {
            CardCode& card = other.Tefuda[slot][seat];
            if (card != other.Deck[(modProg::kHandSlots - 1) * modProg::kSeats + dealer]) {
                movable.push_back(&card);
            }
        }
    }
    std::vector<CardCode> cards;
    for (CardCode* card : movable) {
        cards.push_back(*card);
    }
    std::rotate(cards.begin(), cards.begin() + 7, cards.end());
    for (std::size_t i = 0; i < movable.size(); ++i) {
        *movable[i] = cards[i];
    }
    ASSERT_NE(other.Tefuda[0][0], log.dealt.Tefuda[0][0]);

    coach::CoachRecorder replay(other);
    for (const modProg::GameEvent& event : log.events) {
        replay.OnGameEvent(event);
    }
    EXPECT_EQ(replay.View(), seen);
    const coach::Advice a = coach::Advise(seen, Quick());
    const coach::Advice b = coach::Advise(replay.View(), Quick());
    EXPECT_EQ(a.best, b.best);
    EXPECT_EQ(a.marginTricks, b.marginTricks);
}

// A round's first trick: the player holds `hand`, the characters before the
// player have played `trick` (seats 0, 1, 2), the trump is water.
PlayerView FirstTrick(std::vector<CardCode> hand, std::vector<CardCode> trick)
{
    PlayerView view;
    view.trump = kWater;
    // The dealer's seat makes the seat before the player lead.
    view.dealer = trick.empty() ? 2 : (3 - static_cast<int>(trick.size()) + 3) % 4;
    std::sort(hand.begin(), hand.end());
    view.hand = hand;
    int seat = coach::FirstLeader(view);
    int order = 1;
    for (const CardCode card : trick) {
        view.plays.push_back({seat, card, 1, order++});
        seat = (seat + 1) % 4;
    }
    return view;
}

TEST(CoachHint, IsAlwaysACardTheRuleAllows)
{
    const std::vector<CardCode> mixed = {C(kFire, 2),  C(kFire, 9),  C(kEarth, 4), C(kEarth, 13), C(kWind, 1),
                                         C(kWind, 7),  C(kWind, 12), C(kWater, 3), C(kWater, 8),  C(kWater, 11),
                                         C(kEarth, 6), C(kFire, 13), C(kWind, 3)};
    const std::vector<CardCode> noFire = {C(kEarth, 1), C(kEarth, 2), C(kEarth, 3), C(kEarth, 5), C(kEarth, 7),
                                          C(kWind, 2),  C(kWind, 4),  C(kWind, 5),  C(kWind, 6),  C(kWind, 8),
                                          C(kWater, 2), C(kWater, 9), C(kWater, 13)};
    const std::vector<CardCode> neither = {C(kEarth, 1), C(kEarth, 2), C(kEarth, 3), C(kEarth, 5), C(kEarth, 7),
                                           C(kWind, 2),  C(kWind, 4),  C(kWind, 5),  C(kWind, 6),  C(kWind, 8),
                                           C(kWind, 9),  C(kWind, 10), C(kWind, 11)};
    const std::vector<CardCode> fireLead = {C(kFire, 5), C(kFire, 10), C(kFire, 12)};
    struct Case {
        const char* name;
        std::vector<CardCode> hand;
        std::vector<CardCode> trick;
        std::vector<CardCode> allowed;
    };
    const std::vector<Case> cases = {
        {"leading: anything", mixed, {}, mixed},
        {"following: the lead suit or a trump", mixed, fireLead,
         {C(kFire, 2), C(kFire, 9), C(kFire, 13), C(kWater, 3), C(kWater, 8), C(kWater, 11)}},
        {"no lead suit: forced to trump", noFire, fireLead, {C(kWater, 2), C(kWater, 9), C(kWater, 13)}},
        {"neither: free", neither, fireLead, neither},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayerView view = FirstTrick(c.hand, c.trick);
        ASSERT_EQ(coach::SeatOnTurn(view), modProg::kHumanSeat);
        const coach::Advice advice = coach::Advise(view, Quick());
        std::set<CardCode> offered;
        for (const coach::CandidateCard& candidate : advice.candidates) {
            offered.insert(candidate.card);
        }
        EXPECT_EQ(offered, std::set<CardCode>(c.allowed.begin(), c.allowed.end()));
        EXPECT_EQ(offered.count(advice.best), 1u);
        EXPECT_EQ(advice.candidates.front().card, advice.best);
    }
}

// Trick 12: the player, last to play, holds 火13 and 水13 (water is trump);
// リシア led 火5, ゾルタ played 火2 and トキマル's 火12 wins so far. The three
// cards left with the characters are all of earth. 火13 takes this trick and
// the top trump the last; the trump takes this one but leaves 火13 to lose
// to リシア's earth lead, unless ゾルタ holds the highest earth card.
struct EndPosition {
    PlayerView view;
    coach::HiddenHands truth{{{C(kEarth, 2)}, {C(kEarth, 3)}, {C(kEarth, 4)}}};

    EndPosition()
    {
        view.trump = kWater;
        view.dealer = 3;
        view.hand = {C(kFire, 13), C(kWater, 13)};
        const std::set<CardCode> endCards = {C(kFire, 5),  C(kFire, 2),  C(kFire, 12), C(kFire, 13),
                                             C(kWater, 13), C(kEarth, 2), C(kEarth, 3), C(kEarth, 4)};
        // Eleven tricks of the other cards, suit by suit (wind, water, earth,
        // fire), each seat in turn from リシア.
        std::vector<CardCode> rest;
        for (const int suit : {kWind, kWater, kEarth, kFire}) {
            for (int rank = 1; rank <= 13; ++rank) {
                if (endCards.count(C(suit, rank)) == 0) {
                    rest.push_back(C(suit, rank));
                }
            }
        }
        modProg::GameState g;
        modProg::InitTables(g);
        g.Mark[1] = kWater;
        for (int trick = 1; trick <= 11; ++trick) {
            g.Bafuda.fill(modProg::kNoCard);
            for (int seat = 0; seat < 4; ++seat) {
                const CardCode card = rest[(trick - 1) * 4 + seat];
                view.plays.push_back({seat, card, trick, seat + 1});
                g.Bafuda[seat] = card;
            }
            g.Mark[0] = static_cast<std::int16_t>(modProg::SuitOf(view.plays[(trick - 1) * 4].card));
            g.PlayCount = 5;
            const int winner = modProg::LeaderOfTrick(g)->seat;
            view.trickWinners.push_back(winner);
            ++view.tricks[g.TeamOf[winner]];
        }
        view.plays.push_back({0, C(kFire, 5), 12, 1});
        view.plays.push_back({1, C(kFire, 2), 12, 2});
        view.plays.push_back({2, C(kFire, 12), 12, 3});
    }
};

TEST(CoachHint, FindsTheWinningLineWhenEveryCardIsKnown)
{
    const EndPosition end;
    ASSERT_EQ(coach::SeatOnTurn(end.view), modProg::kHumanSeat);
    const coach::Advice advice = coach::AdviseOver(end.view, {end.truth}, Quick());
    EXPECT_EQ(advice.best, C(kFire, 13));
    EXPECT_EQ(advice.second, C(kWater, 13));
    EXPECT_DOUBLE_EQ(advice.candidates.front().tricks, end.view.tricks[0] + 2);
    EXPECT_DOUBLE_EQ(advice.marginTricks, 1.0);
    EXPECT_EQ(coach::ClarityOf(advice), coach::Clarity::Clear);
    // Sampled rather than given, the hidden earth cards lie anywhere: the
    // answer is the same.
    EXPECT_EQ(coach::Advise(end.view, Quick()).best, C(kFire, 13));
}

TEST(CoachLookBack, NamesAClearlyWorsePlay)
{
    const EndPosition end;
    const std::vector<coach::CoachRecorder::Turn> turns = {{end.view, C(kWater, 13)}};
    const std::vector<coach::JudgedTurn> judged = coach::LookBack(turns, Quick());
    ASSERT_EQ(judged.size(), 1u);
    EXPECT_TRUE(judged[0].clearlyWorse);
    EXPECT_EQ(judged[0].trick, 12);
    EXPECT_EQ(judged[0].played, C(kWater, 13));
    EXPECT_EQ(judged[0].best, C(kFire, 13));
    // A whole trick in the deals where ゾルタ's earth card is not the highest.
    EXPECT_GE(judged[0].bestTricks - judged[0].playedTricks, coach::kClearlyWorseTricks);
    EXPECT_EQ(coach::LookBackText(judged).rfind("第12トリック：『水13』より『火13』なら、Redのトリックが約", 0), 0u);

    // The better card played instead: nothing to say.
    const std::vector<coach::CoachRecorder::Turn> good = {{end.view, C(kFire, 13)}};
    EXPECT_EQ(coach::LookBackText(coach::LookBack(good, Quick())), "このラウンドの1手に、はっきりした悪手はありませんでした。");
}

TEST(CoachTexts, SayTheHintTheLastTrickAndTheCardsGone)
{
    const EndPosition end;
    const coach::Advice advice = coach::AdviseOver(end.view, {end.truth}, Quick());
    const std::string hint = coach::HintText(end.view, advice);
    EXPECT_EQ(hint.rfind("おすすめは『火13』。", 0), 0u) << hint;
    EXPECT_NE(hint.find("『水13』より、はっきり良い手です。"), std::string::npos) << hint;

    PlayerView view = FirstTrick({C(kFire, 1)}, {C(kFire, 5), C(kFire, 2), C(kFire, 12)});
    view.plays.push_back({3, C(kFire, 13), 1, 4});
    view.trickWinners.push_back(3);
    EXPECT_EQ(coach::LastTrickText(view), "第1トリック：リシア 火５、ゾルタ 火２、トキマル 火12、あなた 火13。あなたが取りました。");
    EXPECT_EQ(coach::GoneCardsText(view), "火：２ ５ 12 13\n地：なし\n風：なし\n水：なし");
}

// Events as the engine tells them, written a step at a time: the player
// holds fire １ to 13 and plays them in order, seat 2 plays earth and takes
// every trick.
struct Script {
    static constexpr int kCharacter = 2;
    std::vector<modProg::GameEvent> events;
    int trick = 0;

    Script& Add(modProg::GameEventKind kind, int seat, CardCode card = modProg::kNoCard)
    {
        modProg::GameEvent event;
        event.kind = kind;
        event.seat = seat;
        event.card = card;
        events.push_back(event);
        return *this;
    }
    Script& NewMatch() { return Add(modProg::GameEventKind::MatchBegan, -1); }
    Script& Deal()
    {
        trick = 0;
        return Add(modProg::GameEventKind::Dealt, 0);
    }
    Script& TurnOf(int seat) { return Add(modProg::GameEventKind::TurnBegan, seat); }
    Script& Plays(int seat)
    {
        return Add(modProg::GameEventKind::CardPlayed, seat, MakeCard(seat == modProg::kHumanSeat ? kFire : kEarth, trick));
    }
    // Whole tricks: the character's turn and card, then the player's.
    Script& Tricks(int count)
    {
        for (int i = 0; i < count; ++i) {
            TurnOf(kCharacter).Plays(kCharacter).TurnOf(modProg::kHumanSeat).Plays(modProg::kHumanSeat);
            Add(modProg::GameEventKind::TrickWon, kCharacter);
            ++trick;
        }
        return *this;
    }
    Script& Round() { return Deal().Tricks(modProg::kHandSlots); }
};

TEST(CoachFollower, CountsTurnsAndKeepsTheRoundLastFinishedForThisMatch)
{
    modProg::GameState state;
    for (int slot = 0; slot < modProg::kHandSlots; ++slot) {
        state.Tefuda[slot][modProg::kHumanSeat] = MakeCard(kFire, slot);
    }
    constexpr int kCharacter = Script::kCharacter;
    constexpr int kPlayer = modProg::kHumanSeat;
    struct Case {
        const char* name;
        Script script;
        int turn;
        bool playersTurn;
        int finishedRounds;
        std::size_t finishedTurns;
    };
    const std::vector<Case> cases = {
        {"nothing yet", Script{}, 0, false, 0, 0},
        {"a character's turn and card: one turn", Script{}.TurnOf(kCharacter).Plays(kCharacter), 1, false, 0, 0},
        {"the player's turn", Script{}.Deal().TurnOf(kPlayer), 1, true, 0, 0},
        {"the player's card ends it", Script{}.Deal().TurnOf(kPlayer).Plays(kPlayer), 2, false, 0, 0},
        {"twelve tricks finish no round", Script{}.Deal().Tricks(12), 36, false, 0, 0},
        {"the thirteenth trick does", Script{}.Round(), 39, false, 1, 13},
        {"kept past the next deal", Script{}.Round().Deal().TurnOf(kPlayer), 40, true, 1, 13},
        {"a second round", Script{}.Round().Round(), 78, false, 2, 13},
        {"forgotten when a new match begins", Script{}.Round().NewMatch(), 39, false, 0, 0},
        {"and counted afresh", Script{}.Round().NewMatch().Round(), 78, false, 1, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coach::CoachFollower follower(state);
        for (const modProg::GameEvent& event : c.script.events) {
            follower.OnGameEvent(event);
        }
        EXPECT_EQ(follower.Turn(), c.turn);
        EXPECT_EQ(follower.PlayersTurn(), c.playersTurn);
        EXPECT_EQ(follower.FinishedRounds(), c.finishedRounds);
        ASSERT_EQ(follower.FinishedRound().size(), c.finishedTurns);
        // Each of the round's turns as the player saw it, and the card played.
        for (std::size_t i = 0; i < c.finishedTurns; ++i) {
            EXPECT_EQ(follower.FinishedRound()[i].played, MakeCard(kFire, static_cast<int>(i)));
            EXPECT_EQ(follower.FinishedRound()[i].view.hand.size(), c.finishedTurns - i);
        }
    }
}

// The engine's own order of events over two matches: at each round's result
// its 13 turns are there, and the second match starts with none.
TEST(CoachFollower, FollowsTwoMatchesThroughTheEngine)
{
    Table table(31);
    coach::CoachFollower follower(table.state);
    table.engine.AddListener(&follower);
    struct AtResults final : modProg::GameListener {
        explicit AtResults(const coach::CoachFollower& f) : follower(f) {}
        void OnGameEvent(const modProg::GameEvent& event) override
        {
            if (event.kind == modProg::GameEventKind::MatchBegan) {
                EXPECT_EQ(follower.FinishedRounds(), 0);
                EXPECT_TRUE(follower.FinishedRound().empty());
                rounds = 0;
                ++matches;
            } else if (event.kind == modProg::GameEventKind::TurnBegan) {
                EXPECT_EQ(follower.PlayersTurn(), event.seat == modProg::kHumanSeat);
            } else if (event.kind == modProg::GameEventKind::RoundScored) {
                ++rounds;
                ++allRounds;
                EXPECT_EQ(follower.FinishedRounds(), rounds);
                ASSERT_EQ(follower.FinishedRound().size(), 13u);
                for (const coach::CoachRecorder::Turn& turn : follower.FinishedRound()) {
                    EXPECT_NE(turn.played, modProg::kNoCard);
                }
            }
        }
        const coach::CoachFollower& follower;
        int matches = 0;
        int rounds = 0;
        int allRounds = 0;
    } atResults(follower);
    table.engine.AddListener(&atResults);
    table.engine.PlayMatch();
    const int firstMatch = atResults.allRounds;
    table.engine.PlayMatch();
    EXPECT_EQ(atResults.matches, 2);
    EXPECT_GT(firstMatch, 0);
    EXPECT_GT(atResults.allRounds, firstMatch);
}

TEST(CoachSim, AskingForHintsChangesNoTrace)
{
    const std::string dir = ::testing::TempDir();
    const std::string plain = dir + "coach-plain.jsonl";
    const std::string asked = dir + "coach-asked.jsonl";
    const std::string sim = TREVANTA_SIM;
    ASSERT_EQ(std::system((sim + " --matches 2 --seed 5 --trace " + plain + " > /dev/null").c_str()), 0);
    ASSERT_EQ(std::system((sim + " --matches 2 --seed 5 --hints --trace " + asked + " > /dev/null").c_str()), 0);
    const auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const std::string a = read(plain);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, read(asked));
}

} // namespace
