/*
 * Parses command text in the classic multimedia style and drives a MusicPlayer with it, answering
 * each command with a code and, for status, a reply. Send splits off the verb, hands "open" to
 * Open and checks every other verb's alias through Names before acting on the player. The alias_
 * field is the only state: it is empty while nothing is open, set only by a successful Open and
 * cleared by CloseAll. PlayTune and RestartTuneIfStopped only build command strings for a send
 * callback and read its answers.
 */
#include "MusicCommands.h"

#include <vector>

namespace M_Function {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Only ASCII capitals are folded; every other byte passes unchanged, so non-ASCII text must match
// exactly.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Keywords and aliases are ASCII and compared without regard to case, as the
// command strings always were.
bool SameWord(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Splits on runs of blanks and never yields an empty word, so " a  b " gives {"a","b"}; the views
// point into `s`, which must outlive them.
std::vector<std::string_view> Words(std::string_view s)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlank(s[i])) {
            ++i;
        }
        const std::size_t begin = i;
        while (i < s.size() && !IsBlank(s[i])) {
            ++i;
        }
        if (i > begin) {
            words.push_back(s.substr(begin, i - begin));
        }
    }
    return words;
}

// A result with the given code and an empty reply.
CommandResult Code(std::uint32_t code) { return CommandResult{code, {}}; }

} // namespace

bool MusicCommands::Names(std::string_view alias) const
{
    // The emptiness check is needed because SameWord("", "") is true, and an empty alias_ means
    // nothing is open.
    return !alias_.empty() && SameWord(alias, alias_);
}

// With nothing open the player is left untouched, so repeated closes are harmless.
void MusicCommands::CloseAll()
{
    if (alias_.empty()) {
        return;
    }
    player_.Halt();
    player_.Free();
    alias_.clear();
}

CommandResult MusicCommands::Open(std::string_view arguments)
{
    arguments = Trim(arguments);

    // The file name is taken as it stands and never read as more command
    // text. Quoted, it runs to the last quote of the command, so a name that
    // itself holds quotes or keywords still ends up as (an unopenable) name.
    std::string_view path;
    std::string_view rest;
    if (!arguments.empty() && arguments.front() == '"') {
        // For "\"a b.mid\" type sequencer alias m", close is 8, path is "a b.mid" and rest is "
        // type sequencer alias m"; close is 0 when the only quote is the opening one.
        const std::size_t close = arguments.rfind('"');
        if (close == 0) {
            return Code(kBadArguments);
        }
        path = arguments.substr(1, close - 1);
        rest = arguments.substr(close + 1);
        // Text glued to the closing quote, as in "\"x\"type", is refused.
        if (!rest.empty() && !IsBlank(rest.front())) {
            return Code(kBadArguments);
        }
    } else {
        std::size_t end = 0;
        while (end < arguments.size() && !IsBlank(arguments[end])) {
            ++end;
        }
        path = arguments.substr(0, end);
        rest = arguments.substr(end);
    }

    // Exactly four words must follow the path, with only the alias free.
    const std::vector<std::string_view> words = Words(rest);
    if (words.size() != 4 || !SameWord(words[0], "type") || !SameWord(words[1], "sequencer")
        || !SameWord(words[2], "alias")) {
        return Code(kBadArguments);
    }
    const std::string_view alias = words[3];

    // One tune at a time: the player underneath has a single music stream.
    if (!alias_.empty()) {
        return Code(kAliasInUse);
    }
    // The alias check comes first, so a second open answers kAliasInUse even when its file is bad.
    if (path.empty() || path.find('\0') != std::string_view::npos) {
        return Code(kCannotOpenFile);
    }
    if (!player_.Load(std::string(path))) {
        return Code(kCannotOpenFile);
    }
    // The alias is recorded only after Load succeeds, so a failed open leaves the layer closed.
    alias_.assign(alias);
    return Code(kDone);
}

CommandResult MusicCommands::Send(std::string_view command)
{
    command = Trim(command);
    std::size_t verbEnd = 0;
    while (verbEnd < command.size() && !IsBlank(command[verbEnd])) {
        ++verbEnd;
    }
    const std::string_view verb = command.substr(0, verbEnd);
    const std::string_view arguments = command.substr(verbEnd);

    // "open" skips the alias lookup, since it is the verb that creates the alias.
    if (SameWord(verb, "open")) {
        return Open(arguments);
    }
    const bool known = SameWord(verb, "play") || SameWord(verb, "stop") || SameWord(verb, "close")
        || SameWord(verb, "status");
    if (!known) {
        return Code(kUnknownCommand);
    }

    const std::vector<std::string_view> words = Words(arguments);
    if (words.empty()) {
        return Code(kBadArguments);
    }
    // With nothing open, any alias lands here; RestartTuneIfStopped relies on this code.
    if (!Names(words[0])) {
        return Code(kNoSuchDevice);
    }
    // Counts the words after the alias; words is non-empty here, so this cannot underflow.
    const std::size_t extra = words.size() - 1;

    if (SameWord(verb, "stop")) {
        if (extra != 0) {
            return Code(kBadArguments);
        }
        player_.Halt();
        return Code(kDone);
    }
    if (SameWord(verb, "close")) {
        if (extra != 0) {
            return Code(kBadArguments);
        }
        CloseAll();
        return Code(kDone);
    }
    if (SameWord(verb, "play")) {
        // Only the beginning is a position we can seek to; "play" alone
        // carries on if the tune sounds and starts it over if it does not.
        if (extra == 2 && SameWord(words[1], "from") && words[2] == "0") {
            player_.Halt();
        } else if (extra != 0) {
            return Code(kBadArguments);
        } else if (player_.IsPlaying()) {
            return Code(kDone);
        }
        // Reached after the halt for "from 0", or when "play" alone finds the tune silent.
        return Code(player_.PlayFromStart() ? kDone : kPlayerFailed);
    }
    // status
    if (extra != 1 || !SameWord(words[1], "mode")) {
        return Code(kBadArguments);
    }
    return CommandResult{kDone, player_.IsPlaying() ? "playing" : "stopped"};
}

void PlayTune(const SendCommand& send, const std::string& path)
{
    // Send trims the trailing space; with nothing open, both commands just answer kNoSuchDevice.
    send("stop midifile ");
    send("close midifile");
    if (path.empty()) {
        return;
    }
    send("open \"" + path + "\" type sequencer alias midifile");
    send("play midifile from 0");
}

void RestartTuneIfStopped(const SendCommand& send)
{
    const CommandResult status = send("status midifile mode");
    if (status.code == kNoSuchDevice) {
        return;
    }
    // Takes at most seven characters, so a shorter reply never matches; uppercasing lets a reply
    // in any case match.
    std::string head = status.reply.substr(0, 7);
    for (char& c : head) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    if (head == "STOPPED") {
        send("play midifile from 0");
    }
}

} // namespace M_Function
