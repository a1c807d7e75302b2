// 遊び方, the rules of play, in a window of their own that F1 opens from any
// of the game's windows. The window neither pauses the game nor takes its
// input: the match runs on underneath, and the game's windows, modal ones
// included, keep their keys and clicks.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <memory>

class QLabel;
class QPushButton;

namespace trevanta {

class RulesWindow : public QDialog {
public:
    RulesWindow();

    // Shows the window over `owner`, or brings it forward when it is open;
    // closing it gives the focus back to `focus`.
    void Open(QWidget* owner, QWidget* focus);

    QPushButton* CloseButton() const { return close_; }
    // The title heading, which has the focus when the window opens.
    QLabel* Title() const { return title_; }

    // Escape, 閉じる and the close box all end here.
    void done(int result) override;

private:
    void GiveFocusBack();

    QLabel* title_ = nullptr;
    QPushButton* close_ = nullptr;
    QPointer<QWidget> owner_;
    QPointer<QWidget> focus_;
};

// F1 anywhere in the game's windows opens 遊び方. It watches the whole
// application from when it is made until it goes, and the window with it.
class RulesKey : public QObject {
public:
    RulesKey();
    ~RulesKey() override;

    // The rules window, once F1 has opened it.
    RulesWindow* Window() const { return window_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<RulesWindow> window_;
};

} // namespace trevanta
