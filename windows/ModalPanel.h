// The base of the three borderless windows (splash, message, talk): no
// title bar, no taskbar entry, shown over the game until the program itself
// closes it, never by Escape, the window manager or a click.
//
// A window the player must answer (the splash comes first of all, the
// message waits for 確認) takes the keys as it comes up, and a screen reader
// reads it as a dialog. A talk window comes and goes by itself several
// times a trick: it leaves the keys where they are, so that a screen reader
// sees no window lose and regain them (which would make it stop speaking
// and read the table's title and focus again); the window it stands over
// takes no input meanwhile all the same.
#pragma once

#include <QDialog>
#include <QPointer>

namespace trevanta {

class ModalPanel : public QDialog {
public:
    enum class Keys { Take, Leave };

    explicit ModalPanel(Keys keys = Keys::Take);

    // Makes the window transient for `owner`, so that window managers and
    // Wayland compositors, which place windows themselves, keep it over that
    // one; a window that leaves the keys blocks the input of this one.
    void KeepOver(QWidget* owner);
    // Shows the window and returns once the program has closed it. A window
    // that took the keys and still has them as it closes hands them back to
    // the window that had them before, or else to its owner.
    void ShowModal();
    // The program's own close, which ends the showing.
    void Unload();

    bool IsUnloaded() const { return unloaded_; }

    // The panel being shown, the innermost if one came up over another;
    // nullptr when none is.
    static ModalPanel* Front();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void HandKeysBack(QWidget* before) const;
    void ShowLeavingTheKeys();

    Keys keys_;
    bool unloaded_ = false;
    bool activeAtClose_ = false;
    QPointer<QWidget> owner_;
};

} // namespace trevanta
