// A computer character's line, beside its picture. It closes itself.
#pragma once

#include "Controls.h"
#include "ModalPanel.h"

#include <QTimer>

namespace trevanta {

class frmTalkMsg : public ModalPanel {
public:
    frmTalkMsg();

    VbPicture* picPlayer = nullptr;
    VbLabel* lblMsg = nullptr;
    QTimer* Timer1 = nullptr;

private:
    void Timer1_Timer();
};

} // namespace trevanta
