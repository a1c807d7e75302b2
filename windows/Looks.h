// The design's units and looks as Qt types: twips, &H00BBGGRR& and system
// colours (design/Units.h says how they convert), and the fonts.
#pragma once

#include "Units.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <cstdint>

namespace trevanta {

constexpr QRect Twips(int left, int top, int width, int height)
{
    return QRect(units::Pixels(left), units::Pixels(top), units::Pixels(width), units::Pixels(height));
}

// &H00BBGGRR&, or one of the system colours the design refers to.
QColor Bgr(std::uint32_t bgr);

inline QColor SystemWindowColor() { return Bgr(units::kSystemWindow); }
inline QColor SystemWindowTextColor() { return Bgr(units::kSystemWindowText); }
inline QColor SystemButtonTextColor() { return Bgr(units::kSystemButtonText); }

// The design's font faces, for code that names one. They keep their own
// names; InstallFontSubstitutes maps them onto the faces Debian ships, as
// design/fonts.json says.
inline const QString kMincho = QStringLiteral("ＭＳ 明朝");
inline const QString kPMincho = QStringLiteral("ＭＳ Ｐ明朝");
inline const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kTimes = QStringLiteral("Times New Roman");

void InstallFontSubstitutes();

// A bold design font, its size fixed in pixels (units::FontPixels).
QFont DesignFont(const QString& face, double points);

// The windows beside the table (遊び方, コーチ) write in the game's gothic
// face at three sizes of their own: a title, headings and the text.
namespace side {
inline constexpr int kTitlePixels = 20;
inline constexpr int kHeadingPixels = 17;
inline constexpr int kTextPixels = 16;
} // namespace side
QFont SideFont(int pixels, bool bold);

} // namespace trevanta
