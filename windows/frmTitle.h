// The title window shown before every match: start a match or leave.
#pragma once

#include "TitledWindow.h"
#include "ui_frmTitle.h"

#include <cstdint>

namespace trevanta {

class frmTitle : public TitledWindow, public ui::frmTitle {
public:
    // `titleWait` is the shared flag the start button clears.
    explicit frmTitle(std::int16_t& titleWait);

    // Places the window in the middle of the screen and shows it, not modal.
    void ShowCentred();

private:
    void Form_Load();
    void cmdStart_Click();
    void cmdExit_Click();

    std::int16_t& titleWait_;
};

} // namespace trevanta
