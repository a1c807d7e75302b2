// The play rule through real clicks on the table window: the hand list
// judges each selection, the button confirms one card, and nothing gets
// through while it is not the player's turn or a modal window is open.
#include "MatchDriver.h"
#include "frmMsg.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace trevanta;
using namespace trevanta::test;

namespace {

class PlayRule : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ShowTableWithThreeCards(game));
        game.State().Turn = modProg::kHumanSeat;
    }

    frmMain* Form() { return game.Table().Main(); }
    HandList* List() { return Form()->lstTefuda; }
    QPushButton* Button() { return Form()->cmdOutput; }

    Game game{12345};
};

} // namespace

TEST_F(PlayRule, EachSelectionIsJudgedAndARefusedCardDisablesTheButton)
{
    ClickItem(List(), 0); // lead suit: accepted
    EXPECT_TRUE(Button()->isEnabled());
    ClickItem(List(), 1); // neither lead nor trump while holding both: refused
    EXPECT_FALSE(Button()->isEnabled());
    ClickItem(List(), 2); // trump: accepted
    EXPECT_TRUE(Button()->isEnabled());

    // The keyboard moves the selection too, and each move is judged.
    List()->setFocus();
    QTest::keyClick(List(), Qt::Key_Up);
    EXPECT_EQ(List()->SelectedIndex(), 1);
    EXPECT_FALSE(Button()->isEnabled());

    // A press below the last card keeps the selection and the button's state.
    ClickItem(List(), 0);
    ASSERT_TRUE(Button()->isEnabled());
    ClickAt(List()->viewport(), QPoint(10, List()->viewport()->height() - 3));
    EXPECT_EQ(List()->SelectedIndex(), 0);
    EXPECT_TRUE(Button()->isEnabled());

    // Ctrl does not take the selected card away, by mouse or by Space.
    QWidget* top = Form();
    const QPoint first = List()->viewport()->mapTo(top, List()->visualItemRect(List()->item(0)).center());
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::ControlModifier, first);
    EXPECT_EQ(List()->SelectedIndex(), 0);
    EXPECT_TRUE(Button()->isEnabled());
    List()->setFocus();
    QTest::keyClick(List(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(List()->SelectedIndex(), 0);
    EXPECT_TRUE(Button()->isEnabled());
}

TEST_F(PlayRule, ClicksWhileAnotherSeatPlaysDoNothing)
{
    game.State().Turn = 0;
    game.State().SelectedIndex = -1;
    for (int row = 0; row < 3; ++row) {
        ClickItem(List(), row);
        EXPECT_FALSE(Button()->isEnabled());
        Click(Button());
    }
    EXPECT_EQ(game.State().SelectedIndex, -1);
}

TEST_F(PlayRule, ADoubleClickOnTheButtonPlaysOneCard)
{
    int pressed = 0;
    QTimer::singleShot(0, [&] {
        ClickItem(List(), 2);
        ASSERT_TRUE(Button()->isEnabled());
        QObject::connect(Button(), &QPushButton::clicked, [&] { ++pressed; });
        DoubleClick(Button());
    });
    game.Engine().PlayerTurn();

    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(Button()->isEnabled());
    const auto& g = game.State();
    EXPECT_EQ(g.Bafuda[3], 302);
    EXPECT_EQ(g.Tefuda[0][3], 0);
    EXPECT_EQ(g.Tefuda[1][3], 101);
    EXPECT_EQ(g.Tefuda[2][3], modProg::kNoCard);
    EXPECT_EQ(List()->count(), 2);
    EXPECT_EQ(Form()->lblBafuda[3]->text(), QStringLiteral("水３"));
    EXPECT_TRUE(Form()->lblBafuda[3]->isVisibleTo(Form()));
}

TEST_F(PlayRule, TheTableTakesNoInputWhileAMessageIsOpen)
{
    game.State().SelectedIndex = -1;
    game.Table().SetTefudaSelectedIndex(-1);
    bool checked = false;
    game.Table().onModalShown = [&](QWidget* window) {
        QTimer::singleShot(0, [&, window] {
            ClickItem(List(), 0);
            EXPECT_EQ(List()->SelectedIndex(), -1);
            EXPECT_FALSE(Button()->isEnabled());
            game.Table().SetOutputEnabled(true);
            Click(Button());
            EXPECT_EQ(game.State().SelectedIndex, -1);
            EXPECT_TRUE(Button()->isEnabled());
            // Transient for the table, so a compositor that places windows
            // itself still puts it over the table.
            EXPECT_EQ(window->windowHandle()->transientParent(), Form()->windowHandle());
            checked = true;
            auto* message = static_cast<frmMsg*>(window);
            RunUntil([message] { return message->TakesConfirm(); });
            Click(message->Command1);
        });
    };
    game.Engine().ShowMessage("テスト");
    EXPECT_TRUE(checked);
}

TEST(MissingData, PicturesThatCannotBeReadLeaveTheirBoxesBlank)
{
    SetTimeDivisor(50);
    Game game(3);
    game.InitTables();
    game.SetDataFolders("/nonexistent/trevanta/data/");
    game.Table().HideMain();
    game.Engine().SetupTable();
    game.Table().ShowMain();
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_TRUE(game.Table().Main()->picPlayer[seat]->Picture().isNull());
        EXPECT_EQ(game.Table().Main()->lblName[seat]->text(),
                  QString::fromStdString(game.State().Chara[seat].Name));
    }
    game.Engine().ShowTalk(2, 3); // closes itself, picture or not
    SetTimeDivisor(1);
}
