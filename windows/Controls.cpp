#include "Controls.h"

#include "DataFiles.h"
#include "Looks.h"

#include <QAccessible>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace trevanta {

namespace {

// The classic sunken edge: a grey and white outer line, a dark and light inner one.
void DrawSunkenEdge(QPainter& p, const QRect& r)
{
    const QColor shadow(128, 128, 128), highlight(255, 255, 255), dark(64, 64, 64), light(212, 208, 200);
    const int x0 = r.left(), y0 = r.top(), x1 = r.right(), y1 = r.bottom();
    p.setPen(shadow);
    p.drawLine(x0, y0, x1 - 1, y0);
    p.drawLine(x0, y0, x0, y1 - 1);
    p.setPen(highlight);
    p.drawLine(x0, y1, x1, y1);
    p.drawLine(x1, y0, x1, y1);
    p.setPen(dark);
    p.drawLine(x0 + 1, y0 + 1, x1 - 2, y0 + 1);
    p.drawLine(x0 + 1, y0 + 1, x0 + 1, y1 - 2);
    p.setPen(light);
    p.drawLine(x0 + 1, y1 - 1, x1 - 1, y1 - 1);
    p.drawLine(x1 - 1, y0 + 1, x1 - 1, y1 - 1);
}

void DrawFlatEdge(QPainter& p, const QRect& r)
{
    p.setPen(QColor(0, 0, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

int EdgeWidth(Border border)
{
    switch (border) {
    case Border::None:
        return 0;
    case Border::Flat:
        return 1;
    case Border::Sunken:
        return 2;
    }
    return 0;
}

} // namespace

VbLabel::VbLabel(QWidget* parent)
    : QLabel(parent), back_(SystemWindowColor()), fore_(SystemButtonTextColor())
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
}

void VbLabel::SetCaption(const QString& text)
{
    setText(text);
    setAccessibleName(text);
    update();
}

void VbLabel::SetBackColor(const QColor& color)
{
    back_ = color;
    transparent_ = false;
    update();
}

void VbLabel::SetTransparent()
{
    transparent_ = true;
    update();
}

void VbLabel::SetForeColor(const QColor& color)
{
    fore_ = color;
    update();
}

void VbLabel::SetBorder(Border border)
{
    border_ = border;
    update();
}

void VbLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!transparent_)
        p.fillRect(rect(), back_);

    const int edge = EdgeWidth(border_);
    const QRect inside = rect().adjusted(edge, edge, -edge, -edge);
    // A label's caption may carry Windows line breaks; one break is one new line.
    QString shown = text();
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    p.save();
    p.setClipRect(inside);
    p.setFont(font());
    p.setPen(fore_);
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    p.drawText(inside, static_cast<int>(horizontal | Qt::AlignTop) | Qt::TextWordWrap, shown);
    p.restore();

    if (border_ == Border::Flat)
        DrawFlatEdge(p, rect());
    else if (border_ == Border::Sunken)
        DrawSunkenEdge(p, rect());
}

VbShape::VbShape(QWidget* parent) : QWidget(parent)
{
    // A shape is drawn on the window; clicks go through it to the window.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void VbShape::SetBorder(const QColor& color, int width)
{
    borderColor_ = color;
    borderWidth_ = width;
    update();
}

void VbShape::SetFill(const QColor& color)
{
    fill_ = color;
    filled_ = true;
    update();
}

void VbShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (filled_)
        p.fillRect(rect(), fill_);
    const int w = borderWidth_;
    p.fillRect(QRect(0, 0, width(), w), borderColor_);
    p.fillRect(QRect(0, height() - w, width(), w), borderColor_);
    p.fillRect(QRect(0, 0, w, height()), borderColor_);
    p.fillRect(QRect(width() - w, 0, w, height()), borderColor_);
}

VbPicture::VbPicture(QWidget* parent) : QWidget(parent), back_(SystemWindowColor())
{
    setFocusPolicy(Qt::StrongFocus);
}

namespace {

bool g_decoderComplained = false;

void NoteDecoderComplaint(QtMsgType, const QMessageLogContext&, const QString&)
{
    g_decoderComplained = true;
}

// A damaged file in the data folder is no picture at all: what the image
// decoder says about it would go to the player's console, and the half of a
// cut-off picture it still hands back is not shown either. Read as an image,
// not a pixmap: the pixmap cache would hand that half picture back on the
// next load without a word from the decoder.
QImage ReadWhole(const QString& path)
{
    g_decoderComplained = false;
    const QtMessageHandler previous = qInstallMessageHandler(NoteDecoderComplaint);
    // Only a plain file is read: opening a named pipe would hold the game
    // for ever, waiting for a writer.
    QImage loaded;
    const bool read = QFileInfo(path).isFile() && loaded.load(path);
    qInstallMessageHandler(previous);
    return read && !g_decoderComplained ? loaded : QImage();
}

} // namespace

QPixmap ReadPicture(const QString& path, qreal ratio)
{
    const QImage plain = ReadWhole(path);
    if (plain.isNull())
        return QPixmap();
    // A larger drawing is never shrunk on screen, and a missing or damaged
    // one leaves the plain picture.
    const auto& scales = modProg::DataFiles::kLargerScales;
    for (auto it = std::rbegin(scales); it != std::rend(scales); ++it) {
        const int scale = *it;
        if (scale > ratio)
            continue;
        QImage larger = ReadWhole(QString::fromStdString(modProg::DataFiles::LargerName(path.toStdString(), scale)));
        if (larger.size() == plain.size() * scale) {
            larger.setDevicePixelRatio(scale);
            return QPixmap::fromImage(larger);
        }
    }
    return QPixmap::fromImage(plain);
}

void VbPicture::LoadPicture(const QString& path)
{
    picture_ = ReadPicture(path, devicePixelRatioF());
    update();
}

void VbPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), back_);
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    if (!picture_.isNull()) {
        // Unscaled, from the top-left corner; a larger picture is cut off.
        p.save();
        p.setClipRect(inside);
        p.drawPixmap(inside.topLeft(), picture_);
        p.restore();
    }
    DrawFlatEdge(p, rect());
}

HandList::HandList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setSortingEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!programmatic_)
            Report();
    });
}

int HandList::SelectedIndex() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void HandList::SetSelectedIndex(int index)
{
    programmatic_ = true;
    if (index < 0) {
        clearSelection();
        setCurrentRow(-1);
    } else {
        setCurrentRow(index);
    }
    programmatic_ = false;
}

void HandList::SetCurrentIndex(int index)
{
    programmatic_ = true;
    setCurrentRow(index, QItemSelectionModel::NoUpdate);
    programmatic_ = false;
}

void HandList::ClearItems()
{
    programmatic_ = true;
    clear();
    programmatic_ = false;
}

void HandList::AddItem(const QString& text)
{
    programmatic_ = true;
    addItem(text);
    programmatic_ = false;
}

void HandList::Report()
{
    if (onClick)
        onClick();
}

void HandList::TellCurrentFocused()
{
    const int row = currentRow();
    if (row < 0 || !QAccessible::isActive())
        return;
    QAccessibleEvent focused(this, QAccessible::Focus);
    focused.setChild(row);
    QAccessible::updateAccessibility(&focused);
}

void HandList::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    // Qt tells the list focused once this has returned, and a reader then
    // reads the selected card or, with none, only the list's size: the card
    // the keys move from is told as the focus itself, after that.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus() && SelectedIndex() < 0)
                TellCurrentFocused();
        },
        Qt::QueuedConnection);
}

void HandList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Qt's list tells a reader the focus is on its new current item even
    // when the list does not have the focus: the card set at the player's
    // turn while 遊び方 is in front would be read over 遊び方. Without the
    // focus the new card is told when the list gets it (focusInEvent).
    if (hasFocus())
        QListWidget::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous);
}

void HandList::mousePressEvent(QMouseEvent* event)
{
    if (!indexAt(event->position().toPoint()).isValid()) {
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        Report();
}

void HandList::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && onEnter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        if (event->isAutoRepeat())
            return;
        // The card the keys are on is the one meant, chosen or not.
        if (SelectedIndex() < 0 && currentRow() >= 0)
            setCurrentRow(currentRow(), QItemSelectionModel::ClearAndSelect);
        onEnter();
        return;
    }
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    const bool step = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    if (step && before >= 0 && currentRow() == before && event->modifiers() == Qt::NoModifier && onEdge)
        onEdge(before, event->key() == Qt::Key_Down);
}

QItemSelectionModel::SelectionFlags HandList::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
    // Left to itself the list lets Ctrl take the selected card away again,
    // which would leave the play button lit with nothing chosen.
    if (flags & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        return QItemSelectionModel::NoUpdate;
    return flags;
}

} // namespace trevanta
