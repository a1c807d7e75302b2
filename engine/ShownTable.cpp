#include "ShownTable.h"

#include <algorithm>

namespace modProg {

ShownTable::ShownTable(const GameState& g, TableWindow& window) : g_(g), window_(window) {}

std::string ShownTable::Reading(TableQuestion question) const
{
    switch (question) {
    case TableQuestion::Cards: {
        std::vector<PlayedCard> played;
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
    }
    return {};
}

void ShownTable::Changed()
{
    if (onChanged) {
        onChanged();
    }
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
    window_.ShowMessageWindow(text);
}

void ShownTable::ShowTalkWindow(int seat, const std::string& speaker, const std::string& picturePath,
                                const std::string& text)
{
    window_.ShowTalkWindow(seat, speaker, picturePath, text);
}

} // namespace modProg
