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
#include <QScrollArea>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace trevanta {

namespace {

constexpr int kWidth = 420;
// Narrower than this, the answers would wrap a few words a line.
constexpr int kNarrowest = 220;
constexpr int kGap = 8; // between the table and the coach

// The window's words, the page's too.
const design::Coach& Words()
{
    static const design::Coach words = design::LoadCoach(QStringLiteral(":/trevanta/design"));
    return words;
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

    // The title and 閉じる stay in view; the answers below scroll when
    // they are more than the screen can show.
    header_ = new QWidget;
    auto* top = new QHBoxLayout(header_);
    top->setContentsMargins(14, 10, 14, 0);
    auto* title = new QLabel(Words().title);
    title->setFont(SideFont(side::kTitlePixels, true));
    top->addWidget(title, 1);
    close_ = new QPushButton(design::LoadRules(QStringLiteral(":/trevanta/design")).close);
    close_->setFont(SideFont(side::kTextPixels, true));
    close_->setMinimumSize(64, 32);
    close_->setAutoDefault(false);
    top->addWidget(close_, 0, Qt::AlignTop);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    page_ = new QWidget;
    page_->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(page_);
    column->setContentsMargins(14, 0, 14, 10);
    column->setSpacing(4);
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        column->addSpacing(8);
        auto* heading = new QLabel(Words().headings.at(static_cast<qsizetype>(i)));
        heading->setFont(SideFont(side::kHeadingPixels, true));
        column->addWidget(heading);
        texts_[i] = new QLabel;
        texts_[i]->setFont(SideFont(side::kTextPixels, false));
        texts_[i]->setWordWrap(true);
        texts_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        heading->setBuddy(texts_[i]);
        column->addWidget(texts_[i]);
    }
    column->addStretch();

    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidget(page_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(scroll_);
    resize(kWidth, 0);
    Fit();
}

void CoachWindow::Fit()
{
    header_->ensurePolished();
    page_->ensurePolished();
    const int wanted = header_->sizeHint().height() + page_->heightForWidth(width());
    if (wanted <= height())
        return;
    // It grows to show every answer whole (it never shrinks under the
    // player's eyes), as far as the screen goes; beyond that it scrolls.
    resize(width(), wanted);
    if (isVisible())
        KeepOnScreen();
}

void CoachWindow::KeepOnScreen()
{
    const QScreen* screen = this->screen();
    if (screen == nullptr)
        return;
    const QRect room = screen->availableGeometry();
    const int frame = frameGeometry().height() - height();
    if (frameGeometry().height() > room.height())
        resize(width(), room.height() - frame);
    if (frameGeometry().bottom() > room.bottom())
        move(x(), std::max(room.top(), room.bottom() + 1 - frameGeometry().height()));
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
            // The window manager's frame around this window, once it has
            // framed it; before that the table's is the best measure of it.
            QSize decor = frameGeometry().size() - size();
            if (decor == QSize(0, 0))
                decor = frame.size() - table->size();
            // On the side with more room, as wide as that room allows down
            // to a narrowest width: the table's cards stay in sight.
            const int right = room.right() - frame.right() - kGap - decor.width();
            const int left = frame.left() - room.left() - kGap - decor.width();
            resize(std::clamp(std::max(left, right), kNarrowest, kWidth), height());
            Fit();
            const QSize outer = size() + decor;
            if (right < left)
                at.setX(std::max(room.left(), frame.left() - kGap - outer.width()));
            else
                at.setX(std::min(at.x(), std::max(room.left(), room.right() - outer.width())));
            at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - outer.height())));
        }
        move(at);
    }
    show();
    KeepOnScreen();
}

void CoachWindow::SetText(CoachQuestion question, const QString& text)
{
    texts_[IndexOf(question)]->setText(text);
    Fit();
}

QString CoachWindow::Text(CoachQuestion question) const
{
    return texts_[IndexOf(question)]->text();
}

CoachDesk::CoachDesk(const modProg::GameState& state, TableView& table)
    : state_(state), table_(table), follower_(state)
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
    follower_.OnGameEvent(event);
    // A hint is for the turn it was asked in.
    if (event.kind == Kind::CardPlayed && event.seat == modProg::kHumanSeat && window_)
        window_->SetText(CoachQuestion::Hint, {});
    // A new match has no round to look back at yet; the last match's look
    // back, known or on its way, is not this one's.
    if (event.kind == Kind::MatchBegan) {
        lookBackRound_ = 0;
        lookBack_.clear();
        ++lookBackSearch_;
        if (window_)
            window_->SetText(CoachQuestion::LookBack, {});
    }
    // What the window shows of the round keeps up with each trick.
    if ((event.kind == Kind::TrickWon || event.kind == Kind::Dealt) && window_ && window_->isVisible()) {
        window_->SetText(CoachQuestion::LastTrick, Q(coach::LastTrickText(follower_.View())));
        window_->SetText(CoachQuestion::GoneCards, Q(coach::GoneCardsText(follower_.View())));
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
        Tell(question, Q(coach::LastTrickText(follower_.View())));
        break;
    case CoachQuestion::GoneCards:
        Tell(question, Q(coach::GoneCardsText(follower_.View())));
        break;
    case CoachQuestion::LookBack:
        AskLookBack();
        break;
    }
}

void CoachDesk::AskHint()
{
    if (!follower_.PlayersTurn()) {
        Tell(CoachQuestion::Hint, Q(modProg::WhyPlayIsOff(state_, false, false)));
        return;
    }
    if (hintTurn_ == follower_.Turn()) {
        // Known already: said again for a player who missed it; or on its
        // way, and said when it comes.
        if (!hint_.isEmpty())
            Tell(CoachQuestion::Hint, hint_);
        return;
    }
    hintTurn_ = follower_.Turn();
    hint_.clear();
    runOffThread([this, turn = hintTurn_, view = follower_.View(), options = options] {
        const coach::Advice advice = coach::Advise(view, options);
        const QString text = Q(coach::HintText(view, advice));
        QMetaObject::invokeMethod(
            this, [this, turn, card = advice.best, text] { TakeHint(turn, card, text); }, Qt::QueuedConnection);
    });
}

void CoachDesk::TakeHint(int turn, coach::CardCode card, const QString& text)
{
    frmMain* main = table_.Main();
    if (turn != follower_.Turn() || !follower_.PlayersTurn() || main == nullptr)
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
    hint_ = text;
    Tell(CoachQuestion::Hint, text);
}

void CoachDesk::AskLookBack()
{
    if (follower_.FinishedRounds() == 0) {
        Tell(CoachQuestion::LookBack, Words().noRoundYet);
        return;
    }
    if (lookBackRound_ == follower_.FinishedRounds()) {
        // Known already, or on its way.
        if (!lookBack_.isEmpty())
            Tell(CoachQuestion::LookBack, lookBack_);
        return;
    }
    lookBackRound_ = follower_.FinishedRounds();
    lookBack_.clear();
    ++lookBackSearch_;
    MadeWindow().SetText(CoachQuestion::LookBack, Words().working);
    MadeWindow().ShowBeside(table_.Main());
    runOffThread([this, search = lookBackSearch_, turns = follower_.FinishedRound(), options = options] {
        const QString text = Q(coach::LookBackText(coach::LookBack(turns, options)));
        QMetaObject::invokeMethod(
            this,
            [this, search, text] {
                if (search != lookBackSearch_)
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
    window.SetText(CoachQuestion::LastTrick, Q(coach::LastTrickText(follower_.View())));
    window.SetText(CoachQuestion::GoneCards, Q(coach::GoneCardsText(follower_.View())));
    window.ShowBeside(table_.Main());
}

CoachWindow& CoachDesk::MadeWindow()
{
    if (!window_)
        window_ = std::make_unique<CoachWindow>();
    return *window_;
}

} // namespace trevanta
