#include "RulesWindow.h"

#include "Design.h"
#include "Looks.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QWindow>

#include <algorithm>

namespace trevanta {

namespace {

// The page's panel in its sizes (web/style.css), in the game's gothic face.
constexpr int kWidth = 480;

// A heading of the rules, which a screen reader announces as one.
class HeadingLabel : public QLabel {
public:
    using QLabel::QLabel;
};

class HeadingAccessible : public QAccessibleWidget {
public:
    explicit HeadingAccessible(HeadingLabel* label) : QAccessibleWidget(label, QAccessible::Heading) {}

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<const QLabel*>(widget())->text() : QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* HeadingFactory(const QString& className, QObject* object)
{
    auto* heading = className == QLatin1String("QLabel") ? dynamic_cast<HeadingLabel*>(object) : nullptr;
    return heading ? new HeadingAccessible(heading) : nullptr;
}

// Each heading and paragraph takes the focus in turn, so that Tab walks a
// screen reader through the rules piece by piece.
template <typename Label>
Label* AddText(QBoxLayout* layout, const QString& text, const QFont& font)
{
    // The text comes after the label is made, so that a screen reader's look
    // at it sees what kind of label it is.
    auto* label = new Label;
    label->setText(text);
    label->setFont(font);
    label->setWordWrap(true);
    label->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(label);
    return label;
}

} // namespace

RulesWindow::RulesWindow()
{
    [[maybe_unused]] static const bool headingsKnown = (QAccessible::installFactory(HeadingFactory), true);

    const design::Rules rules = design::LoadRules(QStringLiteral(":/trevanta/design"));
    setWindowTitle(rules.title);
    setObjectName(QStringLiteral("RulesWindow"));

    // The title and 閉じる stay in view above the text, which scrolls where
    // the screen is too short for all of it.
    auto* header = new QWidget;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("rulesPage"));
    for (QWidget* part : {header, page}) {
        QPalette colours = part->palette();
        colours.setColor(QPalette::Window, SystemWindowColor());
        colours.setColor(QPalette::WindowText, SystemWindowTextColor());
        part->setPalette(colours);
        part->setAutoFillBackground(true);
        // Where the focus is, among texts that draw no focus of their own.
        part->setStyleSheet(QStringLiteral("QLabel { border: 2px solid transparent; }"
                                           " QLabel:focus { border-color: #0a246a; }"));
    }

    auto* top = new QHBoxLayout(header);
    top->setContentsMargins(14, 10, 14, 0);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(14, 0, 14, 10);
    column->setSpacing(0);
    title_ = AddText<HeadingLabel>(top, rules.title, SideFont(side::kTitlePixels, true));
    top->setStretchFactor(title_, 1);
    close_ = new QPushButton(rules.close);
    close_->setFont(SideFont(side::kTextPixels, true));
    close_->setMinimumSize(64, 32);
    close_->setAutoDefault(false);
    top->addWidget(close_, 0, Qt::AlignTop);
    column->addSpacing(8);
    AddText<QLabel>(column, rules.note, SideFont(side::kTextPixels, false));
    for (const design::RulesSection& section : rules.sections) {
        column->addSpacing(12);
        AddText<HeadingLabel>(column, section.heading, SideFont(side::kHeadingPixels, true));
        column->addSpacing(4);
        AddText<QLabel>(column, section.text, SideFont(side::kTextPixels, false));
    }
    column->addStretch();
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(scroll);

    // The whole text at once where the screen is tall enough; else it scrolls.
    header->ensurePolished();
    page->ensurePolished();
    const int wanted = header->sizeHint().height() + page->heightForWidth(kWidth);
    const int room = screen() ? screen()->availableGeometry().height() * 9 / 10 : wanted;
    resize(kWidth, std::min(wanted, room));
}

void RulesWindow::Open(QWidget* owner, QWidget* focus)
{
    focus_ = focus;
    const bool wasOpen = isVisible();
    if (!wasOpen || owner != owner_) {
        // Which window this one stays over, and whether a modal window
        // blocks it, are settled as it is shown: owned by the window F1 came
        // from, it takes keys and clicks even when that window is modal.
        hide();
        owner_ = owner;
        winId();
        windowHandle()->setTransientParent(owner ? owner->windowHandle() : nullptr);
        if (!wasOpen)
            title_->setFocus();
        show();
    }
    raise();
    activateWindow();
}

void RulesWindow::done(int result)
{
    QDialog::done(result);
    GiveFocusBack();
}

void RulesWindow::GiveFocusBack()
{
    QWidget* back = focus_ && focus_->isVisible() ? focus_.data() : nullptr;
    // A modal window that came up meanwhile is where the player's keys go now.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && (!back || back->window() != modal))
        back = modal;
    if (!back && owner_ && owner_->isVisible())
        back = owner_;
    // The window F1 came from has gone (a talk window closes by itself):
    // whichever of the game's windows is still shown.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!back && window != this && window->isVisible())
            back = window;
    }
    if (!back)
        return;
    back->window()->activateWindow();
    if (back->isWindow() && back->focusWidget())
        back = back->focusWidget();
    back->setFocus(Qt::OtherFocusReason);
}

RulesKey::RulesKey()
{
    QCoreApplication::instance()->installEventFilter(this);
}

RulesKey::~RulesKey() = default;

bool RulesKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return false;
    QWidget* window = static_cast<QWidget*>(watched)->window();
    if (!window_)
        window_ = std::make_unique<RulesWindow>();
    // F1 in the rules themselves: they are in front already.
    if (window != window_.get()) {
        QWidget* focus = QApplication::focusWidget();
        window_->Open(window, focus ? focus : static_cast<QWidget*>(watched));
    }
    return true;
}

} // namespace trevanta
