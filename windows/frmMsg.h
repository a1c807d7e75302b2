// The announcement window: a text panel and the button "確認".
#pragma once

#include "Controls.h"
#include "ModalPanel.h"

#include <QPushButton>

namespace trevanta {

class frmMsg : public ModalPanel {
public:
    frmMsg();

    VbLabel* lblMsg = nullptr;
    QPushButton* Command1 = nullptr;

private:
    void Command1_Click();
};

} // namespace trevanta
