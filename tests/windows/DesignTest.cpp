// Each window against its design: sizes and places in pixels, texts,
// colours, borders, alignment, fonts, window kinds and focus order.
#include "Looks.h"
#include "frmInit.h"
#include "frmMain.h"
#include "frmMsg.h"
#include "frmTalkMsg.h"
#include "frmTitle.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

using namespace trevanta;

namespace {

// Expected colours for the rows below, compared with QColor equality against what the widgets
// report.
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);      // &H00FF0000&
const QColor kDarkBlue(0, 0, 128);  // &H00800000&

// One expected label: its geometry in parent coordinates, caption, font family and pixel size,
// colours, border and horizontal alignment. CheckLabels also requires every label to be bold.
struct LabelRow {
    const char* name;
    VbLabel* label;
    QRect place;
    QString text;
    QString face;
    int pixels;
    // A value requires an opaque label with exactly that back colour. An empty optional requires
    // IsTransparent, and no back colour is compared.
    std::optional<QColor> back; // none: transparent
    QColor fore;
    Border border;
    Qt::Alignment align;
};

// Expectations for a widget that is not checked as a VbLabel. Text is compared only when the
// widget is a QAbstractButton, so other widgets pass {} there.
struct ControlRow {
    const char* name;
    QWidget* widget;
    QRect place;
    QString text; // buttons only
    // With an empty face, pixels is ignored as well, which is why those rows pass 0.
    QString face; // empty: not checked
    int pixels;
};

// SCOPED_TRACE tags every failure with the row's name. EXPECT rather than ASSERT lets every
// property of every row be reported in one run.
void CheckLabels(const std::vector<LabelRow>& rows)
{
    for (const LabelRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.label->geometry(), row.place);
        EXPECT_EQ(row.label->text(), row.text);
        EXPECT_EQ(row.label->font().family(), row.face);
        EXPECT_EQ(row.label->font().pixelSize(), row.pixels);
        EXPECT_TRUE(row.label->font().bold());
        // Transparency and the expected back colour must agree both ways: a row without a colour
        // fails on an opaque label, and a row with a colour fails on a transparent one.
        EXPECT_EQ(row.label->IsTransparent(), !row.back.has_value());
        if (row.back) {
            EXPECT_EQ(row.label->BackColor(), *row.back);
        }
        EXPECT_EQ(row.label->ForeColor(), row.fore);
        EXPECT_EQ(row.label->BorderStyle(), row.border);
        // Only the horizontal bits are compared, so vertical alignment is free. AlignHCenter |
        // AlignVCenter masks to AlignHCenter and matches a row expecting AlignHCenter.
        EXPECT_EQ(row.label->alignment() & Qt::AlignHorizontal_Mask, row.align);
        // Fails only when the accessible name is empty while the expected caption is not. Labels
        // expected blank, such as the message labels, may go unnamed.
        EXPECT_FALSE(row.label->accessibleName().isEmpty() && !row.text.isEmpty());
    }
}

void CheckControls(const std::vector<ControlRow>& rows)
{
    for (const ControlRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.widget->geometry(), row.place);
        // dynamic_cast yields null for the list and the picture boxes, so their text is skipped.
        if (auto* button = dynamic_cast<QAbstractButton*>(row.widget)) {
            EXPECT_EQ(button->text(), row.text);
        }
        if (!row.face.isEmpty()) {
            EXPECT_EQ(row.widget->font().family(), row.face);
            EXPECT_EQ(row.widget->font().pixelSize(), row.pixels);
            EXPECT_TRUE(row.widget->font().bold());
        }
        // Unlike labels, every control needs an accessible name whatever its text, including the
        // captionless picture boxes.
        EXPECT_FALSE(row.widget->accessibleName().isEmpty());
    }
}

// Every control of a window can be named by a screen reader.
void CheckAccessibleNames(QWidget* window)
{
    // Only direct children are visited, so widgets nested in a container are not checked. The
    // class name goes in the trace because a child may have no object name.
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(child->metaObject()->className());
        EXPECT_FALSE(child->accessibleName().isEmpty());
    }
}

// The text's ink lies whole inside the label's border: every line fits the
// width, and the lines reach down no further than the label does.
bool Fits(VbLabel* label, const QString& text)
{
    // The border eats into each side: 2 pixels when sunken, 1 when flat, 0 otherwise. A sunken
    // 78×25 label therefore leaves a 74×21 area.
    const int edge = label->BorderStyle() == Border::Sunken ? 2 : label->BorderStyle() == Border::Flat ? 1 : 0;
    const QRect inside = label->rect().adjusted(edge, edge, -edge, -edge);
    QString shown = text;
    // The captions break lines with CRLF. Turning each pair into one newline gives the metrics
    // exactly one break per line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QFontMetrics fm(label->font());
    // Lays the text out in the inset area with the label's own alignment plus word wrap. A width
    // beyond the inner width means some line could not be wrapped to fit.
    const QRect needed = fm.boundingRect(inside, static_cast<int>(label->alignment()) | Qt::TextWordWrap, shown);
    // Rounds the laid-out height to the nearest whole line spacing. With a spacing of 20, a height
    // of 61 gives (61 + 10) / 20 = 3 lines. The result is never below 1, even for empty text.
    const int lines = std::max(1, (needed.height() + fm.lineSpacing() / 2) / fm.lineSpacing());
    // Ink below the baseline, taken from the tight bounds of the whole text. A negative bottom,
    // meaning no descenders, counts as 0.
    const int inkDescent = std::max(0, fm.tightBoundingRect(shown).bottom());
    // Height is measured to the ink, not to the full last line. Three lines with spacing 20,
    // ascent 16 and ink descent 3 need 2 × 20 + 16 + 3 = 59 pixels, so unused leading below the
    // last line does not fail a tight box.
    const int inkHeight = (lines - 1) * fm.lineSpacing() + fm.ascent() + inkDescent;
    return needed.width() <= inside.width() && inkHeight <= inside.height();
}

// windowType() masks off the hint flags, so this holds only when the type is exactly Qt::Tool and
// the frameless hint is also set.
bool IsFramelessTool(QWidget* w)
{
    return (w->windowFlags() & Qt::FramelessWindowHint) && (w->windowType() == Qt::Tool);
}

} // namespace

// QFontInfo reports the family actually matched, so a design face that falls back to another
// installed font fails here. The second loop converts points at 96 dpi, rounded to whole pixels:
// for example 15.75 × 96 / 72 = 21 and 26.25 × 96 / 72 = 35.
TEST(Design, FontsResolveToTheInstalledFaces)
{
    struct { QString face; QString family; } const faces[] = {
        {kMincho, QStringLiteral("IPAMincho")},
        {kPMincho, QStringLiteral("IPAPMincho")},
        {kPGothic, QStringLiteral("IPAPGothic")},
        {kTimes, QStringLiteral("Liberation Serif")},
    };
    for (const auto& f : faces) {
        SCOPED_TRACE(f.face.toStdString());
        EXPECT_EQ(QFontInfo(DesignFont(f.face, 12)).family(), f.family);
    }
    // Points at 96 dpi, fixed in pixels.
    for (auto [points, pixels] : {std::pair{15.75, 21}, {12.0, 16}, {14.25, 19}, {26.25, 35}, {24.0, 32},
                                  {27.75, 37}, {18.0, 24}})
        EXPECT_EQ(DesignFont(kMincho, points).pixelSize(), pixels);
}

TEST(Design, TableWindow)
{
    frmMain w;
    EXPECT_EQ(w.size(), QSize(545, 526));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xC0));
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w.windowType(), Qt::Window);

    const QString mincho = kMincho, gothic = kPGothic;
    // A freshly built table is expected to show these captions, such as 123456のターン and 火13, before
    // any game state reaches it.
    CheckLabels({
        {"lblName(0)", w.lblName[0], {40, 16, 78, 25}, "COM1", gothic, 16, kBlue, kWhite, Border::Sunken, Qt::AlignHCenter},
        {"lblName(1)", w.lblName[1], {440, 16, 78, 25}, "COM2", gothic, 16, kBlue, kWhite, Border::Sunken, Qt::AlignHCenter},
        {"lblName(2)", w.lblName[2], {440, 216, 78, 25}, "COM3", gothic, 16, kBlue, kWhite, Border::Sunken, Qt::AlignHCenter},
        {"lblName(3)", w.lblName[3], {40, 216, 78, 25}, "PLAYER", gothic, 16, kBlue, kWhite, Border::Sunken, Qt::AlignHCenter},
        {"lblPhase", w.lblPhase, {152, 40, 241, 25}, "123456のターン", mincho, 21, std::nullopt, kBlack, Border::None, Qt::AlignHCenter},
        {"lblBafuda(0)", w.lblBafuda[0], {152, 88, 97, 41}, "火13", mincho, 35, kWhite, kBlack, Border::Flat, Qt::AlignHCenter},
        {"lblBafuda(1)", w.lblBafuda[1], {296, 88, 97, 41}, "火13", mincho, 35, kWhite, kBlack, Border::Flat, Qt::AlignHCenter},
        {"lblBafuda(2)", w.lblBafuda[2], {296, 264, 97, 41}, "火13", mincho, 35, kWhite, kBlack, Border::Flat, Qt::AlignHCenter},
        {"lblBafuda(3)", w.lblBafuda[3], {152, 264, 97, 41}, "火13", mincho, 35, kWhite, kBlack, Border::Flat, Qt::AlignHCenter},
        {"lblLabel(0)", w.lblLabel[0], {184, 160, 65, 25}, "台札", mincho, 19, std::nullopt, kBlack, Border::Flat, Qt::AlignHCenter},
        {"lblLabel(1)", w.lblLabel[1], {296, 160, 65, 25}, "切り札", mincho, 19, std::nullopt, kBlack, Border::Flat, Qt::AlignHCenter},
        {"lblMark(0)", w.lblMark[0], {184, 192, 65, 41}, "火", mincho, 32, kBlue, kWhite, Border::Sunken, Qt::AlignHCenter},
        {"lblMark(1)", w.lblMark[1], {296, 192, 65, 41}, "火", mincho, 32, kBlue, kWhite, Border::Sunken, Qt::AlignHCenter},
        {"lblLabel(2)", w.lblLabel[2], {32, 368, 73, 25}, "手札", mincho, 19, std::nullopt, kBlack, Border::None, Qt::AlignHCenter},
        {"lblLabel(3)", w.lblLabel[3], {328, 392, 169, 17}, "現ラウンドの勝ち数", mincho, 16, std::nullopt, kBlack, Border::None, Qt::AlignLeft},
        {"lblTeamData(0)", w.lblTeamData[0], {328, 408, 193, 25}, "Red 13 - 13 Black", gothic, 16, kBlue, kWhite, Border::Sunken, Qt::AlignHCenter},
        {"lblLabel(4)", w.lblLabel[4], {328, 448, 169, 17}, "チーム別得点", mincho, 16, std::nullopt, kBlack, Border::None, Qt::AlignLeft},
        {"lblTeamData(1)", w.lblTeamData[1], {328, 464, 193, 25}, "Red 13 - 13 Black", gothic, 16, kBlue, kWhite, Border::Sunken, Qt::AlignHCenter},
    });
    // The picture boxes pass an empty face, so their fonts go unchecked, but they still need
    // accessible names.
    CheckControls({
        {"picPlayer(0)", w.picPlayer[0], {16, 48, 102, 102}, {}, {}, 0},
        {"picPlayer(1)", w.picPlayer[1], {416, 48, 102, 102}, {}, {}, 0},
        {"picPlayer(2)", w.picPlayer[2], {416, 248, 102, 102}, {}, {}, 0},
        {"picPlayer(3)", w.picPlayer[3], {16, 248, 102, 102}, {}, {}, 0},
        {"lstTefuda", w.lstTefuda, {32, 392, 73, 118}, {}, mincho, 19},
        {"cmdOutput", w.cmdOutput, {120, 464, 129, 41}, "この札を出す", gothic, 16},
    });
    // The list is named after the caption of the heading label above it.
    EXPECT_EQ(w.lstTefuda->accessibleName(), QStringLiteral("手札"));
    EXPECT_EQ(w.lstTefuda->count(), 0);
    EXPECT_TRUE(w.cmdOutput->isEnabled());

    // Team markers: seats 1 and 3 red, 0 and 2 black, all black-bordered.
    const QRect team[] = {{16, 16, 17, 25}, {416, 16, 17, 25}, {416, 216, 17, 25}, {16, 216, 17, 25}};
    for (int seat = 0; seat < 4; ++seat) {
        SCOPED_TRACE(seat);
        EXPECT_EQ(w.shpTeam[seat]->geometry(), team[seat]);
        EXPECT_TRUE(w.shpTeam[seat]->IsFilled());
        // seat % 2 == 1 picks red for seats 1 and 3 and black for 0 and 2.
        EXPECT_EQ(w.shpTeam[seat]->FillColor(), seat % 2 == 1 ? QColor(255, 0, 0) : kBlack);
        EXPECT_EQ(w.shpTeam[seat]->BorderColor(), kBlack);
        EXPECT_EQ(w.picPlayer[seat]->BackColor(), kWhite);
    }
    // The turn marker is an unfilled red outline 3 pixels wide.
    EXPECT_EQ(w.shpPhase->geometry(), QRect(8, 8, 121, 153));
    EXPECT_EQ(w.shpPhase->BorderColor(), QColor(255, 0, 0));
    EXPECT_EQ(w.shpPhase->BorderWidth(), 3);
    EXPECT_FALSE(w.shpPhase->IsFilled());

    // The timer is configured at construction but not started.
    EXPECT_EQ(w.BGM_Check->interval(), 1000);
    EXPECT_FALSE(w.BGM_Check->isActive());

    // Focus order: the four pictures, the hand, the button; nothing else takes the focus.
    std::vector<QWidget*> chain;
    // Collects widgets that accept Tab focus, starting from picPlayer[0]. The cap of 7 is one more
    // than the expected six, so a seventh tabbable widget makes the comparison fail instead of
    // looping forever.
    for (QWidget* next = w.picPlayer[0]; chain.size() < 7; next = next->nextInFocusChain()) {
        if (next->focusPolicy() & Qt::TabFocus)
            chain.push_back(next);
        // Stops once the chain wraps back to the start, so a chain shorter than seven ends
        // cleanly.
        if (next->nextInFocusChain() == w.picPlayer[0])
            break;
    }
    const std::vector<QWidget*> order{w.picPlayer[0], w.picPlayer[1], w.picPlayer[2], w.picPlayer[3],
                                      w.lstTefuda, w.cmdOutput};
    // Vector equality checks both the order and the count of the tabbable widgets.
    EXPECT_EQ(chain, order);
    CheckAccessibleNames(&w);

    // The longest texts of a match fit their boxes.
    EXPECT_TRUE(Fits(w.lblName[2], QStringLiteral("トキマル")));
    // Longer than the placeholder caption, so this checks the real worst case.
    EXPECT_TRUE(Fits(w.lblPhase, QStringLiteral("トキマルのターン")));
    // Includes a full-width digit (１) as well as two-digit ranks.
    for (const char* card : {"水13", "地10", "風１"})
        EXPECT_TRUE(Fits(w.lblBafuda[1], QString::fromUtf8(card))) << card;
    EXPECT_TRUE(Fits(w.lblMark[0], QStringLiteral("水")));
    EXPECT_TRUE(Fits(w.lblTeamData[0], QStringLiteral("Red 13 - 13 Black")));
    EXPECT_TRUE(Fits(w.lblLabel[3], QStringLiteral("現ラウンドの勝ち数")));
    EXPECT_TRUE(Fits(w.lblLabel[1], QStringLiteral("切り札")));
}

TEST(Design, MessageAndTalkWindows)
{
    frmMsg msg;
    EXPECT_EQ(msg.size(), QSize(416, 206));
    // The message window must also be modal, which the talk window below is not required to be.
    EXPECT_TRUE(IsFramelessTool(&msg));
    EXPECT_TRUE(msg.isModal());
    EXPECT_EQ(msg.palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xC0));
    const QString pmincho = kPMincho;
    // Starts with an empty caption, so the label may have no accessible name.
    CheckLabels({{"frmMsg.lblMsg", msg.lblMsg, {16, 16, 385, 137}, "", pmincho, 21, kDarkBlue, kWhite,
                  Border::Flat, Qt::AlignLeft}});
    CheckControls({{"Command1", msg.Command1, {144, 160, 121, 33}, "確認", kPGothic, 16}});
    // The deal announcement, the longest text the window shows, fits whole.
    EXPECT_TRUE(Fits(msg.lblMsg, QStringLiteral("親はトキマルに決まりました。\r\n親の手札の最後が『水13』なので、\r\n"
                                                "切り札のマークは『水』に決まりました。\r\n確認ボタンを押すと、"
                                                "あなたからゲームが始まります。")));
    // So do the two round-end messages at their longest.
    EXPECT_TRUE(Fits(msg.lblMsg, QStringLiteral("Redチームは 13勝、\r\nBlackチームは 0勝でした。\r\n"
                                                "このラウンドはBlackチームの勝利です！\r\n"
                                                "Blackチームは 7ポイント獲得しました。")));
    // The blank line from the doubled CRLF still counts as a whole line in the height.
    EXPECT_TRUE(Fits(msg.lblMsg, QStringLiteral("＜現在のスコア＞\r\nRedチーム：12ポイント\r\n"
                                                "Blackチーム：13ポイント\r\n\r\n"
                                                "ゲーム終了！Blackチームの勝利です！")));

    frmTalkMsg talk;
    EXPECT_EQ(talk.size(), QSize(403, 127));
    EXPECT_TRUE(IsFramelessTool(&talk));
    EXPECT_EQ(talk.palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xC0));
    CheckLabels({{"frmTalkMsg.lblMsg", talk.lblMsg, {120, 32, 273, 49}, "", pmincho, 21, kDarkBlue, kWhite,
                  Border::Flat, Qt::AlignLeft}});
    EXPECT_EQ(talk.picPlayer->geometry(), QRect(8, 8, 102, 102));
    EXPECT_EQ(talk.picPlayer->BackColor(), kWhite);
    EXPECT_EQ(talk.Timer1->interval(), 1500);
    // Unlike the table's BGM_Check, this timer is already running once the window is built.
    EXPECT_TRUE(talk.Timer1->isActive());
    EXPECT_TRUE(Fits(talk.lblMsg, QStringLiteral("それがしだって悩むときはある…")));
    // The talk window's picture must never take the keyboard focus.
    EXPECT_EQ(talk.picPlayer->focusPolicy(), Qt::NoFocus);
}

TEST(Design, SplashAndTitleWindows)
{
    frmInit splash;
    EXPECT_EQ(splash.size(), QSize(97, 129));
    EXPECT_TRUE(IsFramelessTool(&splash));
    EXPECT_EQ(splash.palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(splash.Shape1->geometry(), QRect(0, 0, 97, 129));
    EXPECT_EQ(splash.Shape1->BorderWidth(), 1);
    EXPECT_EQ(splash.Shape1->BorderColor(), kBlack);
    EXPECT_FALSE(splash.Shape1->IsFilled());
    EXPECT_EQ(splash.Timer1->interval(), 3000);
    EXPECT_TRUE(splash.Timer1->isActive());
    // The picture is one pixel short of the window in each direction, while Shape1 outlines the
    // full 97×129.
    EXPECT_EQ(splash.BackgroundPicture().size(), QSize(96, 128));

    // Starts at -1 so any write by the window can be seen. The start-button test expects it to
    // become 0.
    std::int16_t titleWait = -1;
    frmTitle title(titleWait);
    EXPECT_EQ(title.size(), QSize(389, 245));
    EXPECT_EQ(title.minimumSize(), title.maximumSize());
    EXPECT_FALSE(title.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(title.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(title.windowTitle(), QStringLiteral("トレヴァンタ！"));
    EXPECT_EQ(title.palette().color(QPalette::Window), QColor(0xC0, 0xFF, 0xC0));
    const QString gothic = kPGothic, times = kTimes;
    CheckLabels({
        {"lblTitle", title.lblTitle, {8, 24, 377, 41}, "トレヴァンタ！", gothic, 37, std::nullopt, kBlue, Border::None, Qt::AlignHCenter},
        {"lblVersion", title.lblVersion, {184, 64, 153, 25}, "Version 1.00", times, 24, std::nullopt, kBlack, Border::None, Qt::AlignRight},
        {"Label1", title.Label1, {8, 184, 377, 33}, "Project \"Kalverin\"", times, 24, std::nullopt, kBlack, Border::None, Qt::AlignHCenter},
    });
    // Only the geometry, part of the text and transparency of this label are checked; its font is
    // not.
    EXPECT_EQ(title.lblCopyright->geometry(), QRect(8, 208, 377, 33));
    EXPECT_TRUE(title.lblCopyright->text().contains(QStringLiteral("2008")));
    EXPECT_TRUE(title.lblCopyright->IsTransparent());
    CheckControls({
        {"cmdStart", title.cmdStart, {72, 104, 257, 33}, "ゲームを開始する", gothic, 19},
        {"cmdExit", title.cmdExit, {72, 144, 257, 33}, "ゲームを終了する", gothic, 19},
    });
    // Focus starts on the start button, which is what lets Return or Space start a match from the
    // title.
    EXPECT_EQ(title.focusWidget(), title.cmdStart);
    EXPECT_EQ(title.cmdStart->nextInFocusChain(), title.cmdExit);
    CheckAccessibleNames(&title);
    // Each title label must fit the caption it currently shows.
    for (VbLabel* label : {title.lblTitle, title.lblVersion, title.Label1, title.lblCopyright})
        EXPECT_TRUE(Fits(label, label->text())) << label->text().toStdString();
}
