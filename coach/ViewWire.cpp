/*
 * Turns a PlayerView, or a list of recorded turns, into space-separated decimal numbers and back.
 * Writer and Reader visit the fields in the same order, with each list preceded by its length, so
 * any change to one must be mirrored in the other. The view's seat is not written, so a view that
 * is read back keeps the default seat.
 */
#include "ViewWire.h"

#include <charconv>

namespace coach {

namespace {

// Each list goes out as its length, then its items; a turn's view and its
// card follow one another.
class Writer {
public:
    void Number(int value)
    {
        // A space goes only between numbers, so the text neither starts nor ends with one.
        if (!text.empty())
            text += ' ';
        text += std::to_string(value);
    }
    template <typename List, typename Each>
    void Items(const List& list, Each each)
    {
        Number(static_cast<int>(list.size()));
        for (const auto& item : list)
            each(item);
    }
    void View(const PlayerView& view)
    {
        Items(view.hand, [this](CardCode card) { Number(card); });
        Items(view.plays, [this](const Play& play) {
            Number(play.seat);
            Number(play.card);
            Number(play.trick);
            Number(play.order);
        });
        Items(view.trickWinners, [this](int seat) { Number(seat); });
        Number(view.trump);
        Number(view.dealer);
        // The trump card is written even when it is kNoCard, so the fields after the lists always
        // come in the same count.
        Number(view.trumpCard);
        for (int count : view.tricks)
            Number(count);
        for (int count : view.points)
            Number(count);
    }

    std::string text;
};

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool Number(int& value)
    {
        while (at_ < text_.size() && text_[at_] == ' ')
            ++at_;
        // from_chars reads an optional minus sign and digits and stops at the next space; anything
        // else, or no digits at all, fails the read.
        const auto [end, error] = std::from_chars(text_.data() + at_, text_.data() + text_.size(), value);
        if (error != std::errc())
            return false;
        at_ = static_cast<std::size_t>(end - text_.data());
        return true;
    }
    // A length no round can reach says the text is not ours.
    bool Length(int& count) { return Number(count) && count >= 0 && count <= 52; }
    bool Card(CardCode& card)
    {
        int value = 0;
        if (!Number(value))
            return false;
        card = static_cast<CardCode>(value);
        return true;
    }
    bool View(PlayerView& view)
    {
        int count = 0;
        if (!Length(count))
            return false;
        // The length was checked against 52 first, so the resize stays bounded even for text that
        // is not a view.
        view.hand.resize(static_cast<std::size_t>(count));
        for (CardCode& card : view.hand)
            if (!Card(card))
                return false;
        if (!Length(count))
            return false;
        view.plays.resize(static_cast<std::size_t>(count));
        // Each play is four numbers in the Writer's order: seat, card, trick, order.
        for (Play& play : view.plays)
            if (!Number(play.seat) || !Card(play.card) || !Number(play.trick) || !Number(play.order))
                return false;
        if (!Length(count))
            return false;
        view.trickWinners.resize(static_cast<std::size_t>(count));
        for (int& seat : view.trickWinners)
            if (!Number(seat))
                return false;
        if (!Number(view.trump) || !Number(view.dealer) || !Card(view.trumpCard))
            return false;
        for (int& value : view.tricks)
            if (!Number(value))
                return false;
        for (int& value : view.points)
            if (!Number(value))
                return false;
        return true;
    }
    bool AtEnd()
    {
        while (at_ < text_.size() && text_[at_] == ' ')
            ++at_;
        // Anything other than spaces left after the last field makes the whole read fail.
        return at_ == text_.size();
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

std::string WriteView(const PlayerView& view)
{
    Writer writer;
    writer.View(view);
    return writer.text;
}

std::optional<PlayerView> ReadView(std::string_view text)
{
    Reader reader(text);
    PlayerView view;
    // A failed read returns nothing rather than a half-filled view.
    if (!reader.View(view) || !reader.AtEnd())
        return std::nullopt;
    return view;
}

std::string WriteTurns(const std::vector<CoachRecorder::Turn>& turns)
{
    Writer writer;
    // A turn list is its length, then for each turn the view's numbers followed by the card
    // played.
    writer.Items(turns, [&writer](const CoachRecorder::Turn& turn) {
        writer.View(turn.view);
        writer.Number(turn.played);
    });
    return writer.text;
}

std::optional<std::vector<CoachRecorder::Turn>> ReadTurns(std::string_view text)
{
    Reader reader(text);
    int count = 0;
    if (!reader.Length(count))
        return std::nullopt;
    // Turns are sized from the checked length, so at most 52 are made before their contents are
    // read.
    std::vector<CoachRecorder::Turn> turns(static_cast<std::size_t>(count));
    for (CoachRecorder::Turn& turn : turns)
        if (!reader.View(turn.view) || !reader.Card(turn.played))
            return std::nullopt;
    if (!reader.AtEnd())
        return std::nullopt;
    return turns;
}

} // namespace coach
