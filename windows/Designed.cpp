/*
 * Builds a form from its design: the constructor loads the design, sizes and colours the form, and
 * makes each control through Create in design order. Each control is filed under its name and
 * index, and those that take Tab focus are chained in that same order. Find looks a control up by
 * name and index. Missing prints which control was asked for and stops the program.
 */
#include "Designed.h"

#include "Looks.h"

#include <cstdio>
#include <cstdlib>

namespace trevanta {

namespace {

// In the order of design::Edge and design::Align.
constexpr Border kBorders[] = {Border::None, Border::Flat, Border::Sunken};
// Indexed by design::Align; the vertical alignment is always top, added where the label is made.
constexpr Qt::AlignmentFlag kAlignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};

// Makes the control of the class Control<kind> picks, as a child of `form`, then gives it its
// place, font and accessible name.
QWidget* Create(QWidget* form, const design::Control& c)
{
    QWidget* widget = nullptr;
    switch (c.kind) {
    case design::Kind::Label: {
        auto* label = new Control<design::Kind::Label>(form);
        if (c.back)
            label->SetBackColor(Bgr(*c.back));
        else
            label->SetTransparent();
        label->SetForeColor(Bgr(c.fore));
        label->SetBorder(kBorders[static_cast<int>(c.border)]);
        // Multi-line captions rely on this top alignment, matching how VbLabel::paintEvent draws
        // text.
        label->setAlignment(kAlignments[static_cast<int>(c.align)] | Qt::AlignTop);
        label->SetCaption(c.caption);
        widget = label;
        break;
    }
    case design::Kind::Button: {
        auto* button = new Control<design::Kind::Button>(c.caption, form);
        // Enter presses the button that has the focus, as Space does.
        button->setAutoDefault(true);
        button->setDefault(c.isDefault);
        button->setAccessibleName(c.caption);
        widget = button;
        break;
    }
    case design::Kind::List:
        widget = new Control<design::Kind::List>(form);
        break;
    case design::Kind::Picture:
        widget = new Control<design::Kind::Picture>(form);
        if (!c.tabStop)
            widget->setFocusPolicy(Qt::NoFocus);
        break;
    case design::Kind::Shape: {
        auto* shape = new Control<design::Kind::Shape>(form);
        shape->SetBorder(Bgr(c.borderColor), c.borderWidth);
        if (c.fill)
            shape->SetFill(Bgr(*c.fill));
        widget = shape;
        break;
    }
    }
    // Twips turns the design's twip units into pixels.
    widget->setGeometry(Twips(c.left, c.top, c.width, c.height));
    if (!c.font.face.isEmpty())
        widget->setFont(DesignFont(c.font.face, c.font.points));
    if (!c.accessibleName.isEmpty())
        widget->setAccessibleName(c.accessibleName);
    return widget;
}

} // namespace

Designed::Designed(QWidget* form, const char* name)
    : design_(design::LoadForm(QStringLiteral(":/trevanta/design"), QString::fromUtf8(name)))
{
    form->setObjectName(design_.name);
    form->setWindowTitle(design_.caption);
    form->setFixedSize(Twips(0, 0, design_.width, design_.height).size());
    QPalette pal = form->palette();
    pal.setColor(QPalette::Window, Bgr(design_.back));
    form->setPalette(pal);
    form->setAutoFillBackground(true);
    if (!design_.accessibleName.isEmpty())
        form->setAccessibleName(design_.accessibleName);

    // Created back to front; the focus passes in the same order.
    QWidget* previous = nullptr;
    for (const design::Control& c : design_.controls) {
        QWidget* widget = Create(form, c);
        // A lone control is keyed with index -1, an array member with its own index; a second
        // control with the same key replaces the first in the map.
        controls_[{c.name, c.index}] = widget;
        // Shapes and pictures without tabStop have no Tab focus and stay out of the chain.
        if (widget->focusPolicy() & Qt::TabFocus) {
            if (previous != nullptr)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    }
    if (!design_.focus.isEmpty()) {
        // The focus named in the design is first a lone control (-1), else the first of an array
        // (0).
        QWidget* first = Find(design_.focus.toUtf8().constData(), -1);
        (first != nullptr ? first : Find(design_.focus.toUtf8().constData(), 0))->setFocus();
    }
}

QWidget* Designed::Find(const char* name, int index) const
{
    const auto it = controls_.find({QString::fromUtf8(name), index});
    return it == controls_.end() ? nullptr : it->second;
}

void Designed::Missing(const char* name, int index) const
{
    std::fprintf(stderr, "%s has no control %s(%d) of that kind in its design\n", qPrintable(design_.name), name,
                 index);
    std::abort();
}

} // namespace trevanta
