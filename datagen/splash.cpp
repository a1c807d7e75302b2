// The splash picture: the maker's name on a chiselled grey panel, drawn for
// the 16 colours of the classic palette. Text is drawn antialiased in white
// or black on grey, whose blends fall on the grey ramp of the palette, so the
// reduction to 16 colours keeps smooth edges without stray colours.
//
// For screens with more device pixels it is also drawn two and three times
// larger: the text at that size, each pixel of the ornaments as a block.

#include "datagen.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace datagen {
namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 128;
// The window is one pixel larger each way and its black frame covers our top
// row and left column, so what shows is 1..95 x 1..127, centred on x = 48.
constexpr int kCentreX = 48;

// The standard 16 colours, in their usual order.
constexpr QRgb kPalette[16] = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};
constexpr QRgb kBlack = kPalette[0], kOlive = kPalette[3], kNavy = kPalette[4], kTeal = kPalette[6],
               kGrey = kPalette[8], kRed = kPalette[9], kYellow = kPalette[11], kWhite = kPalette[15];

int nearestPaletteIndex(QRgb colour)
{
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        // Green weighs most to the eye, blue least.
        const long dr = qRed(colour) - qRed(kPalette[i]);
        const long dg = qGreen(colour) - qGreen(kPalette[i]);
        const long db = qBlue(colour) - qBlue(kPalette[i]);
        const long distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void drawText(QPainter& p, const QString& text, const QFont& font, int centreY, QRgb face, QRgb shadow)
{
    p.setFont(font);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(text);
    const int baseline = centreY + (metrics.ascent() - metrics.descent()) / 2;
    const int left = kCentreX - width / 2;
    p.setPen(QColor::fromRgb(shadow));
    p.drawText(left + 1, baseline + 1, text);
    p.setPen(QColor::fromRgb(face));
    p.drawText(left, baseline, text);
}

// One pixel of the 96 x 128 grid, as large as the picture is drawn.
void dot(QImage& image, int x, int y, QRgb colour)
{
    const int scale = image.width() / kWidth;
    for (int dy = 0; dy < scale; ++dy)
        for (int dx = 0; dx < scale; ++dx)
            image.setPixel(x * scale + dx, y * scale + dy, colour);
}

void hline(QImage& image, int x0, int x1, int y, QRgb colour)
{
    for (int x = x0; x <= x1; ++x)
        dot(image, x, y, colour);
}

void vline(QImage& image, int x, int y0, int y1, QRgb colour)
{
    for (int y = y0; y <= y1; ++y)
        dot(image, x, y, colour);
}

// A bevelled frame: light on the top and left, dark below and right.
void bevel(QImage& image, int inset, QRgb light, QRgb dark)
{
    const int x0 = inset, y0 = inset, x1 = kWidth - inset, y1 = kHeight - inset;
    hline(image, x0, x1, y0, light);
    vline(image, x0, y0, y1, light);
    hline(image, x0, x1, y1, dark);
    vline(image, x1, y0, y1, dark);
}

// A small diamond pip, pixel by pixel, so it needs no reduction.
void pip(QImage& image, int cx, int cy, QRgb colour)
{
    for (int dy = -3; dy <= 3; ++dy) {
        const int half = 3 - (dy < 0 ? -dy : dy);
        for (int dx = -half; dx <= half; ++dx)
            dot(image, cx + dx, cy + dy, colour);
    }
    dot(image, cx - 1, cy - 1, kWhite);
}

void rule(QImage& image, int y)
{
    hline(image, kCentreX - 29, kCentreX + 31, y, kBlack);
    hline(image, kCentreX - 30, kCentreX + 30, y - 1, kWhite);
    dot(image, kCentreX, y - 1, kYellow);
}

} // namespace

QImage drawSplash(int scale)
{
    QImage image(kWidth * scale, kHeight * scale, QImage::Format_RGB32);
    image.fill(kGrey);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        if (scale > 1)
            p.scale(scale, scale);

        QFont small(QStringLiteral("Liberation Serif"));
        small.setPixelSize(14);
        small.setItalic(true);
        small.setHintingPreference(QFont::PreferFullHinting);
        drawText(p, QStringLiteral("Project"), small, 34, kWhite, kBlack);
        drawText(p, QStringLiteral("Presents"), small, 94, kWhite, kBlack);

        // As large as fits between the frames.
        QFont brand(QStringLiteral("Liberation Serif"));
        brand.setBold(true);
        brand.setHintingPreference(QFont::PreferFullHinting);
        for (int size = 26; size > 12; --size) {
            brand.setPixelSize(size);
            if (QFontMetrics(brand).horizontalAdvance(QStringLiteral("Kalverin")) <= 80)
                break;
        }
        drawText(p, QStringLiteral("Kalverin"), brand, 63, kWhite, kBlack);
    }

    // Quantise before the pixel-exact ornaments go on.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, kPalette[nearestPaletteIndex(image.pixel(x, y))]);

    bevel(image, 2, kWhite, kBlack);
    bevel(image, 4, kBlack, kWhite);
    rule(image, 49);
    rule(image, 79);
    // One pip for each suit: fire, earth, wind, water.
    const QRgb suits[] = {kRed, kOlive, kTeal, kNavy};
    for (int i = 0; i < 4; ++i) {
        pip(image, kCentreX - 21 + i * 14, 15, suits[i]);
        pip(image, kCentreX - 21 + i * 14, 113, suits[i]);
    }
    return image;
}

Bytes encodeBmp16(const QImage& image)
{
    const int width = image.width();
    const int height = image.height();
    const int rowBytes = ((width + 1) / 2 + 3) / 4 * 4;
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(rowBytes * height);
    const std::uint32_t offset = 14 + 40 + 16 * 4;

    Bytes out;
    const auto u16 = [&](unsigned v) {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    };
    const auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    out.push_back('B');
    out.push_back('M');
    u32(offset + pixelBytes);
    u32(0);
    u32(offset);
    u32(40);
    u32(static_cast<std::uint32_t>(width));
    u32(static_cast<std::uint32_t>(height)); // positive: rows run bottom-up
    u16(1);
    u16(4);
    u32(0); // no compression
    u32(pixelBytes);
    u32(3780); // 96 dots per inch
    u32(3780);
    u32(16);
    u32(16);
    for (QRgb c : kPalette) {
        out.push_back(static_cast<std::uint8_t>(qBlue(c)));
        out.push_back(static_cast<std::uint8_t>(qGreen(c)));
        out.push_back(static_cast<std::uint8_t>(qRed(c)));
        out.push_back(0);
    }
    for (int y = height - 1; y >= 0; --y) {
        Bytes row(static_cast<std::size_t>(rowBytes), 0);
        for (int x = 0; x < width; ++x) {
            const auto index = static_cast<std::uint8_t>(nearestPaletteIndex(image.pixel(x, y)));
            row[static_cast<std::size_t>(x / 2)] |= x % 2 == 0 ? static_cast<std::uint8_t>(index << 4) : index;
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

} // namespace datagen
