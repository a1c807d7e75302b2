// The game's title line and version line, as the title window, the table's
// caption and the windows that have no title of their own show them, in
// every front-end.
#pragma once

namespace modProg {

inline constexpr const char* kTitleLine = "トレヴァンタ！";
inline constexpr const char* kVersionLine = "Version 1.00";

} // namespace modProg
