// trevanta_datagen: writes the game's data files.
//
//   trevanta_datagen data   <folder>            portraits, sound effects, tune
//   trevanta_datagen splash <file.bmp>          splash picture
//
// Each picture also gets larger drawings beside it for screens with two and
// three device pixels to a pixel: name@2x.ext and name@3x.ext.
//   trevanta_datagen icons  <icon.svg> <folder> trevanta-<size>.png, trevanta-maskable-512.png
//   trevanta_datagen preview <folder>           enlarged PNGs to look at
//   trevanta_datagen design <design folder> <design.js> <names.h>
//                                               the windows' design for the page
//   trevanta_datagen ui <design folder> <window> <ui_window.h>
//                                               a desktop window's controls as members

#include "DataFiles.h"
#include "datagen.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace datagen {

bool writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        std::fprintf(stderr, "trevanta_datagen: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

Bytes encodeJpeg(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPEG", 92);
    return Bytes(data.begin(), data.end());
}

} // namespace datagen

namespace {

using namespace datagen;
namespace DataFiles = modProg::DataFiles;

bool savePng(const QImage& image, const QString& path)
{
    return image.save(path, "PNG");
}

int writeData(const QString& folder)
{
    QDir().mkpath(folder);
    const std::string dir = QDir(folder).absolutePath().toStdString() + "/";
    bool ok = true;
    const struct {
        const char* name;
        QImage (*draw)(int);
    } portraits[] = {{DataFiles::kLisia, drawLisia}, {DataFiles::kZolta, drawZolta},
                     {DataFiles::kTokimaru, drawTokimaru}, {DataFiles::kPlayer, drawPlayer}};
    for (const auto& portrait : portraits) {
        ok = writeFile(dir + portrait.name, encodeJpeg(portrait.draw(1))) && ok;
        for (int scale : DataFiles::kLargerScales)
            ok = writeFile(DataFiles::LargerName(dir + portrait.name, scale), encodeJpeg(portrait.draw(scale))) && ok;
    }
    ok = writeFile(dir + DataFiles::kCardSound, makeCardSnapWav()) && ok;
    ok = writeFile(dir + DataFiles::kTrickSound, makeChimeWav()) && ok;
    ok = writeFile(dir + DataFiles::kTune, makeTuneMidi()) && ok;
    return ok ? 0 : 1;
}

int writeSplash(const QString& file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    bool ok = writeFile(file.toStdString(), encodeBmp16(drawSplash()));
    for (int scale : DataFiles::kLargerScales)
        ok = writeFile(DataFiles::LargerName(file.toStdString(), scale), encodeBmp16(drawSplash(scale))) && ok;
    return ok ? 0 : 1;
}

// The page's and the home screen's sizes, and one for launchers that cut an
// icon to their own shape.
int writeIcons(const QString& svg, const QString& folder)
{
    QDir().mkpath(folder);
    for (int size : {48, 128, 180, 192, 256, 512}) {
        const QImage icon = renderIcon(svg, size);
        if (icon.isNull() || !savePng(icon, folder + QStringLiteral("/trevanta-%1.png").arg(size)))
            return 1;
    }
    const QImage maskable = renderMaskableIcon(svg, 512);
    if (maskable.isNull() || !savePng(maskable, folder + QStringLiteral("/trevanta-maskable-512.png")))
        return 1;
    return 0;
}

// Pictures blown up with hard pixels, to judge them by eye.
int writePreviews(const QString& folder)
{
    QDir().mkpath(folder);
    const auto enlarge = [](const QImage& image, int factor) {
        return image.scaled(image.width() * factor, image.height() * factor, Qt::IgnoreAspectRatio,
                            Qt::FastTransformation);
    };
    const auto viaJpeg = [](const QImage& image) {
        const Bytes jpeg = encodeJpeg(image);
        return QImage::fromData(jpeg.data(), static_cast<int>(jpeg.size()), "JPEG");
    };
    QImage sheet(4 * 100 + 5 * 4, 100 + 8, QImage::Format_RGB32);
    sheet.fill(Qt::darkGray);
    const QImage portraits[] = {viaJpeg(drawLisia()), viaJpeg(drawZolta()), viaJpeg(drawTokimaru()),
                                viaJpeg(drawPlayer())};
    {
        QPainter p(&sheet);
        for (int i = 0; i < 4; ++i)
            p.drawImage(4 + i * 104, 4, portraits[i]);
    }
    bool ok = savePng(enlarge(sheet, 3), folder + "/portraits-x3.png");
    const char* names[] = {"lisia", "zolta", "tokimaru", "player"};
    for (int i = 0; i < 4; ++i)
        ok = savePng(enlarge(portraits[i], 4), folder + "/" + names[i] + "-x4.png") && ok;
    ok = savePng(sheet, folder + "/portraits-x1.png") && ok;
    const Bytes bmp = encodeBmp16(drawSplash());
    const QImage splash = QImage::fromData(bmp.data(), static_cast<int>(bmp.size()), "BMP");
    ok = savePng(enlarge(splash, 4), folder + "/splash-x4.png") && ok;
    // As the window shows it: one pixel larger, on grey, inside a black frame.
    QImage window(97, 129, QImage::Format_RGB32);
    window.fill(QColor(0x80, 0x80, 0x80));
    {
        QPainter p(&window);
        p.drawImage(0, 0, splash);
        p.setPen(Qt::black);
        p.drawRect(0, 0, 96, 128);
    }
    ok = savePng(enlarge(window, 4), folder + "/splash-window-x4.png") && ok;
    return ok ? 0 : 1;
}

int usage()
{
    std::fputs("usage: trevanta_datagen data <folder> | splash <file.bmp> | icons <icon.svg> <folder>"
               " | preview <folder> | design <folder> <design.js> <names.h> | ui <folder> <window> <ui_window.h>\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Drawing text needs a GUI application, but never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    if (argc < 3)
        return usage();
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString first = QString::fromLocal8Bit(argv[2]);
    if (mode == "data" && argc == 3)
        return writeData(first);
    if (mode == "splash" && argc == 3)
        return writeSplash(first);
    if (mode == "icons" && argc == 4)
        return writeIcons(first, QString::fromLocal8Bit(argv[3]));
    if (mode == "design" && argc == 5)
        return writeWebDesign(first, QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    if (mode == "ui" && argc == 5)
        return writeUiHeader(first, QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    if (mode == "preview" && argc == 3)
        return writePreviews(first);
    return usage();
}
