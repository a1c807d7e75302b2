// Builds a window's controls from its design (design/<window>.json, inside
// the program) and hands them to the window's code by name. A name the
// design lacks, or a control of another kind, stops the program at once:
// every window is built by the tests, so a misspelt name fails them.
#pragma once

#include "Design.h"

#include <QWidget>

#include <array>
#include <map>
#include <utility>

namespace trevanta {

class Designed {
public:
    // Sizes and colours `form` and creates its controls as children.
    Designed(QWidget* form, const char* name);

    template <typename T>
    T* Get(const char* name, int index = -1) const
    {
        auto* control = dynamic_cast<T*>(Find(name, index));
        if (control == nullptr)
            Missing(name, index);
        return control;
    }

    template <typename T, std::size_t N>
    std::array<T*, N> GetArray(const char* name) const
    {
        std::array<T*, N> all{};
        for (std::size_t i = 0; i < N; ++i)
            all[i] = Get<T>(name, static_cast<int>(i));
        return all;
    }

    const design::Form& Design() const { return design_; }

private:
    QWidget* Find(const char* name, int index) const;
    [[noreturn]] void Missing(const char* name, int index) const;

    design::Form design_;
    std::map<std::pair<QString, int>, QWidget*> controls_;
};

} // namespace trevanta
