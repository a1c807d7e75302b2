#include "Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QtGlobal>

#include <utility>

namespace trevanta {

namespace {

// A notice reads as a notification named by its line.
class NoticeAccessible final : public QAccessibleWidget {
public:
    explicit NoticeAccessible(Notice* notice) : QAccessibleWidget(notice, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const Notice*>(object())->Line();
        return QAccessibleWidget::text(t);
    }
};

// Keyed on the class name, which a notice has from the first line of its
// constructor on: Qt makes an object's interface (and keeps it) the first
// time anything asks for one, which can be before a name or a property set
// in the constructor is on it.
QAccessibleInterface* NoticeFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(Notice::staticMetaObject.className())) {
        if (auto* notice = qobject_cast<Notice*>(object))
            return new NoticeAccessible(notice);
    }
    if (className == QLatin1String(NoticeBoard::staticMetaObject.className())) {
        if (auto* board = qobject_cast<NoticeBoard*>(object))
            return new QAccessibleWidget(board, QAccessible::StatusBar);
    }
    return nullptr;
}

// Nothing to see or to click: the window beneath shows through.
void MakeUnseen(QWidget* widget)
{
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setGeometry(0, 0, 1, 1);
}

} // namespace

void InstallNoticeFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(NoticeFactory);
        return true;
    }();
    (void)installed;
}

NoticeBoard::NoticeBoard(QWidget* host) : QWidget(host)
{
    setObjectName(QStringLiteral("notices"));
    MakeUnseen(this);
    // Shown with the host: a notice shows only inside a board that does.
    show();
}

Notice::Notice(NoticeBoard* board, const QString& line) : QWidget(board), line_(line)
{
    setObjectName(QStringLiteral("notice"));
    MakeUnseen(this);
    hide();
}

void Notice::Say()
{
    // Qt reports the showing itself (ObjectShow, AT-SPI
    // object:state-changed:showing); the reader then asks for the name.
    show();
}

Announcer::Announcer(QWidget* host) : host_(host)
{
    InstallNoticeFactory();
    board_ = new NoticeBoard(host_);
}

void Announcer::Say(const QString& line)
{
    if (line.isEmpty())
        return;
    if (!host_->isVisible()) {
        pending_.append(line);
        return;
    }
    Speak(line);
}

void Announcer::Flush()
{
    if (!host_->isVisible())
        return;
    const QStringList lines = std::exchange(pending_, {});
    for (const QString& line : lines)
        Speak(line);
}

void Announcer::Speak(const QString& line)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(host_, line);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
#else
    if (!notices_.empty() && notices_.back())
        notices_.back()->hide();
    while (notices_.size() >= static_cast<std::size_t>(kNotices)) {
        delete notices_.front().data();
        notices_.pop_front();
    }
    auto* notice = new Notice(board_, line);
    notices_.emplace_back(notice);
    notice->Say();
#endif
}

} // namespace trevanta
