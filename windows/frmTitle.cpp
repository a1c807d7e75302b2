#include "frmTitle.h"

#include "Looks.h"
#include "Placement.h"
#include "Platform.h"

#include <QCloseEvent>

namespace trevanta {

namespace {

VbLabel* TitleLabel(QWidget* parent, const QRect& place, const QFont& font, const QColor& fore,
                    Qt::Alignment align, const QString& caption)
{
    auto* label = new VbLabel(parent);
    label->setGeometry(place);
    label->SetTransparent();
    label->SetForeColor(fore);
    label->setAlignment(align | Qt::AlignTop);
    label->setFont(font);
    label->SetCaption(caption);
    return label;
}

QPushButton* TitleButton(QWidget* parent, const QRect& place, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(place);
    button->setFont(DesignFont(kPGothic, 14.25));
    // Enter presses the button that has the focus, as Space does.
    button->setAutoDefault(true);
    button->setAccessibleName(caption);
    return button;
}

} // namespace

frmTitle::frmTitle(std::int16_t& titleWait)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      titleWait_(titleWait)
{
    setObjectName(QStringLiteral("frmTitle"));
    setWindowTitle(QStringLiteral("Form1"));
    setFixedSize(Twips(0, 0, 5835, 3675).size());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Bgr(0x00C0FFC0));
    setPalette(pal);
    setAutoFillBackground(true);

    const QColor black = Bgr(0x00000000);
    lblTitle = TitleLabel(this, Twips(120, 360, 5655, 615), DesignFont(kPGothic, 27.75), Bgr(0x00FF0000),
                          Qt::AlignHCenter, QString());
    lblVersion = TitleLabel(this, Twips(2760, 960, 2295, 375), DesignFont(kTimes, 18), black, Qt::AlignRight,
                            QStringLiteral("Version 0.00"));
    cmdStart = TitleButton(this, Twips(1080, 1560, 3855, 495), QStringLiteral("ゲームを開始する"));
    cmdExit = TitleButton(this, Twips(1080, 2160, 3855, 495), QStringLiteral("ゲームを終了する"));
    Label1 = TitleLabel(this, Twips(120, 2760, 5655, 495), DesignFont(kTimes, 18), black, Qt::AlignHCenter,
                        QStringLiteral("Project \"Kalverin\""));
    lblCopyright = TitleLabel(this, Twips(120, 3120, 5655, 495), DesignFont(kTimes, 18), black,
                              Qt::AlignHCenter, QStringLiteral("Copyright (C) 2008 Kalverin"));

    setTabOrder(cmdStart, cmdExit);
    cmdStart->setFocus();

    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    Form_Load();
}

void frmTitle::Form_Load()
{
    lblTitle->SetCaption(QStringLiteral("トレヴァンタ！"));
    setWindowTitle(QStringLiteral("トレヴァンタ！"));
    lblVersion->SetCaption(QStringLiteral("Version ") + QStringLiteral("1.00"));
}

void frmTitle::ShowCentred()
{
    CentreOnScreen(this);
    show();
    activateWindow();
}

void frmTitle::Unload()
{
    unloading_ = true;
    close();
}

void frmTitle::cmdStart_Click()
{
    titleWait_ = 0;
    Unload();
}

void frmTitle::cmdExit_Click()
{
    EndProgram();
}

void frmTitle::closeEvent(QCloseEvent* event)
{
    Form_QueryUnload(unloading_);
    event->accept();
}

void frmTitle::Form_QueryUnload(bool byProgram)
{
    if (byProgram)
        return;
    // The close box, the window manager or the session closing the title
    // window: the player is leaving, exactly as with the exit button.
    EndProgram();
}

} // namespace trevanta
