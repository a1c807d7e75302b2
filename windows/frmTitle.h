// The title window shown before every match: start a match or leave.
#pragma once

#include "ui_frmTitle.h"

#include <QWidget>

#include <cstdint>

namespace trevanta {

class frmTitle : public QWidget, public ui::frmTitle {
public:
    // `titleWait` is the shared flag the start button clears.
    explicit frmTitle(std::int16_t& titleWait);

    // Places the window in the middle of the screen and shows it, not modal.
    void ShowCentred();
    // The program's own close; it never ends the program.
    void Unload();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void cmdStart_Click();
    void cmdExit_Click();
    void Form_QueryUnload(bool byProgram);

    std::int16_t& titleWait_;
    bool unloading_ = false;
};

} // namespace trevanta
