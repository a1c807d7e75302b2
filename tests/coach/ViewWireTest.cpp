// The view handed to the page's coach in its worker comes back exactly, and
// text that is not a view is refused rather than searched.
#include "ViewWire.h"

#include <gtest/gtest.h>

namespace {

coach::PlayerView MidRound()
{
    coach::PlayerView view;
    view.hand = {3, 17, 30, 44};
    view.plays = {{1, 12, 1, 1}, {2, 5, 1, 2}, {3, 9, 1, 3}, {0, 0, 1, 4}, {1, 51, 2, 1}};
    view.trickWinners = {1};
    view.trump = 2;
    view.dealer = 0;
    view.trumpCard = 40;
    view.tricks = {1, 0};
    view.points = {3, 6};
    return view;
}

TEST(ViewWire, ViewsAndTurnsComeBackExactly)
{
    const coach::PlayerView empty;
    const coach::PlayerView mid = MidRound();
    for (const coach::PlayerView& view : {empty, mid}) {
        const auto read = coach::ReadView(coach::WriteView(view));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, view);
    }
    const std::vector<coach::CoachRecorder::Turn> turns{{empty, 7}, {mid, 44}};
    const auto read = coach::ReadTurns(coach::WriteTurns(turns));
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 2U);
    EXPECT_EQ((*read)[1].view, mid);
    EXPECT_EQ((*read)[1].played, 44);
    EXPECT_TRUE(coach::ReadTurns("0").has_value());
}

TEST(ViewWire, RefusesWhatIsNotAView)
{
    const std::string whole = coach::WriteView(MidRound());
    for (const std::string& text : {std::string(), std::string("x"), whole.substr(0, whole.size() / 2),
                                    whole + " 5", std::string("99 1 2")}) {
        EXPECT_FALSE(coach::ReadView(text).has_value()) << text;
    }
    EXPECT_FALSE(coach::ReadTurns("1 " + whole).has_value()); // a turn without its card
}

} // namespace
