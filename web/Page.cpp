/*
 * Bridges the game's C++ calls to the page's JavaScript. Each EM_JS or EM_ASYNC_JS function below
 * is a JavaScript body callable from C++, and each web::page function wraps one. The wrappers pass
 * strings as C strings and bools as 0 or 1, and flatten lists into one string that the JavaScript
 * splits again. The asynchronous bodies (sleeping, playing a sound to its end, loading music,
 * ending the game) hold the C++ call until the page's promise settles. Input flows the other way:
 * TakeInput pulls queued items into fixed buffers and maps their names back onto the design's own
 * tables.
 */
#include "Page.h"

#include "Units.h"

#include <emscripten.h>
#include <emscripten/em_js.h>

// The page script defines globalThis.TrevantaPage before the game starts;
// the audio layer (globalThis.TrevantaAudio) may be missing or may fail, and
// the game then simply stays silent.

// clang-format off
EM_JS(void, js_create_form, (const char* form, int serial), {
    TrevantaPage.createForm(UTF8ToString(form), serial);
});
EM_JS(void, js_show_form, (const char* form, int modal, int takesKeys), {
    TrevantaPage.showForm(UTF8ToString(form), modal !== 0, takesKeys !== 0);
});
EM_JS(void, js_hide_form, (const char* form), {
    TrevantaPage.hideForm(UTF8ToString(form));
});
EM_JS(void, js_destroy_form, (const char* form), {
    TrevantaPage.destroyForm(UTF8ToString(form));
});
EM_JS(void, js_set_form_caption, (const char* form, const char* text), {
    TrevantaPage.setFormCaption(UTF8ToString(form), UTF8ToString(text));
});
EM_JS(void, js_set_caption, (const char* form, const char* control, int index, const char* text), {
    TrevantaPage.setCaption(UTF8ToString(form), UTF8ToString(control), index, UTF8ToString(text));
});
EM_JS(void, js_set_accessible_name, (const char* form, const char* control, int index, const char* text), {
    TrevantaPage.setAccessibleName(UTF8ToString(form), UTF8ToString(control), index, UTF8ToString(text));
});
EM_JS(void, js_set_reading, (const char* form, const char* control, int index, const char* before, const char* empty), {
    TrevantaPage.setReading(UTF8ToString(form), UTF8ToString(control), index, UTF8ToString(before), UTF8ToString(empty));
});
EM_JS(void, js_tell_game, (const char* kind, int mine, const char* line), {
    TrevantaPage.tellGame(UTF8ToString(kind), mine !== 0, UTF8ToString(line));
});
// Both lists arrive newline-joined and are paired by position; a key with no reading at its
// position gets "", so keys "a\nb" with readings "x" pair a with x and b with "".
EM_JS(void, js_set_table_readings, (const char* keys, const char* readings), {
    const texts = UTF8ToString(readings).split("\n");
    TrevantaPage.setTableReadings(UTF8ToString(keys).split("\n").map((key, i) => ({ key, text: texts[i] || "" })));
});
// The hand rows arrive as space-separated numbers and become a JavaScript number array, while keys
// arrive newline-joined like the table readings.
EM_JS(void, js_set_coach, (const char* keys, int turn, int playersTurn, const char* view, const char* rows,
                           const char* offTurn, const char* lastTrick, const char* goneCards, int rounds,
                           const char* turns), {
    TrevantaPage.setCoach({
        keys: UTF8ToString(keys).split("\n"), turn, playersTurn: playersTurn !== 0, view: UTF8ToString(view),
        rows: UTF8ToString(rows).split(" ").map(Number), offTurn: UTF8ToString(offTurn),
        lastTrick: UTF8ToString(lastTrick), goneCards: UTF8ToString(goneCards), rounds, turns: UTF8ToString(turns),
    });
});
EM_JS(void, js_set_hand_ends, (const char* first, const char* last), {
    TrevantaPage.setHandEnds(UTF8ToString(first), UTF8ToString(last));
});
// `playable` arrives as one '1' or '0' mark per hand item and becomes one boolean each, so "101"
// gives true, false, true.
EM_JS(void, js_set_play_help, (const char* why, int refused, const char* reading, const char* playable), {
    TrevantaPage.setPlayHelp(UTF8ToString(why), refused, UTF8ToString(reading),
                             Array.from(UTF8ToString(playable), (mark) => mark === "1"));
});
EM_JS(void, js_set_visible, (const char* form, const char* control, int index, int visible), {
    TrevantaPage.setVisible(UTF8ToString(form), UTF8ToString(control), index, visible !== 0);
});
EM_JS(void, js_set_enabled, (const char* form, const char* control, int index, int enabled), {
    TrevantaPage.setEnabled(UTF8ToString(form), UTF8ToString(control), index, enabled !== 0);
});
EM_JS(void, js_set_back_color, (const char* form, const char* control, int index, const char* colour), {
    TrevantaPage.setBackColor(UTF8ToString(form), UTF8ToString(control), index, UTF8ToString(colour));
});
EM_JS(void, js_move_control, (const char* form, const char* control, int index, int left, int top), {
    TrevantaPage.moveControl(UTF8ToString(form), UTF8ToString(control), index, left, top);
});
EM_JS(void, js_load_picture, (const char* form, const char* control, int index, const char* path), {
    TrevantaPage.loadPicture(UTF8ToString(form), UTF8ToString(control), index, UTF8ToString(path));
});
EM_JS(void, js_clear_list, (const char* form, const char* control), {
    TrevantaPage.clearList(UTF8ToString(form), UTF8ToString(control));
});
EM_JS(void, js_add_list_item, (const char* form, const char* control, const char* text), {
    TrevantaPage.addListItem(UTF8ToString(form), UTF8ToString(control), UTF8ToString(text));
});
EM_JS(void, js_select_list_item, (const char* form, const char* control, int index), {
    TrevantaPage.selectListItem(UTF8ToString(form), UTF8ToString(control), index);
});
EM_JS(void, js_set_current_list_item, (const char* form, const char* control, int index), {
    TrevantaPage.setCurrentListItem(UTF8ToString(form), UTF8ToString(control), index);
});

EM_JS(int, js_time_divisor, (), {
    return TrevantaPage.timeDivisor();
});
// An async body: the C++ caller does not go on until the page's sleep promise resolves, which is
// how Sleep yields to the browser instead of spinning.
EM_ASYNC_JS(void, js_sleep, (double ms), {
    await TrevantaPage.sleep(ms);
});
// Returns 0 when nothing is queued. stringToUTF8 writes at most the given byte count including the
// terminator, so an over-long name arrives cut short. `numbers >> 2` turns the byte address into a
// HEAP32 index, so index and serial land in numbers[0] and numbers[1].
EM_JS(int, js_take_input, (char* form, int formSize, char* control, int controlSize, int* numbers), {
    const input = TrevantaPage.takeInput();
    if (!input) return 0;
    stringToUTF8(String(input.form), form, formSize);
    stringToUTF8(String(input.control), control, controlSize);
    HEAP32[numbers >> 2] = input.index;
    HEAP32[(numbers >> 2) + 1] = input.serial;
    return 1;
});

// Fire and forget: without an audio layer or its playWave this does nothing, and a returned
// promise's rejection is caught so a failed sound is silently dropped.
EM_JS(void, js_play_wave, (const char* path, int mode), {
    const audio = globalThis.TrevantaAudio;
    if (!audio || typeof audio.playWave !== "function") return;
    try {
        const done = audio.playWave(UTF8ToString(path), mode);
        if (done && typeof done.catch === "function") done.catch(() => {});
    } catch (e) {}
});
// Passes mode -1 and awaits the result, so the C++ call returns only when the effect has ended, or
// at once when the audio layer is missing or throws.
EM_ASYNC_JS(void, js_play_wave_to_end, (const char* path), {
    const audio = globalThis.TrevantaAudio;
    if (!audio || typeof audio.playWave !== "function") return;
    const url = UTF8ToString(path);
    try { await audio.playWave(url, -1); } catch (e) {}
});
// 1 only when the audio layer exists and its load resolves to a truthy value; a missing layer, a
// throw or a rejection all give 0.
EM_ASYNC_JS(int, js_music_load, (const char* path), {
    const audio = globalThis.TrevantaAudio;
    if (!audio || typeof audio.musicLoad !== "function") return 0;
    const url = UTF8ToString(path);
    try { return (await audio.musicLoad(url)) ? 1 : 0; } catch (e) { return 0; }
});
// Calls the audio layer's method named by `name` with no arguments; a missing layer or method, or
// a throw, gives 0, otherwise the result's truthiness.
EM_JS(int, js_music_call, (const char* name), {
    const audio = globalThis.TrevantaAudio;
    const call = UTF8ToString(name);
    if (!audio || typeof audio[call] !== "function") return 0;
    try { return audio[call]() ? 1 : 0; } catch (e) { return 0; }
});

// After telling the page the game has ended, this awaits a promise that never settles, so the C++
// caller stays suspended.
EM_ASYNC_JS(void, js_end_game, (), {
    TrevantaPage.endGame();
    await new Promise(() => {});
});
// clang-format on

namespace web::page {

void CreateForm(WindowName form, int serial) { js_create_form(form.c_str(), serial); }
void ShowForm(WindowName form, Showing how)
{
    // Modal and Over both block other windows, but only Over leaves the keys alone: Modeless sends
    // (0, 1), Modal (1, 1), Over (1, 0).
    js_show_form(form.c_str(), how != Showing::Modeless ? 1 : 0, how != Showing::Over ? 1 : 0);
}
void HideForm(WindowName form) { js_hide_form(form.c_str()); }
void DestroyForm(WindowName form) { js_destroy_form(form.c_str()); }
void SetFormCaption(WindowName form, const std::string& text) { js_set_form_caption(form.c_str(), text.c_str()); }

void SetCaption(WindowName form, ControlName control, int index, const std::string& text)
{
    js_set_caption(form.c_str(), control.c_str(), index, text.c_str());
}

void SetAccessibleName(WindowName form, ControlName control, int index, const std::string& text)
{
    js_set_accessible_name(form.c_str(), control.c_str(), index, text.c_str());
}

void SetReading(WindowName form, ControlName control, int index, const std::string& before, const std::string& empty)
{
    js_set_reading(form.c_str(), control.c_str(), index, before.c_str(), empty.c_str());
}

void TellGame(const char* kind, bool mine, const std::string& line) { js_tell_game(kind, mine ? 1 : 0, line.c_str()); }

namespace {

// Neither a key's name nor a reading (names, cards, suits, counts and the
// lines told) holds a line break.
std::string Lines(const std::vector<std::string>& texts)
{
    // Puts a newline only between items, so {"a", "b"} becomes "a\nb" with no trailing break,
    // which the page's split turns back into two items.
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        joined += (i > 0 ? "\n" : "") + texts[i];
    }
    return joined;
}

} // namespace

void SetTableReadings(const std::vector<std::string>& keys, const std::vector<std::string>& readings)
{
    js_set_table_readings(Lines(keys).c_str(), Lines(readings).c_str());
}

void SetCoach(const CoachState& state)
{
    // Joined with single spaces for the page's split, so rows {12, 7} are sent as "12 7".
    std::string rows;
    for (const int card : state.rows) {
        rows += (rows.empty() ? "" : " ") + std::to_string(card);
    }
    js_set_coach(Lines(state.keys).c_str(), state.turn, state.playersTurn ? 1 : 0, state.view.c_str(), rows.c_str(),
                 state.offTurn.c_str(), state.lastTrick.c_str(), state.goneCards.c_str(), state.rounds,
                 state.turns.c_str());
}

void SetPlayHelp(const std::string& why, int refused, const std::string& reading, const std::vector<bool>& playable)
{
    // One character per item in hand order, so {true, false, true} is sent as "101".
    std::string marks;
    for (const bool yes : playable) {
        marks += yes ? '1' : '0';
    }
    js_set_play_help(why.c_str(), refused, reading.c_str(), marks.c_str());
}

void SetHandEnds(const std::string& first, const std::string& last)
{
    js_set_hand_ends(first.c_str(), last.c_str());
}

void SetVisible(WindowName form, ControlName control, int index, bool visible)
{
    js_set_visible(form.c_str(), control.c_str(), index, visible ? 1 : 0);
}

void SetEnabled(WindowName form, ControlName control, int index, bool enabled)
{
    js_set_enabled(form.c_str(), control.c_str(), index, enabled ? 1 : 0);
}

void SetBackColor(WindowName form, ControlName control, int index, std::uint32_t bgr)
{
    // The colour arrives as a packed integer and is sent to the page as the string
    // units::CssColour makes of it.
    js_set_back_color(form.c_str(), control.c_str(), index, trevanta::units::CssColour(bgr).c_str());
}

void MoveControl(WindowName form, ControlName control, int index, int left, int top)
{
    js_move_control(form.c_str(), control.c_str(), index, left, top);
}

void LoadPicture(WindowName form, ControlName control, int index, const std::string& path)
{
    js_load_picture(form.c_str(), control.c_str(), index, path.c_str());
}

void ClearList(WindowName form, ControlName control) { js_clear_list(form.c_str(), control.c_str()); }

void AddListItem(WindowName form, ControlName control, const std::string& text)
{
    js_add_list_item(form.c_str(), control.c_str(), text.c_str());
}

void SelectListItem(WindowName form, ControlName control, int index) { js_select_list_item(form.c_str(), control.c_str(), index); }

void SetCurrentListItem(WindowName form, ControlName control, int index)
{
    js_set_current_list_item(form.c_str(), control.c_str(), index);
}

double Now() { return emscripten_get_now(); }

int TimeDivisor()
{
    // Anything below 2, including 0 or a negative value from the page, becomes 1, so a divisor
    // never shrinks or flips waits; 4 stays 4.
    const int divisor = js_time_divisor();
    return divisor > 1 ? divisor : 1;
}

void Sleep(double ms) { js_sleep(ms); }

namespace {

// The design's own spelling of `name`, which outlives the input; empty when
// the design has none.
template <std::size_t N>
std::string_view DesignSpelling(const std::string_view (&names)[N], std::string_view name)
{
    // Returns the table's own string_view rather than one into the caller's buffer, so the result
    // stays valid after TakeInput's local buffers are gone; a name not in the table gives an empty
    // view.
    const auto* found = std::find(std::begin(names), std::end(names), name);
    return found != std::end(names) ? *found : std::string_view();
}

} // namespace

bool TakeInput(Input& input)
{
    // Longer than any name of the design: a longer one is cut, and matches none.
    char form[64] = {};
    char control[64] = {};
    // Filled by the page as index then serial.
    int numbers[2] = {0, 0};
    // Input that fails the check below is taken off the queue and dropped, and the loop moves on,
    // so one call returns the first acceptable item or false once the queue is empty.
    while (js_take_input(form, sizeof form, control, sizeof control, numbers) != 0) {
        input.form = DesignSpelling(trevanta::design::kWindowNames, form);
        input.control = DesignSpelling(trevanta::design::kControlNames, control);
        input.index = numbers[0];
        input.serial = numbers[1];
        // Accepted when the window is known and the control is either known or empty (the close
        // box); a non-empty control name the design lacks drops the item.
        if (!input.form.empty() && (!input.control.empty() || control[0] == '\0')) {
            return true;
        }
    }
    return false;
}

void PlayWave(const std::string& path, std::int16_t mode) { js_play_wave(path.c_str(), mode); }
void PlayWaveToEnd(const std::string& path) { js_play_wave_to_end(path.c_str()); }
bool MusicLoad(const std::string& path) { return js_music_load(path.c_str()) != 0; }
bool MusicPlayFromStart() { return js_music_call("musicPlayFromStart") != 0; }
bool MusicIsPlaying() { return js_music_call("musicIsPlaying") != 0; }
void MusicHalt() { js_music_call("musicHalt"); }
void MusicFree() { js_music_call("musicFree"); }
void AudioShutdown() { js_music_call("shutdown"); }

void EndGame()
{
    // js_end_game is declared to return, so the endless loop is what lets this function keep its
    // [[noreturn]] promise.
    for (;;) {
        js_end_game();
    }
}

} // namespace web::page
