#include "CoachWindow.h"

#include "CoachTexts.h"
#include "Design.h"
#include "GameState.h"
#include "Looks.h"
#include "TableView.h"
#include "Telling.h"
#include "frmMain.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace trevanta {

namespace {

// The sizes of 遊び方, in the game's gothic face.
constexpr int kWidth = 420;
constexpr int kTitlePixels = 20;
constexpr int kHeadingPixels = 17;
constexpr int kTextPixels = 16;
constexpr int kGap = 8; // between the table and the coach

// The window's words, the page's too.
const design::Coach& Words()
{
    static const design::Coach words = design::LoadCoach(QStringLiteral(":/trevanta/design"));
    return words;
}

QFont CoachFont(int pixels, bool bold)
{
    QFont font(kPGothic);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

std::size_t IndexOf(CoachQuestion question)
{
    return static_cast<std::size_t>(question);
}

} // namespace

CoachWindow::CoachWindow()
{
    setWindowTitle(Words().title);
    setObjectName(QStringLiteral("CoachWindow"));
    // Shown beside the game, never in front of its keys.
    setAttribute(Qt::WA_ShowWithoutActivating);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, SystemWindowColor());
    colours.setColor(QPalette::WindowText, SystemWindowTextColor());
    setPalette(colours);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    column->addLayout(top);
    auto* title = new QLabel(Words().title);
    title->setFont(CoachFont(kTitlePixels, true));
    top->addWidget(title, 1);
    close_ = new QPushButton(design::LoadRules(QStringLiteral(":/trevanta/design")).close);
    close_->setFont(CoachFont(kTextPixels, true));
    close_->setMinimumSize(64, 32);
    close_->setAutoDefault(false);
    top->addWidget(close_, 0, Qt::AlignTop);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    for (std::size_t i = 0; i < texts_.size(); ++i) {
        column->addSpacing(8);
        auto* heading = new QLabel(Words().headings.at(static_cast<qsizetype>(i)));
        heading->setFont(CoachFont(kHeadingPixels, true));
        column->addWidget(heading);
        texts_[i] = new QLabel;
        texts_[i]->setFont(CoachFont(kTextPixels, false));
        texts_[i]->setWordWrap(true);
        texts_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        heading->setBuddy(texts_[i]);
        column->addWidget(texts_[i]);
    }
    column->addStretch();
    resize(kWidth, sizeHint().height());
}

void CoachWindow::ShowBeside(QWidget* table)
{
    if (isVisible())
        return;
    if (table != nullptr) {
        winId();
        windowHandle()->setTransientParent(table->windowHandle());
        const QRect frame = table->frameGeometry();
        QPoint at(frame.right() + kGap, frame.top());
        if (const QScreen* screen = table->screen()) {
            const QRect room = screen->availableGeometry();
            // Left of the table when the right has no room; at least on the screen.
            if (at.x() + width() > room.right())
                at.setX(std::max(room.left(), frame.left() - kGap - width()));
            at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
        }
        move(at);
    }
    show();
}

void CoachWindow::SetText(CoachQuestion question, const QString& text)
{
    texts_[IndexOf(question)]->setText(text);
}

QString CoachWindow::Text(CoachQuestion question) const
{
    return texts_[IndexOf(question)]->text();
}

CoachDesk::CoachDesk(const modProg::GameState& state, TableView& table)
    : state_(state), table_(table), recorder_(state)
{
    runOffThread = [this](std::function<void()> job) { pool_.start(std::move(job)); };
    QCoreApplication::instance()->installEventFilter(this);
}

CoachDesk::~CoachDesk()
{
    pool_.waitForDone();
}

void CoachDesk::OnGameEvent(const modProg::GameEvent& event)
{
    using Kind = modProg::GameEventKind;
    recorder_.OnGameEvent(event);
    const bool mine = event.seat == modProg::kHumanSeat;
    if (event.kind == Kind::TurnBegan || (event.kind == Kind::CardPlayed && mine)) {
        ++turn_;
        playersTurn_ = event.kind == Kind::TurnBegan && mine;
        hintAsked_ = false;
        // A hint is for the turn it was asked in.
        if (event.kind == Kind::CardPlayed && window_)
            window_->SetText(CoachQuestion::Hint, {});
    }
    if (event.kind == Kind::RoundScored) {
        finishedRound_ = recorder_.Turns();
        ++finishedRounds_;
    }
    // What the window shows of the round keeps up with each trick.
    if ((event.kind == Kind::TrickWon || event.kind == Kind::Dealt) && window_ && window_->isVisible()) {
        window_->SetText(CoachQuestion::LastTrick, Q(coach::LastTrickText(recorder_.View())));
        window_->SetText(CoachQuestion::GoneCards, Q(coach::GoneCardsText(recorder_.View())));
    }
}

bool CoachDesk::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    const frmMain* main = table_.Main();
    if (main == nullptr || !main->isVisible() || key.modifiers() != Qt::NoModifier)
        return false;
    for (const CoachKey& coachKey : kCoachKeys) {
        if (QKeySequence(key.key()) == QKeySequence::fromString(QString::fromLatin1(coachKey.key))) {
            if (!key.isAutoRepeat())
                Ask(coachKey.question);
            return true;
        }
    }
    return false;
}

void CoachDesk::Ask(CoachQuestion question)
{
    switch (question) {
    case CoachQuestion::Hint:
        AskHint();
        break;
    case CoachQuestion::LastTrick:
        Tell(question, Q(coach::LastTrickText(recorder_.View())));
        break;
    case CoachQuestion::GoneCards:
        Tell(question, Q(coach::GoneCardsText(recorder_.View())));
        break;
    case CoachQuestion::LookBack:
        AskLookBack();
        break;
    }
}

void CoachDesk::AskHint()
{
    if (!playersTurn_) {
        Tell(CoachQuestion::Hint, Q(modProg::WhyPlayIsOff(state_, false, false)));
        return;
    }
    // The answer on its way is the one for this turn.
    if (hintAsked_)
        return;
    hintAsked_ = true;
    runOffThread([this, turn = turn_, view = recorder_.View(), options = options] {
        const coach::Advice advice = coach::Advise(view, options);
        const QString text = Q(coach::HintText(view, advice));
        QMetaObject::invokeMethod(
            this, [this, turn, card = advice.best, text] { TakeHint(turn, card, text); }, Qt::QueuedConnection);
    });
}

void CoachDesk::TakeHint(int turn, coach::CardCode card, const QString& text)
{
    frmMain* main = table_.Main();
    if (turn != turn_ || !playersTurn_ || main == nullptr)
        return;
    for (int row = 0; row < modProg::kHandSlots; ++row) {
        if (state_.Tefuda[row][modProg::kHumanSeat] == card && row < main->lstTefuda->count()) {
            // As the player's click on the card: the row, then the engine's answer.
            main->lstTefuda->SetSelectedIndex(row);
            if (main->lstTefuda_Click)
                main->lstTefuda_Click();
            break;
        }
    }
    Tell(CoachQuestion::Hint, text);
}

void CoachDesk::AskLookBack()
{
    if (finishedRounds_ == 0) {
        Tell(CoachQuestion::LookBack, Words().noRoundYet);
        return;
    }
    if (lookBackRound_ == finishedRounds_) {
        // Known already, or on its way.
        if (!lookBack_.isEmpty())
            Tell(CoachQuestion::LookBack, lookBack_);
        return;
    }
    lookBackRound_ = finishedRounds_;
    lookBack_.clear();
    MadeWindow().SetText(CoachQuestion::LookBack, Words().working);
    MadeWindow().ShowBeside(table_.Main());
    runOffThread([this, round = lookBackRound_, turns = finishedRound_, options = options] {
        const QString text = Q(coach::LookBackText(coach::LookBack(turns, options)));
        QMetaObject::invokeMethod(
            this,
            [this, round, text] {
                if (round != lookBackRound_)
                    return;
                lookBack_ = text;
                Tell(CoachQuestion::LookBack, text);
            },
            Qt::QueuedConnection);
    });
}

void CoachDesk::Tell(CoachQuestion question, const QString& text)
{
    table_.Say(text);
    CoachWindow& window = MadeWindow();
    window.SetText(question, text);
    window.SetText(CoachQuestion::LastTrick, Q(coach::LastTrickText(recorder_.View())));
    window.SetText(CoachQuestion::GoneCards, Q(coach::GoneCardsText(recorder_.View())));
    window.ShowBeside(table_.Main());
}

CoachWindow& CoachDesk::MadeWindow()
{
    if (!window_)
        window_ = std::make_unique<CoachWindow>();
    return *window_;
}

} // namespace trevanta
