// A computer character's line, beside its picture. It closes itself.
#pragma once

#include "ModalPanel.h"
#include "ui_frmTalkMsg.h"

#include <QTimer>

namespace trevanta {

class frmTalkMsg : public ModalPanel, public ui::frmTalkMsg {
public:
    frmTalkMsg();

    QTimer* Timer1 = nullptr;

private:
    void Timer1_Timer();
};

} // namespace trevanta
