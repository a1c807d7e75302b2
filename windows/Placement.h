// Where the windows open: the two main windows in the middle of the screen,
// the small modal ones over the window the player is looking at.
#pragma once

#include <QWidget>

namespace trevanta {

void CentreOnScreen(QWidget* window);
// Over the active window, else over `fallback` when it is shown, else the screen.
void CentreOverActive(QWidget* window, QWidget* fallback);

} // namespace trevanta
