// Design units and looks shared by the five windows: twips, &H00BBGGRR&
// colours, the system colours the game was drawn with, and the fonts.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <cstdint>

namespace trevanta {

// The windows were laid out in twips, 15 to a pixel.
constexpr int kTwipsPerPixel = 15;

constexpr QRect Twips(int left, int top, int width, int height)
{
    return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
}

// &H00BBGGRR&: blue in the high byte, red in the low one.
QColor Bgr(std::uint32_t bgr);

// The system colours the design refers to (&H80000005&, &H80000008&, and the
// default label text colour).
QColor SystemWindowColor();
QColor SystemWindowTextColor();
QColor SystemButtonTextColor();

// The design's font faces. They keep their own names; InstallFontSubstitutes
// maps them onto the faces Debian ships.
inline const QString kMincho = QStringLiteral("ＭＳ 明朝");
inline const QString kPMincho = QStringLiteral("ＭＳ Ｐ明朝");
inline const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kTimes = QStringLiteral("Times New Roman");

void InstallFontSubstitutes();

// A bold design font. The sizes were chosen in points on a 96 dpi screen;
// they are fixed here in pixels (points * 4 / 3) so that every text fits
// its control whatever the screen's resolution.
QFont DesignFont(const QString& face, double points);

} // namespace trevanta
