// The card table on which a match is played. It lives for one match.
#pragma once

#include "TitledWindow.h"
#include "ui_frmMain.h"

#include <QTimer>

#include <functional>

namespace trevanta {

class frmMain : public TitledWindow, public ui::frmMain {
public:
    frmMain();

    // The program's own close at the end of a match; it never ends the program.
    void Unload();

    // Event handlers, wired by whoever runs the match.
    std::function<void()> lstTefuda_Click;
    std::function<void()> cmdOutput_Click;
    std::function<void()> BGM_Check_Timer;

    QTimer* BGM_Check = nullptr;
};

} // namespace trevanta
