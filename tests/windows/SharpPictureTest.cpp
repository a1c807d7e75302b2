// Pictures on a screen scaled by 2 or 3 (this file runs once more with
// QT_SCALE_FACTOR=2): the larger drawing beside a picture is shown in its
// place, at the plain picture's size on screen; at scale 1, the plain one.
#include "Controls.h"
#include "frmInit.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using trevanta::VbPicture;

// The colour of the drawing for each scale, to tell which file was read.
const QColor kDrawn[] = {{}, Qt::red, Qt::green, Qt::blue};

void Save(const QTemporaryDir& dir, const QString& name, int size, QColor colour)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(dir.filePath(name), "PNG"));
}

TEST(SharpPicture, TheLargerDrawingForTheScreenAtThePlainSize)
{
    const int ratio = static_cast<int>(qApp->devicePixelRatio());
    const int scale = std::clamp(ratio, 1, 3);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int s = 1; s <= 3; ++s)
        Save(dir, s == 1 ? QStringLiteral("all.png") : QStringLiteral("all@%1x.png").arg(s), 10 * s, kDrawn[s]);
    Save(dir, QStringLiteral("plain.png"), 10, kDrawn[1]);
    Save(dir, QStringLiteral("odd.png"), 10, kDrawn[1]);
    Save(dir, QStringLiteral("odd@2x.png"), 17, kDrawn[2]);
    Save(dir, QStringLiteral("odd@3x.png"), 17, kDrawn[3]);
    Save(dir, QStringLiteral("missing@2x.png"), 20, kDrawn[2]);
    Save(dir, QStringLiteral("missing@3x.png"), 30, kDrawn[3]);
    {
        QFile damaged(dir.filePath(QStringLiteral("damaged.png")));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("\x89PNG\r\n", 6);
    }
    Save(dir, QStringLiteral("damaged@2x.png"), 20, kDrawn[2]);
    Save(dir, QStringLiteral("damaged@3x.png"), 30, kDrawn[3]);

    const struct {
        const char* file;
        int drawnAt; // 0: no picture
    } cases[] = {
        {"all.png", scale},
        {"plain.png", 1},   // nothing larger beside it
        {"odd.png", 1},     // beside it, a file of another size
        {"missing.png", 0}, // the larger drawings never stand in for a missing file
        {"damaged.png", 0}, // nor for a damaged one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        VbPicture box(nullptr);
        box.resize(12, 12);
        box.LoadPicture(dir.filePath(QString::fromLatin1(c.file)));
        const QPixmap& picture = box.Picture();
        if (c.drawnAt == 0) {
            EXPECT_TRUE(picture.isNull());
            continue;
        }
        EXPECT_EQ(picture.size(), QSize(10, 10) * c.drawnAt);
        EXPECT_EQ(picture.deviceIndependentSize().toSize(), QSize(10, 10));
        // On screen it fills the box inside its one-pixel frame.
        const QImage shown = box.grab().toImage();
        EXPECT_EQ(shown.size(), QSize(12, 12) * ratio);
        EXPECT_EQ(shown.pixelColor(ratio, ratio), kDrawn[c.drawnAt]);
        EXPECT_EQ(shown.pixelColor(10 * ratio, 10 * ratio), kDrawn[c.drawnAt]);
    }
}

TEST(SharpPicture, TheSplashDrawnForTheScreen)
{
    const int scale = std::clamp(static_cast<int>(qApp->devicePixelRatio()), 1, 3);
    trevanta::frmInit splash;
    const QPixmap& picture = splash.BackgroundPicture();
    EXPECT_EQ(picture.deviceIndependentSize().toSize(), QSize(96, 128));
    EXPECT_EQ(picture.size(), QSize(96, 128) * scale);
}

} // namespace
