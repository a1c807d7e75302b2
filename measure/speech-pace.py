#!/usr/bin/python3
"""What a listener heard of a round, from Orca's debug file: trick by trick,
what Orca said, how long it takes at 8 morae a second against the trick's
own time, and what the game's windows cut off.

Orca writes each utterance it hands to the synthesizer as a "SPEECH OUTPUT"
line, and each time it stops the synthesizer (which drops what is queued)
as "Interrupting presentation", inside the block of the event that caused
it. This replays those lines through a synthesizer that speaks 8 morae a
second: an utterance starts when it is handed over or when the one before
it ends, and an interrupt cuts the one being spoken and drops the queued.
Interrupts are told apart by their cause: a key of the player's (the
player's own doing), or a window going (the game's doing).

A trick ends with its counts ("Red 1 - 0 Black"), a round's last with its
winning card's flash; its time runs from the end of the trick before (the
first from the first line of the game), or for a round's first trick from
its first line.
Utterances are the game's (notifications, a live region's additions) or
other (focus, windows, keys); both are listed, the game's are timed.

  speech-pace.py ORCA-DEBUG-FILE [--quote N]
--quote prints trick N as Orca said it.
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import morae as mora  # noqa: E402

STAMP = re.compile(r'^(\d\d):(\d\d):(\d\d\.\d+) - ', re.M)
COUNTS = re.compile(r'^Red \d+ - \d+ Black(?:\.?$|。)')
# The winner, with who leads next unless the player does.
WINNER = re.compile(r'^\S+?の勝ち(?:、次は\S+)?\.?$')
# A trick's winning card flashes this long after its winner is said.
FLASH_S = 3.0
GAME_EVENTS = ('object:state-changed:showing', 'object:children-changed:add', 'object:text-changed:insert')


def seconds(match):
    return int(match.group(1)) * 3600 + int(match.group(2)) * 60 + float(match.group(3))


def events(text):
    """(time, kind, detail, cause) in order: kind 'say' (detail the text) or
    'stop'; cause the event Orca was handling."""
    found = []
    cause = ''
    stamps = list(STAMP.finditer(text))
    # Orca frames each event it handles: "vvvvv PROCESS ... vvvvv" to
    # "^^^^^ PROCESS ... ^^^^^" (and "PRESENT LIVE REGION MESSAGE" for a
    # live region's line, said from a timer of its own).
    block = re.compile(r'^(vvvvv|\^\^\^\^\^) (.+?) (?:vvvvv|\^\^\^\^\^)$', re.M)
    blocks = [(m.start(), m.group(2) if m.group(1) == 'vvvvv' else '') for m in block.finditer(text)]
    b = 0
    for i, stamp in enumerate(stamps):
        while b < len(blocks) and blocks[b][0] < stamp.start():
            cause = blocks[b][1]
            b += 1
        end = stamps[i + 1].start() if i + 1 < len(stamps) else len(text)
        entry = text[stamp.end():end]
        if entry.startswith('SPEECH OUTPUT: '):
            said = re.match(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)? ?\{", entry, re.S)
            if said:
                found.append((seconds(stamp), 'say', said.group(1).replace('\n', ' / '), cause))
        elif entry.startswith('DEFAULT: Interrupting presentation'):
            found.append((seconds(stamp), 'stop', '', cause))
    return found


def kind_of(cause):
    if cause.startswith('PROCESS ATSPI_KEY'):
        return 'key'
    if cause == 'PRESENT LIVE REGION MESSAGE':
        return 'game'
    if cause.startswith('PROCESS OBJECT EVENT') and any(e in cause for e in GAME_EVENTS):
        return 'game'
    if 'window:' in cause:
        return 'window'
    return 'other'


def beats(text):
    count = mora.reading_morae(mora.readings([text])[0])
    return count


def replay(found):
    """Each utterance with when it would be heard and whether it was cut or
    dropped, and by which kind of interrupt."""
    said = []
    speaking_until = 0.0
    for when, kind, text, cause in found:
        if kind == 'say':
            count = beats(text)
            length = (count if count is not None else len(text) / 2) / mora.MORAE_PER_SECOND
            start = max(when, speaking_until)
            said.append({'time': when, 'text': text, 'kind': kind_of(cause), 'morae': count,
                         'start': start, 'end': start + length, 'lost': None})
            speaking_until = start + length
        else:
            by = kind_of(cause)
            for s in said:
                if s['lost'] is None and s['end'] > when:
                    s['lost'] = ('cut' if s['start'] < when else 'dropped', by)
            speaking_until = min(speaking_until, when)
    return said


def tricks(said):
    """The round cut into tricks. A trick ends with its counts; a round's
    last has none said (its result's message says them) and ends with its
    winner's flash, three seconds after the winner is said; the next trick
    then begins with its first line."""
    game = [s for s in said if s['kind'] == 'game']
    if not game:
        return []
    result = []
    begin = game[0]['time']
    current = []
    won = None  # the winner's line of the trick, once said
    for s in said:
        if s['time'] < begin:
            continue
        if won and s['kind'] == 'game' and not COUNTS.match(s['text']):
            result.append({'begin': begin, 'end': won['time'] + FLASH_S, 'said': current})
            begin, current, won = s['time'], [], None
        current.append(s)
        if s['kind'] == 'game' and WINNER.match(s['text']):
            won = s
        elif s['kind'] == 'game' and COUNTS.match(s['text']):
            result.append({'begin': begin, 'end': s['time'], 'said': current})
            begin, current, won = s['time'], [], None
    if won:
        result.append({'begin': begin, 'end': won['time'] + FLASH_S, 'said': current})
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('debug_file')
    parser.add_argument('--quote', type=int, default=0)
    args = parser.parse_args()
    with open(args.debug_file, encoding='utf-8', errors='replace') as f:
        found = events(f.read())
    said = replay(found)
    rows = tricks(said)
    print('trick  game utterances  morae  speech s  trick s  share  other utterances  lost by a window  lost by a key')
    total = {'morae': 0, 'time': 0.0, 'window': 0}
    for n, trick in enumerate(rows, 1):
        game = [s for s in trick['said'] if s['kind'] == 'game']
        other = [s for s in trick['said'] if s['kind'] != 'game']
        count = sum(s['morae'] or 0 for s in game)
        spoken = count / mora.MORAE_PER_SECOND
        span = trick['end'] - trick['begin']
        by_window = [s for s in trick['said'] if s['lost'] and s['lost'][1] == 'window']
        by_key = [s for s in trick['said'] if s['lost'] and s['lost'][1] == 'key']
        total['morae'] += count
        total['time'] += span
        total['window'] += len(by_window)
        print('%5d  %15d  %5d  %8.1f  %7.1f  %4.0f%%  %16d  %16d  %13d' %
              (n, len(game), count, spoken, span, 100 * spoken / span if span else 0, len(other),
               len(by_window), len(by_key)))
    if rows:
        spoken = total['morae'] / mora.MORAE_PER_SECOND
        print('all    %15s  %5d  %8.1f  %7.1f  %4.0f%%  %16s  %16d' %
              ('', total['morae'], spoken, total['time'], 100 * spoken / total['time'], '', total['window']))
    lost = [s for s in said if s['lost'] and s['lost'][1] == 'window']
    for s in lost:
        print('lost by a window: %s (%s)' % (s['text'], s['lost'][0]))
    if args.quote and args.quote <= len(rows):
        print('\ntrick %d as Orca said it (+s from the trick\'s start; [kind]):' % args.quote)
        trick = rows[args.quote - 1]
        for s in trick['said']:
            print('  +%5.1f [%s] %s%s' % (s['time'] - trick['begin'], s['kind'], s['text'],
                                         ' (%s by a %s)' % s['lost'] if s['lost'] else ''))
    return 0


if __name__ == '__main__':
    sys.exit(main())
