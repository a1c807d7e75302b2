#include "frmMsg.h"

#include "Designed.h"

namespace trevanta {

frmMsg::frmMsg()
{
    const Designed design(this, "frmMsg");
    lblMsg = design.Get<VbLabel>("lblMsg");
    Command1 = design.Get<QPushButton>("Command1");
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frmMsg::Command1_Click()
{
    Unload();
}

} // namespace trevanta
