// The seams between the engine and the rest of the program.
//
// The engine is plain sequential code that never returns to an idle event
// loop while a match runs; everything it needs from the outside world goes
// through these small interfaces, so that it runs headless in tests and in
// the simulator with fakes in place of the windows, the clock and the sound.
#pragma once

#include <cstdint>
#include <string>

namespace modProg {

// Low-level control updates on the table window frmMain and the two modal
// windows. The engine's display procedures (SetupTable, RefreshTefuda, ...)
// are built on these; an implementation only moves values into controls.
class TableWindow {
public:
    virtual ~TableWindow() = default;

    // Whether anybody looks at these windows. For a table nobody looks at
    // (the simulator's) the engine makes none of the texts it would make
    // only to be seen, at every turn and trick: the turn line, the names of
    // the cards on the table and in the hand list, the counts; nor does it
    // open the talk window. What the engine reads back (the selection, the
    // play button) and the message window go on as always. The engine asks
    // once, when it is made: the answer holds for the table's life.
    virtual bool Seen() const { return true; }

    // frmMain as a whole.
    virtual void HideMain() = 0;   // creates it, invisible, when it does not exist
    virtual void LoadMain() = 0;   // creates it when it does not exist, else nothing
    virtual void ShowMain() = 0;   // shows it, not modal
    virtual void UnloadMain() = 0; // the program's own close: never ends the program
    virtual void SetMainCaption(const std::string& text) = 0;

    // Seat panels.
    virtual void SetNameCaption(int seat, const std::string& text) = 0;        // lblName
    virtual void LoadPlayerPicture(int seat, const std::string& path) = 0;     // picPlayer

    // Centre of the table.
    virtual void SetPhaseCaption(const std::string& text) = 0;                 // lblPhase
    virtual void MovePhaseFrame(int left, int top) = 0;                        // shpPhase, pixels
    virtual void SetPhaseFrameVisible(bool visible) = 0;
    virtual void SetBafudaCaption(int seat, const std::string& text) = 0;      // lblBafuda
    virtual void SetBafudaVisible(int seat, bool visible) = 0;
    virtual void SetBafudaBackColor(int seat, std::uint32_t bgr) = 0;          // &H00BBGGRR&
    virtual void SetMarkCaption(int index, const std::string& text) = 0;       // lblMark(0..1)
    virtual void SetTeamDataCaption(int index, const std::string& text) = 0;   // lblTeamData(0..1)

    // The human's hand and the play button.
    virtual void ClearTefuda() = 0;                                            // lstTefuda
    virtual void AddTefudaItem(const std::string& text) = 0;
    virtual void SetTefudaEnabled(bool enabled) = 0;
    virtual void SetTefudaSelectedIndex(int index) = 0;                        // -1 = none
    // The item the list's keys move from, without selecting it (-1: none):
    // where a player who uses the keys starts. A window without keys may
    // ignore it.
    virtual void SetTefudaCurrentIndex(int /*index*/) {}
    virtual int TefudaSelectedIndex() const = 0;
    virtual void SetOutputEnabled(bool enabled) = 0;                           // cmdOutput
    virtual bool OutputEnabled() const = 0;

    // The music check timer on frmMain.
    virtual void SetBgmCheckEnabled(bool enabled) = 0;

    // Modal windows: each returns only when its window has closed.
    // frmMsg: shows `text` until the player presses its confirm button.
    virtual void ShowMessageWindow(const std::string& text) = 0;
    // frmTalkMsg: `speaker`, the one at `seat`, says `text`, beside the
    // picture at `picturePath`; closes itself kTalkMs after it was created.
    virtual void ShowTalkWindow(int seat, const std::string& speaker, const std::string& picturePath,
                                const std::string& text) = 0;
};

// The windows that come before a match, and what the platform does before
// the first of them.
class StartWindows {
public:
    virtual ~StartWindows() = default;
    // Once, before the splash: the platform's own start (the desktop keeps
    // to one copy per user and reads the soundfont behind the splash). May
    // end the program.
    virtual void BeforeSplash() = 0;
    // frmInit, modal: returns when it has closed itself, kSplashMs after it
    // was created.
    virtual void ShowSplashWindow() = 0;
    // A fresh frmTitle, shown, not modal. Its start button sets
    // GameState::TitleWait to 0; its exit button and its close end the
    // program.
    virtual void ShowTitleWindow() = 0;
    // After the start button: whatever is left of the title window goes.
    virtual void TitleWindowDone() = 0;
};

// PlayWave's mode for a sound effect played once, without waiting for it.
inline constexpr std::int16_t kSoundOnce = 1;

// Waiting and sound (module M_Function behind it in the game).
class Media {
public:
    virtual ~Media() = default;
    // Whether anybody hears the sound effects. For media nobody hears (the
    // simulator's) the engine neither makes an effect's path nor plays it;
    // the tune and the waits go on as always. Asked once, like Seen.
    virtual bool Heard() const { return true; }
    // Returns after at least `ms` milliseconds, handling window events meanwhile.
    virtual void Wait(std::int32_t ms) = 0;
    // Starts a sound effect; mode kSoundOnce plays it once without waiting.
    virtual void PlayWave(const std::string& path, std::int16_t mode) = 0;
    // Empty path: stop the tune. Otherwise (re)start that tune from its beginning.
    virtual void PlayMidi(const std::string& path) = 0;
};

// "Process pending window events". May block until at least one event has
// been handled, so that a loop around it does not spin the processor.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void ProcessEvents() = 0;
};

// Who picks a computer seat's card, for a front-end that lets something
// else than the characters' rule play a seat (the simulator's coach). The
// engine asks at each computer turn, before its rule; an answer of -1 leaves
// the card to the rule, which then plays and draws exactly as without a
// picker. Any other answer is the slot of a card the play rule allows that
// seat now: the picker's duty, as the rule's own choice is.
class CardPicker {
public:
    virtual ~CardPicker() = default;
    virtual int PickSlot(int seat) = 0;
};

// The one random generator of the game: uniform values 0 <= r < 1.
class Random {
public:
    virtual ~Random() = default;
    virtual double Next() = 0;
};

// An index 0..n-1 drawn from `random`: the integer part of r * n. The clamp
// only matters for a generator that breaks its promise of r < 1; it keeps
// every index inside its table.
inline int RandomIndex(Random& random, int n)
{
    const int index = static_cast<int>(random.Next() * n);
    if (index >= n) {
        return n - 1;
    }
    return index < 0 ? 0 : index;
}

} // namespace modProg
