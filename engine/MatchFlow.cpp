// A whole match: rounds until a team has the winning points.
#include "Engine.h"

#include "Rules.h"

namespace modProg {

void Engine::PlayMatch()
{
    // A fresh table shows no counts yet.
    shownWinCount_.reset();
    table_.HideMain();
    SetupTable();
    g_.Point = {0, 0};
    ShowPoint();
    TellPoints(GameEventKind::MatchBegan, -1, 0);
    table_.ShowMain();

    do {
        DealRound();
        ShowPoint();
        g_.TrickNo = 1;
        table_.SetBgmCheckEnabled(true);
        media_.PlayMidi(TunePath());
        do {
            PlayTrick();
            g_.TrickNo = static_cast<std::int16_t>(g_.TrickNo + 1);
        } while (g_.TrickNo <= kTricksPerRound);
        table_.SetBgmCheckEnabled(false);
        media_.PlayMidi({});
        SettleRound();
    } while (!MatchOver(g_));

    Tell(Event(GameEventKind::MatchWon, -1, MatchWinner(g_)));
}

} // namespace modProg
