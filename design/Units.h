// The design's units and how both front-ends turn them into pixels and
// colours: places in twips, font sizes in points, colours as &H00BBGGRR& or
// one of the system colours &H800000nn&. Plain C++, so that the desktop, the
// page's program and the build tool that writes the page's design share it.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace trevanta::units {

// The windows were laid out in twips, 15 to a pixel.
inline constexpr int kTwipsPerPixel = 15;

constexpr int Pixels(int twips) { return twips / kTwipsPerPixel; }

// The sizes were chosen in points on a 96 dpi screen; they are fixed in
// pixels (points * 4 / 3) so that every text fits its control whatever the
// screen's resolution.
inline int FontPixels(double points) { return static_cast<int>(std::lround(points * 4.0 / 3.0)); }

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// The system colours the design refers to, fixed rather than taken from the
// desktop theme: the game was drawn on white list and label backgrounds with
// black text, and a dark theme would leave black card names on a dark box.
inline constexpr std::uint32_t kSystemWindow = 0x80000005u;     // list and label backgrounds
inline constexpr std::uint32_t kSystemWindowText = 0x80000008u; // their text
inline constexpr std::uint32_t kSystemButtonText = 0x80000012u; // a label's default text colour

// &H00BBGGRR&: blue in the high byte, red in the low one.
constexpr Rgb Colour(std::uint32_t vb)
{
    switch (vb) {
    case kSystemWindow:
        return {255, 255, 255};
    case kSystemWindowText:
    case kSystemButtonText:
        return {0, 0, 0};
    default:
        return {static_cast<int>(vb & 0xFFu), static_cast<int>((vb >> 8) & 0xFFu), static_cast<int>((vb >> 16) & 0xFFu)};
    }
}

inline std::string CssColour(std::uint32_t vb)
{
    const Rgb c = Colour(vb);
    return "rgb(" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue) + ")";
}

} // namespace trevanta::units
