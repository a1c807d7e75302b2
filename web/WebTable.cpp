/*
 * Puts the engine's table window and its two modal windows on the page. Each frmMain setter first
 * calls EnsureMain, keeps whatever the engine reads back (list items, selection, enabled flags) in
 * the object, and then mirrors it to the page. Page input comes in through HandleInput, which
 * checks the form's serial and any open modal window before running the frmMain handlers that call
 * into the engine. A modal window blocks by running the event loop until its flag is cleared,
 * either by frmMsg's button or by frmTalkMsg's timer. Game events keep the player's-turn flag up
 * to date, and that flag drives the play button's help text.
 */
#include "WebTable.h"

#include "Engine.h"
#include "GameState.h"
#include "Rules.h"
#include "ShownTable.h"
#include "Telling.h"
#include "Timing.h"

namespace web {

namespace {

// These names address the page's forms, and HandleInput matches incoming input against the same
// names.
constexpr const char* kMain = "frmMain";
constexpr const char* kMsg = "frmMsg";
constexpr const char* kTalk = "frmTalkMsg";

// One counter is shared by every window, and the first serial it hands out is 1, so 0 can mean "no
// window" in mainSerial_ and modalSerial_.
int g_lastSerial = 0;

} // namespace

int NextSerial()
{
    return ++g_lastSerial;
}

WebTable::WebTable(const modProg::GameState& state, EventLoop& events, WebMedia& media)
    : state_(state), events_(events), media_(media)
{
}

// ---------------------------------------------------------------- frmMain

void WebTable::EnsureMain()
{
    // Only the first call after construction or an unload creates the form; every later call
    // returns here, which is why each setter can call this first.
    if (mainSerial_ != 0) {
        return;
    }
    mainSerial_ = NextSerial();
    page::CreateForm(kMain, mainSerial_);
    mainShown_ = false;
    // A fresh form starts from default list and button state, so nothing is left over from a form
    // that was unloaded earlier.
    items_.clear();
    selected_ = -1;
    playersTurn_ = false;
    tefudaEnabled_ = true;
    outputEnabled_ = true;
    page::SetHandEnds(modProg::HandEndReading("", false), modProg::HandEndReading("", true));
    page::SetReading(kMain, "lblMark", 0, modProg::kLeadReadingPrefix, modProg::kEmptyReading);
    page::SetReading(kMain, "lblMark", 1, modProg::kTrumpReadingPrefix, modProg::kEmptyReading);
    // Each seat's team shape is named by the reading of the team that the game state gives that
    // seat.
    for (int seat = 0; seat < 4; ++seat) {
        page::SetAccessibleName(kMain, "shpTeam", seat, modProg::TeamReading(state_, state_.TeamOf[seat]));
    }
}

void WebTable::HideMain()
{
    // Hiding a form that does not exist yet first creates it, hidden, and then hides it.
    EnsureMain();
    page::HideForm(kMain);
    mainShown_ = false;
}

void WebTable::LoadMain()
{
    EnsureMain();
}

void WebTable::ShowMain()
{
    EnsureMain();
    page::ShowForm(kMain, page::Showing::Modeless);
    mainShown_ = true;
}

void WebTable::UnloadMain()
{
    // Unloading when no form exists does nothing, so a second unload is harmless.
    if (mainSerial_ == 0) {
        return;
    }
    // With byProgram true the handler returns at once, so a program-made unload never runs
    // onUserClose_.
    Form_QueryUnload(true);
    // The check timer is stopped before the form goes, so it cannot tick for a table that no
    // longer exists.
    SetBgmCheckEnabled(false);
    page::DestroyForm(kMain);
    // Back to 0, so the next EnsureMain makes a form with a new serial, and HandleInput drops any
    // queued input that still carries the old one.
    mainSerial_ = 0;
    mainShown_ = false;
}

void WebTable::SetMainCaption(const std::string& text)
{
    EnsureMain();
    page::SetFormCaption(kMain, text);
}

void WebTable::SetNameCaption(int seat, const std::string& text)
{
    EnsureMain();
    page::SetCaption(kMain, "lblName", seat, text);
    page::SetAccessibleName(kMain, "picPlayer", seat, text);
    page::SetReading(kMain, "lblBafuda", seat, modProg::BafudaReadingPrefix(state_, seat), "");
}

void WebTable::LoadPlayerPicture(int seat, const std::string& path)
{
    EnsureMain();
    page::LoadPicture(kMain, "picPlayer", seat, path);
}

void WebTable::SetPhaseCaption(const std::string& text)
{
    EnsureMain();
    page::SetCaption(kMain, "lblPhase", -1, text);
}

void WebTable::MovePhaseFrame(int left, int top)
{
    EnsureMain();
    page::MoveControl(kMain, "shpPhase", -1, left, top);
}

void WebTable::SetPhaseFrameVisible(bool visible)
{
    EnsureMain();
    page::SetVisible(kMain, "shpPhase", -1, visible);
}

void WebTable::SetBafudaCaption(int seat, const std::string& text)
{
    EnsureMain();
    page::SetCaption(kMain, "lblBafuda", seat, text);
}

void WebTable::SetBafudaVisible(int seat, bool visible)
{
    EnsureMain();
    page::SetVisible(kMain, "lblBafuda", seat, visible);
}

void WebTable::SetBafudaBackColor(int seat, std::uint32_t bgr)
{
    EnsureMain();
    page::SetBackColor(kMain, "lblBafuda", seat, bgr);
}

void WebTable::SetMarkCaption(int index, const std::string& text)
{
    EnsureMain();
    page::SetCaption(kMain, "lblMark", index, text);
}

void WebTable::SetTeamDataCaption(int index, const std::string& text)
{
    EnsureMain();
    page::SetCaption(kMain, "lblTeamData", index, text);
}

void WebTable::ClearTefuda()
{
    EnsureMain();
    // Emptying a list also drops its selection.
    items_.clear();
    selected_ = -1;
    page::ClearList(kMain, "lstTefuda");
    UpdatePlayHelp();
}

void WebTable::AddTefudaItem(const std::string& text)
{
    EnsureMain();
    items_.push_back(text);
    page::AddListItem(kMain, "lstTefuda", text);
}

void WebTable::SetTefudaEnabled(bool enabled)
{
    EnsureMain();
    tefudaEnabled_ = enabled;
    page::SetEnabled(kMain, "lstTefuda", -1, enabled);
}

void WebTable::SetTefudaSelectedIndex(int index)
{
    EnsureMain();
    // An out-of-range index, such as 5 with 3 items, is stored as -1, meaning no selection.
    selected_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
    page::SelectListItem(kMain, "lstTefuda", selected_);
    UpdatePlayHelp();
}

void WebTable::SetTefudaCurrentIndex(int index)
{
    EnsureMain();
    // The current item is not stored here; it is only clamped the same way and passed to the page.
    page::SetCurrentListItem(kMain, "lstTefuda", index >= 0 && index < static_cast<int>(items_.size()) ? index : -1);
}

int WebTable::TefudaSelectedIndex() const
{
    // While no form exists this reads -1, even if selected_ still holds an older value.
    return mainSerial_ != 0 ? selected_ : -1;
}

void WebTable::SetOutputEnabled(bool enabled)
{
    EnsureMain();
    outputEnabled_ = enabled;
    page::SetEnabled(kMain, "cmdOutput", -1, enabled);
    UpdatePlayHelp();
}

bool WebTable::OutputEnabled() const
{
    return mainSerial_ != 0 && outputEnabled_;
}

void WebTable::SetBgmCheckEnabled(bool enabled)
{
    // Any running timer is stopped first, so enabling twice never leaves two timers running.
    if (bgmTimer_ != 0) {
        events_.StopTimer(bgmTimer_);
        bgmTimer_ = 0;
    }
    if (enabled) {
        EnsureMain();
        // The interval goes through the media's test-hook scaling, and EnsureMain ties the timer
        // to an existing table.
        bgmTimer_ = events_.StartTimer(media_.Scaled(modProg::kBgmCheckMs), [this] { media_.BGM_Check_Timer(); });
    }
}

// A press on an item selects it and runs the list's click handler, which
// applies the play rule; as on the desktop, every press counts, also one on
// the item already selected.
void WebTable::lstTefuda_Press(int index)
{
    // The press is ignored while the list is disabled or when the index is out of range.
    if (!tefudaEnabled_ || index < 0 || index >= static_cast<int>(items_.size())) {
        return;
    }
    selected_ = index;
    page::SelectListItem(kMain, "lstTefuda", selected_);
    // With no engine set, the selection still changes but no play rule runs.
    if (engine_ != nullptr) {
        engine_->lstTefuda_Click();
    }
    UpdatePlayHelp();
}

// A disabled button takes no press; the page's button may still have looked
// enabled when a second press was queued behind the first.
void WebTable::cmdOutput_Press()
{
    if (!outputEnabled_) {
        return;
    }
    if (engine_ != nullptr) {
        engine_->cmdOutput_Click();
    }
}

void WebTable::Form_QueryUnload(bool byProgram)
{
    if (byProgram) {
        return;
    }
    // The player closes the table: the match is abandoned on the spot,
    // whatever the game was waiting for.
    if (onUserClose_) {
        onUserClose_();
    }
}

// ---------------------------------------------------------------- a player who listens

void WebTable::SetShown(modProg::ShownTable* shown)
{
    // The lambda holds the raw pointer and runs now and on every change, so the page always has
    // current readings; `shown` must therefore stay alive while onChanged can fire.
    const auto tell = [shown] {
        std::vector<std::string> keys;
        std::vector<std::string> readings;
        for (const modProg::TableKey& key : modProg::kTableKeys) {
            keys.emplace_back(key.key);
            readings.push_back(shown->Reading(key.question));
        }
        page::SetTableReadings(keys, readings);
    };
    shown->onChanged = tell;
    tell();
}

namespace {

const char* KindName(modProg::GameEventKind kind)
{
    using Kind = modProg::GameEventKind;
    switch (kind) {
    case Kind::MatchBegan: return "matchBegan";
    case Kind::Dealt: return "dealt";
    case Kind::TurnBegan: return "turn";
    case Kind::LineSaid: return "line";
    case Kind::CardPlayed: return "played";
    case Kind::TrickWon: return "trickWon";
    case Kind::TricksCounted: return "tricksCounted";
    case Kind::RoundScored: return "roundScored";
    case Kind::MatchWon: return "matchWon";
    case Kind::MessageShown: return "message";
    }
    // A kind value outside the listed cases falls through to an empty name.
    return "";
}

} // namespace

void WebTable::OnGameEvent(const modProg::GameEvent& event)
{
    using Kind = modProg::GameEventKind;
    // Only the human seat's turn start sets the flag, and the human's own card clears it; every
    // other event leaves it as it was.
    const bool mine = event.seat == modProg::kHumanSeat;
    if (event.kind == Kind::TurnBegan) {
        playersTurn_ = mine;
    } else if (event.kind == Kind::CardPlayed && mine) {
        playersTurn_ = false;
    }
    page::TellGame(KindName(event.kind), mine, modProg::Announcement(state_, event));
    // Only the events that can change the turn flag refresh the help.
    if (event.kind == Kind::TurnBegan || event.kind == Kind::CardPlayed) {
        UpdatePlayHelp();
    }
}

void WebTable::UpdatePlayHelp()
{
    if (mainSerial_ == 0) {
        return;
    }
    const bool chosen = selected_ >= 0 && selected_ < static_cast<int>(items_.size());
    // For example, if item 2 of 5 is selected on the player's turn while the button is off, index
    // 2 and that card's reading are sent; in every other case the page gets -1 and an empty
    // string.
    const bool refused = !outputEnabled_ && playersTurn_ && chosen;
    // The list's items are the hand's slots in order: the player's hand is packed.
    std::vector<bool> playable;
    // Outside the player's turn the playable list stays empty.
    if (playersTurn_) {
        for (int slot = 0; slot < static_cast<int>(items_.size()); ++slot) {
            playable.push_back(modProg::Playable(state_, modProg::kHumanSeat, slot));
        }
    }
    // When the button is enabled the reason is an empty string.
    page::SetPlayHelp(outputEnabled_ ? std::string() : modProg::WhyPlayIsOff(state_, playersTurn_, chosen),
                      refused ? selected_ : -1, refused ? modProg::RefusedCardReading(items_[selected_]) : std::string(),
                      playable);
}

// ---------------------------------------------------------------- input

bool WebTable::HandleInput(const page::Input& input)
{
    // frmMsg's button is checked before the form filter below; the serial check ignores a press
    // from a message window that is already closed, yet the input still counts as handled.
    if (input.Is(kMsg, "Command1")) {
        // frmMsg's Command1_Click: the window closes, which ends its modal showing.
        if (modalOpen_ && input.serial == modalSerial_) {
            modalOpen_ = false;
            page::DestroyForm(kMsg);
        }
        return true;
    }
    // Input for frmTalkMsg ends up here and returns false, since that window has no input of its
    // own.
    if (input.form != kMain) {
        return false;
    }
    // Only the window on screen takes input, and none while a modal window
    // is up.
    if (mainSerial_ == 0 || !mainShown_ || input.serial != mainSerial_ || modalOpen_) {
        // Input that is refused here still returns true, so nothing else handles frmMain input.
        return true;
    }
    if (input.Is(kMain, "lstTefuda")) {
        lstTefuda_Press(input.index);
    } else if (input.Is(kMain, "cmdOutput")) {
        cmdOutput_Press();
    } else if (input.IsClose(kMain)) {
        Form_QueryUnload(false);
    }
    return true;
}

// ---------------------------------------------------------------- modal windows

void WebTable::ShowMessageWindow(const std::string& text)
{
    const int serial = NextSerial();
    page::CreateForm(kMsg, serial);
    page::SetCaption(kMsg, "lblMsg", -1, text);
    modalSerial_ = serial;
    modalOpen_ = true;
    page::ShowForm(kMsg, page::Showing::Modal);
    // No time-out: only the confirm button ends this.
    while (modalOpen_) {
        events_.ProcessEvents();
    }
    modalSerial_ = 0;
}

void WebTable::ShowTalkWindow(int /*seat*/, const std::string& speaker, const std::string& picturePath,
                              const std::string& text)
{
    const int serial = NextSerial();
    page::CreateForm(kTalk, serial);
    // The line stays counted from the window's creation, not from its showing.
    modalSerial_ = serial;
    modalOpen_ = true;
    int timer = 0;
    // Capturing `timer` by reference works because the loop below keeps this frame alive until the
    // callback has run; the callback stops its own timer and then ends the wait.
    timer = events_.StartTimer(media_.Scaled(modProg::kTalkMs), [this, &timer] {
        events_.StopTimer(timer);
        modalOpen_ = false;
        page::DestroyForm(kTalk);
    });
    page::LoadPicture(kTalk, "picPlayer", -1, picturePath);
    page::SetAccessibleName(kTalk, "picPlayer", -1, speaker);
    page::SetCaption(kTalk, "lblMsg", -1, text);
    // The line is heard from the game's announcement; the window leaves the
    // keys and the focus where they are, and the table takes no input
    // meanwhile all the same.
    page::ShowForm(kTalk, page::Showing::Over);
    // This wait ends only through the timer, and while modalOpen_ is set HandleInput refuses all
    // frmMain input.
    while (modalOpen_) {
        events_.ProcessEvents();
    }
    modalSerial_ = 0;
}

} // namespace web
