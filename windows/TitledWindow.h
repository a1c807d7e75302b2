// The base of the two windows with a title bar (the title and the table):
// minimize and close boxes but no maximize box. Only the program's own
// close lets the program go on; the close box, the window manager or the
// session closing the window means the player is leaving.
#pragma once

#include <QWidget>

namespace trevanta {

class TitledWindow : public QWidget {
public:
    TitledWindow();

    // The program's own close; it never ends the program.
    void Unload();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_QueryUnload(bool byProgram);

    bool unloading_ = false;
};

} // namespace trevanta
