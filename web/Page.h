// The game's side of the page: every call the C++ code makes into the page's
// JavaScript (web/page.js and the audio layer) goes through here, so that the
// ports themselves read as plain C++.
//
// Windows and controls are named as the design names them ("frmMain",
// "lstTefuda", ...); index -1 stands for a control that is not part of an
// array. A name the design lacks does not compile.
#pragma once

#include "DesignNames.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace web::page {

namespace detail {
// Not constexpr: reaching it while compiling is the error that names the call.
inline void NameNotInTheDesign() {}

template <const auto& kNames>
class DesignName {
public:
    // NOLINTNEXTLINE(google-explicit-constructor): written as a plain string at each call.
    consteval DesignName(const char* name) : name_(name)
    {
        if (std::find(std::begin(kNames), std::end(kNames), std::string_view(name)) == std::end(kNames))
            NameNotInTheDesign();
    }
    const char* c_str() const { return name_; }

private:
    const char* name_;
};
} // namespace detail

using WindowName = detail::DesignName<trevanta::design::kWindowNames>;
using ControlName = detail::DesignName<trevanta::design::kControlNames>;

// ---- windows
// Builds the window from its design, not shown; `serial` tells this showing
// of the window from earlier ones, so that input meant for a window that has
// gone since does not reach the next one.
void CreateForm(WindowName form, int serial);
// How a window stands on the page.
enum class Showing {
    Modeless,
    // Blocks input to all other windows and takes the keys.
    Modal,
    // Blocks the pointer on all other windows (the game takes no input from
    // them meanwhile) but leaves the keys and the focus where they are, and
    // leaves the windows under it to a screen reader as they were: a
    // window that comes and goes by itself.
    Over,
};
// Puts the window on the page.
void ShowForm(WindowName form, Showing how);
// Takes the window off the page, keeping it (a hidden window).
void HideForm(WindowName form);
void DestroyForm(WindowName form);
void SetFormCaption(WindowName form, const std::string& text);

// ---- controls
void SetCaption(WindowName form, ControlName control, int index, const std::string& text);
// What a screen reader calls a control that has no text of its own.
void SetAccessibleName(WindowName form, ControlName control, int index, const std::string& text);
// What a screen reader reads before the control's text, and in place of it
// when it is empty.
void SetReading(WindowName form, ControlName control, int index, const std::string& before, const std::string& empty);
void SetVisible(WindowName form, ControlName control, int index, bool visible);
void SetEnabled(WindowName form, ControlName control, int index, bool enabled);
void SetBackColor(WindowName form, ControlName control, int index, std::uint32_t bgr);
void MoveControl(WindowName form, ControlName control, int index, int left, int top);
// Shows the picture at `path` at its own size; a missing or unreadable file
// leaves the box empty.
void LoadPicture(WindowName form, ControlName control, int index, const std::string& path);
void ClearList(WindowName form, ControlName control);
void AddListItem(WindowName form, ControlName control, const std::string& text);
void SelectListItem(WindowName form, ControlName control, int index);
// The item the list's keys move from, not selected (-1: none); a selection
// made later moves it along.
void SetCurrentListItem(WindowName form, ControlName control, int index);

// ---- what happens, for a player who listens
// `kind` names the game's event ("turn", "played", ...); `mine` when it is
// the player's own seat's; `line` what a screen reader says ("" for nothing).
void TellGame(const char* kind, bool mine, const std::string& line);
// What each of the table's reading keys reads now: `keys` the keys' names
// (KeyboardEvent.key), `readings` one each, in that order.
void SetTableReadings(const std::vector<std::string>& keys, const std::vector<std::string>& readings);
// Why frmMain's play button is off ("" when it is on), and the reading of the
// hand list's item `refused` that the play rule refuses (-1 for none), and
// which items the rule lets the player play now (none outside the turn).
void SetPlayHelp(const std::string& why, int refused, const std::string& reading, const std::vector<bool>& playable);
// What an arrow key past the hand's first or last card adds to that card's
// reading ("、最初の札", "、最後の札").
void SetHandEnds(const std::string& first, const std::string& last);

// ---- the coach
// What the page's coach (coach.js) answers its keys from, since it cannot ask
// the game in a wait; told after every event of the game.
struct CoachState {
    std::vector<std::string> keys; // the coach's keys (KeyboardEvent.key), in the order of kCoachKeys
    int turn = 0;                  // counts every turn begun and ended: a hint is for the one it was asked in
    bool playersTurn = false;
    std::string view;              // the player's view, for the search in the worker
    std::vector<int> rows;         // the card in each of the hand list's rows
    std::string offTurn;           // what a hint asked outside the player's turn says
    std::string lastTrick;
    std::string goneCards;
    int rounds = 0;                // rounds finished this match and the last one's turns, for the look back
    std::string turns;
};
void SetCoach(const CoachState& state);

// ---- time and input
// Milliseconds on a monotonic clock.
double Now();
// The test hook's divisor of every game wait and window timer (1 without it).
int TimeDivisor();
// Yields to the browser until `ms` have passed or input is queued, whichever
// comes first; `ms` < 0 waits for input only. Returns at once when input is
// already queued.
void Sleep(double ms);

// One queued piece of input, in the order the player gave it, in the
// design's names: a press of a button, a list's item pressed or reached by
// key (`index`), or the window's close box (no control).
struct Input {
    std::string_view form;    // one of kWindowNames
    std::string_view control; // one of kControlNames, or empty for the close box
    int index = -1;
    int serial = 0;

    bool Is(WindowName window, ControlName name) const { return form == window.c_str() && control == name.c_str(); }
    bool IsClose(WindowName window) const { return form == window.c_str() && control.empty(); }
};
// Input naming a window or control the design lacks is dropped.
bool TakeInput(Input& input);

// ---- sound (silent where the page has no audio layer)
void PlayWave(const std::string& path, std::int16_t mode);
// Plays once and returns when the effect has ended (or at once when it
// cannot be played).
void PlayWaveToEnd(const std::string& path);
bool MusicLoad(const std::string& path);
bool MusicPlayFromStart();
bool MusicIsPlaying();
void MusicHalt();
void MusicFree();
void AudioShutdown();

// ---- the end
// Clears the page down to the line that says the game has ended, and never
// returns: the program stops here, inside whatever wait it was in.
[[noreturn]] void EndGame();

} // namespace web::page
