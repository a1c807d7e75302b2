// The game's side of the page: every call the C++ code makes into the page's
// JavaScript (web/page.js and the audio layer) goes through here, so that the
// ports themselves read as plain C++.
//
// Windows and controls are named as the windows code names them ("frmMain",
// "lstTefuda", ...); index -1 stands for a control that is not part of an
// array.
#pragma once

#include <cstdint>
#include <string>

namespace web::page {

// ---- windows
// Builds the window from its design, not shown; `serial` tells this showing
// of the window from earlier ones, so that input meant for a window that has
// gone since does not reach the next one.
void CreateForm(const char* form, int serial);
// Puts the window on the page. A modal window blocks input to all others.
void ShowForm(const char* form, bool modal);
// Takes the window off the page, keeping it (a hidden window).
void HideForm(const char* form);
void DestroyForm(const char* form);
void SetFormCaption(const char* form, const std::string& text);

// ---- controls
void SetCaption(const char* form, const char* control, int index, const std::string& text);
// What a screen reader calls a control that has no text of its own.
void SetAccessibleName(const char* form, const char* control, int index, const std::string& text);
void SetVisible(const char* form, const char* control, int index, bool visible);
void SetEnabled(const char* form, const char* control, int index, bool enabled);
void SetBackColor(const char* form, const char* control, int index, std::uint32_t bgr);
void MoveControl(const char* form, const char* control, int index, int left, int top);
// Shows the picture at `path` at its own size; a missing or unreadable file
// leaves the box empty.
void LoadPicture(const char* form, const char* control, int index, const std::string& path);
void ClearList(const char* form, const char* control);
void AddListItem(const char* form, const char* control, const std::string& text);
void SelectListItem(const char* form, const char* control, int index);

// ---- time and input
// Milliseconds on a monotonic clock.
double Now();
// The test hook's divisor of every game wait and window timer (1 without it).
int TimeDivisor();
// Yields to the browser until `ms` have passed or input is queued, whichever
// comes first; `ms` < 0 waits for input only. Returns at once when input is
// already queued.
void Sleep(double ms);

// One queued piece of input, in the order the player gave it.
struct Input {
    int kind = 0;
    int index = 0;
    int serial = 0;
};
enum InputKind {
    kStart = 1,   // frmTitle.cmdStart
    kExit = 2,    // frmTitle.cmdExit
    kClose = 3,   // close box; index 0 frmTitle, 1 frmMain
    kTefuda = 4,  // frmMain.lstTefuda item `index` pressed or reached by key
    kOutput = 5,  // frmMain.cmdOutput
    kConfirm = 6, // frmMsg.Command1, or Return on the message window
};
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
