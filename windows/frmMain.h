// The card table on which a match is played. It lives for one match.
#pragma once

#include "ui_frmMain.h"

#include <QTimer>
#include <QWidget>

#include <functional>

namespace trevanta {

class frmMain : public QWidget, public ui::frmMain {
public:
    frmMain();

    // The program's own close at the end of a match; it never ends the program.
    void Unload();

    // Event handlers, wired by whoever runs the match.
    std::function<void()> lstTefuda_Click;
    std::function<void()> cmdOutput_Click;
    std::function<void()> BGM_Check_Timer;

    QTimer* BGM_Check = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_QueryUnload(bool byProgram);

    bool unloading_ = false;
};

} // namespace trevanta
