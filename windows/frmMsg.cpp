#include "frmMsg.h"

#include "Looks.h"
#include "Platform.h"

namespace trevanta {

frmMsg::frmMsg()
{
    setObjectName(QStringLiteral("frmMsg"));
    setWindowTitle(QStringLiteral("トレヴァンタ！"));
    setFixedSize(Twips(0, 0, 6240, 3090).size());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Bgr(0x00C0FFFF));
    setPalette(pal);

    lblMsg = new VbLabel(this);
    lblMsg->setGeometry(Twips(240, 240, 5775, 2055));
    lblMsg->SetBorder(Border::Flat);
    lblMsg->SetBackColor(Bgr(0x00800000));
    lblMsg->SetForeColor(Bgr(0x00FFFFFF));
    lblMsg->setFont(DesignFont(kPMincho, 15.75));
    lblMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Command1 = new QPushButton(QStringLiteral("確認"), this);
    Command1->setGeometry(Twips(2160, 2400, 1815, 495));
    Command1->setFont(DesignFont(kPGothic, 12));
    Command1->setAutoDefault(true);
    Command1->setDefault(true);
    Command1->setAccessibleName(Command1->text());
    Command1->setFocus();
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    guard_.setSingleShot(true);
    connect(&guard_, &QTimer::timeout, this, [this] { takesConfirm_ = true; });
}

void frmMsg::showEvent(QShowEvent* event)
{
    ModalPanel::showEvent(event);
    takesConfirm_ = false;
    guard_.start(ScaledMs(300));
}

void frmMsg::Command1_Click()
{
    // Mouse, Return and Space all come here.
    if (takesConfirm_)
        Unload();
}

} // namespace trevanta
