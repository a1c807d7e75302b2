// The card table on which a match is played. It lives for one match.
#pragma once

#include "Controls.h"

#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>

namespace trevanta {

class frmMain : public QWidget {
public:
    frmMain();

    // The program's own close at the end of a match; it never ends the program.
    void Unload();

    // Event handlers, wired by whoever runs the match.
    std::function<void()> lstTefuda_Click;
    std::function<void()> cmdOutput_Click;
    std::function<void()> BGM_Check_Timer;

    std::array<VbShape*, 4> shpTeam{};
    std::array<VbLabel*, 4> lblName{};
    std::array<VbPicture*, 4> picPlayer{};
    VbLabel* lblPhase = nullptr;
    std::array<VbLabel*, 4> lblBafuda{};
    std::array<VbLabel*, 5> lblLabel{};
    std::array<VbLabel*, 2> lblMark{};
    std::array<VbLabel*, 2> lblTeamData{};
    VbShape* shpPhase = nullptr;
    HandList* lstTefuda = nullptr;
    QPushButton* cmdOutput = nullptr;
    QTimer* BGM_Check = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_QueryUnload(bool byProgram);

    bool unloading_ = false;
};

} // namespace trevanta
