// The game's data files: their folder beside the program (beside the page's
// index.html on the web) and their names. The data generator writes them,
// the engine reads them, and the build takes its list of the files from the
// names below (cmake/DataFiles.cmake reads this file: keep one name a line,
// in the form  kName = "file.ext";).
#pragma once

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

} // namespace modProg::DataFiles
