#include "frmMain.h"

#include "Looks.h"
#include "Platform.h"
#include "Timing.h"

#include <QCloseEvent>

namespace trevanta {

namespace {

VbLabel* BlueBox(QWidget* parent, const QRect& place, const QFont& font, const QString& caption)
{
    auto* label = new VbLabel(parent);
    label->setGeometry(place);
    label->SetBackColor(Bgr(0x00FF0000));
    label->SetForeColor(Bgr(0x00FFFFFF));
    label->SetBorder(Border::Sunken);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(font);
    label->SetCaption(caption);
    return label;
}

VbLabel* PlainLabel(QWidget* parent, const QRect& place, const QFont& font, const QString& caption,
                    Border border, Qt::Alignment align)
{
    auto* label = new VbLabel(parent);
    label->setGeometry(place);
    label->SetTransparent();
    label->SetForeColor(SystemWindowTextColor());
    label->SetBorder(border);
    label->setAlignment(align | Qt::AlignTop);
    label->setFont(font);
    label->SetCaption(caption);
    return label;
}

} // namespace

frmMain::frmMain()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Form1"));
    setFixedSize(Twips(0, 0, 8175, 7890).size());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Bgr(0x00C0FFC0));
    setPalette(pal);
    setAutoFillBackground(true);

    // Seat panels: team marker, name, picture. Seats 1 and 3 are Red, 0 and 2 Black.
    const std::array<QPoint, 4> panel{QPoint(240, 240), QPoint(6240, 240), QPoint(6240, 3240), QPoint(240, 3240)};
    const std::array<QString, 4> designName{QStringLiteral("COM1"), QStringLiteral("COM2"),
                                            QStringLiteral("COM3"), QStringLiteral("PLAYER")};
    for (int seat = 0; seat < 4; ++seat) {
        const int x = panel[seat].x(), y = panel[seat].y();
        const bool red = seat % 2 == 1;

        auto* team = new VbShape(this);
        team->setGeometry(Twips(x, y, 255, 375));
        team->SetBorder(Bgr(0x00000000), 1);
        team->SetFill(red ? Bgr(0x000000FF) : Bgr(0x00000000));
        team->setAccessibleName(red ? QStringLiteral("Red") : QStringLiteral("Black"));
        shpTeam[seat] = team;

        lblName[seat] = BlueBox(this, Twips(x + 360, y, 1170, 375), DesignFont(kPGothic, 12), designName[seat]);

        auto* pic = new VbPicture(this);
        pic->setGeometry(Twips(x, y + 480, 1530, 1530));
        pic->setAccessibleName(designName[seat]);
        picPlayer[seat] = pic;
    }

    // Centre of the table.
    lblPhase = PlainLabel(this, Twips(2280, 600, 3615, 375), DesignFont(kMincho, 15.75),
                          QStringLiteral("123456のターン"), Border::None, Qt::AlignHCenter);
    lblPhase->SetForeColor(SystemButtonTextColor());

    const std::array<QPoint, 4> card{QPoint(2280, 1320), QPoint(4440, 1320), QPoint(4440, 3960), QPoint(2280, 3960)};
    for (int seat = 0; seat < 4; ++seat) {
        auto* label = new VbLabel(this);
        label->setGeometry(Twips(card[seat].x(), card[seat].y(), 1455, 615));
        label->SetBackColor(SystemWindowColor());
        label->SetForeColor(SystemWindowTextColor());
        label->SetBorder(Border::Flat);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setFont(DesignFont(kMincho, 26.25));
        label->SetCaption(QStringLiteral("火13"));
        lblBafuda[seat] = label;
    }

    lblLabel[0] = PlainLabel(this, Twips(2760, 2400, 975, 375), DesignFont(kMincho, 14.25),
                             QStringLiteral("台札"), Border::Flat, Qt::AlignHCenter);
    lblLabel[1] = PlainLabel(this, Twips(4440, 2400, 975, 375), DesignFont(kMincho, 14.25),
                             QStringLiteral("切り札"), Border::Flat, Qt::AlignHCenter);
    lblMark[0] = BlueBox(this, Twips(2760, 2880, 975, 615), DesignFont(kMincho, 24), QStringLiteral("火"));
    lblMark[1] = BlueBox(this, Twips(4440, 2880, 975, 615), DesignFont(kMincho, 24), QStringLiteral("火"));

    // The lower part: the hand, the play button, the two score boxes.
    lblLabel[2] = PlainLabel(this, Twips(480, 5520, 1095, 375), DesignFont(kMincho, 14.25),
                             QStringLiteral("手札"), Border::None, Qt::AlignHCenter);

    lstTefuda = new HandList(this);
    lstTefuda->setGeometry(Twips(480, 5880, 1095, 1770));
    lstTefuda->setFont(DesignFont(kMincho, 14.25));
    lstTefuda->setAccessibleName(QStringLiteral("手札"));
    lstTefuda->onClick = [this] {
        if (lstTefuda_Click)
            lstTefuda_Click();
    };

    cmdOutput = new QPushButton(QStringLiteral("この札を出す"), this);
    cmdOutput->setGeometry(Twips(1800, 6960, 1935, 615));
    cmdOutput->setFont(DesignFont(kPGothic, 12));
    cmdOutput->setAutoDefault(true);
    cmdOutput->setAccessibleName(cmdOutput->text());
    connect(cmdOutput, &QPushButton::clicked, this, [this] {
        if (cmdOutput_Click)
            cmdOutput_Click();
    });

    lblLabel[3] = PlainLabel(this, Twips(4920, 5880, 2535, 255), DesignFont(kMincho, 12),
                             QStringLiteral("現ラウンドの勝ち数"), Border::None, Qt::AlignLeft);
    lblTeamData[0] = BlueBox(this, Twips(4920, 6120, 2895, 375), DesignFont(kPGothic, 12),
                             QStringLiteral("Red 13 - 13 Black"));
    lblLabel[4] = PlainLabel(this, Twips(4920, 6720, 2535, 255), DesignFont(kMincho, 12),
                             QStringLiteral("チーム別得点"), Border::None, Qt::AlignLeft);
    lblTeamData[1] = BlueBox(this, Twips(4920, 6960, 2895, 375), DesignFont(kPGothic, 12),
                             QStringLiteral("Red 13 - 13 Black"));

    // The turn frame: drawn over the seat panel it encloses.
    shpPhase = new VbShape(this);
    shpPhase->setGeometry(Twips(120, 120, 1815, 2295));
    shpPhase->SetBorder(Bgr(0x000000FF), 3);
    shpPhase->setAccessibleName(QStringLiteral("ターン"));
    shpPhase->raise();

    setTabOrder(picPlayer[0], picPlayer[1]);
    setTabOrder(picPlayer[1], picPlayer[2]);
    setTabOrder(picPlayer[2], picPlayer[3]);
    setTabOrder(picPlayer[3], lstTefuda);
    setTabOrder(lstTefuda, cmdOutput);

    BGM_Check = new QTimer(this);
    BGM_Check->setInterval(modProg::kBgmCheckMs);
    connect(BGM_Check, &QTimer::timeout, this, [this] {
        if (BGM_Check_Timer)
            BGM_Check_Timer();
    });
}

void frmMain::Unload()
{
    unloading_ = true;
    BGM_Check->stop();
    close();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    Form_QueryUnload(unloading_);
    event->accept();
}

void frmMain::Form_QueryUnload(bool byProgram)
{
    if (byProgram)
        return;
    // The player or the system closes the table: the match is abandoned on
    // the spot, whatever the game was waiting for.
    EndProgram();
}

} // namespace trevanta
