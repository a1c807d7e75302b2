// The splash shown once at start-up; it closes itself after three seconds.
#pragma once

#include "ModalPanel.h"
#include "ui_frmInit.h"

#include <QPixmap>
#include <QTimer>

namespace trevanta {

class frmInit : public ModalPanel, public ui::frmInit {
public:
    frmInit();

    QTimer* Timer1 = nullptr;

    const QPixmap& BackgroundPicture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Timer1_Timer();

    QPixmap picture_;
};

} // namespace trevanta
