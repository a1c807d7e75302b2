/*
 * Sets the captions and window title and wires the buttons: start clears the shared wait flag and
 * closes the window through the program's own close, while exit ends the program.
 */
#include "frmTitle.h"

#include "Placement.h"
#include "Platform.h"
#include "Title.h"

namespace trevanta {

frmTitle::frmTitle(std::int16_t& titleWait)
    : titleWait_(titleWait)
{
    SetupUi(this);

    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    Form_Load();
}

void frmTitle::Form_Load()
{
    lblTitle->SetCaption(QString::fromUtf8(modProg::kTitleLine));
    setWindowTitle(QString::fromUtf8(modProg::kTitleLine));
    lblVersion->SetCaption(QString::fromUtf8(modProg::kVersionLine));
}

void frmTitle::ShowCentred()
{
    CentreOnScreen(this);
    show();
    activateWindow();
}

void frmTitle::cmdStart_Click()
{
    // Cleared before the close, so the flag is already zero when the window goes.
    titleWait_ = 0;
    Unload();
}

void frmTitle::cmdExit_Click()
{
    EndProgram();
}

} // namespace trevanta
