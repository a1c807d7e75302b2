// What a screen reader says wherever the focus is: each line the game
// tells is spoken once, in order, while the player's focus stays where it is.
//
// With Qt 6.8 and later a line is an announcement event (AT-SPI
// object:announcement, which Orca hears from 45.2 on). Qt 6.4 has no such
// event, and its AT-SPI adaptor drops alerts; what Orca 43 (Debian 12)
// speaks wherever the focus is, is an object of role Notification becoming
// showing, read as its name, with the role's name ("通知") before it unless
// the notice lies inside a status bar. So each line is a fresh 1x1 notice
// on a 1x1 board of role status bar in the host window, named by the line
// and then shown. Board and notices paint nothing and take no input or
// focus: the window looks as before.
// A fresh object each time, not one renamed: a reader's AT-SPI library
// keeps the names it has read, and Qt 6.4 tells a new name in a form it
// does not take, so a renamed notice would be heard with an old line. Only
// the newest notice is showing (a reader's review of the window finds one
// line, not a pile of them); the last few dozen stay in being, hidden, so
// that a reader that lags behind the game (Orca handles the events in
// turn, and a busy machine slows it) still finds each line it asks for.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <deque>

namespace trevanta {

// The hidden widget whose showing a screen reader speaks; its accessible
// interface (role Notification, name = the line) comes from a factory keyed
// on this class's name, so the class is a QObject of its own.
// Where the notices are shown: read as a status bar, so that a reader says
// a notice's line alone.
class NoticeBoard : public QWidget {
    Q_OBJECT
public:
    explicit NoticeBoard(QWidget* host);
};

class Notice : public QWidget {
    Q_OBJECT
public:
    // Hidden until Say.
    Notice(NoticeBoard* board, const QString& line);

    const QString& Line() const { return line_; }
    // Shows the notice, which a screen reader speaks.
    void Say();

private:
    QString line_;
};

class Announcer {
public:
    // Lines are said through `host`, the window they belong to; it outlives
    // the announcer or owns it.
    explicit Announcer(QWidget* host);

    // Said at once while the host window is shown; before that, kept in
    // order until Flush.
    void Say(const QString& line);
    // Says the lines kept while the host was hidden (call once it shows).
    void Flush();

    // How many notices stay in being: the lines of half a minute or more of
    // play (a line a second at most, a trick's count, the trump and a turn
    // coming together).
    static constexpr int kNotices = 48;

private:
    void Speak(const QString& line);

    QWidget* host_;
    NoticeBoard* board_; // in host_, which deletes it
    QStringList pending_;
    std::deque<QPointer<Notice>> notices_;
};

// Makes sure the accessibility factory for Notice and NoticeBoard is
// installed (idempotent; Announcer does it too).
void InstallNoticeFactory();

} // namespace trevanta
