// Builds a window's controls from its design (design/<window>.json, inside
// the program). The window's code reaches them through the members written
// from the same file at build time (ui_<window>.h, by trevanta_datagen), so
// a control the design lacks fails the build. A control that is not there
// at run time, or of another kind, means a stale build: it stops the
// program at once.
#pragma once

#include "Controls.h"
#include "Design.h"

#include <QPushButton>
#include <QWidget>

#include <array>
#include <map>
#include <utility>

namespace trevanta {

// The class each kind of control in a design is made of.
template <design::Kind> struct ControlClass;
template <> struct ControlClass<design::Kind::Label> { using type = VbLabel; };
template <> struct ControlClass<design::Kind::Button> { using type = QPushButton; };
template <> struct ControlClass<design::Kind::List> { using type = HandList; };
template <> struct ControlClass<design::Kind::Picture> { using type = VbPicture; };
template <> struct ControlClass<design::Kind::Shape> { using type = VbShape; };
template <design::Kind K> using Control = typename ControlClass<K>::type;

class Designed {
public:
    // Sizes and colours `form` and creates its controls as children.
    Designed(QWidget* form, const char* name);

    // For the generated SetupUi: one control, or an array by its indices.
    template <typename T>
    void Fill(T*& control, const char* name) const
    {
        control = Get<T>(name, -1);
    }

    template <typename T, std::size_t N>
    void Fill(std::array<T*, N>& controls, const char* name) const
    {
        for (std::size_t i = 0; i < N; ++i)
            controls[i] = Get<T>(name, static_cast<int>(i));
    }

    const design::Form& Design() const { return design_; }

private:
    template <typename T>
    T* Get(const char* name, int index) const
    {
        auto* control = dynamic_cast<T*>(Find(name, index));
        if (control == nullptr)
            Missing(name, index);
        return control;
    }

    QWidget* Find(const char* name, int index) const;
    [[noreturn]] void Missing(const char* name, int index) const;

    design::Form design_;
    std::map<std::pair<QString, int>, QWidget*> controls_;
};

} // namespace trevanta
