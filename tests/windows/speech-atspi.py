#!/usr/bin/python3
"""What a screen reader is sent while the real game plays a round, played
with the keyboard alone.

Listens on AT-SPI as a screen reader does (pyatspi), starts the game, and
plays it by keys (xdotool): Return on the title and on each message, and at
each of the player's turns Down through 手札 until the play button takes the
card, then Tab and Space. It records every notification that becomes
showing (what Orca 43 speaks wherever the focus is), every focus and every
window activated, and then checks that it heard every play with its seat,
every line with its speaker (as a notification and as the talk window's
name), every trick's winner, and the focus in 手札 at each of the player's
turns; a card the rule refuses must read so, and the play button must say
why it is off.

Every wait is for a state; --timeout is only a safety net.

  speech-atspi.py --game PATH [--tricks N] [--timeout S] [--log FILE]
                  [--pace S] [--linger S]

--pace waits that long before each key of a play, as a person would (a
screen reader speaks a focus only while it is still there); --linger keeps
the game running that long after the last trick, for a reader that lags.

Run it on an X display, beside an AT-SPI bus (at-spi-bus-launcher), with a
window manager. Exit status 0 when all was heard, 1 when not.
"""
import argparse
import os
import re
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

# The words of the game (engine/Telling.cpp), as the page's test reads them too.
TURN = re.compile(r'^(.+)のターン$')
LINE = re.compile(r'^(.+?)「(.+)」$')
WINNER = re.compile(r'^このトリックは(.+)の勝ち$')
HAND = '手札'


def role_of(acc):
    try:
        return acc.getRole()
    except Exception:
        return None


def name_of(acc):
    try:
        return acc.name or ''
    except Exception:
        return ''


def parent_name(acc):
    try:
        return name_of(acc.parent) if acc.parent else ''
    except Exception:
        return ''


def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def find(acc, predicate, depth=4):
    """The first descendant (or acc itself) for which predicate holds."""
    if acc is None:
        return None
    try:
        if predicate(acc):
            return acc
        if depth == 0:
            return None
        for i in range(acc.childCount):
            found = find(acc.getChildAtIndex(i), predicate, depth - 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


class Round:
    def __init__(self, args):
        self.args = args
        self.start = time.monotonic()
        self.timeline = []      # ('say', text) / ('focus', role, name, parent) / ('window', role, name)
        self.log = open(args.log, 'w', encoding='utf-8') if args.log else None
        self.game = None
        self.phase = 'title'
        self.active = None      # the window last activated: (role, name, accessible)
        self.focus = None       # (role, name, parent name, accessible, serial)
        self.focus_serial = 0
        self.last_key = 0.0
        self.message_since = 0.0
        self.turn_said = 0      # turn notifications so far
        self.turn_seat = None   # whose turn was said last
        self.turn_focus = 0     # the focus serial when it was said
        self.turn_played = 0    # turn notifications answered by a play
        self.step = None        # the player's play in progress
        self.item_serial = 0
        self.card = None
        self.player = None
        self.mine = []
        self.refused = []       # (item reading, play button description)
        self.winners = 0
        self.last_said = ('', 0.0)  # the last notification and when it came
        self.problems = []
        self.result = None

    # ---- listening ----------------------------------------------------------

    def note(self, *entry):
        self.timeline.append(entry)
        if self.log:
            shown = (Atspi.role_get_name(e) if type(e).__name__ == 'Role' else e for e in entry)
            self.log.write('%8.3f %s\n' % (time.monotonic() - self.start, ' | '.join(str(e) for e in shown)))
            self.log.flush()

    def on_event(self, event):
        try:
            self.handle(event)
        except Exception as error:  # a listener must not die
            self.note('error', repr(error))

    def handle(self, event):
        kind = event.type
        source = event.source
        if kind.startswith('object:state-changed:showing'):
            if event.detail1 and role_of(source) == pyatspi.ROLE_NOTIFICATION:
                text = name_of(source)
                self.note('say', text)
                self.heard(text)
        elif kind.startswith('object:state-changed:focused'):
            if event.detail1:
                role = role_of(source)
                self.focus_serial += 1
                self.focus = (role, name_of(source), parent_name(source), source, self.focus_serial)
                self.note('focus', role, self.focus[1], self.focus[2])
        elif kind.startswith('window:activate'):
            role = role_of(source)
            # A dialog's text is its label's; a message has a button.
            label = find(source, lambda a: role_of(a) == pyatspi.ROLE_LABEL)
            button = find(source, lambda a: role_of(a) == pyatspi.ROLE_PUSH_BUTTON)
            self.active = (role, name_of(source), source, button is not None)
            self.message_since = time.monotonic()
            self.note('window', role, self.active[1], name_of(label), button is not None)

    def heard(self, text):
        self.last_said = (text, time.monotonic())
        m = TURN.match(text)
        if m:
            self.turn_said += 1
            self.turn_seat = m.group(1)
            self.turn_focus = self.focus_serial
        elif WINNER.match(text):
            self.winners += 1
            if self.winners >= self.args.tricks:
                self.step = 'done'
                GLib.timeout_add(int(self.args.linger * 1000), lambda: self.finish(None))
        elif self.step == 'played' and text.endswith(' ' + self.card):
            self.player = text[:-len(self.card) - 1]
            self.mine.append(self.card)
            self.step = None

    # ---- playing ------------------------------------------------------------

    def key(self, name):
        self.last_key = time.monotonic()
        subprocess.run(['xdotool', 'key', name], check=False)

    def in_hand(self):
        if self.focus is None:
            return False
        role, name, parent = self.focus[0], self.focus[1], self.focus[2]
        return (role == pyatspi.ROLE_LIST and name == HAND) or (role == pyatspi.ROLE_LIST_ITEM and parent == HAND)

    def message_up(self):
        if self.active is None or self.active[0] != pyatspi.ROLE_DIALOG or not self.active[3]:
            return False
        return showing(self.active[2])

    def play_button(self):
        hand = self.focus[3] if self.focus[0] == pyatspi.ROLE_LIST else self.focus[3].parent
        return find(hand.parent, lambda a: role_of(a) == pyatspi.ROLE_PUSH_BUTTON, depth=1)

    def tick(self):
        if self.result is not None:
            return False
        now = time.monotonic()
        if now - self.start > self.args.timeout:
            self.finish('timed out in phase %s, step %s' % (self.phase, self.step))
            return False
        if self.game.poll() is not None:
            self.finish('the game ended by itself with status %d' % self.game.returncode)
            return False
        if self.phase == 'title':
            # The title's start button has the focus.
            if self.focus and self.focus[0] == pyatspi.ROLE_PUSH_BUTTON:
                self.key('Return')
                self.phase = 'game'
            return True
        # 確認 takes no press in the message's first 300 ms: pressed until the message goes.
        if self.message_up():
            if now - self.message_since > max(0.35, self.args.pace) and now - self.last_key > 0.4:
                self.key('Return')
            return True
        if self.step == 'done' or (self.step in ('select', 'item', 'button') and now - self.last_key < self.args.pace):
            return True
        self.play(now)
        return True

    def play(self, now):
        said, when = self.last_said
        if self.step is None and TURN.match(said) and now - when > 15 and not self.in_hand():
            # A computer's line comes within a second or two of its turn; the game
            # waits for the player, whose focus should be in 手札.
            self.finish('nothing since "%s", and the focus is not in 手札 but on %s' %
                        (said, self.focus[1] if self.focus else 'nothing'))
            return
        if self.step is None:
            # The player's turn: a turn said that no play has answered, and the focus in 手札.
            # The focus stays in 手札 through the computers' turns once the player
            # has played, so the turn is known by the seat's name, learnt from the
            # player's first play; before that, by the focus coming to 手札.
            if self.player is not None:
                mine = self.turn_seat == self.player
            else:
                mine = self.focus_serial > self.turn_focus
            if self.turn_said > self.turn_played and mine and self.in_hand():
                self.turn_played = self.turn_said
                self.step = 'select'
                if self.args.pace:
                    self.last_key = now
                    return
        if self.step == 'select':
            self.item_serial = self.focus_serial
            self.key('Down')
            self.step = 'item'
        elif self.step == 'item':
            if self.focus_serial == self.item_serial or self.focus[0] != pyatspi.ROLE_LIST_ITEM:
                if now - self.last_key > 2:
                    self.problems.append('Down in 手札 moved the focus to no card')
                    self.step = 'select'
                return
            button = self.play_button()
            if button is None:
                self.finish('no play button beside 手札')
                return
            button.clearCache()  # its state now, whatever the library kept
            if button.getState().contains(pyatspi.STATE_SENSITIVE):
                self.card = self.focus[1]
                self.item_serial = self.focus_serial
                self.key('Tab')
                self.step = 'button'
            else:
                self.refused.append((self.focus[1], button.description or ''))
                self.step = 'select'
        elif self.step == 'button':
            if self.focus_serial != self.item_serial and self.focus[0] == pyatspi.ROLE_PUSH_BUTTON:
                self.key('space')
                self.step = 'played'
            elif self.focus_serial != self.item_serial:
                self.problems.append('Tab from 手札 reached %s, not the play button' % self.focus[1])
                self.step = 'select'

    # ---- the end --------------------------------------------------------------

    def finish(self, failure):
        if self.result is not None:
            return False
        self.result = failure or ''
        pyatspi.Registry.stop()
        return False

    def run(self):
        # Listening to changes of names too, as Orca does: the library
        # updates the names it keeps (a card the rule refuses reads otherwise)
        # from them.
        for kind in ('object:state-changed:showing', 'object:state-changed:focused', 'window:activate',
                     'object:property-change:accessible-name'):
            pyatspi.Registry.registerEventListener(self.on_event, kind)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', SDL_AUDIODRIVER='dummy')
        self.game = subprocess.Popen([self.args.game], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        GLib.timeout_add(50, self.tick)
        pyatspi.Registry.start()
        if self.game.poll() is None:
            self.game.send_signal(signal.SIGTERM)
            try:
                self.game.wait(20)
            except subprocess.TimeoutExpired:
                self.game.kill()
                self.problems.append('the game did not end on SIGTERM')
        if self.result:
            self.problems.insert(0, self.result)
        else:
            self.check()
        return self.problems

    def check(self):
        said = [e[1] for e in self.timeline if e[0] == 'say']
        names = []
        for text in said:
            m = TURN.match(text)
            if m and m.group(1) not in names:
                names.append(m.group(1))
        if len(names) != 4 or self.player not in names:
            self.problems.append('seats heard: %s, the player: %s' % (names, self.player))
            return
        seat = '|'.join(re.escape(n) for n in names)
        play = re.compile(r'^(%s) (\S+)$' % seat)

        # Walk the timeline once, trick by trick.
        trick = []                # the seats that played in this trick
        line_since_play = None    # the last line said since the last play
        talk_since_play = None    # the last talk window since the last play
        turn_of = None            # whose turn was said last
        hand_focus = False        # the focus in 手札 at the player's turn
        focus_in_hand = False     # where the focus is, as last heard
        player_turns = 0
        heard_mine = []
        tricks = 0
        for entry in self.timeline:
            if tricks == self.args.tricks:
                break
            if entry[0] == 'focus':
                focus_in_hand = entry[2] == HAND or entry[3] == HAND
                if turn_of == self.player and focus_in_hand:
                    hand_focus = True
                continue
            if entry[0] == 'window':
                if entry[1] == pyatspi.ROLE_DIALOG and not entry[4]:
                    talk_since_play = (entry[2], entry[3])
                continue
            text = entry[1]
            m = TURN.match(text)
            if m:
                turn_of = m.group(1)
                hand_focus = focus_in_hand
                if turn_of == self.player:
                    player_turns += 1
                continue
            m = LINE.match(text)
            if m:
                line_since_play = m.group(1)
                continue
            m = WINNER.match(text)
            if m:
                if len(trick) != 4 or len(set(trick)) != 4:
                    self.problems.append('trick %d: plays heard by %s' % (tricks + 1, trick))
                if m.group(1) not in trick:
                    self.problems.append('trick %d: the winner %s did not play in it' % (tricks + 1, m.group(1)))
                trick = []
                tricks += 1
                continue
            m = play.match(text)
            if m:
                who, card = m.group(1), m.group(2)
                if who != turn_of:
                    self.problems.append('%s played in %s\'s turn' % (who, turn_of))
                trick.append(who)
                if who == self.player:
                    heard_mine.append(card)
                    if not hand_focus:
                        self.problems.append('the focus was not in 手札 at the player\'s turn before %s' % text)
                else:
                    if line_since_play != who:
                        self.problems.append('%s without its speaker\'s line before it (%s)' % (text, line_since_play))
                    if not talk_since_play or talk_since_play[0] != '%s: %s' % (who, talk_since_play[1]):
                        self.problems.append('%s without a talk window read "%s: line" (%s)' % (text, who, talk_since_play))
                line_since_play = None
                talk_since_play = None
        if tricks != self.args.tricks:
            self.problems.append('%d tricks\' winners heard, not %d' % (tricks, self.args.tricks))
        if heard_mine != self.mine:
            self.problems.append('the player\'s plays heard %s, played %s' % (heard_mine, self.mine))
        if player_turns != len(self.mine):
            self.problems.append('%d turns of the player said, %d plays' % (player_turns, len(self.mine)))
        if not self.mine:
            self.problems.append('the player never played')
        for reading, why in self.refused:
            if not why or ' ' not in reading:
                self.problems.append('a refused card reads "%s", the play button says "%s"' % (reading, why))
        messages = [e for e in self.timeline if e[0] == 'window' and e[1] == pyatspi.ROLE_DIALOG and e[4]]
        if not messages or any(not e[3] or e[2] != e[3] for e in messages):
            self.problems.append('messages not read as dialogs with their text: %s' % messages)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--game', required=True)
    parser.add_argument('--tricks', type=int, default=3)
    parser.add_argument('--timeout', type=float, default=170)
    parser.add_argument('--log')
    parser.add_argument('--pace', type=float, default=0)
    parser.add_argument('--linger', type=float, default=0)
    args = parser.parse_args()
    heard = Round(args)
    problems = heard.run()
    said = sum(1 for e in heard.timeline if e[0] == 'say')
    print('%d announcements heard in %.1f s over %d tricks; the player played %s; refused on the way: %s' %
          (said, time.monotonic() - heard.start, heard.winners, ' '.join(heard.mine),
           ', '.join(r for r, _ in heard.refused) or 'none'))
    for problem in problems:
        print('FAIL:', problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
