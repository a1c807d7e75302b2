// trevanta-sim: plays whole matches through the game's own engine with a
// table that shows nothing, waits that take no time and no sound. The
// computer seats play themselves; the human's seat is played by a random
// chooser among the cards the rules allow, through the hand list's handlers,
// or (--player) by the characters' rule or by the coach; --coach SEAT puts the
// coach in any seat, a character's too. Prints a summary,
// or with --trace one JSON object per engine event. --duplicate deals every
// match's rounds from the seed alone, so that runs with different players
// meet the same deals; --hints asks the coach at each of the human's turns
// and heeds nothing.

#include "CoachSeat.h"
#include "Engine.h"
#include "GameState.h"
#include "SimPorts.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kBadArguments = 2;
constexpr int kFailure = 1;

// Buffered writer of the trace lines.
class TraceWriter {
public:
    // The buffer is reserved past the 64 KiB flush threshold, so the line that crosses it usually
    // fits without the string growing again.
    explicit TraceWriter(std::FILE* file) : file_(file) { buffer_.reserve(kFlushAt + 4096); }

    // Callers append one line's text straight into this buffer, then call EndLine to close it.
    std::string& Buffer() { return buffer_; }

    // Lines pile up until the buffer holds at least kFlushAt bytes, so the file is written in
    // chunks of 64 KiB or more, apart from the last chunk.
    void EndLine()
    {
        buffer_ += '\n';
        if (buffer_.size() >= kFlushAt) {
            Flush();
        }
    }

    void Flush()
    {
        // A short write only sets failed_; the buffer is still cleared and later lines are still
        // attempted, and the failure surfaces only through Finish.
        if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
            failed_ = true;
        }
        buffer_.clear();
    }

    bool Finish()
    {
        Flush();
        // fflush pushes out stdio's own buffer, and ferror also catches an error left by any
        // earlier fwrite on this stream.
        if (std::fflush(file_) != 0 || std::ferror(file_) != 0) {
            failed_ = true;
        }
        return !failed_;
    }

private:
    // 1 << 16 is 65536 bytes.
    static constexpr std::size_t kFlushAt = 1 << 16;
    std::FILE* file_;
    std::string buffer_;
    bool failed_ = false;
};

void AppendInt(std::string& out, long long value)
{
    // to_chars writes no terminator and the widest long long needs 20 characters with its sign, so
    // 24 is enough; e.g. -12 appends exactly "-12".
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

void AppendUnsigned(std::string& out, std::uint64_t value)
{
    // The largest uint64_t, 18446744073709551615, has 20 digits.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// A JSON string: quotes, backslashes and control characters escaped, every
// other byte (UTF-8 included) as it is.
void AppendJsonString(std::string& out, std::string_view text)
{
    static const char* const kHex = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        // The switch tests ch but the range test uses the unsigned byte, so bytes from 0x80 up
        // never count as control characters and UTF-8 passes through unchanged.
        const auto byte = static_cast<unsigned char>(ch);
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += kHex[byte >> 4];
                out += kHex[byte & 0x0F];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

template <typename Range>
void AppendIntArray(std::string& out, const Range& values)
{
    out += '[';
    bool first = true;
    for (const auto value : values) {
        if (!first) {
            out += ',';
        }
        first = false;
        AppendInt(out, value);
    }
    out += ']';
}

// Counts what the engine tells and, when tracing, writes it down as it
// happens.
class SimObserver final : public modProg::GameListener {
public:
    // It holds a reference to the engine's live state and reads it at each event, so every trace
    // line shows the state at the moment the event arrives. A null trace means it only counts.
    SimObserver(const modProg::Engine& engine, TraceWriter* trace) : engine_(engine), g_(engine.State()), trace_(trace) {}

    // main calls this before each PlayMatch, so round numbers restart at 1 in every match.
    void StartMatch(std::uint64_t match)
    {
        match_ = match;
        round_ = 0;
    }

    void OnGameEvent(const modProg::GameEvent& event) override
    {
        using Kind = modProg::GameEventKind;
        switch (event.kind) {
        case Kind::MessageShown:
            // The deal's message, then the round's result and score: kept
            // for the trace only.
            if (trace_ != nullptr) {
                // Messages are kept only when tracing, because only trace lines use them.
                messages_.emplace_back(event.text);
            }
            break;
        case Kind::Dealt:
            // OnDeal reads the last kept message as the deal's announcement, so that message must
            // arrive before Dealt; clearing afterwards leaves the list empty for the round's
            // closing messages.
            OnDeal(event.seat);
            messages_.clear();
            break;
        case Kind::TurnBegan:
            OnTurn();
            break;
        case Kind::LineSaid:
            // Kept for the next CardPlayed; OnTurn resets it to -1, so a play with no line said
            // before it records -1.
            line_ = event.line;
            break;
        case Kind::CardPlayed:
            OnPlay(event);
            break;
        case Kind::TrickWon:
            // Held until TricksCounted, which closes the trick.
            winner_ = event.seat;
            break;
        case Kind::TricksCounted:
            // Also at the deal, when the counts go back to nought.
            if (winner_ >= 0) {
                OnTrickEnd();
                // Resetting means a later TricksCounted with no new TrickWon before it is skipped.
                winner_ = -1;
            }
            break;
        case Kind::RoundScored:
            OnRoundEnd(event.team);
            // The round's two messages have been written, so the next round starts with none.
            messages_.clear();
            break;
        case Kind::MatchWon:
            OnMatchEnd(event.team);
            break;
        case Kind::MatchBegan:
            // Matches are numbered through StartMatch instead.
            break;
        }
    }

    // These counters are public so main can read them for the summary.
    std::uint64_t rounds_ = 0;
    std::uint64_t tricks_ = 0;
    std::uint64_t plays_ = 0;
    // Index 0 is Red and index 1 is Black, as the summary prints them.
    std::uint64_t teamMatches_[2] = {0, 0};
    std::uint64_t teamRounds_[2] = {0, 0};

private:
    void OnDeal(int dealer)
    {
        // Counted before the trace check, so the match line's round count stays right even though
        // only trace lines use it.
        ++round_;
        if (trace_ == nullptr) {
            return;
        }
        std::string& out = trace_->Buffer();
        out += "{\"ev\":\"deal\",\"match\":";
        AppendUnsigned(out, match_);
        out += ",\"round\":";
        AppendUnsigned(out, round_);
        out += ",\"deck\":";
        AppendIntArray(out, g_.Deck);
        out += ",\"dealer\":";
        AppendInt(out, dealer);
        out += ",\"trump\":";
        AppendInt(out, g_.Mark[1]);
        out += ",\"announce\":";
        // The announcement is the last message kept since the previous clear, or an empty string
        // if there was none.
        AppendJsonString(out, messages_.empty() ? std::string() : messages_.back());
        out += ",\"hands\":[";
        // All four seats' hands, from seat 0 upward, as the deal left them.
        for (int seat = 0; seat < 4; ++seat) {
            out += seat == 0 ? "" : ",";
            AppendHand(out, seat);
        }
        out += "],\"turn\":";
        AppendInt(out, g_.Turn);
        out += '}';
        trace_->EndLine();
    }

    // A turn's line shows the trick and the hand as they stood before the
    // card left it, so they are taken down when the turn begins.
    void OnTurn()
    {
        line_ = -1;
        if (trace_ == nullptr) {
            return;
        }
        const int seat = g_.Turn;
        // The line is built in turn_ rather than in the trace buffer, because it can only be
        // finished once OnPlay knows the card; a turn with no play is overwritten at the next
        // turn.
        std::string& out = turn_;
        out.clear();
        out += "{\"ev\":\"play\",\"trick\":";
        AppendInt(out, g_.TrickNo);
        out += ",\"seat\":";
        AppendInt(out, seat);
        out += ",\"pc\":";
        AppendInt(out, g_.PlayCount);
        out += ",\"lead\":";
        AppendInt(out, g_.Mark[0]);
        out += ",\"trump\":";
        AppendInt(out, g_.Mark[1]);
        out += ",\"status\":";
        // The engine's judgement of the trick before this seat's card is on it.
        AppendJsonString(out, engine_.JudgeTrick());
        out += ",\"hand\":";
        AppendHand(out, seat);
    }

    void OnPlay(const modProg::GameEvent& event)
    {
        // Plays are counted whether or not a trace is written.
        ++plays_;
        if (trace_ == nullptr) {
            return;
        }
        std::string& out = trace_->Buffer();
        // The prefix taken down at the turn's start, then the play's own fields close the object.
        out += turn_;
        out += ",\"slot\":";
        AppendInt(out, event.slot);
        out += ",\"card\":";
        AppendInt(out, event.card);
        out += ",\"line\":";
        AppendInt(out, line_);
        out += '}';
        trace_->EndLine();
    }

    void OnTrickEnd()
    {
        ++tricks_;
        if (trace_ == nullptr) {
            return;
        }
        // Judged after the trick's last card, so the status describes the finished trick.
        const std::string status = engine_.JudgeTrick();
        std::string& out = trace_->Buffer();
        out += "{\"ev\":\"trick\",\"trick\":";
        AppendInt(out, g_.TrickNo);
        out += ",\"table\":";
        AppendIntArray(out, g_.Bafuda);
        out += ",\"status\":";
        AppendJsonString(out, status);
        out += ",\"winner\":";
        AppendInt(out, winner_);
        out += ",\"wins\":";
        AppendIntArray(out, g_.WinCount);
        out += ",\"next\":";
        // By now the state's Turn holds the seat that plays next, hence the key name.
        AppendInt(out, g_.Turn);
        out += '}';
        trace_->EndLine();
    }

    void OnRoundEnd(int team)
    {
        ++rounds_;
        // team indexes the array directly, so it must be 0 or 1.
        ++teamRounds_[team];
        if (trace_ == nullptr) {
            return;
        }
        std::string& out = trace_->Buffer();
        out += "{\"ev\":\"round\",\"match\":";
        AppendUnsigned(out, match_);
        out += ",\"round\":";
        AppendUnsigned(out, round_);
        out += ",\"wins\":";
        AppendIntArray(out, g_.WinCount);
        out += ",\"points\":";
        AppendIntArray(out, g_.Point);
        out += ",\"result\":";
        // Result and score are filled only when exactly two messages came since the deal; with any
        // other count both are written as empty strings.
        AppendJsonString(out, messages_.size() == 2 ? messages_[0] : std::string());
        out += ",\"score\":";
        AppendJsonString(out, messages_.size() == 2 ? messages_[1] : std::string());
        out += '}';
        trace_->EndLine();
    }

    void OnMatchEnd(int team)
    {
        ++teamMatches_[team];
        if (trace_ == nullptr) {
            return;
        }
        std::string& out = trace_->Buffer();
        out += "{\"ev\":\"match\",\"match\":";
        AppendUnsigned(out, match_);
        out += ",\"rounds\":";
        // round_ was reset by StartMatch, so here it equals the rounds played in this match.
        AppendUnsigned(out, round_);
        out += ",\"points\":";
        AppendIntArray(out, g_.Point);
        out += '}';
        trace_->EndLine();
    }


    void AppendHand(std::string& out, int seat) const
    {
        out += '[';
        // Always 13 slots per seat, read as Tefuda[slot][seat]; slots already played print
        // whatever code the state holds there.
        for (int slot = 0; slot < 13; ++slot) {
            if (slot != 0) {
                out += ',';
            }
            AppendInt(out, g_.Tefuda[slot][seat]);
        }
        out += ']';
    }

    const modProg::Engine& engine_;
    // This is the same state object the engine mutates, not a copy.
    const modProg::GameState& g_;
    TraceWriter* trace_;
    std::uint64_t match_ = 0;
    std::uint64_t round_ = 0;
    // The messages of the deal (one) and of the round's end (two), in order.
    std::vector<std::string> messages_;
    // The pending prefix of the current play line.
    std::string turn_;
    // -1 means no line was said in this turn.
    int line_ = -1;
    // -1 means no trick is waiting to be counted.
    int winner_ = -1;
};

struct Options {
    // A zero here never reaches the run, because ParseArguments rejects a missing --matches or
    // --seed and --matches 0.
    std::uint64_t matches = 0;
    std::uint64_t seed = 0;
    std::optional<std::string> trace;
    sim::SeatPlayer player = sim::SeatPlayer::Random;
    coach::CoachOptions coach;
    std::optional<std::string> playerName;
    // Only seats 0 to 2 are indexed; seat 3's player is chosen through --player or --coach 3.
    std::array<bool, 3> coachSeats{}; // the characters' seats played by the coach
    bool duplicate = false;
    bool hints = false;
};

// Every complaint is printed with this text after it.
constexpr const char* kUsage = "usage: trevanta-sim --matches N --seed S [--trace PATH|-] "
                               "[--player random|rule|coach|coach-voids|coach-tricks|coach-match] [--coach 0..3]... [--deals N] "
                               "[--duplicate] [--hints]";

// The human's seat played by `name`; false for no such player.
bool SetPlayer(std::string_view name, Options& options)
{
    using coach::Evidence;
    using coach::Objective;
    // Only these six exact names are accepted; anything else returns false, so the caller can
    // complain.
    if (name == "random") {
        options.player = sim::SeatPlayer::Random;
    } else if (name == "rule") {
        options.player = sim::SeatPlayer::Rule;
    } else if (name == "coach" || name == "coach-voids" || name == "coach-tricks" || name == "coach-match") {
        // The coach as it is, and its parts: the voids alone, then the
        // characters' rule too, each judging by tricks; and judging by the
        // model of the match instead of by points.
        options.player = sim::SeatPlayer::Coach;
        // The mapping is coach → characters' rule and points; coach-voids → voids only and tricks;
        // coach-tricks → characters' rule and tricks; coach-match → characters' rule and match.
        options.coach.evidence = name == "coach-voids" ? Evidence::VoidsOnly : Evidence::CharactersRule;
        options.coach.objective = name == "coach"         ? Objective::Points
                                  : name == "coach-match" ? Objective::Match
                                                          : Objective::Tricks;
    } else {
        return false;
    }
    // The name is kept for the summary and marks that the seat's player has been set.
    options.playerName = std::string(name);
    return true;
}

std::optional<std::uint64_t> ParseNumber(std::string_view text)
{
    // The text must start with a digit, so empty text, a sign or leading space gives nullopt.
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed and fit in 64 bits: "12x" fails on ptr, and
    // 18446744073709551616 fails with result_out_of_range.
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Fills `options` or returns the one-line complaint.
std::string ParseArguments(int argc, char** argv, Options& options)
{
    // These track both repeats and absence; absence is reported only after every argument has been
    // read.
    bool haveMatches = false;
    bool haveSeed = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        // These two flags take no value.
        if (name == "--duplicate" || name == "--hints") {
            (name == "--duplicate" ? options.duplicate : options.hints) = true;
            continue;
        }
        // From here on, each name takes the next argument as its value.
        if (name != "--matches" && name != "--seed" && name != "--trace" && name != "--player" &&
            name != "--coach" && name != "--deals") {
            return "unknown argument '" + std::string(name) + "'";
        }
        if (i + 1 >= argc) {
            return std::string(name) + " needs a value";
        }
        // The next argument is taken as the value whatever it looks like, so "--trace --hints"
        // names a trace file "--hints".
        const std::string_view value = argv[++i];
        if (name == "--matches") {
            if (haveMatches) {
                return "--matches given twice";
            }
            const auto number = ParseNumber(value);
            if (!number || *number == 0) {
                return "--matches wants a whole number of at least 1, not '" + std::string(value) + "'";
            }
            options.matches = *number;
            haveMatches = true;
        } else if (name == "--seed") {
            if (haveSeed) {
                return "--seed given twice";
            }
            const auto number = ParseNumber(value);
            if (!number) {
                return "--seed wants a whole number from 0 to 18446744073709551615, not '" + std::string(value) + "'";
            }
            options.seed = *number;
            haveSeed = true;
        } else if (name == "--coach" && value != "3") {
            // A character's seat, through the engine's card picker.
            const auto number = ParseNumber(value);
            // The message says 0 to 3 because value "3" was routed to the seat player's branch
            // below.
            if (!number || *number > 2) {
                return "--coach wants a seat from 0 to 3, not '" + std::string(value) + "'";
            }
            const auto seat = static_cast<std::size_t>(*number);
            // The same character seat given twice is refused.
            if (options.coachSeats[seat]) {
                return "--coach " + std::string(value) + " given twice";
            }
            options.coachSeats[seat] = true;
        } else if (name == "--player" || name == "--coach") {
            // --player and --coach 3 share playerName, so only one of them may be given, and only
            // once.
            if (options.playerName) {
                return "the seat's player given twice";
            }
            // --coach 3 puts the plain "coach" in the human's seat.
            if (!SetPlayer(name == "--coach" ? "coach" : value, options)) {
                return "--player wants random, rule, coach, coach-voids, coach-tricks or coach-match, not '" + std::string(value) +
                       "'";
            }
        } else if (name == "--deals") {
            const auto number = ParseNumber(value);
            // The count is bounded to 1..10000, which also makes the cast to int safe from
            // overflow.
            if (!number || *number == 0 || *number > 10000) {
                return "--deals wants a whole number from 1 to 10000, not '" + std::string(value) + "'";
            }
            options.coach.deals = static_cast<int>(*number);
        } else {
            // This branch can only be --trace, the last name left.
            if (options.trace) {
                return "--trace given twice";
            }
            if (value.empty()) {
                return "--trace wants a file name or -";
            }
            options.trace = std::string(value);
        }
    }
    // What a seat follows with tells the coach what it held only when the
    // characters' rule plays it: not a seat the coach plays, nor seat 3 at random.
    for (int seat = 0; seat < 3; ++seat) {
        if (options.coachSeats[seat]) {
            // For example, --coach 1 clears bit 1 (value 2).
            options.coach.ruleSeats &= ~(1u << seat);
        }
    }
    if (options.player != sim::SeatPlayer::Rule) {
        // Random and any coach in seat 3 both drop seat 3's bit; only the rule player keeps it.
        options.coach.ruleSeats &= ~(1u << modProg::kHumanSeat);
    }
    if (!haveMatches) {
        return "--matches is missing";
    }
    if (!haveSeed) {
        return "--seed is missing";
    }
    // An empty string means success.
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    const std::string complaint = ParseArguments(argc, argv, options);
    if (!complaint.empty()) {
        std::fprintf(stderr, "trevanta-sim: %s (%s)\n", complaint.c_str(), kUsage);
        // Bad arguments exit with 2, and no file is opened.
        return kBadArguments;
    }

    std::FILE* traceFile = nullptr;
    bool closeTrace = false;
    if (options.trace) {
        if (*options.trace == "-") {
            // With the trace on stdout, the summary moves to stderr so the two never mix (see
            // below).
            traceFile = stdout;
        } else {
            // Binary mode, so the trace's newline bytes are written unchanged on every platform.
            traceFile = std::fopen(options.trace->c_str(), "wb");
            if (traceFile == nullptr) {
                std::fprintf(stderr, "trevanta-sim: cannot write the trace to '%s': %s\n", options.trace->c_str(),
                             std::strerror(errno));
                return kFailure;
            }
            closeTrace = true;
        }
    }
    std::FILE* summary = traceFile == stdout ? stderr : stdout;

    modProg::GameState state;
    // The tables must be set up before the engine and the recorders read the state.
    modProg::InitTables(state);
    // Never opened: nothing here shows or plays anything.
    state.WavePath = "data/";
    state.MidiPath = "data/";
    state.PicturePath = "data/";

    sim::NullTable table;
    sim::NullMedia media;
    // Both players are built with the same seed, but only one becomes the seat player.
    sim::AutoChooser chooser(table, sim::ChooserSeed(options.seed));
    coach::CoachRecorder recorder(state);
    sim::ChosenPlay chosen(table, sim::ChooserSeed(options.seed), options.player, recorder, options.coach);
    modProg::Rng random(options.seed);
    sim::DuplicateRandom duplicate(options.seed);
    modProg::EventPump& seatPlayer =
        options.player == sim::SeatPlayer::Random ? static_cast<modProg::EventPump&>(chooser) : chosen;
    // With --duplicate the engine draws from the duplicate source, which deals from the seed
    // alone.
    modProg::Random& engineRandom = options.duplicate ? static_cast<modProg::Random&>(duplicate) : random;
    modProg::Engine engine(state, table, media, seatPlayer, engineRandom);
    // Attached after construction because the engine needs the pump to exist, and the pump needs
    // the engine.
    chooser.Attach(engine);
    chosen.Attach(engine);
    // The streams switch before anybody hears that a round began; the
    // player's view is up to date before the coach is asked.
    if (options.duplicate) {
        engine.AddListener(&duplicate);
    }
    // The characters' seats the coach plays hear the game before the seat
    // player does, as the player's recorder does.
    sim::CoachSeats coachSeats(state, options.coach);
    for (int seat = 0; seat < 3; ++seat) {
        if (options.coachSeats[seat]) {
            // Each coached seat contributes its own listener.
            engine.AddListener(&coachSeats.Take(seat));
        }
    }
    if (coachSeats.Any()) {
        // Without a coached seat no picker is set, so the engine's characters' rule plays every
        // character.
        engine.SetCardPicker(&coachSeats);
    }
    sim::HintAsker asker(recorder);
    // The recorder is needed both to play seat 3 as the coach and to answer hints.
    if (options.player == sim::SeatPlayer::Coach || options.hints) {
        engine.AddListener(&recorder);
    }
    if (options.hints) {
        engine.AddListener(&asker);
    }
    sim::RedTally tally;
    // The tally always listens; its figures are printed only in the conditional line at the end.
    engine.AddListener(&tally);

    std::optional<TraceWriter> trace;
    if (traceFile != nullptr) {
        trace.emplace(traceFile);
    }
    SimObserver observer(engine, trace ? &*trace : nullptr);
    // Added last, so it hears each event after every other listener.
    engine.AddListener(&observer);

    const auto started = std::chrono::steady_clock::now();
    // Matches are numbered from 1, as the trace shows them.
    for (std::uint64_t match = 1; match <= options.matches; ++match) {
        observer.StartMatch(match);
        engine.PlayMatch();
    }
    // The time covers only the matches, not setup or printing.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    if (trace) {
        // Finish runs before fclose so buffered lines are written first; either failure exits with
        // 1 before any summary is printed.
        const bool written = trace->Finish();
        if (closeTrace && std::fclose(traceFile) != 0) {
            std::fprintf(stderr, "trevanta-sim: writing the trace failed\n");
            return kFailure;
        }
        if (!written) {
            std::fprintf(stderr, "trevanta-sim: writing the trace failed\n");
            return kFailure;
        }
    }

    // A zero duration gives a rate of 0 rather than a division by zero.
    const double perSecond = seconds > 0 ? static_cast<double>(observer.rounds_) / seconds : 0.0;
    std::fprintf(summary, "trevanta-sim: seed %llu, %llu matches, %llu rounds, %llu tricks, %llu plays\n",
                 static_cast<unsigned long long>(options.seed), static_cast<unsigned long long>(options.matches),
                 static_cast<unsigned long long>(observer.rounds_), static_cast<unsigned long long>(observer.tricks_),
                 static_cast<unsigned long long>(observer.plays_));
    std::fprintf(summary, "matches won: Red %llu, Black %llu; rounds won: Red %llu, Black %llu\n",
                 static_cast<unsigned long long>(observer.teamMatches_[0]),
                 static_cast<unsigned long long>(observer.teamMatches_[1]),
                 static_cast<unsigned long long>(observer.teamRounds_[0]),
                 static_cast<unsigned long long>(observer.teamRounds_[1]));
    std::fprintf(summary, "%.3f seconds, %.0f rounds per second\n", seconds, perSecond);
    // The same figures again as one JSON object for scripts to read.
    std::fprintf(summary,
                 "{\"matches\":%llu,\"rounds\":%llu,\"tricks\":%llu,\"plays\":%llu,\"seconds\":%.6f,"
                 "\"team_matches\":[%llu,%llu],\"team_rounds\":[%llu,%llu]}\n",
                 static_cast<unsigned long long>(options.matches), static_cast<unsigned long long>(observer.rounds_),
                 static_cast<unsigned long long>(observer.tricks_), static_cast<unsigned long long>(observer.plays_),
                 seconds, static_cast<unsigned long long>(observer.teamMatches_[0]),
                 static_cast<unsigned long long>(observer.teamMatches_[1]),
                 static_cast<unsigned long long>(observer.teamRounds_[0]),
                 static_cast<unsigned long long>(observer.teamRounds_[1]));
    std::string coached;
    for (int seat = 0; seat < 3; ++seat) {
        if (options.coachSeats[seat]) {
            coached += ", seat " + std::to_string(seat) + " by coach";
        }
    }
    // Shown only when a player was named, deals are duplicated or a character seat is coached;
    // without a name seat 3 is reported as random.
    if (options.playerName || options.duplicate || !coached.empty()) {
        std::fprintf(summary,
                     "seat 3 by %s%s%s: Red a round %.3f +- %.3f tricks, %.3f +- %.3f points; "
                     "Red's matches %.2f %% +- %.2f\n",
                     options.playerName ? options.playerName->c_str() : "random", coached.c_str(),
                     options.duplicate ? ", duplicate deals" : "",
                     tally.tricks.Value(), tally.tricks.HalfWidth(), tally.points.Value(), tally.points.HalfWidth(),
                     100.0 * tally.matches.Value(), 100.0 * tally.matches.HalfWidth());
    }
    // A failed flush of the summary turns a finished run into exit code 1.
    return std::fflush(summary) == 0 ? 0 : kFailure;
}
