// The display procedures: the table window kept in step with the state.
#include "Engine.h"

#include "DataFiles.h"
#include "Telling.h"
#include "Title.h"

namespace modProg {

void Engine::SetupTable()
{
    table_.LoadMain();
    for (int seat = 0; seat < kSeats; ++seat) {
        table_.SetBafudaVisible(seat, false);
        table_.LoadPlayerPicture(seat, PicturePath(seat));
        table_.SetNameCaption(seat, g_.Chara[seat].Name);
    }
    table_.ClearTefuda();
    table_.SetMarkCaption(0, {});
    table_.SetMarkCaption(1, {});
    table_.SetPhaseFrameVisible(false);
    table_.SetMainCaption(kTitleLine);
    table_.SetPhaseCaption({});
}

void Engine::RefreshTefuda()
{
    table_.ClearTefuda();
    if (!seen_) {
        return;
    }
    for (int slot = 0; slot < kHandSlots; ++slot) {
        const CardCode code = g_.Tefuda[slot][kHumanSeat];
        if (code != kNoCard) {
            table_.AddTefudaItem(CardName(g_, code));
        }
    }
}

void Engine::ShowBafuda(int seat)
{
    if (seen_) {
        table_.SetBafudaCaption(seat, CardName(g_, g_.Bafuda[seat]));
    }
    table_.SetBafudaVisible(seat, true);
}

void Engine::ShowWinCount()
{
    const std::array<int, 2> counts{g_.WinCount[0], g_.WinCount[1]};
    if (seen_) {
        table_.SetTeamDataCaption(0, CountText(counts[0], counts[1]));
    }
    // Told only when the numbers change: the counts are redrawn at every trick.
    if (counts != shownWinCount_) {
        shownWinCount_ = counts;
        GameEvent event = Event(GameEventKind::TricksCounted);
        event.counts = counts;
        Tell(event);
    }
}

void Engine::ShowPoint()
{
    if (seen_) {
        table_.SetTeamDataCaption(1, CountText(g_.Point[0], g_.Point[1]));
    }
}

bool Engine::MessageRead() const
{
    return seen_ || !listeners_.empty();
}

void Engine::ShowMessage(const std::string& text)
{
    GameEvent shown = Event(GameEventKind::MessageShown);
    shown.text = text;
    Tell(shown);
    table_.ShowMessageWindow(text);
}

void Engine::ShowTalk(int seat, int line)
{
    const std::string& text = g_.Chara[seat].Talk[line];
    GameEvent said = Event(GameEventKind::LineSaid, seat);
    said.line = line;
    said.text = text;
    Tell(said);
    if (seen_) {
        table_.ShowTalkWindow(seat, g_.Chara[seat].Name, PicturePath(seat), text);
    }
}

std::string Engine::PicturePath(int seat) const
{
    return g_.PicturePath + g_.Chara[seat].Picture;
}

// The folders end in a separator already; the card sound and the tune add
// one more, the trick sound none, as the game has always built them.
void Engine::PlayCardSound()
{
    if (heard_) {
        media_.PlayWave(g_.WavePath + "/" + DataFiles::kCardSound, kSoundOnce);
    }
}

void Engine::PlayTrickSound()
{
    if (heard_) {
        media_.PlayWave(g_.WavePath + DataFiles::kTrickSound, kSoundOnce);
    }
}

std::string Engine::TunePath() const
{
    return g_.MidiPath + "/" + DataFiles::kTune;
}

} // namespace modProg
