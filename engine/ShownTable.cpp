/*
 * Sits in front of the real table window. Every call goes to the wrapped window first. Calls that
 * change the phase, the trick's cards, the suits or the team captions also keep a copy of the text
 * and call `Changed`, so `onChanged` can refresh the answers kept by the page. `Reading` builds
 * every answer only from these copies, never from the game state. `OnGameEvent` keeps the last
 * announced lines, newest first. `UnloadMain` clears all copies for the next match.
 */
#include "ShownTable.h"

#include <algorithm>

namespace modProg {

ShownTable::ShownTable(const GameState& g, TableWindow& window) : g_(g), window_(window) {}

std::string ShownTable::Reading(TableQuestion question) const
{
    switch (question) {
    case TableQuestion::Cards: {
        std::vector<PlayedCard> played;
        // Only seats currently shown are read, in the order they appeared. A caption set on a
        // hidden seat is not read.
        for (const int seat : shownSeats_) {
            played.push_back({seat, bafuda_[seat]});
        }
        return TableCardsReading(g_, played);
    }
    case TableQuestion::Suits:
        return SuitsReading(mark_[0], mark_[1]);
    case TableQuestion::Scores:
        return ScoresReading(teamData_[0], teamData_[1]);
    case TableQuestion::Turn:
        return TurnReading(phase_);
    case TableQuestion::Recent:
        return RecentReading(std::vector<std::string>(recent_.begin(), recent_.end()));
    }
    // Reached only for a value outside the listed questions.
    return {};
}

void ShownTable::Changed()
{
    if (onChanged) {
        onChanged();
    }
}

void ShownTable::OnGameEvent(const GameEvent& event)
{
    std::string line = Announcement(g_, event);
    // Events that announce nothing leave the history unchanged and do not call `onChanged`.
    if (line.empty()) {
        return;
    }
    recent_.push_front(std::move(line));
    // Once the history holds more than `kRecentLines`, the oldest line drops; the sixth line
    // pushes out the first.
    if (recent_.size() > kRecentLines) {
        recent_.pop_back();
    }
    Changed();
}

// ---------------------------------------------------------------- kept

void ShownTable::UnloadMain()
{
    window_.UnloadMain();
    // The next match's table starts from nothing shown.
    phase_.clear();
    bafuda_ = {};
    shownSeats_.clear();
    mark_ = {};
    teamData_ = {};
    recent_.clear();
    Changed();
}

void ShownTable::SetPhaseCaption(const std::string& text)
{
    window_.SetPhaseCaption(text);
    phase_ = text;
    Changed();
}

void ShownTable::SetBafudaCaption(int seat, const std::string& text)
{
    window_.SetBafudaCaption(seat, text);
    bafuda_[seat] = text;
    Changed();
}

void ShownTable::SetBafudaVisible(int seat, bool visible)
{
    window_.SetBafudaVisible(seat, visible);
    // A seat is listed at most once. Showing an already shown seat, or hiding a hidden one,
    // changes nothing and skips `Changed`.
    const auto at = std::find(shownSeats_.begin(), shownSeats_.end(), seat);
    if (visible && at == shownSeats_.end()) {
        shownSeats_.push_back(seat);
    } else if (!visible && at != shownSeats_.end()) {
        shownSeats_.erase(at);
    } else {
        return;
    }
    Changed();
}

void ShownTable::SetMarkCaption(int index, const std::string& text)
{
    window_.SetMarkCaption(index, text);
    mark_[index] = text;
    Changed();
}

void ShownTable::SetTeamDataCaption(int index, const std::string& text)
{
    window_.SetTeamDataCaption(index, text);
    teamData_[index] = text;
    Changed();
}

// ---------------------------------------------------------------- passed on

void ShownTable::HideMain()
{
    window_.HideMain();
}

void ShownTable::LoadMain()
{
    window_.LoadMain();
}

void ShownTable::ShowMain()
{
    window_.ShowMain();
}

void ShownTable::SetMainCaption(const std::string& text)
{
    window_.SetMainCaption(text);
}

void ShownTable::SetNameCaption(int seat, const std::string& text)
{
    window_.SetNameCaption(seat, text);
}

void ShownTable::LoadPlayerPicture(int seat, const std::string& path)
{
    window_.LoadPlayerPicture(seat, path);
}

void ShownTable::MovePhaseFrame(int left, int top)
{
    window_.MovePhaseFrame(left, top);
}

void ShownTable::SetPhaseFrameVisible(bool visible)
{
    window_.SetPhaseFrameVisible(visible);
}

void ShownTable::SetBafudaBackColor(int seat, std::uint32_t bgr)
{
    window_.SetBafudaBackColor(seat, bgr);
}

void ShownTable::ClearTefuda()
{
    window_.ClearTefuda();
}

void ShownTable::AddTefudaItem(const std::string& text)
{
    window_.AddTefudaItem(text);
}

void ShownTable::SetTefudaEnabled(bool enabled)
{
    window_.SetTefudaEnabled(enabled);
}

void ShownTable::SetTefudaSelectedIndex(int index)
{
    window_.SetTefudaSelectedIndex(index);
}

void ShownTable::SetTefudaCurrentIndex(int index)
{
    window_.SetTefudaCurrentIndex(index);
}

int ShownTable::TefudaSelectedIndex() const
{
    return window_.TefudaSelectedIndex();
}

void ShownTable::SetOutputEnabled(bool enabled)
{
    window_.SetOutputEnabled(enabled);
}

bool ShownTable::OutputEnabled() const
{
    return window_.OutputEnabled();
}

void ShownTable::SetBgmCheckEnabled(bool enabled)
{
    window_.SetBgmCheckEnabled(enabled);
}

void ShownTable::ShowMessageWindow(const std::string& text)
{
    // The deal's message names the trump, a round's result comes with the
    // points gained; the table shows them only once the message has closed,
    // but the player has been told them now.
    if (g_.Mark[1] >= 0 && g_.Mark[1] < kSuits) {
        // The range check skips the suit name while the trump is unset, for example -1 before a
        // deal.
        mark_[1] = g_.MarkName[g_.Mark[1]];
    }
    // The points are read from the game state at this moment, so a round's gain is already
    // included.
    teamData_[1] = CountText(g_.Point[0], g_.Point[1]);
    Changed();
    // The copies and `onChanged` are updated before the window receives the text, so the answers
    // are current while the message is open.
    window_.ShowMessageWindow(text);
}

void ShownTable::ShowTalkWindow(int seat, const std::string& speaker, const std::string& picturePath,
                                const std::string& text)
{
    window_.ShowTalkWindow(seat, speaker, picturePath, text);
}

} // namespace modProg
