#include "ModalPanel.h"

#include <QCloseEvent>

namespace trevanta {

ModalPanel::ModalPanel(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setModal(true);
    setWindowModality(Qt::ApplicationModal);
    setAutoFillBackground(true);
}

void ModalPanel::ShowModal()
{
    // A window whose timer fired before it could be shown closes at once.
    if (unloaded_)
        return;
    exec();
}

void ModalPanel::Unload()
{
    unloaded_ = true;
    done(0);
}

void ModalPanel::reject()
{
    // Escape, and any close not made by the program, do nothing.
    if (unloaded_)
        QDialog::reject();
}

void ModalPanel::closeEvent(QCloseEvent* event)
{
    if (unloaded_)
        event->accept();
    else
        event->ignore();
}

} // namespace trevanta
