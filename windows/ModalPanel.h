// The base of the three borderless windows (splash, message, talk): no
// title bar, no taskbar entry, shown modally, and closed only by the
// program itself, never by Escape, the window manager or a click.
#pragma once

#include <QDialog>
#include <QPointer>

namespace trevanta {

class ModalPanel : public QDialog {
public:
    explicit ModalPanel(QWidget* parent = nullptr);

    // Makes the window transient for `owner`, so that window managers and
    // Wayland compositors, which place windows themselves, keep it over that one.
    void KeepOver(QWidget* owner);
    // Shows the window and returns once the program has closed it. A window
    // that has the keys as it closes hands them back to the window that had
    // them before, or else to its owner.
    void ShowModal();
    // The program's own close, which ends the modal showing.
    void Unload();

    bool IsUnloaded() const { return unloaded_; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void HandKeysBack(QWidget* before) const;

    bool unloaded_ = false;
    bool activeAtClose_ = false;
    QPointer<QWidget> owner_;
};

} // namespace trevanta
