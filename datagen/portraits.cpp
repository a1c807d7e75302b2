// Portraits of the four seats, drawn in a soft picture-book style. Each is
// painted four times larger than it is shown and scaled down, which gives the
// fine lines of eyes and hair a clean edge at 100 x 100; for screens with
// more device pixels the same drawing is painted larger again and scaled
// down to 200 x 200 or 300 x 300.
//
// All coordinates are on a 100 x 100 grid; the face is centred on x = 50.

#include "datagen.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace datagen {
namespace {

// Paints four fixed portraits as layered vector shapes on a 100 x 100 grid, back to front, so each
// later shape covers the ones before it. Each portrait function builds one Portrait, draws its
// background, hair behind the head, neck, clothes, face and features in that order, and ends with
// a single call to finish(). Shared helpers build the neck, face, ears, eyes, brows and nose.
// mirrored() copies a shape drawn for the left half onto the right, so symmetric parts are defined
// once. The four public functions at the end only pass their scale on.
constexpr int kSize = 100;
// Canvas pixels per grid unit at scale 1. The painter's scale and the final downscale both use it,
// so it cancels out of the output size.
constexpr int kOversample = 4;

// base fills the skin, shade darkens throat, face rim, inner ear and crown, and line, at partial
// alpha, draws the nose and creases.
struct Skin {
    QColor base;
    QColor shade;
    QColor line;
};

QPointF pt(double x, double y)
{
    return {x, y};
}

// colour is taken by value, so the caller's colour is left unchanged and the altered copy is
// returned.
QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// Reflects a shape drawn for the left side onto the right.
QPainterPath mirrored(const QPainterPath& path)
{
    // Maps x to kSize - x and keeps y, a reflection about the centre line x = 50; for example a
    // point at x = 30 comes back at x = 70.
    return QTransform(-1, 0, 0, 1, kSize, 0).map(path);
}

// Wraps an oversampled canvas and its painter. Every drawing call works in grid units, because the
// constructor installs the scale transform. The painter stays active from construction until
// finish().
class Portrait {
public:
    // Member order matters: image_ is declared before p_, so the image exists before the painter
    // starts painting on it in the initialiser list.
    explicit Portrait(int scale)
        : scale_(scale),
          image_(kSize * kOversample * scale, kSize * kOversample * scale, QImage::Format_RGB32),
          p_(&image_)
    {
        // The RGB32 canvas has no alpha, so translucent glows and strokes blend onto this opaque
        // white.
        image_.fill(Qt::white);
        p_.setRenderHint(QPainter::Antialiasing, true);
        // With scale 2 the canvas is 800 x 800 and one grid unit spans 8 canvas pixels.
        p_.scale(kOversample * scale, kOversample * scale);
        // The default is no outline, so fills and ellipses are drawn without edges unless stroke()
        // sets a pen.
        p_.setPen(Qt::NoPen);
    }

    // Callers use this for clip regions they build themselves, and each one wraps the clip in
    // save() and restore() so the clip does not outlive its shape.
    QPainter& painter() { return p_; }

    // Call this once, after all drawing. Example: scale 3 paints on 1200 x 1200 and returns 300 x
    // 300.
    QImage finish()
    {
        // Ends painting before the image is read and scaled. The painter cannot draw after this.
        p_.end();
        // Smooth scaling averages each 4 x 4 block of canvas pixels into one output pixel, which
        // softens the edges. The result is converted back to RGB32, so callers get the canvas
        // format.
        return image_.scaled(kSize * scale_, kSize * scale_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    }

    // Leaves the brush set afterwards. Later calls set their own brush or pen, so nothing depends
    // on it.
    void fill(const QPainterPath& path, const QBrush& brush)
    {
        p_.setPen(Qt::NoPen);
        p_.setBrush(brush);
        p_.drawPath(path);
    }

    // The width is in grid units, because the painter's scale applies to the pen as well. A width
    // of 0.5 becomes 2 * scale canvas pixels, which is half an output pixel at scale 1. The pen is
    // reset to none afterwards, so later fills stay borderless.
    void stroke(const QPainterPath& path, const QColor& colour, double width)
    {
        p_.setBrush(Qt::NoBrush);
        p_.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p_.drawPath(path);
        p_.setPen(Qt::NoPen);
    }

    // rx and ry are radii, not the width and height of a bounding box.
    void ellipse(QPointF centre, double rx, double ry, const QBrush& brush)
    {
        p_.setPen(Qt::NoPen);
        p_.setBrush(brush);
        p_.drawEllipse(centre, rx, ry);
    }

    // A vertical gradient, lighter at the top.
    static QLinearGradient vertical(double y0, QColor top, double y1, QColor bottom)
    {
        // The gradient uses the painter's grid coordinates, so only y matters. Above y0 and below
        // y1 the end colours are held, so a shape may reach past the band.
        QLinearGradient g(pt(0, y0), pt(0, y1));
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        return g;
    }

    // A soft glow that fades to nothing at its rim.
    void glow(QPointF centre, double radius, QColor colour)
    {
        // The rim stop keeps the same RGB at alpha 0, so the glow fades without greying at the
        // edge.
        QRadialGradient g(centre, radius);
        g.setColorAt(0, colour);
        g.setColorAt(1, withAlpha(colour, 0));
        ellipse(centre, radius, radius, g);
    }

    // Paints `brush` only inside `clip`, for shading a shape without spilling over it.
    void shadeWithin(const QPainterPath& clip, const QPainterPath& shape, const QBrush& brush)
    {
        // save() and restore() bracket the clip, so the clip applies to this one fill only.
        p_.save();
        p_.setClipPath(clip);
        fill(shape, brush);
        p_.restore();
    }

    // Fine strokes inside `clip`, for strands of hair or folds of cloth.
    void linesWithin(const QPainterPath& clip, const QPainterPath& lines, const QColor& colour, double width)
    {
        p_.save();
        p_.setClipPath(clip);
        stroke(lines, colour, width);
        p_.restore();
    }

private:
    // Device-pixel multiple; finish() uses it to size the output at kSize * scale_.
    int scale_;
    QImage image_;
    QPainter p_;
};

// A column with straight sides that flare 4 units outward over the last 6 units. Example:
// halfWidth 5.5, top 62, bottom 84 runs from 44.5..55.5 at the top to 40.5..59.5 at the bottom.
QPainterPath neckPath(double halfWidth, double top, double bottom)
{
    QPainterPath path;
    path.moveTo(50 - halfWidth, top);
    path.lineTo(50 + halfWidth, top);
    path.cubicTo(50 + halfWidth, bottom - 6, 50 + halfWidth + 1, bottom - 2, 50 + halfWidth + 4, bottom);
    path.lineTo(50 - halfWidth - 4, bottom);
    path.cubicTo(50 - halfWidth - 1, bottom - 2, 50 - halfWidth, bottom - 6, 50 - halfWidth, top);
    path.closeSubpath();
    return path;
}

void drawNeck(Portrait& pic, const Skin& skin, double halfWidth, double top, double bottom)
{
    const QPainterPath neck = neckPath(halfWidth, top, bottom);
    pic.fill(neck, skin.base);
    // The chin's shadow falls on the throat.
    QPainterPath shadow;
    // The ellipse reaches from top - 5 to top + 9 and is 2 units wider than the neck on each side.
    // Clipped to the neck, it darkens only the upper throat just under the chin.
    shadow.addEllipse(pt(50, top + 2), halfWidth + 2, 7);
    pic.shadeWithin(neck, shadow, skin.shade);
}

// A face outline: `halfWidth` at the cheekbones, the chin at `chinY`; `square`
// widens the jaw for the men.
QPainterPath facePath(double halfWidth, double topY, double chinY, double square)
{
    // The cheekbone line sits 45% of the way down the face. For top 25 and chin 69 that gives
    // cheekY = 25 + 44 * 0.45 = 44.8.
    const double l = 50 - halfWidth, r = 50 + halfWidth;
    const double cheekY = topY + (chinY - topY) * 0.45;
    QPainterPath path;
    path.moveTo(l, cheekY);
    // The jaw curves in to a flat chin that is 2 * square wide. With square 0 the lineTo has zero
    // length and the chin comes to a point.
    path.cubicTo(l, cheekY + 12, 50 - 9 - square, chinY - 2, 50 - square, chinY);
    path.lineTo(50 + square, chinY);
    path.cubicTo(50 + 9 + square, chinY - 2, r, cheekY + 12, r, cheekY);
    // The crown is two curves through (50, topY), rounded off 4 units below the top at each side.
    path.cubicTo(r, topY + 4, 58, topY, 50, topY);
    path.cubicTo(42, topY, l, topY + 4, l, cheekY);
    path.closeSubpath();
    return path;
}

void drawFace(Portrait& pic, const QPainterPath& face, const Skin& skin)
{
    // The light centre is fixed at (46, 44), up and to the left of the face, whatever face is
    // passed. The outer 30% of the radius shades toward skin.shade, which darkens the rim.
    QRadialGradient g(pt(46, 44), 26);
    g.setColorAt(0, skin.base.lighter(106));
    g.setColorAt(0.7, skin.base);
    g.setColorAt(1, skin.shade);
    pic.fill(face, g);
}

void drawEar(Portrait& pic, const Skin& skin, double x, double y, bool left)
{
    // Pass the left ear's coordinates for both calls. With left false the same ellipses are
    // reflected, so (32.5, 50) lands at (67.5, 50).
    QPainterPath ear;
    ear.addEllipse(pt(x, y), 3.2, 5);
    pic.fill(left ? ear : mirrored(ear), skin.base);
    QPainterPath inner;
    // The inner hollow is offset 0.5 toward the face. Mirroring turns that into -0.5 on the right
    // ear, so it still faces inward.
    inner.addEllipse(pt(x + 0.5, y), 1.6, 3);
    pic.fill(left ? inner : mirrored(inner), skin.shade);
}

void drawBlush(Portrait& pic, double y, double spread, int alpha)
{
    // Two identical glows placed symmetrically about the centre line; alpha sets how strong the
    // blush is for each character.
    const QColor blush(240, 120, 120, alpha);
    pic.glow(pt(50 - spread, y), 5.5, blush);
    pic.glow(pt(50 + spread, y), 5.5, blush);
}

// rx and ry are half-width and half-height of the eye. lash colours the lid line and the lower-lid
// hint, and lashes adds the corner sweeps.
struct EyeStyle {
    double rx;
    double ry;
    QColor iris;
    QColor lash;
    double lashWidth;
    bool lashes;
    double tilt;  // outer corner raised (positive) or lowered
};

// An open eye: white, iris with a glint, and the dark upper lid line.
void drawEye(Portrait& pic, QPointF centre, const EyeStyle& s, bool left)
{
    // outer is the x direction of this eye's outer corner: -1 for the left eye and +1 for the
    // right. Offsets multiplied by it mirror themselves.
    QPainter& p = pic.painter();
    const double outer = left ? -1 : 1;
    QPainterPath white;
    // The outer corner sits tilt above the centre line and the inner corner 0.3 below it. Example:
    // the left eye at (42, 50) with rx 4.4 and tilt 0.4 runs from (37.6, 49.6) to (46.4, 50.3).
    white.moveTo(centre.x() - s.rx, centre.y() + (left ? -s.tilt : 0.3));
    white.cubicTo(centre.x() - s.rx * 0.5, centre.y() - s.ry * 1.35, centre.x() + s.rx * 0.5,
                  centre.y() - s.ry * 1.35, centre.x() + s.rx, centre.y() + (left ? 0.3 : -s.tilt));
    white.cubicTo(centre.x() + s.rx * 0.5, centre.y() + s.ry * 1.15, centre.x() - s.rx * 0.5,
                  centre.y() + s.ry * 1.15, centre.x() - s.rx, centre.y() + (left ? -s.tilt : 0.3));
    white.closeSubpath();
    pic.fill(white, QColor(252, 250, 248));

    // The iris, pupil and lid shadow are clipped to the white, so the lids cut them off naturally.
    p.save();
    p.setClipPath(white);
    // The iris is nudged 0.2 toward the nose and 0.3 down. For rx 4.4 and ry 3.0, r = 3.15 and the
    // iris is a 2.835 x 3.15 ellipse.
    const QPointF irisCentre = centre + pt(-outer * 0.2, 0.3);
    const double r = s.ry * 1.05;
    QLinearGradient ig(irisCentre - pt(0, r), irisCentre + pt(0, r));
    ig.setColorAt(0, s.iris.darker(160));
    ig.setColorAt(0.6, s.iris);
    ig.setColorAt(1, s.iris.lighter(140));
    pic.ellipse(irisCentre, r * 0.9, r, ig);
    pic.ellipse(irisCentre, r * 0.42, r * 0.48, QColor(20, 16, 24));
    // The lid's shadow across the top of the eye.
    QPainterPath lidShadow;
    // The band runs from 1.4 ry to 0.8 ry above the centre. Only the part inside the white shows,
    // which shades the top of the eye.
    lidShadow.addRect(centre.x() - s.rx, centre.y() - s.ry * 1.4, s.rx * 2, s.ry * 0.6);
    pic.fill(lidShadow, QColor(60, 40, 50, 70));
    // The clip is dropped before the glints, so the highlights are not cut by the eye's outline.
    p.restore();
    // Both glints use the same offsets for each eye, so the light seems to come from one side for
    // both eyes.
    pic.ellipse(irisCentre + pt(-r * 0.35, -r * 0.4), r * 0.28, r * 0.28, Qt::white);
    pic.ellipse(irisCentre + pt(r * 0.4, r * 0.45), r * 0.13, r * 0.13, QColor(255, 255, 255, 200));

    QPainterPath lid;
    // The lid line starts 0.2 above each corner and peaks at 1.4 ry against the white's 1.35 ry,
    // so it sits just above the white. It is stretched 0.6 past the outer corner only.
    lid.moveTo(centre.x() - s.rx - (left ? 0.6 : 0), centre.y() + (left ? -s.tilt : 0.3) - 0.2);
    lid.cubicTo(centre.x() - s.rx * 0.5, centre.y() - s.ry * 1.4, centre.x() + s.rx * 0.5, centre.y() - s.ry * 1.4,
                centre.x() + s.rx + (left ? 0 : 0.6), centre.y() + (left ? 0.3 : -s.tilt) - 0.2);
    pic.stroke(lid, s.lash, s.lashWidth);
    if (s.lashes) {
        // Two small sweeps at the outer corner.
        const double ox = centre.x() + outer * s.rx;
        // oy uses -tilt for both eyes, because it is always the outer corner.
        const double oy = centre.y() - s.tilt - 0.4;
        QPainterPath sweep;
        sweep.moveTo(ox, oy);
        sweep.quadTo(ox + outer * 1.2, oy - 0.6, ox + outer * 1.8, oy - 1.8);
        sweep.moveTo(ox - outer * 0.6, oy - 0.6);
        sweep.quadTo(ox + outer * 0.4, oy - 1.6, ox + outer * 0.6, oy - 2.6);
        pic.stroke(sweep, s.lash, s.lashWidth * 0.55);
    }
    QPainterPath lower;
    // A faint, thin curve under the middle half of the eye marks the lower lid.
    lower.moveTo(centre.x() - s.rx * 0.5, centre.y() + s.ry * 1.0);
    lower.quadTo(centre.x(), centre.y() + s.ry * 1.15, centre.x() + s.rx * 0.5, centre.y() + s.ry * 1.0);
    pic.stroke(lower, withAlpha(s.lash, 90), 0.35);
}

// The eyes sit at 50 ± spacing, so they are symmetric about the face's centre line.
void drawEyes(Portrait& pic, double y, double spacing, const EyeStyle& style)
{
    drawEye(pic, pt(50 - spacing, y), style, true);
    drawEye(pic, pt(50 + spacing, y), style, false);
}

// Brows given by their inner and outer ends and how far the arch rises.
void drawBrows(Portrait& pic, QPointF inner, QPointF outer, double arch, const QColor& colour, double width)
{
    // The control point rises by arch above the midpoint of the brow, but a quadratic curve peaks
    // halfway to its control, so arch 1.4 lifts the brow only 0.7. The right brow is the
    // reflection of the left.
    QPainterPath brow;
    brow.moveTo(inner);
    brow.quadTo((inner + outer) / 2 - pt(0, arch), outer);
    pic.stroke(brow, colour, width);
    pic.stroke(mirrored(brow), colour, width);
}

void drawNose(Portrait& pic, const Skin& skin, double y, double length)
{
    // A single stroke just right of centre, bowed outward through (52, y - 0.6). It is not
    // mirrored, which gives a side-lit nose. length sets how far above y it starts.
    QPainterPath nose;
    nose.moveTo(50.8, y - length);
    nose.quadTo(52, y - 0.6, 50.2, y);
    pic.stroke(nose, withAlpha(skin.line, 150), 0.55);
}

// ---------------------------------------------------------------------------
// リシア: a graceful young lady with long golden hair and a soft smile.

QImage lisia(int scale)
{
    // Layers, back to front: sky, hair behind the head, neck, shoulders and dress, face, forward
    // locks, features, fringe and flower.
    Portrait pic(scale);
    const Skin skin{QColor(252, 228, 214), QColor(236, 190, 176), QColor(170, 100, 90)};
    const QColor hairLight(246, 214, 130), hairMid(226, 178, 86), hairDark(176, 120, 48);

    // The gradient spans the whole grid, so fill() with this rectangle paints the full background.
    QLinearGradient bg = Portrait::vertical(0, QColor(250, 222, 236), 100, QColor(196, 176, 232));
    QPainterPath all;
    all.addRect(0, 0, kSize, kSize);
    pic.fill(all, bg);
    pic.glow(pt(18, 20), 12, QColor(255, 255, 255, 120));
    pic.glow(pt(84, 30), 8, QColor(255, 255, 255, 100));
    pic.glow(pt(88, 70), 10, QColor(255, 240, 250, 90));

    // Long hair falling behind the shoulders.
    QPainterPath back;
    // The back hair reaches the bottom edge, so it shows past both shoulders once the body is
    // drawn over it.
    back.moveTo(50, 12);
    back.cubicTo(28, 12, 20, 30, 22, 50);
    back.cubicTo(23, 64, 16, 80, 12, 100);
    back.lineTo(88, 100);
    back.cubicTo(84, 80, 77, 64, 78, 50);
    back.cubicTo(80, 30, 72, 12, 50, 12);
    pic.fill(back, Portrait::vertical(12, hairMid, 100, hairDark));
    QPainterPath backStrands;
    // x < 50 picks the side, so the two outer strands flare 9 units away from the centre by the
    // bottom edge. The strands are clipped to the hair shape.
    for (double x : {25.0, 29.0, 71.0, 75.0}) {
        backStrands.moveTo(x, 36);
        backStrands.cubicTo(x - 1, 60, x + (x < 50 ? -6 : 6), 76, x + (x < 50 ? -9 : 9), 100);
    }
    pic.linesWithin(back, backStrands, withAlpha(hairDark.darker(120), 110), 0.5);

    // Drawn after the back hair so the neck covers it, and before the face, whose chin at 69 hides
    // the neck's top at 62.
    drawNeck(pic, skin, 5.5, 62, 84);

    // Bare shoulders and a dress of pale blue silk with a lace edge.
    QPainterPath shoulders;
    shoulders.moveTo(14, 100);
    shoulders.cubicTo(16, 88, 26, 81, 40, 80);
    shoulders.lineTo(60, 80);
    shoulders.cubicTo(74, 81, 84, 88, 86, 100);
    shoulders.closeSubpath();
    pic.fill(shoulders, skin.base);
    QPainterPath dress;
    dress.moveTo(13, 100);
    dress.cubicTo(15, 92, 20, 88, 26, 86);
    dress.cubicTo(36, 88, 44, 92, 50, 93);
    dress.cubicTo(56, 92, 64, 88, 74, 86);
    dress.cubicTo(80, 88, 85, 92, 87, 100);
    dress.closeSubpath();
    pic.fill(dress, Portrait::vertical(86, QColor(176, 214, 244), 100, QColor(110, 150, 210)));
    QPainterPath lace;
    lace.moveTo(26, 86);
    lace.cubicTo(36, 88, 44, 92, 50, 93);
    lace.cubicTo(56, 92, 64, 88, 74, 86);
    pic.stroke(lace, QColor(255, 255, 255), 1.6);
    // Eleven dots, t = 0, 0.1, ..., 1. x runs 28..72 and y follows a sine dip: t = 0.5 gives (50,
    // 92.6), drawn 1 lower at 93.6, just under the lace curve that passes (50, 93).
    for (int i = 0; i <= 10; ++i) {
        const double t = i / 10.0;
        const double x = 28 + 44 * t;
        const double y = 87 + 5.6 * std::sin(std::numbers::pi * t);
        pic.ellipse(pt(x, y + 1), 1.1, 1.1, QColor(255, 255, 255, 220));
    }
    // A pendant on a fine chain.
    QPainterPath chain;
    chain.moveTo(44, 77);
    chain.quadTo(50, 84, 56, 77);
    pic.stroke(chain, QColor(230, 200, 120), 0.5);
    pic.ellipse(pt(50, 82.6), 1.6, 2.0, QColor(120, 90, 200));
    pic.ellipse(pt(49.5, 82), 0.5, 0.5, Qt::white);

    // Drawn after the dress and neck, so the jaw overlaps the neck's top edge.
    const QPainterPath face = facePath(15.5, 25, 69, 0);
    drawFace(pic, face, skin);

    // Locks that fall forward over the shoulders.
    QPainterPath lock;
    // One lock on the left is shaped once, and the same path mirrored gives the right. Both share
    // one gradient, so they shade alike.
    lock.moveTo(35, 36);
    lock.cubicTo(29, 48, 31, 60, 28, 70);
    lock.cubicTo(25, 80, 30, 88, 25, 96);
    lock.cubicTo(20, 90, 18, 80, 21, 70);
    lock.cubicTo(24, 58, 25, 44, 31, 34);
    lock.closeSubpath();
    const QLinearGradient lockShade = Portrait::vertical(30, hairLight, 96, hairMid);
    pic.fill(lock, lockShade);
    pic.fill(mirrored(lock), lockShade);
    QPainterPath strand;
    strand.moveTo(31, 42);
    strand.cubicTo(27, 56, 27, 72, 24, 86);
    pic.stroke(strand, withAlpha(hairDark, 120), 0.6);
    pic.stroke(mirrored(strand), withAlpha(hairDark, 120), 0.6);

    drawBlush(pic, 58, 10.5, 90);
    // Fields in order: rx, ry, iris, lash, lashWidth, lashes, tilt.
    const EyeStyle eye{4.4, 3.0, QColor(110, 96, 210), QColor(70, 40, 40), 1.1, true, 0.4};
    drawEyes(pic, 50, 8, eye);
    drawBrows(pic, pt(45, 43.4), pt(36, 43.6), 1.4, QColor(170, 120, 70), 0.7);
    drawNose(pic, skin, 57, 2.2);
    QPainterPath smile;
    smile.moveTo(46.6, 62.2);
    smile.quadTo(50, 64.4, 53.4, 62.2);
    pic.stroke(smile, QColor(196, 90, 96), 0.8);
    pic.ellipse(pt(50, 63.9), 1.6, 0.5, QColor(236, 140, 150, 150));

    // Fringe swept from a side parting, strands ending in soft points.
    QPainterPath fringe;
    // The first two curves form the top of the fringe. The quads then zigzag back along the lower
    // edge, so every second point is a hair tip hanging over the forehead.
    fringe.moveTo(32, 46);
    fringe.cubicTo(30, 26, 40, 16, 52, 16);
    fringe.cubicTo(64, 16, 72, 26, 68.5, 46);
    fringe.quadTo(66, 38, 62, 35);
    fringe.quadTo(60, 40, 57, 42);
    fringe.quadTo(56, 34, 50, 28);
    fringe.quadTo(46, 36, 40, 40);
    fringe.quadTo(40, 34, 41, 30);
    fringe.quadTo(35, 36, 32, 46);
    fringe.closeSubpath();
    pic.fill(fringe, Portrait::vertical(14, hairLight, 46, hairMid));
    QPainterPath fringeStrands;
    // Six tip points, one per strand. Each strand runs from the parting at (50, 17) to its tip.
    const double tips[][2] = {{34, 42}, {40.5, 38}, {49, 30}, {57, 40}, {62, 36}, {67, 42}};
    for (const auto& tip : tips) {
        fringeStrands.moveTo(50, 17);
        // The control point is pushed 3 units outward from the midpoint, so strands bow away from
        // the centre. For the tip (34, 42) the control is (39, 24).
        fringeStrands.quadTo((50 + tip[0]) / 2 + (tip[0] < 50 ? -3 : 3), 24, tip[0], tip[1]);
    }
    pic.linesWithin(fringe, fringeStrands, withAlpha(hairDark, 90), 0.45);
    // A glossy band where the light catches the crown.
    QPainterPath gloss;
    gloss.moveTo(38, 24);
    gloss.quadTo(50, 18, 62, 24);
    {
        QPainter& p = pic.painter();
        p.save();
        p.setClipPath(fringe);
        pic.stroke(gloss, QColor(255, 246, 210, 200), 2.2);
        p.restore();
    }

    // A white flower tucked behind the ear.
    for (int i = 0; i < 5; ++i) {
        const double a = 2 * std::numbers::pi * i / 5 - std::numbers::pi / 2;
        pic.ellipse(pt(30 + 3.2 * std::cos(a), 28 + 3.2 * std::sin(a)), 2.6, 2.6, QColor(255, 250, 252));
    }
    pic.glow(pt(30, 28), 4, QColor(255, 170, 200, 160));
    pic.ellipse(pt(30, 28), 1.3, 1.3, QColor(250, 200, 90));
    return pic.finish();
}

// ---------------------------------------------------------------------------
// ゾルタ: a loud, cheerful man from Kansai: a red headband over spiky hair,
// a broad grin and a sunburst behind him.

QImage zolta(int scale)
{
    // Layers: sunburst, neck, shirt and waistcoat, ears, face and stubble, spiky hair, sideburns,
    // headband, then features.
    Portrait pic(scale);
    const Skin skin{QColor(230, 176, 128), QColor(196, 136, 92), QColor(120, 70, 40)};
    const QColor hairLight(168, 72, 36), hairDark(98, 36, 18);

    QPainterPath all;
    all.addRect(0, 0, kSize, kSize);
    QRadialGradient sun(pt(50, 40), 70);
    sun.setColorAt(0, QColor(255, 236, 140));
    sun.setColorAt(1, QColor(244, 140, 40));
    pic.fill(all, sun);
    // Rays fanning out from behind his head.
    for (int i = 0; i < 16; i += 2) {
        const double a0 = 2 * std::numbers::pi * i / 16, a1 = 2 * std::numbers::pi * (i + 1) / 16;
        QPainterPath ray;
        ray.moveTo(50, 40);
        ray.lineTo(50 + 90 * std::cos(a0), 40 + 90 * std::sin(a0));
        ray.lineTo(50 + 90 * std::cos(a1), 40 + 90 * std::sin(a1));
        ray.closeSubpath();
        pic.fill(ray, QColor(255, 250, 210, 70));
    }

    // The neck is wider than the others, to suit the broad shoulders.
    drawNeck(pic, skin, 8, 60, 80);

    // An open-necked shirt under a leather waistcoat, on broad shoulders.
    QPainterPath shirt;
    shirt.moveTo(2, 100);
    shirt.cubicTo(4, 84, 18, 76, 36, 74);
    shirt.lineTo(64, 74);
    shirt.cubicTo(82, 76, 96, 84, 98, 100);
    shirt.closeSubpath();
    pic.fill(shirt, Portrait::vertical(74, QColor(255, 252, 240), 100, QColor(222, 214, 196)));
    // A skin-coloured V for the open neck. The collar flaps and the waistcoat are drawn over its
    // edges.
    QPainterPath chest;
    chest.moveTo(40, 74);
    chest.lineTo(60, 74);
    chest.lineTo(50, 92);
    chest.closeSubpath();
    pic.fill(chest, skin.base);
    QPainterPath collar;
    collar.moveTo(36, 73);
    collar.lineTo(50, 92);
    collar.lineTo(42, 80);
    collar.closeSubpath();
    pic.fill(collar, QColor(236, 230, 214));
    pic.fill(mirrored(collar), QColor(236, 230, 214));
    QPainterPath vest;
    vest.moveTo(2, 100);
    vest.cubicTo(4, 84, 16, 77, 30, 75);
    vest.lineTo(44, 100);
    vest.closeSubpath();
    const QLinearGradient leather = Portrait::vertical(74, QColor(140, 84, 44), 100, QColor(92, 52, 26));
    pic.fill(vest, leather);
    pic.fill(mirrored(vest), leather);
    QPainterPath seam;
    seam.moveTo(30, 75.5);
    seam.lineTo(43.5, 100);
    pic.stroke(seam, QColor(200, 150, 90), 0.6);
    pic.stroke(mirrored(seam), QColor(200, 150, 90), 0.6);

    // The ears come before the face so the face covers their inner edge.
    drawEar(pic, skin, 32.5, 50, true);
    drawEar(pic, skin, 32.5, 50, false);
    const QPainterPath face = facePath(17, 22, 70, 3.5);
    drawFace(pic, face, skin);
    // A day's stubble along the jaw.
    QPainterPath jaw;
    // The ellipse extends below the chin, but the face clip keeps the shading on the jaw.
    jaw.addEllipse(pt(50, 70), 15, 9);
    pic.shadeWithin(face, jaw, QColor(90, 50, 30, 45));

    // Spiky hair shooting up above the band.
    QPainterPath spikes;
    spikes.moveTo(31, 40);
    // Fourteen corners alternate between tips and notches and run left to right over the head to
    // (69, 40).
    const double zigzag[][2] = {{23, 25}, {33, 28}, {27, 12}, {39, 21}, {40, 5},  {47, 18}, {54, 3},
                                {57, 18}, {67, 6},  {64, 21}, {77, 14}, {68, 28}, {78, 28}, {69, 40}};
    for (const auto& corner : zigzag)
        spikes.lineTo(corner[0], corner[1]);
    // The underside curves back across the hairline at y = 24 to the start at (31, 40), closing
    // the shape. The band is drawn over this hairline later.
    spikes.cubicTo(69, 30, 60, 24, 50, 24);
    spikes.cubicTo(40, 24, 31, 30, 31, 40);
    spikes.closeSubpath();
    pic.fill(spikes, Portrait::vertical(4, hairLight, 34, hairDark));
    // Sideburns.
    QPainterPath burn;
    burn.moveTo(33, 34);
    burn.lineTo(36.5, 34);
    burn.lineTo(35.5, 50);
    burn.lineTo(33.2, 48);
    burn.closeSubpath();
    pic.fill(burn, hairDark);
    pic.fill(mirrored(burn), hairDark);

    // The headband, knotted at his right with the ends flying.
    QPainterPath band;
    // Upper and lower edges bow by the same amount, so the band stays 6 units thick across the
    // forehead.
    band.moveTo(31, 30);
    band.cubicTo(40, 26.5, 60, 26.5, 69, 30);
    band.lineTo(69, 36);
    band.cubicTo(60, 32.5, 40, 32.5, 31, 36);
    band.closeSubpath();
    pic.fill(band, Portrait::vertical(27, QColor(236, 48, 40), 36, QColor(170, 20, 24)));
    QPainterPath tails;
    // Two separate subpaths, one per flying end, each filled as a closed shape. Their roots are
    // hidden under the knot drawn next.
    tails.moveTo(68, 31);
    tails.cubicTo(76, 26, 82, 22, 90, 16);
    tails.lineTo(88, 24);
    tails.cubicTo(80, 28, 76, 31, 69, 34);
    tails.moveTo(68, 33);
    tails.cubicTo(76, 34, 84, 38, 92, 36);
    tails.lineTo(86, 42);
    tails.cubicTo(80, 40, 74, 38, 68, 36);
    pic.fill(tails, QColor(210, 34, 32));
    // A darker disc over the tails' roots forms the knot at the band's right end.
    pic.ellipse(pt(69, 33), 2.6, 2.6, QColor(190, 26, 28));
    QPainterPath stripe;
    stripe.moveTo(32, 33);
    stripe.cubicTo(40, 29.7, 60, 29.7, 68, 33);
    pic.stroke(stripe, QColor(255, 250, 240, 220), 0.9);

    // Eyes squeezed shut with laughter, brows flung high.
    QPainterPath laugh;
    // A single upward arch per eye, stroked thick; no open-eye parts are drawn.
    laugh.moveTo(37.5, 49.5);
    laugh.quadTo(42, 44.5, 46.5, 49.5);
    pic.stroke(laugh, QColor(50, 26, 16), 1.5);
    pic.stroke(mirrored(laugh), QColor(50, 26, 16), 1.5);
    drawBrows(pic, pt(45.5, 41.5), pt(35.5, 40.5), 3.5, hairDark, 2.0);
    drawBlush(pic, 56, 11.5, 60);

    // Nose with a little more to it.
    QPainterPath nose;
    nose.moveTo(51, 50);
    nose.quadTo(53.5, 56, 51.5, 57);
    nose.quadTo(50, 57.6, 48.2, 56.6);
    pic.stroke(nose, withAlpha(skin.line, 170), 0.7);

    // A wide open grin.
    QPainterPath mouth;
    // A closed shape with a flat-ish top lip and a deep lower curve, filled dark as the open
    // mouth.
    mouth.moveTo(39.5, 60);
    mouth.quadTo(50, 62.5, 60.5, 60);
    mouth.quadTo(58.5, 70.5, 50, 71);
    mouth.quadTo(41.5, 70.5, 39.5, 60);
    mouth.closeSubpath();
    pic.fill(mouth, QColor(110, 28, 30));
    {
        QPainter& p = pic.painter();
        p.save();
        p.setClipPath(mouth);
        QPainterPath teeth;
        teeth.addRect(38, 58, 24, 5.2);
        pic.fill(teeth, QColor(255, 255, 250));
        pic.ellipse(pt(50, 71), 7, 4, QColor(226, 100, 104));
        p.restore();
    }
    // The outline is drawn after restore(), so the clip does not cut off the outer half of the
    // stroke.
    pic.stroke(mouth, QColor(80, 30, 20), 0.6);
    // Laughter lines at the corners.
    QPainterPath crease;
    crease.moveTo(38, 57);
    crease.quadTo(36.5, 60.5, 38.5, 63);
    pic.stroke(crease, withAlpha(skin.line, 130), 0.6);
    pic.stroke(mirrored(crease), withAlpha(skin.line, 130), 0.6);
    return pic.finish();
}

// ---------------------------------------------------------------------------
// トキマル: a samurai: shaven crown and topknot, stern brows, and the stiff
// winged shoulders of formal dress, under a pale moon.

QImage tokimaru(int scale)
{
    // Layers: night sky and moon, hair behind the head, neck, kimono and winged shoulders with
    // crests, ears, face and shaven crown, temple hair, topknot, then features.
    Portrait pic(scale);
    const Skin skin{QColor(240, 204, 166), QColor(208, 164, 128), QColor(130, 80, 50)};
    const QColor hair(30, 28, 36), hairGloss(84, 84, 104);

    QPainterPath all;
    all.addRect(0, 0, kSize, kSize);
    pic.fill(all, Portrait::vertical(0, QColor(40, 52, 88), 100, QColor(120, 110, 140)));
    // A wide faint glow sits behind a solid disc, with two paler spots on the moon's face.
    pic.glow(pt(78, 24), 22, QColor(255, 240, 200, 90));
    pic.ellipse(pt(78, 24), 11, 11, QColor(246, 236, 204));
    pic.ellipse(pt(75, 21), 2.5, 2, QColor(230, 218, 186));
    pic.ellipse(pt(81, 27), 1.8, 1.5, QColor(230, 218, 186));

    // Hair gathered at the back of the head, seen either side of the face.
    QPainterPath backHair;
    // Most of this ellipse is covered by the face later; only the sides show, as hair gathered
    // behind.
    backHair.addEllipse(pt(50, 42), 21, 20);
    pic.fill(backHair, hair);

    drawNeck(pic, skin, 6.5, 60, 80);

    // Kimono, white under-collar, and the winged shoulder pieces.
    QPainterPath kimono;
    kimono.moveTo(8, 100);
    kimono.cubicTo(10, 86, 24, 78, 38, 76);
    kimono.lineTo(62, 76);
    kimono.cubicTo(76, 78, 90, 86, 92, 100);
    kimono.closeSubpath();
    pic.fill(kimono, QColor(44, 44, 60));
    QPainterPath under;
    under.moveTo(41, 75);
    under.lineTo(50, 94);
    under.lineTo(59, 75);
    pic.stroke(under, QColor(250, 248, 240), 3.2);
    QPainterPath inner;
    inner.moveTo(38.5, 76);
    inner.lineTo(50, 99);
    inner.lineTo(61.5, 76);
    pic.stroke(inner, QColor(62, 60, 80), 2.2);
    QPainterPath wing;
    wing.moveTo(0, 80);
    wing.lineTo(34, 74.5);
    wing.lineTo(46, 100);
    wing.lineTo(4, 100);
    wing.closeSubpath();
    const QLinearGradient slate = Portrait::vertical(74, QColor(110, 140, 170), 100, QColor(64, 88, 118));
    pic.fill(wing, slate);
    pic.fill(mirrored(wing), slate);
    QPainterPath edge;
    edge.moveTo(0, 80);
    edge.lineTo(34, 74.5);
    pic.stroke(edge, QColor(170, 196, 220), 1.0);
    pic.stroke(mirrored(edge), QColor(170, 196, 220), 1.0);
    // The family crest on each wing: a ring round a plain diamond.
    for (double cx : {20.0, 80.0}) {
        QPainterPath ring;
        ring.addEllipse(pt(cx, 88), 3.8, 3.8);
        pic.stroke(ring, QColor(240, 240, 232), 0.9);
        QPainterPath diamond;
        diamond.moveTo(cx, 85.6);
        diamond.lineTo(cx + 2.2, 88);
        diamond.lineTo(cx, 90.4);
        diamond.lineTo(cx - 2.2, 88);
        diamond.closeSubpath();
        pic.fill(diamond, QColor(240, 240, 232));
    }

    // Ears before the face, as for the other men, so the face overlaps their inner edge.
    drawEar(pic, skin, 33, 50, true);
    drawEar(pic, skin, 33, 50, false);
    const QPainterPath face = facePath(16.5, 23, 70, 2.5);
    drawFace(pic, face, skin);
    // The shaven crown, a shade cooler than the face.
    QPainterPath crown;
    // The ellipse spans y 16..32, but the clip to the face, which starts at y = 23, limits the
    // shading to the upper forehead.
    crown.addEllipse(pt(50, 24), 11, 8);
    pic.shadeWithin(face, crown, QColor(214, 196, 178));

    // Hair at the temples, swept back.
    QPainterPath temple;
    temple.moveTo(33.5, 50);
    temple.cubicTo(31, 38, 34, 27, 41, 23);
    temple.cubicTo(40, 30, 39.5, 36, 38.5, 40);
    temple.lineTo(36.5, 48);
    temple.closeSubpath();
    pic.fill(temple, hair);
    pic.fill(mirrored(temple), hair);

    // The topknot, folded forward over the crown and tied with white cord.
    QPainterPath knot;
    // A rounded lobe from y = 24 up to about 10, lit at the top by the gradient. The cord band is
    // drawn across its base.
    knot.moveTo(46.6, 24);
    knot.cubicTo(46, 19, 46, 14, 47, 12);
    knot.cubicTo(48, 9.5, 52, 9.5, 53, 12);
    knot.cubicTo(54, 14, 54, 19, 53.4, 24);
    knot.closeSubpath();
    pic.fill(knot, Portrait::vertical(9, hairGloss, 24, hair));
    QPainterPath knotGloss;
    knotGloss.moveTo(48.4, 12.5);
    knotGloss.quadTo(47.8, 15, 48.2, 17.5);
    pic.stroke(knotGloss, QColor(150, 150, 180, 170), 0.8);
    QPainterPath cord;
    cord.addRoundedRect(46.2, 19.6, 7.6, 2.6, 1, 1);
    pic.fill(cord, QColor(250, 250, 244));

    // Narrow, steady eyes under heavy brows.
    const EyeStyle eye{4.0, 1.7, QColor(70, 50, 40), QColor(30, 20, 20), 1.3, false, 0.9};
    drawEyes(pic, 50.5, 8, eye);
    // The inner ends sit lower than the outer (45.2 against 42.4), so the heavy brows slope down
    // toward the nose.
    drawBrows(pic, pt(45.5, 45.2), pt(36, 42.4), 0.6, hair, 2.2);
    drawNose(pic, skin, 57.5, 3.5);
    QPainterPath mouth;
    mouth.moveTo(45.2, 63.6);
    mouth.quadTo(50, 62.8, 54.8, 63.6);
    pic.stroke(mouth, QColor(140, 70, 60), 0.9);
    QPainterPath chin;
    chin.moveTo(47.5, 67.2);
    chin.quadTo(50, 68, 52.5, 67.2);
    pic.stroke(chin, withAlpha(skin.line, 80), 0.5);
    return pic.finish();
}

// ---------------------------------------------------------------------------
// あなた: the player: a young traveller in a green hooded cloak.

QImage player(int scale)
{
    // Layers: sky and clouds, hood, neck, tunic and cloak, clasp, ears and face, hair with its
    // tuft, then features.
    Portrait pic(scale);
    const Skin skin{QColor(248, 214, 186), QColor(222, 174, 146), QColor(150, 90, 70)};
    const QColor hairLight(160, 104, 58), hairDark(100, 60, 30);
    const QColor cloak(58, 130, 80), cloakDark(32, 84, 52);

    QPainterPath all;
    all.addRect(0, 0, kSize, kSize);
    pic.fill(all, Portrait::vertical(0, QColor(160, 214, 244), 100, QColor(80, 146, 204)));
    // Soft clouds.
    pic.glow(pt(14, 74), 14, QColor(255, 255, 255, 150));
    pic.glow(pt(26, 80), 12, QColor(255, 255, 255, 140));
    pic.glow(pt(86, 18), 12, QColor(255, 255, 255, 130));
    pic.glow(pt(76, 14), 9, QColor(255, 255, 255, 120));

    // The hood, thrown back, rises behind the neck.
    QPainterPath hood;
    // The hood is drawn before the neck and tunic, so only its rim shows, behind the head.
    hood.moveTo(28, 84);
    hood.cubicTo(26, 69, 34, 63, 50, 63);
    hood.cubicTo(66, 63, 74, 69, 72, 84);
    hood.closeSubpath();
    pic.fill(hood, cloakDark);

    drawNeck(pic, skin, 6, 60, 80);

    // Tunic, then the cloak over the shoulders, held by a brass clasp.
    QPainterPath tunic;
    tunic.moveTo(10, 100);
    tunic.cubicTo(12, 86, 26, 78, 40, 77);
    tunic.lineTo(60, 77);
    tunic.cubicTo(74, 78, 88, 86, 90, 100);
    tunic.closeSubpath();
    pic.fill(tunic, Portrait::vertical(77, QColor(236, 226, 200), 100, QColor(200, 186, 150)));
    QPainterPath cape;
    // One side of the cloak comes to a point at (48, 83); its mirror ends at (52, 83), and the
    // clasp drawn at (50, 83) covers the gap.
    cape.moveTo(4, 100);
    cape.cubicTo(6, 84, 20, 76, 38, 75);
    cape.cubicTo(42, 80, 46, 82, 48, 83);
    cape.lineTo(40, 100);
    cape.closeSubpath();
    const QLinearGradient cloth = Portrait::vertical(74, cloak, 100, cloakDark);
    pic.fill(cape, cloth);
    pic.fill(mirrored(cape), cloth);
    QPainterPath fold;
    fold.moveTo(20, 84);
    fold.quadTo(22, 92, 21, 100);
    pic.stroke(fold, withAlpha(cloakDark, 200), 0.8);
    pic.stroke(mirrored(fold), withAlpha(cloakDark, 200), 0.8);
    pic.ellipse(pt(50, 83), 3, 3, QColor(214, 170, 70));
    pic.ellipse(pt(49.2, 82.2), 1, 1, QColor(255, 236, 170));

    drawEar(pic, skin, 33.5, 50, true);
    drawEar(pic, skin, 33.5, 50, false);
    const QPainterPath face = facePath(16, 24, 69, 1);
    drawFace(pic, face, skin);

    // Short, tousled hair with one stubborn tuft on top.
    QPainterPath hair;
    // Like the fringe, the outline runs over the head and then zigzags back along the forehead,
    // leaving alternate points hanging down as tousled hair.
    hair.moveTo(32.5, 52);
    hair.cubicTo(26, 38, 30, 19, 46, 15.5);
    hair.cubicTo(61, 13, 73, 22, 69.5, 40);
    hair.lineTo(68, 52);
    hair.quadTo(67, 45, 64.5, 38);
    hair.lineTo(62, 44);
    hair.quadTo(60, 38, 58, 34);
    hair.lineTo(54.5, 41);
    hair.quadTo(52, 36, 50, 33);
    hair.lineTo(46, 40);
    hair.quadTo(44.5, 36, 43.5, 34);
    hair.lineTo(38.5, 43);
    hair.quadTo(37.5, 39, 37, 37);
    hair.lineTo(34.5, 47.5);
    hair.closeSubpath();
    // The tuft below overlaps the top of the hair. Both subpaths run the same way round, so under
    // the winding rule their overlap is filled rather than left as a hole, which the default
    // odd-even rule would do.
    hair.setFillRule(Qt::WindingFill);
    hair.moveTo(48, 17);
    hair.cubicTo(48, 11, 52, 7.5, 58, 8);
    hair.cubicTo(53.5, 10, 52.5, 13, 52.5, 17);
    hair.closeSubpath();
    pic.fill(hair, Portrait::vertical(10, hairLight, 46, hairDark));
    {
        QPainter& p = pic.painter();
        p.save();
        p.setClipPath(hair);
        QPainterPath gloss;
        gloss.moveTo(38, 26);
        gloss.quadTo(50, 20, 62, 26);
        pic.stroke(gloss, QColor(230, 180, 120, 170), 1.8);
        p.restore();
    }

    drawBlush(pic, 57.5, 10.5, 50);
    const EyeStyle eye{4.1, 2.8, QColor(50, 140, 120), QColor(50, 30, 24), 1.1, false, 0.2};
    drawEyes(pic, 50, 8, eye);
    drawBrows(pic, pt(45, 43.6), pt(36, 43), 1.3, hairDark, 1.1);
    drawNose(pic, skin, 57, 2.4);
    // A closed crescent: the lower curve dips to 65.5 against 63.4 for the upper, so it is filled
    // and then outlined.
    QPainterPath smile;
    smile.moveTo(45.5, 62);
    smile.quadTo(50, 65.5, 54.5, 62);
    smile.quadTo(50, 63.4, 45.5, 62);
    smile.closeSubpath();
    pic.fill(smile, QColor(170, 70, 70));
    pic.stroke(smile, QColor(150, 70, 60), 0.5);
    return pic.finish();
}

} // namespace

// Each public function returns a portrait 100 * scale pixels square: scale 1 gives 100 x 100, 2
// gives 200 x 200 and 3 gives 300 x 300.
QImage drawLisia(int scale)
{
    return lisia(scale);
}

QImage drawZolta(int scale)
{
    return zolta(scale);
}

QImage drawTokimaru(int scale)
{
    return tokimaru(scale);
}

QImage drawPlayer(int scale)
{
    return player(scale);
}

} // namespace datagen
