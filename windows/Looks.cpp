/*
 * Converts design colours into QColor via units::Colour, registers desktop substitutes for the
 * design's faces, and builds the bold design fonts and the side windows' fonts.
 */
#include "Looks.h"

#include "Design.h"

namespace trevanta {

QColor Bgr(std::uint32_t bgr)
{
    const units::Rgb c = units::Colour(bgr);
    return QColor(c.red, c.green, c.blue);
}

void InstallFontSubstitutes()
{
    // Afterwards, any QFont asking for a design face name resolves to its desktop face.
    for (const design::Face& face : design::LoadFaces(QStringLiteral(":/trevanta/design")))
        QFont::insertSubstitution(face.face, face.desktop);
}

QFont DesignFont(const QString& face, double points)
{
    QFont font(face);
    font.setPixelSize(units::FontPixels(points));
    font.setBold(true);
    return font;
}

QFont SideFont(int pixels, bool bold)
{
    QFont font(kPGothic);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace trevanta
