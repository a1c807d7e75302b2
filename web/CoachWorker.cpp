// The coach's search for the page, in a Web Worker of its own (coach.js
// starts it): the player's view comes in as text (ViewWire.h), the best card
// and the coach's words go back. Bounded by the default counts, never by the
// clock, so a phone finds the same card as a desktop, only later.
#include "Coach.h"
#include "CoachTexts.h"
#include "ViewWire.h"

#include <emscripten/emscripten.h>

#include <string>

namespace {

// What the last call returned, kept until the next one.
std::string answer;

} // namespace

extern "C" {

// "card\ntext" for the player's turn in `view`, or "" when the text is no view.
EMSCRIPTEN_KEEPALIVE const char* coach_hint(const char* view)
{
    answer.clear();
    if (const auto read = coach::ReadView(view)) {
        const coach::Advice advice = coach::Advise(*read);
        answer = std::to_string(advice.best) + "\n" + coach::HintText(*read, advice);
    }
    return answer.c_str();
}

// The look back at the round whose turns are `turns`, or "".
EMSCRIPTEN_KEEPALIVE const char* coach_look_back(const char* turns)
{
    answer.clear();
    if (const auto read = coach::ReadTurns(turns))
        answer = coach::LookBackText(coach::LookBack(*read));
    return answer.c_str();
}

} // extern "C"
