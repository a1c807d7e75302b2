// The few kinds of control the windows are built from, drawn the way the
// game was designed: labels with a flat or sunken single-line border and an
// opaque or transparent background, rectangle shapes, framed picture boxes
// that show a picture at its own size, and the hand list.
#pragma once

#include <QColor>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QWidget>

#include <functional>

namespace trevanta {

enum class Border { None, Flat, Sunken };

class VbLabel : public QLabel {
public:
    explicit VbLabel(QWidget* parent);

    // The caption is also what a screen reader announces.
    void SetCaption(const QString& text);
    void SetBackColor(const QColor& color); // makes the background opaque
    void SetTransparent();
    void SetForeColor(const QColor& color);
    void SetBorder(Border border);

    QColor BackColor() const { return back_; }
    QColor ForeColor() const { return fore_; }
    bool IsTransparent() const { return transparent_; }
    Border BorderStyle() const { return border_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor back_;
    QColor fore_;
    bool transparent_ = true;
    Border border_ = Border::None;
};

class VbShape : public QWidget {
public:
    explicit VbShape(QWidget* parent);

    void SetBorder(const QColor& color, int width);
    void SetFill(const QColor& color); // solid fill; without it the inside is see-through

    QColor BorderColor() const { return borderColor_; }
    int BorderWidth() const { return borderWidth_; }
    bool IsFilled() const { return filled_; }
    QColor FillColor() const { return fill_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor borderColor_{0, 0, 0};
    int borderWidth_ = 1;
    bool filled_ = false;
    QColor fill_;
};

// Reads a picture for a screen of `ratio` device pixels to a pixel: the
// larger drawing beside the file (name@2x.ext, name@3x.ext) where there is
// one, at the plain picture's size on screen, else the file itself. A file
// that is missing or damaged gives a null pixmap, whatever lies beside it.
QPixmap ReadPicture(const QString& path, qreal ratio);

class VbPicture : public QWidget {
public:
    explicit VbPicture(QWidget* parent);

    // A file that is missing or unreadable leaves the box empty.
    void LoadPicture(const QString& path);
    const QPixmap& Picture() const { return picture_; }
    QColor BackColor() const { return back_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor back_;
    QPixmap picture_;
};

// A single-selection list that reports every selection the player makes
// (mouse press, drag or keyboard) and every press on an item, but not the
// changes the program makes itself. A press below the last item keeps the
// current selection, and so do Ctrl+click and Ctrl+Space on the selected
// item: a list box of this kind never loses its selection by the player's hand.
//
// For a player who listens: the list coming into focus reads its current
// card (a screen reader reads a list with no selection by its size alone),
// Return on a current card that is not chosen yet chooses it first, and an
// arrow key that finds no card beyond the first or the last says so
// through onEdge (a list says nothing when its current item stays).
class HandList : public QListWidget {
public:
    explicit HandList(QWidget* parent);

    std::function<void()> onClick;
    // Return or Enter on the hand: the player means to play the chosen card.
    std::function<void()> onEnter;
    // Up on the first card (last false) or Down on the last (last true):
    // the row the keys stay on.
    std::function<void(int row, bool last)> onEdge;

    int SelectedIndex() const;
    void SetSelectedIndex(int index); // -1: no selection
    // The item the keys move from, left unselected (-1: none).
    void SetCurrentIndex(int index);
    void ClearItems();
    void AddItem(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    void Report();
    // Tells a screen reader that the focus is on the current item.
    void TellCurrentFocused();

    bool programmatic_ = false;
};

} // namespace trevanta
