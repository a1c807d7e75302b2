#include "TableView.h"

#include "Announcer.h"
#include "Engine.h"
#include "GameState.h"
#include "Looks.h"
#include "M_Function.h"
#include "Placement.h"
#include "ShownTable.h"
#include "Telling.h"
#include "frmMsg.h"
#include "frmTalkMsg.h"

#include <QAccessible>
#include <QApplication>
#include <QKeySequence>
#include <QPointer>

#include <functional>
#include <utility>

namespace trevanta {

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Hands every key pressed in any of the program's windows to `read` first.
class KeyWatch final : public QObject {
public:
    explicit KeyWatch(std::function<bool(const QKeyEvent&)> read) : read_(std::move(read))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return event->type() == QEvent::KeyPress && watched->isWidgetType() &&
               read_(*static_cast<QKeyEvent*>(event));
    }

private:
    std::function<bool(const QKeyEvent&)> read_;
};

} // namespace

TableView::TableView(const modProg::GameState& state)
    : state_(state), readingKeys_(std::make_unique<KeyWatch>([this](const QKeyEvent& key) { return ReadTable(key); }))
{
}

TableView::~TableView()
{
    announcer_.reset();
    if (main_)
        main_->Unload();
}

frmMain& TableView::Form()
{
    if (!main_) {
        main_ = std::make_unique<frmMain>();
        announcer_ = std::make_unique<Announcer>(main_.get());
        playersTurn_ = false;
        // The table's values read with their meaning.
        for (int seat = 0; seat < modProg::kSeats; ++seat)
            main_->shpTeam[seat]->setAccessibleName(Q(modProg::TeamReading(state_, state_.TeamOf[seat])));
        for (int index = 0; index < 2; ++index)
            ReadMark(index);
        main_->lstTefuda_Click = [this] {
            if (engine_)
                engine_->lstTefuda_Click();
        };
        main_->cmdOutput_Click = [this] {
            if (engine_)
                engine_->cmdOutput_Click();
        };
        main_->lstTefuda->onEnter = [this] { PlayFromHand(); };
        main_->lstTefuda->onEdge = [this](int row, bool last) { SayHandEdge(row, last); };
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
    // What was told while the table was hidden (the match's 0 - 0).
    announcer_->Flush();
}

void TableView::UnloadMain()
{
    if (!main_)
        return;
    announcer_.reset();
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
    form.lblBafuda[seat]->setAccessibleName(Q(modProg::BafudaReadingPrefix(state_, seat)) + form.lblBafuda[seat]->text());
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
    VbLabel* label = Form().lblBafuda[seat];
    label->SetCaption(Q(text));
    label->setAccessibleName(Q(modProg::BafudaReadingPrefix(state_, seat) + text));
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
    ReadMark(index);
}

void TableView::ReadMark(int index)
{
    // 台札 and 切り札 read with their values, "なし" when there is none.
    VbLabel* label = main_->lblMark[index];
    const QString value = label->text().isEmpty() ? Q(modProg::kEmptyReading) : label->text();
    label->setAccessibleName(Q(index == 0 ? modProg::kLeadReadingPrefix : modProg::kTrumpReadingPrefix) + value);
}

void TableView::SetTeamDataCaption(int index, const std::string& text)
{
    Form().lblTeamData[index]->SetCaption(Q(text));
}

void TableView::ClearTefuda()
{
    Form().lstTefuda->ClearItems();
    UpdatePlayHelp();
}

void TableView::AddTefudaItem(const std::string& text)
{
    // The item reads as its card.
    Form().lstTefuda->AddItem(Q(text));
}

void TableView::SetTefudaEnabled(bool enabled)
{
    Form().lstTefuda->setEnabled(enabled);
}

void TableView::SetTefudaSelectedIndex(int index)
{
    Form().lstTefuda->SetSelectedIndex(index);
    UpdatePlayHelp();
}

void TableView::SetTefudaCurrentIndex(int index)
{
    Form().lstTefuda->SetCurrentIndex(index);
    // The player's turn: the hand takes the focus on this card (with the
    // focus already there, the card is said as the current item moves).
    if (playersTurn_)
        FocusHand();
}

int TableView::TefudaSelectedIndex() const
{
    return main_ ? main_->lstTefuda->SelectedIndex() : -1;
}

void TableView::SetOutputEnabled(bool enabled)
{
    Form().cmdOutput->setEnabled(enabled);
    UpdatePlayHelp();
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
    const QPointer<QWidget> before = QApplication::focusWidget();
    {
        frmMsg window;
        window.lblMsg->SetCaption(Q(text));
        // A dialog that reads as its text.
        window.setAccessibleName(Q(text));
        ShowOverTable(window);
    }
    GiveFocusBack(before);
}

void TableView::ShowTalkWindow(int /*seat*/, const std::string& speaker, const std::string& picturePath,
                               const std::string& text)
{
    // The line is heard from the game's announcement; the window leaves the
    // keys and the focus where they are.
    frmTalkMsg window;
    window.picPlayer->LoadPicture(Q(picturePath));
    window.picPlayer->setAccessibleName(Q(speaker));
    window.lblMsg->SetCaption(Q(text));
    window.setAccessibleName(Q(speaker + ": " + text));
    ShowOverTable(window);
}

void TableView::ShowOverTable(ModalPanel& window)
{
    window.KeepOver(main_.get());
    CentreOverActive(&window, main_.get());
    if (onModalShown)
        onModalShown(&window);
    window.ShowModal();
}

// ---------------------------------------------------------------- a player who listens

void TableView::OnGameEvent(const modProg::GameEvent& event)
{
    using Kind = modProg::GameEventKind;
    const bool mine = event.seat == modProg::kHumanSeat;
    if (event.kind == Kind::TurnBegan)
        playersTurn_ = mine;
    else if (event.kind == Kind::CardPlayed && mine)
        playersTurn_ = false;
    if (announcer_)
        announcer_->Say(Q(modProg::Announcement(state_, event)));
    if (event.kind == Kind::TurnBegan || event.kind == Kind::CardPlayed)
        UpdatePlayHelp();
    // The player's card played turns the play button off, and Qt hands its
    // focus on to the next control, a portrait: the hand is where a player
    // who listens left off. At the player's turn the hand takes the focus
    // once its current card is set (SetTefudaCurrentIndex), so that the
    // card a reader reads with the focus is the one the keys start from.
    if (event.kind == Kind::CardPlayed && mine)
        FocusHand();
}

void TableView::Say(const QString& line)
{
    if (announcer_)
        announcer_->Say(line);
}

void TableView::SayHandEdge(int row, bool last)
{
    if (!announcer_)
        return;
    const QListWidgetItem* item = main_->lstTefuda->item(row);
    const QString reading = item->data(Qt::AccessibleTextRole).toString();
    announcer_->Say(Q(modProg::HandEndReading(reading.isEmpty() ? item->text().toStdString() : reading.toStdString(),
                                              last)));
}

void TableView::UpdatePlayHelp()
{
    if (!main_)
        return;
    HandList* list = main_->lstTefuda;
    QPushButton* play = main_->cmdOutput;
    const bool enabled = play->isEnabled();
    const int selected = list->SelectedIndex();
    const bool chosen = selected >= 0;
    const QString why = enabled ? QString() : Q(modProg::WhyPlayIsOff(state_, playersTurn_, chosen));
    if (play->accessibleDescription() != why)
        play->setAccessibleDescription(why);
    const int refused = !enabled && playersTurn_ && chosen ? selected : -1;
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        const QString reading =
            row == refused ? Q(modProg::RefusedCardReading(item->text().toStdString())) : QString();
        if (item->data(Qt::AccessibleTextRole).toString() == reading)
            continue;
        item->setData(Qt::AccessibleTextRole, reading.isEmpty() ? QVariant() : QVariant(reading));
        // Qt tells no change of an item's name by itself, and a reader keeps
        // the names it has read: the card first read plain, then refused,
        // would still read plain.
        QAccessibleEvent renamed(list, QAccessible::NameChanged);
        renamed.setChild(row);
        QAccessible::updateAccessibility(&renamed);
    }
}

void TableView::PlayFromHand()
{
    if (!main_)
        return;
    if (main_->cmdOutput->isEnabled()) {
        main_->cmdOutput->click();
        return;
    }
    if (announcer_)
        announcer_->Say(main_->cmdOutput->accessibleDescription());
}

bool TableView::ReadTable(const QKeyEvent& key)
{
    if (!main_ || !main_->isVisible() || shown_ == nullptr || key.modifiers() != Qt::NoModifier)
        return false;
    for (const modProg::TableKey& reading : modProg::kTableKeys) {
        if (QKeySequence(key.key()) == QKeySequence::fromString(QString::fromLatin1(reading.key))) {
            if (!key.isAutoRepeat())
                announcer_->Say(Q(shown_->Reading(reading.question)));
            return true;
        }
    }
    return false;
}

void TableView::FocusHand()
{
    if (!main_ || !main_->isVisible() || QApplication::activeModalWidget() != nullptr)
        return;
    // In a table that is not the active window (遊び方 is, say) this only
    // marks where the focus goes when the player comes back to it.
    main_->lstTefuda->setFocus(Qt::OtherFocusReason);
}

void TableView::GiveFocusBack(QWidget* before)
{
    if (!main_ || !main_->isVisible())
        return;
    if (playersTurn_ || before == nullptr) {
        FocusHand();
        return;
    }
    if (before->isVisible() && before->isEnabled() && QApplication::activeModalWidget() == nullptr)
        before->setFocus(Qt::OtherFocusReason);
}

} // namespace trevanta
