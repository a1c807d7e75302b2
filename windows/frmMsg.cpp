/*
 * Each showing disarms the confirm button and starts a one-shot guard timer; only after it fires
 * does a press close the window.
 */
#include "frmMsg.h"

#include "Platform.h"
#include "Timing.h"

namespace trevanta {

frmMsg::frmMsg()
{
    SetupUi(this);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    guard_.setSingleShot(true);
    connect(&guard_, &QTimer::timeout, this, [this] { takesConfirm_ = true; });
}

void frmMsg::showEvent(QShowEvent* event)
{
    ModalPanel::showEvent(event);
    // Reset here rather than in the constructor, so each showing waits anew.
    takesConfirm_ = false;
    guard_.start(ScaledMs(modProg::kMessageGuardMs));
}

void frmMsg::Command1_Click()
{
    // Mouse, Return and Space all come here.
    if (takesConfirm_)
        Unload();
}

} // namespace trevanta
