#include "Looks.h"

#include <cmath>

namespace trevanta {

QColor Bgr(std::uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFFu), static_cast<int>((bgr >> 8) & 0xFFu),
                  static_cast<int>((bgr >> 16) & 0xFFu));
}

// Fixed rather than taken from the desktop theme: the game was drawn on
// white list and label backgrounds with black text, and a dark theme would
// leave black card names on a dark box.
QColor SystemWindowColor() { return QColor(255, 255, 255); }
QColor SystemWindowTextColor() { return QColor(0, 0, 0); }
QColor SystemButtonTextColor() { return QColor(0, 0, 0); }

void InstallFontSubstitutes()
{
    QFont::insertSubstitution(kMincho, QStringLiteral("IPAMincho"));
    QFont::insertSubstitution(kPMincho, QStringLiteral("IPAPMincho"));
    QFont::insertSubstitution(kPGothic, QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(kTimes, QStringLiteral("Liberation Serif"));
}

QFont DesignFont(const QString& face, double points)
{
    QFont font(face);
    font.setPixelSize(static_cast<int>(std::lround(points * 4.0 / 3.0)));
    font.setBold(true);
    return font;
}

} // namespace trevanta
