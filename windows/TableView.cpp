#include "TableView.h"

#include "Engine.h"
#include "GameState.h"
#include "Looks.h"
#include "M_Function.h"
#include "Placement.h"
#include "frmMsg.h"
#include "frmTalkMsg.h"

namespace trevanta {

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

TableView::TableView(const modProg::GameState& state) : state_(state) {}

TableView::~TableView()
{
    if (main_)
        main_->Unload();
}

frmMain& TableView::Form()
{
    if (!main_) {
        main_ = std::make_unique<frmMain>();
        main_->lstTefuda_Click = [this] {
            if (engine_)
                engine_->lstTefuda_Click();
        };
        main_->cmdOutput_Click = [this] {
            if (engine_)
                engine_->cmdOutput_Click();
        };
        main_->BGM_Check_Timer = [] { M_Function::BGM_Check_Timer(); };
    }
    return *main_;
}

void TableView::HideMain()
{
    Form().hide();
}

void TableView::LoadMain()
{
    Form();
}

void TableView::ShowMain()
{
    frmMain& form = Form();
    CentreOnScreen(&form);
    form.show();
    form.activateWindow();
}

void TableView::UnloadMain()
{
    if (!main_)
        return;
    main_->Unload();
    main_.reset();
}

void TableView::SetMainCaption(const std::string& text)
{
    Form().setWindowTitle(Q(text));
}

void TableView::SetNameCaption(int seat, const std::string& text)
{
    frmMain& form = Form();
    form.lblName[seat]->SetCaption(Q(text));
    form.picPlayer[seat]->setAccessibleName(Q(text));
}

void TableView::LoadPlayerPicture(int seat, const std::string& path)
{
    Form().picPlayer[seat]->LoadPicture(Q(path));
}

void TableView::SetPhaseCaption(const std::string& text)
{
    Form().lblPhase->SetCaption(Q(text));
}

void TableView::MovePhaseFrame(int left, int top)
{
    Form().shpPhase->move(left, top);
}

void TableView::SetPhaseFrameVisible(bool visible)
{
    Form().shpPhase->setVisible(visible);
}

void TableView::SetBafudaCaption(int seat, const std::string& text)
{
    Form().lblBafuda[seat]->SetCaption(Q(text));
}

void TableView::SetBafudaVisible(int seat, bool visible)
{
    Form().lblBafuda[seat]->setVisible(visible);
}

void TableView::SetBafudaBackColor(int seat, std::uint32_t bgr)
{
    Form().lblBafuda[seat]->SetBackColor(Bgr(bgr));
}

void TableView::SetMarkCaption(int index, const std::string& text)
{
    Form().lblMark[index]->SetCaption(Q(text));
}

void TableView::SetTeamDataCaption(int index, const std::string& text)
{
    Form().lblTeamData[index]->SetCaption(Q(text));
}

void TableView::ClearTefuda()
{
    Form().lstTefuda->ClearItems();
}

void TableView::AddTefudaItem(const std::string& text)
{
    Form().lstTefuda->AddItem(Q(text));
}

void TableView::SetTefudaEnabled(bool enabled)
{
    Form().lstTefuda->setEnabled(enabled);
}

void TableView::SetTefudaSelectedIndex(int index)
{
    Form().lstTefuda->SetSelectedIndex(index);
}

int TableView::TefudaSelectedIndex() const
{
    return main_ ? main_->lstTefuda->SelectedIndex() : -1;
}

void TableView::SetOutputEnabled(bool enabled)
{
    Form().cmdOutput->setEnabled(enabled);
}

bool TableView::OutputEnabled() const
{
    return main_ && main_->cmdOutput->isEnabled();
}

void TableView::SetBgmCheckEnabled(bool enabled)
{
    QTimer* timer = Form().BGM_Check;
    if (enabled)
        timer->start();
    else
        timer->stop();
}

void TableView::ShowMessageWindow(const std::string& text)
{
    frmMsg window;
    window.lblMsg->SetCaption(Q(text));
    window.KeepOver(main_.get());
    CentreOverActive(&window, main_.get());
    if (onModalShown)
        onModalShown(&window);
    window.ShowModal();
}

void TableView::ShowTalkWindow(int /*seat*/, const std::string& speaker, const std::string& picturePath,
                               const std::string& text)
{
    frmTalkMsg window;
    window.picPlayer->LoadPicture(Q(picturePath));
    window.picPlayer->setAccessibleName(Q(speaker));
    window.lblMsg->SetCaption(Q(text));
    window.KeepOver(main_.get());
    CentreOverActive(&window, main_.get());
    if (onModalShown)
        onModalShown(&window);
    window.ShowModal();
}

} // namespace trevanta
