// One trick: each seat plays in turn (the human through the hand list and
// the play button), then the winning card flashes and the trick is counted.
#include "Engine.h"

#include "Check.h"
#include "Rules.h"
#include "Telling.h"
#include "Timing.h"

namespace modProg {

namespace {

// The winning card's label flashes yellow, then white again (&H00BBGGRR&).
constexpr std::uint32_t kFlashColour = 0x0000FFFFu;
constexpr std::uint32_t kPlainColour = 0x00FFFFFFu;
constexpr int kFlashes = 3;

} // namespace

void Engine::PlayTrick()
{
    RefreshTefuda();
    ShowWinCount();
    for (int seat = 0; seat < kSeats; ++seat) {
        g_.Bafuda[seat] = kNoCard;
        table_.SetBafudaVisible(seat, false);
    }
    g_.Mark[0] = -1;
    table_.SetMarkCaption(0, {});
    g_.PlayCount = 1;

    do {
        const int seat = g_.Turn;
        table_.MovePhaseFrame(g_.PhaseLeft[seat], g_.PhaseTop[seat]);
        table_.SetPhaseFrameVisible(true);
        table_.SetTefudaEnabled(true);
        table_.SetOutputEnabled(false);
        if (seen_) {
            table_.SetPhaseCaption(TurnLine(g_, seat));
        }
        Tell(Event(GameEventKind::TurnBegan, seat));

        TREVANTA_CHECK(g_.Bafuda[seat] == kNoCard, "a seat plays twice in one trick");
        playedSlot_ = -1;
        if (seat == kHumanSeat) {
            PlayerTurn();
        } else {
            ComTurn();
        }
        TREVANTA_CHECK(g_.Bafuda[seat] != kNoCard, "a seat played no card");
        if constexpr (kEngineChecks) {
            if (dealt_) {
                CheckCardsConserved(true);
            }
        }

        const bool led = g_.PlayCount == 1;
        if (led) {
            g_.Mark[0] = static_cast<std::int16_t>(SuitOf(g_.Bafuda[seat]));
            // Always a card in the game; -1 only if a seat had nothing to play.
            if (g_.Mark[0] >= 0) {
                table_.SetMarkCaption(0, g_.MarkName[g_.Mark[0]]);
            }
        }
        if (playedSlot_ >= 0) {
            GameEvent played = Event(GameEventKind::CardPlayed, seat);
            played.card = g_.Bafuda[seat];
            played.slot = playedSlot_;
            played.suit = led ? g_.Mark[0] : -1;
            Tell(played);
        }
        media_.Wait(kAfterPlayMs);
        g_.PlayCount = static_cast<std::int16_t>(g_.PlayCount + 1);
        g_.Turn = static_cast<std::int16_t>((seat + 1) % kSeats);
    } while (g_.PlayCount <= kSeats);

    SettleTrick();

    if constexpr (kEngineChecks) {
        NoteTrickSettled();
    }
}

void Engine::PlayerTurn()
{
    table_.SetOutputEnabled(false);
    table_.SetTefudaSelectedIndex(-1);
    // The keys start from the first card the rule allows, not from the top.
    table_.SetTefudaCurrentIndex(FirstPlayableSlot(g_, kHumanSeat));
    g_.SelectedIndex = -1;

    // Only cmdOutput_Click, run from inside the event processing, ends this.
    while (g_.SelectedIndex == -1) {
        events_.ProcessEvents();
    }

    PlayCardSound();

    const int seat = g_.Turn;
    const int selected = g_.SelectedIndex;
    TREVANTA_CHECK(selected >= 0 && selected < kHandSlots && g_.Tefuda[selected][seat] != kNoCard,
                   "the human confirmed a slot without a card");
    playedSlot_ = selected;

    g_.Bafuda[seat] = g_.Tefuda[selected][seat];
    // The human's hand stays packed so that list index and slot agree.
    for (int slot = selected; slot < kHandSlots - 1; ++slot) {
        g_.Tefuda[slot][seat] = g_.Tefuda[slot + 1][seat];
    }
    g_.Tefuda[kHandSlots - 1][seat] = kNoCard;
    RefreshTefuda();
    ShowBafuda(seat);
}

// The play button is on only for a card the rules allow. Outside the human's
// turn a click changes nothing.
void Engine::lstTefuda_Click()
{
    if (g_.Turn != kHumanSeat) {
        return;
    }
    const int index = table_.TefudaSelectedIndex();
    if (index < 0 || index >= kHandSlots) {
        return;
    }
    // List index and slot agree: the human's hand is packed.
    table_.SetOutputEnabled(Playable(g_, kHumanSeat, index));
}

void Engine::cmdOutput_Click()
{
    table_.SetOutputEnabled(false);
    g_.SelectedIndex = static_cast<std::int16_t>(table_.TefudaSelectedIndex());
}

std::string Engine::JudgeTrick() const
{
    return TrickStatusText(LeaderOfTrick(g_));
}

void Engine::SettleTrick()
{
    table_.SetPhaseCaption({});
    table_.SetPhaseFrameVisible(false);

    const std::optional<TrickLeader> winner = LeaderOfTrick(g_);
    if (!winner) {
        // Only a trick without a lead card, which the game never plays.
        return;
    }
    for (int flash = 0; flash < kFlashes; ++flash) {
        PlayTrickSound();
        table_.SetBafudaBackColor(winner->seat, kFlashColour);
        if (flash == 0) {
            Tell(Event(GameEventKind::TrickWon, winner->seat, winner->team));
        }
        media_.Wait(kFlashHalfMs);
        table_.SetBafudaBackColor(winner->seat, kPlainColour);
        media_.Wait(kFlashHalfMs);
    }

    g_.WinCount[winner->team] = static_cast<std::int16_t>(g_.WinCount[winner->team] + 1);
    // The seat after the winner leads next, not the winner.
    g_.Turn = static_cast<std::int16_t>((winner->seat + 1) % kSeats);
    ShowWinCount();
}

} // namespace modProg
