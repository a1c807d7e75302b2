// The announcement window: a text panel and the button "確認".
#pragma once

#include "ModalPanel.h"
#include "ui_frmMsg.h"

#include <QTimer>

namespace trevanta {

class frmMsg : public ModalPanel, public ui::frmMsg {
public:
    frmMsg();

    // 確認 takes presses only once the window has been up long enough to be
    // read, so that a double click or a held key does not confirm the next
    // message unseen.
    bool TakesConfirm() const { return takesConfirm_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Command1_Click();

    QTimer guard_;
    bool takesConfirm_ = false;
};

} // namespace trevanta
