// The game's data files: their folder beside the program (beside the page's
// index.html on the web) and their names. The data generator writes them,
// the engine reads them, and the build takes its list of the files from the
// names below (cmake/DataFiles.cmake reads this file: keep one name a line,
// in the form  kName = "file.ext";).
#pragma once

#include <string>
#include <string_view>

namespace modProg::DataFiles {

inline constexpr const char* kFolder = "data/";

// The seats' pictures.
inline constexpr const char* kLisia = "lisia.jpg";
inline constexpr const char* kZolta = "zolta.jpg";
inline constexpr const char* kTokimaru = "tokimaru.jpg";
inline constexpr const char* kPlayer = "player.jpg";

// A card put on the table, a trick taken, and the tune.
inline constexpr const char* kCardSound = "pi003.wav";
inline constexpr const char* kTrickSound = "pi004.wav";
inline constexpr const char* kTune = "bgm.mid";

// Beside each picture (the seats' and the splash) lie larger drawings of it
// for screens of two and three device pixels to a pixel, named by
// LargerName: "lisia@2x.jpg". The build reads this line too.
inline constexpr int kLargerScales[] = {2, 3};

// "dir/name.ext" drawn `scale` times larger: "dir/name@2x.ext".
inline std::string LargerName(std::string_view path, int scale)
{
    const std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        dot = path.size();
    return std::string(path.substr(0, dot)) + "@" + std::to_string(scale) + "x" + std::string(path.substr(dot));
}

} // namespace modProg::DataFiles
