#pragma once

// The game's pictures, sounds and tune are drawn and composed here, in code,
// so the data folder can be rebuilt byte for byte from the sources.

#include <cstdint>
#include <string>
#include <vector>

class QImage;
class QString;

namespace datagen {

using Bytes = std::vector<std::uint8_t>;

bool writeFile(const std::string& path, const Bytes& bytes);

// Portraits of the four seats, 100 x 100 times `scale`.
QImage drawLisia(int scale = 1);
QImage drawZolta(int scale = 1);
QImage drawTokimaru(int scale = 1);
QImage drawPlayer(int scale = 1);
Bytes encodeJpeg(const QImage& image);

// Sound effects as 16-bit mono PCM WAV files.
Bytes makeCardSnapWav();
Bytes makeChimeWav();

// The background tune as a type 1 Standard MIDI File.
Bytes makeTuneMidi();

// The 96 x 128 splash picture (times `scale`), to be kept as a 4-bit
// Windows bitmap.
QImage drawSplash(int scale = 1);
Bytes encodeBmp16(const QImage& image);

// The application icon, rendered from its SVG source.
QImage renderIcon(const QString& svgPath, int size);
// The same icon on felt to every edge, small enough that a launcher's mask
// (a circle, a squircle) cuts none of the cards.
QImage renderMaskableIcon(const QString& svgPath, int size);

// The windows' design (design/*.json) for the page: design.js and a C++
// header of the names.
int writeWebDesign(const QString& folder, const QString& script, const QString& namesHeader);
// One desktop window's controls as the members of a struct (ui_<window>.h).
int writeUiHeader(const QString& folder, const QString& name, const QString& path);

} // namespace datagen
