#include "Engine.h"

#include "Check.h"

#include <bit>

namespace modProg {

Engine::Engine(GameState& state, TableWindow& table, Media& media, EventPump& events, Random& random)
    : g_(state), table_(table), media_(media), events_(events), random_(random), seen_(table.Seen()),
      heard_(media.Heard())
{
}

void Engine::AddListener(GameListener* listener)
{
    listeners_.push_back(listener);
}

void Engine::RemoveListener(GameListener* listener)
{
    std::erase(listeners_, listener);
}

GameEvent Engine::Event(GameEventKind kind, int seat, int team)
{
    GameEvent event;
    event.kind = kind;
    event.seat = seat;
    event.team = team;
    return event;
}

void Engine::Tell(const GameEvent& event)
{
    for (GameListener* listener : listeners_) {
        listener->OnGameEvent(event);
    }
}

// The score line has just been shown with new points.
void Engine::TellPoints(GameEventKind kind, int team, int gained)
{
    GameEvent event = Event(kind, -1, team);
    event.gained = gained;
    event.counts = {g_.Point[0], g_.Point[1]};
    Tell(event);
}

namespace {

std::uint64_t CardBit(CardCode code)
{
    return std::uint64_t{1} << PackIndex(code);
}

constexpr std::uint64_t kAllCards = (std::uint64_t{1} << kPackSize) - 1;

} // namespace

// Debug builds only: the 52 cards are all somewhere (in a hand, on the table
// or in a trick already settled this round), and none is there twice. Right
// after the deal the table still shows the last trick of the round before,
// so it does not count then.
void Engine::CheckCardsConserved(bool withTable) const
{
    std::uint64_t seen = 0;
    bool twice = false;
    bool junk = false;
    auto count = [&](CardCode code) {
        if (code == kNoCard) {
            return;
        }
        if (!IsCard(code)) {
            junk = true;
            return;
        }
        const std::uint64_t bit = CardBit(code);
        twice = twice || (seen & bit) != 0;
        seen |= bit;
    };
    for (const auto& slot : g_.Tefuda) {
        for (const CardCode code : slot) {
            count(code);
        }
    }
    if (withTable) {
        for (const CardCode code : g_.Bafuda) {
            count(code);
        }
    }
    TREVANTA_CHECK(!junk, "a hand or the table holds a code that is no card");
    TREVANTA_CHECK(!twice, "a card is in two places at once");
    TREVANTA_CHECK((seen & playedCards_) == 0, "a card of a settled trick came back");
    TREVANTA_CHECK((seen | playedCards_) == kAllCards, "a card went missing");
    TREVANTA_CHECK(std::popcount(seen) + std::popcount(playedCards_) == kPackSize, "the pack does not hold 52 cards");
}

void Engine::NoteTrickSettled()
{
    for (const CardCode code : g_.Bafuda) {
        if (IsCard(code)) {
            playedCards_ |= CardBit(code);
        }
    }
}

} // namespace modProg
