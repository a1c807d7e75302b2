#!/usr/bin/python3
"""What a screen reader is sent while the real game plays a round, played
with the keyboard alone.

Listens on AT-SPI as a screen reader does (pyatspi), starts the game, and
plays it by keys (xdotool): Return on the title and on each message, and at
each of the player's turns Return on the card the focus came to (the first
one the rule allows). On the way, once each, it asks the table's reading
keys (engine/ShownTable.h's table) at a turn of the player's, during a
character's line, in the deal's message and in 遊び方; tries Return on a
card the rule refuses (Down from the card the turn began on, then Up back);
leaves 手札 by Tab and comes back by Shift+Tab; and opens 遊び方 (F1) during
the computers' turns of the second trick, closing it (Escape) at the
player's turn.

It records every notification that becomes showing (what Orca 43 speaks
wherever the focus is), every focus and every window activated or
deactivated, and then checks, trick by trick, that it heard exactly what
the game tells and nothing twice: each character's line and then its card
with its seat, the player's turn and the player's card once as it is
played, the trick's winner with who leads next, and the counts; that each
notice lies in a status bar (read without the word "notification"); that no
window was activated or deactivated during the play but for a message or
遊び方 coming and going (a talk window leaves the keys where they are, 遊び方
among them); that at each of the player's turns the focus came to the card
the rule allows first, with nothing chosen, and to the current card again
whenever it came back to 手札; that the reading keys read what the table
showed and what was told last; and that a refused card says why.

Every wait is for a state; --timeout is only a safety net.

  speech-atspi.py --game PATH [--tricks N] [--timeout S] [--log FILE]
                  [--pace S] [--linger S] [--ask N] [--hint N] [--shots DIR]

--pace waits that long before each key of a play, as a person would (a
screen reader speaks a focus only while it is still there); --linger keeps
the game running that long after the last trick, for a reader that lags;
--ask 0 leaves the reading keys, the refused card and the way out of 手札
and back alone (to hear the game's own talk only); --hint 1 asks the coach
(F7) at each of the player's turns and plays the card it chose, and after a
whole round asks for the look back (F10), noting what the コーチ window shows
each time (and, with --shots, a picture of the screen at the second and third
hints and at the look back).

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
PLAYER = 'あなた'
SEATS = ['リシア', 'ゾルタ', 'トキマル', PLAYER]  # in the order of play
PLAYERS_TURN = PLAYER + 'のターン'
LINE = re.compile(r'^「(.+)」$')
CARD = r'[火地風水](?:[１-９]|1[0-3])'
PLAY = re.compile(r'^(\S+) (%s)$' % CARD)
WINNER = re.compile(r'^(\S+?)の勝ち(?:、次は(\S+))?$')
COUNTS = re.compile(r'^Red (\d+) - (\d+) Black$')
WHY = re.compile(r'^(この札は出せません|手札から札を選んでください)')
TRUMP = re.compile(r'切り札のマークは『(.)』')
HAND = '手札'
LAST_TRICK = 13
RULES = '遊び方'
RECENT_LINES = 5  # ShownTable::kRecentLines
COACH = 'コーチ'
HINT = re.compile(r'^おすすめは')
LOOK_BACK = re.compile(r'^(第\d+トリック：.*より|このラウンドの)')


def table_keys():
    """The reading keys by question, from the one table both editions read."""
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'engine', 'ShownTable.h')
    with open(header, encoding='utf-8') as f:
        return {question: key for key, question in re.findall(r'\{"(\w+)", TableQuestion::(\w+)\}', f.read())}


KEYS = table_keys()


def seat_after(name):
    return SEATS[(SEATS.index(name) + 1) % len(SEATS)]


def first_allowed(cards, lead, trump):
    """The first card of the hand the play rule allows: any card to lead or
    with neither the lead suit nor a trump, else one of those."""
    if lead is None or not any(c[0] in (lead, trump) for c in cards):
        return cards[0] if cards else None
    return next(c for c in cards if c[0] in (lead, trump))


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


def is_message(role, name, has_button):
    """A message window: a dialog with a button (確認), not 遊び方."""
    return role == pyatspi.ROLE_DIALOG and has_button and name != RULES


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
        # ('say', text, in a status bar) / ('focus', role, name, parent) /
        # ('window', what, role, name, label, has a button) / ('asked', key, expected) /
        # ('reply', text) / ('rules', key) / ('arrived', card, expected, selected) /
        # ('back', how, card, expected)
        self.timeline = []
        self.log = open(args.log, 'w', encoding='utf-8') if args.log else None
        self.game = None
        self.phase = 'title'
        self.active = None      # the window last activated: (role, name, accessible, has a button)
        self.focus = None       # (role, name, parent name, accessible, serial)
        self.focus_serial = 0
        self.last_key = 0.0
        self.message_since = 0.0
        self.turns = 0          # the player's turns said
        self.turn_serial = 0    # the focus serial when the player's turn was said
        self.turns_played = 0   # ... answered by a play
        self.step = None        # the player's play in progress
        self.step_since = 0.0
        self.item_serial = 0
        self.hand_size = 0
        self.hand_list = None
        self.current = None     # the card the turn began on
        self.card = None
        self.mine = []
        self.refused = []       # (item reading, why said)
        self.tried_refused = False
        self.went_away = False  # left 手札 by Tab and came back
        self.asking = []        # reading keys still to press: (key, expected)
        self.awaiting = None    # (expected reply, when asked)
        self.asked_in_turn = 0
        self.asked_in_talk = 0
        self.asked_in_message = 0
        self.asked_in_rules = 0
        self.rules = None       # 遊び方: None, 'asked' (F1 pressed), 'open', 'closed'
        self.rules_focus = False  # the focus seen in 遊び方 while it was open
        self.talking = False    # a line heard whose card has not come yet
        self.next_seat = None   # whose turn comes next, as far as told
        self.trick = []         # this trick as heard: (seat, card)
        self.told = []          # the game's lines heard, in order
        self.trump = None
        self.counts = (0, 0)
        self.winners = 0
        self.last_said = ('', 0.0)
        self.hints = 0          # hints heard
        self.hint_length = 0    # the characters of the last one
        self.looking_back = None  # after a whole round with hints: 'wanted', 'asked', 'heard'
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
                in_status_bar = role_of(source.parent) == pyatspi.ROLE_STATUS_BAR
                self.heard(text, in_status_bar)
        elif kind.startswith('object:state-changed:focused'):
            if event.detail1:
                role = role_of(source)
                self.focus_serial += 1
                self.focus = (role, name_of(source), parent_name(source), source, self.focus_serial)
                self.note('focus', role, self.focus[1], self.focus[2])
                if self.rules == 'open' and self.in_rules():
                    self.rules_focus = True
        elif kind.startswith('window:activate') or kind.startswith('window:deactivate'):
            role = role_of(source)
            # A dialog's text is its label's; a message has a button.
            label = find(source, lambda a: role_of(a) == pyatspi.ROLE_LABEL)
            button = find(source, lambda a: role_of(a) == pyatspi.ROLE_PUSH_BUTTON)
            what = kind.split(':')[1]
            if what == 'activate' and name_of(source) == RULES:
                self.rules = 'open' if self.rules == 'asked' else self.rules
            elif what == 'activate':
                self.active = (role, name_of(source), source, button is not None)
                self.message_since = time.monotonic()
                m = TRUMP.search(name_of(source))
                if m:
                    self.trump = m.group(1)
            self.note('window', what, role, name_of(source), name_of(label), button is not None)

    def heard(self, text, in_status_bar):
        self.last_said = (text, time.monotonic())
        if self.awaiting and text == self.awaiting[0]:
            self.awaiting = None
            self.note('reply', text, in_status_bar)
            return
        if self.step == 'hinting' and HINT.match(text):
            self.hints += 1
            self.hint_length = len(text)
            self.note('hint', text, in_status_bar)
            self.show_coach('hint %d' % self.hints)
            self.go('hinted')
            return
        if self.looking_back == 'asked' and LOOK_BACK.match(text):
            self.looking_back = 'heard'
            self.note('lookback', text, in_status_bar)
            self.show_coach('look back')
            GLib.timeout_add(int(self.args.linger * 1000), lambda: self.finish(None))
            return
        if self.step == 'why' and WHY.match(text):
            self.refused[-1] = (self.refused[-1][0], text)
            self.step = 'back'
            self.note('reply', text, in_status_bar)
            return
        self.note('say', text, in_status_bar)
        self.told.append(text)
        if LINE.match(text):
            self.talking = True
            return
        m = PLAY.match(text)
        if m:
            self.trick.append((m.group(1), m.group(2)))
            self.talking = False
            self.next_seat = seat_after(m.group(1)) if m.group(1) in SEATS else None
            return
        if text == PLAYERS_TURN:
            self.turns += 1
            self.turn_serial = self.focus_serial
            return
        m = WINNER.match(text)
        if m:
            self.winners += 1
            self.next_seat = m.group(2) or (PLAYER if self.winners < LAST_TRICK else None)
            # A round's last trick has no counts said: its result's message says them.
            if self.winners == LAST_TRICK:
                self.round_over()
            return
        m = COUNTS.match(text)
        if m:
            self.counts = (int(m.group(1)), int(m.group(2)))
            self.round_over()

    def round_over(self):
        """A trick is over; the last one wanted ends the listening."""
        self.trick = []
        if self.winners >= self.args.tricks and self.step != 'done':
            if self.step == 'played':
                # The round's last card: the trick it ended is over.
                self.mine.append(self.card)
            self.step = 'done'
            if self.args.hint and self.winners == LAST_TRICK:
                self.looking_back = 'wanted'
                return
            GLib.timeout_add(int(self.args.linger * 1000), lambda: self.finish(None))

    def show_coach(self, moment):
        """Notes what the コーチ window shows now, heading by heading."""
        try:
            app = pyatspi.findAncestor(self.hand(), lambda a: role_of(a) == pyatspi.ROLE_APPLICATION)
            window = next((app.getChildAtIndex(i) for i in range(app.childCount)
                           if name_of(app.getChildAtIndex(i)) == COACH), None)
            labels = []
            if window is not None:
                labels = [name_of(a) for a in pyatspi.findAllDescendants(
                    window, lambda a: role_of(a) == pyatspi.ROLE_LABEL and bool(name_of(a)))]
            self.note('shown', moment, ' / '.join(label.replace('\n', ' ¶ ') for label in labels))
        except Exception as error:
            self.note('shown', moment, 'unreadable: %r' % error)
        if self.args.shots and moment in ('hint 2', 'hint 3', 'look back'):
            # A moment later, once the window has drawn what it was given.
            name = os.path.join(self.args.shots, moment.replace(' ', '-') + '.png')
            GLib.timeout_add(300, lambda: subprocess.run(['import', '-window', 'root', name], check=False) and False)

    # ---- what the table shows, as the game has said it ------------------------------

    def reading(self, question, turn=None):
        """(key, what it reads now)."""
        if question == 'Cards':
            text = '場の札 ' + ('、'.join('%s %s' % play for play in self.trick) or 'なし')
        elif question == 'Suits':
            text = '台札 %s、切り札 %s' % (self.lead() or 'なし', self.trump)
        elif question == 'Scores':
            # The points stay 0 - 0 in the first round, which is all this plays.
            text = '現ラウンドの勝ち数 Red %d - %d Black、チーム別得点 Red 0 - 0 Black' % self.counts
        elif question == 'Turn':
            text = turn + 'のターン'
        else:
            text = '最近 ' + '。'.join(reversed(self.told[-RECENT_LINES:]))
        return (KEYS[question], text)

    def lead(self):
        return self.trick[0][1][0] if self.trick else None

    # ---- playing ------------------------------------------------------------

    def key(self, name):
        self.last_key = time.monotonic()
        subprocess.run(['xdotool', 'key', name], check=False)

    def go(self, step):
        self.step = step
        self.step_since = time.monotonic()
        self.item_serial = self.focus_serial

    def in_hand(self):
        if self.focus is None:
            return False
        role, name, parent = self.focus[0], self.focus[1], self.focus[2]
        return (role == pyatspi.ROLE_LIST and name == HAND) or (role == pyatspi.ROLE_LIST_ITEM and parent == HAND)

    def on_card(self, since):
        """The focus is on a card of 手札, come there after focus serial `since`."""
        return self.focus is not None and self.focus[4] > since and self.focus[0] == pyatspi.ROLE_LIST_ITEM \
            and self.focus[2] == HAND

    def in_rules(self):
        try:
            return pyatspi.findAncestor(self.focus[3], lambda a: name_of(a) == RULES) is not None
        except Exception:
            return False

    def hand(self):
        """手札, found from the focus in it (kept: a card played is gone)."""
        try:
            self.hand_list = self.focus[3] if self.focus[0] == pyatspi.ROLE_LIST else self.focus[3].parent
        except Exception:
            pass
        return self.hand_list

    def cards(self):
        hand = self.hand()
        hand.clearCache()
        return [name_of(hand.getChildAtIndex(i)) for i in range(hand.childCount)]

    def chosen(self):
        """How many cards of 手札 are selected."""
        hand = self.hand()
        return sum(1 for i in range(hand.childCount)
                   if hand.getChildAtIndex(i).getState().contains(pyatspi.STATE_SELECTED))

    def message_up(self):
        if self.active is None or not is_message(self.active[0], self.active[1], self.active[3]):
            return False
        return showing(self.active[2])

    def play_button(self):
        return find(self.hand().parent, lambda a: role_of(a) == pyatspi.ROLE_PUSH_BUTTON, depth=1)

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
        if self.looking_back in ('wanted', 'asked'):
            # The round's result is up: the look back is asked in it.
            if self.looking_back == 'wanted' and self.message_up() and now - self.message_since > self.args.pace:
                self.looking_back = 'asked'
                self.note('asked', 'F10', 'the look back')
                self.key('F10')
            elif self.looking_back == 'asked' and now - self.last_key > 60:
                self.finish('asked for the look back, and heard none')
            return True
        if self.awaiting:
            if now - self.awaiting[1] > 10:
                self.problems.append('asked the table, and heard no "%s"' % self.awaiting[0])
                self.awaiting = None
            return True
        # 確認 takes no press in the message's first 300 ms: pressed until the message goes.
        # In the deal's message the trump reads as it has just been told.
        if self.message_up():
            if self.asked_in_message < min(1, self.args.ask) and self.trump:
                self.asked_in_message += 1
                self.ask([self.reading('Suits')])
            elif now - self.message_since > max(0.35, self.args.pace) and now - self.last_key > 0.4:
                self.key('Return')
            return True
        if self.step == 'done' or (self.step is not None and now - self.last_key < self.args.pace):
            return True
        # 遊び方 over the computers' turns of the second trick, closed at the player's.
        if self.rules is None and self.args.ask and self.winners == 1 and self.talking and self.step is None:
            self.rules = 'asked'
            self.note('rules', 'F1')
            self.key('F1')
            return True
        if self.rules in ('asked', 'open'):
            if self.turns > self.turns_played and self.rules == 'open' and self.rules_focus:
                # The game waits for the player: what was told last stays as it is.
                if self.asked_in_rules < 1:
                    self.asked_in_rules += 1
                    self.ask([self.reading('Recent')])
                    return True
                self.rules = 'closed'
                self.note('rules', 'Escape')
                self.key('Escape')
            elif now - self.last_key > 30:
                self.finish('遊び方 did not open on F1, or took no focus')
            return True
        # During a character's line, once: whose turn is it?
        if self.talking and self.next_seat and self.asked_in_talk < min(1, self.args.ask) and self.step is None:
            self.asked_in_talk += 1
            self.ask([self.reading('Turn', self.next_seat)])
            return True
        self.play(now)
        return True

    def ask(self, readings):
        key, expected = readings[0]
        self.asking = readings[1:]
        self.awaiting = (expected, time.monotonic())
        self.note('asked', key, expected)
        self.key(key)

    def arrived(self, how, expected):
        """The focus has come to 手札: on a card, and the one expected."""
        self.note('back', how, self.focus[1], expected)

    def play(self, now):
        said, when = self.last_said
        if self.step is None:
            if self.turns > self.turns_played and now - when > 15 and not self.in_hand():
                self.finish('nothing since "%s", and the focus is not in 手札 but on %s' %
                            (said, self.focus[1] if self.focus else 'nothing'))
            elif self.turns > self.turns_played and self.in_hand():
                self.turns_played = self.turns
                self.go('arrive')
                # A person listens to the turn before the first key.
                self.last_key = now
            return
        waited = now - self.step_since
        if self.step == 'arrive':
            # The turn gives the focus to the card the rule allows first,
            # with nothing chosen (the focus may have been there already).
            if not self.on_card(self.turn_serial):
                if waited > 5:
                    self.problems.append('turn %d: the focus came to no card of 手札 (%s)' %
                                         (self.turns, self.focus[1] if self.focus else 'nothing'))
                    self.finish('no card to play from')
                return
            self.current = self.focus[1]
            expected = first_allowed(self.cards(), self.lead(), self.trump)
            self.note('arrived', self.current, expected, self.chosen())
            if self.args.hint:
                self.go('hint')
            else:
                self.go('ask' if self.asked_in_turn < self.args.ask else 'choose')
        elif self.step == 'hint':
            self.key('F7')
            self.go('hinting')
        elif self.step == 'hinting':
            if waited > 30:
                self.finish('turn %d: F7 brought no hint' % self.turns)
        elif self.step == 'hinted':
            # A listener hears the hint out first (about 0.15 s a character
            # at a synthesizer's pace); the card the coach chose is the one
            # chosen in 手札, with the focus on it.
            if waited < 0.15 * self.hint_length:
                return
            if self.on_card(0) and self.chosen() == 1 and self.sensitive():
                self.play_current()
            elif waited > 5:
                self.finish('turn %d: the hint chose no card the play button takes' % self.turns)
        elif self.step == 'ask':
            if self.asking:
                self.ask(self.asking)
            elif self.asked_in_turn < self.args.ask:
                self.asked_in_turn += 1
                self.ask([self.reading(q, PLAYER) for q in ('Cards', 'Suits', 'Scores', 'Turn', 'Recent')])
            else:
                self.go('choose')
        elif self.step == 'choose':
            if self.args.ask and not self.went_away:
                self.went_away = True
                self.key('Tab')
                self.go('away')
            elif self.args.ask and not self.tried_refused and self.cards()[-1] != self.current:
                self.key('Down')
                self.go('item')
            else:
                self.play_current()
        elif self.step == 'away':
            if not self.in_hand():
                self.key('shift+Tab')
                self.go('returning')
            elif waited > 5:
                self.problems.append('Tab did not leave 手札')
                self.go('choose')
        elif self.step == 'returning':
            if self.on_card(self.item_serial):
                self.arrived('shift+Tab', self.current)
                self.go('choose')
            elif waited > 5:
                self.problems.append('Shift+Tab back to 手札 came to no card (%s)' %
                                     (self.focus[1] if self.focus else 'nothing'))
                self.go('choose')
        elif self.step == 'item':
            if not self.on_card(self.item_serial):
                if waited > 2:
                    self.problems.append('Down in 手札 moved the focus to no card')
                    self.play_current()
                return
            if self.sensitive():
                self.play_current()
            else:
                self.tried_refused = True
                self.refused.append((self.focus[1], None))
                self.key('Return')
                self.go('why')
        elif self.step == 'back':
            # Up, back to the card the turn began on.
            self.key('Up')
            self.go('up')
        elif self.step == 'up':
            if self.on_card(self.item_serial):
                if not self.sensitive():
                    self.problems.append('Up to %s, the card the turn began on: not playable' % self.focus[1])
                self.play_current()
            elif waited > 2:
                self.finish('Up in 手札 moved the focus to no card')
        elif self.step == 'why':
            if waited > 10:
                self.problems.append('Return on %s, which the rule refuses, said nothing' % self.refused[-1][0])
                self.go('back')
        elif self.step == 'played':
            hand = self.hand()
            hand.clearCache()
            if hand.childCount < self.hand_size:
                self.mine.append(self.card)
                self.step = None
            elif waited > 5:
                self.finish('Return on %s, which the rule allows, played nothing' % self.card)

    def sensitive(self):
        button = self.play_button()
        if button is None:
            self.finish('no play button beside 手札')
            return False
        button.clearCache()  # its state now, whatever the library kept
        return button.getState().contains(pyatspi.STATE_SENSITIVE)

    def play_current(self):
        """Return on the card the focus is on, chosen or not."""
        self.card = self.focus[1]
        self.hand_size = self.hand().childCount
        self.key('Return')
        self.go('played')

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
                     'window:deactivate', 'object:property-change:accessible-name'):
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
        self.check_talk()
        self.check_windows()
        self.check_hand()
        self.check_asking()

    def check_talk(self):
        """Trick by trick: a character's line, then its card with its seat;
        the player's turn, then the player's card with its seat, once, as it
        is played; the seats in the order of play; then the winner, one who
        played, with who leads next (the seat after the winner, unless that is
        the player, whose turn says so, or the round is over), and the counts;
        nothing else and nothing twice."""
        tricks = 0
        plays = []         # the seats of this trick, in order
        line = None        # a line heard whose card has not come
        expected = None    # the seat whose play comes next, once known
        focus_in_hand = False
        turn_unanswered = False  # the player's turn said, the focus not yet seen in 手札
        player_turns = 0
        mine = iter(self.mine)
        for entry in self.timeline:
            if tricks == self.args.tricks:
                break
            if entry[0] == 'focus':
                focus_in_hand = entry[2] == HAND or entry[3] == HAND
                turn_unanswered = turn_unanswered and not focus_in_hand
                continue
            if entry[0] != 'say':
                continue
            text, in_status_bar = entry[1], entry[2]
            if turn_unanswered:
                self.problems.append('the focus was not in 手札 at the player\'s turn %d' % player_turns)
                turn_unanswered = False
            if not in_status_bar:
                self.problems.append('"%s" is no notice in a status bar: a reader says "notification" first' % text)
            m = PLAY.match(text)
            if line and not (m and m.group(1) != PLAYER):
                self.problems.append('the line %s without a character\'s card right after it, but "%s"' % (line, text))
                line = None
            if LINE.match(text):
                line = text
                continue
            if m:
                seat, card = m.group(1), m.group(2)
                if seat == PLAYER:
                    played = next(mine, None)
                    if card != played:
                        self.problems.append('the player played %s, and heard "%s"' % (played, text))
                elif not line:
                    self.problems.append('%s without a line before it' % text)
                if seat not in SEATS or (expected and seat != expected):
                    self.problems.append('trick %d: "%s" where %s plays' % (tricks + 1, text, expected))
                plays.append(seat)
                expected = seat_after(seat) if seat in SEATS else None
                line = None
                continue
            if text == PLAYERS_TURN:
                player_turns += 1
                if expected and expected != PLAYER:
                    self.problems.append('trick %d: the player\'s turn where %s plays' % (tricks + 1, expected))
                turn_unanswered = not focus_in_hand
                continue
            m = WINNER.match(text)
            if m:
                winner, next_seat = m.group(1), m.group(2)
                if len(plays) != 4 or len(set(plays)) != 4:
                    self.problems.append('trick %d: plays heard by %s' % (tricks + 1, plays))
                if winner not in plays:
                    self.problems.append('trick %d: the winner %s did not play in it' % (tricks + 1, winner))
                told_next = None if tricks + 1 == LAST_TRICK or seat_after(winner) == PLAYER else seat_after(winner)
                if winner in SEATS and next_seat != told_next:
                    self.problems.append('trick %d: "%s", where the next trick is led by %s' %
                                         (tricks + 1, text, seat_after(winner)))
                expected = seat_after(winner) if winner in SEATS and tricks + 1 < LAST_TRICK else None
                if tricks + 1 == LAST_TRICK:
                    tricks += 1
                    plays = []
                continue
            if COUNTS.match(text):
                tricks += 1
                plays = []
                continue
            self.problems.append('heard "%s", which the game does not say in a trick' % text)
        if tricks != self.args.tricks:
            self.problems.append('%d tricks heard to their counts, not %d' % (tricks, self.args.tricks))
        if player_turns != len(self.mine):
            self.problems.append('%d turns of the player said, %d plays' % (player_turns, len(self.mine)))
        if not self.mine:
            self.problems.append('the player never played')

    def check_windows(self):
        """From the first trick on, a window is activated or deactivated only
        for a message or 遊び方: the table gives way to it and comes back
        after it; and while 遊び方 is open nothing takes its keys away. A
        message reads as a dialog with its text."""
        started = False
        rules_open = False
        windows = []
        for entry in self.timeline:
            if entry[0] == 'say':
                started = True
            elif entry[0] == 'rules':
                rules_open = entry[1] == 'F1'
            elif entry[0] == 'window' and started:
                windows.append(entry)
                if rules_open and entry[3] != RULES and not any(w[3] == RULES for w in windows[-2:-1]):
                    self.problems.append('%s %sd while 遊び方 was open' % (entry[3], entry[1]))
        # A message closing has lost its button by the time it is read: it
        # is known by the name it had when it came.
        messages = {w[3] for w in windows if w[1] == 'activate' and is_message(w[2], w[3], w[5])}

        def message(w):
            return is_message(w[2], w[3], w[5]) or (w[2] == pyatspi.ROLE_DIALOG and w[3] in messages)

        for i, entry in enumerate(windows):
            what, role, name, label, button = entry[1:]
            if message(entry):
                if what == 'activate' and (role != pyatspi.ROLE_DIALOG or not label or name != label):
                    self.problems.append('a message not read as a dialog with its text: %s' % (entry,))
                continue
            if name == RULES:
                continue
            near = windows[i - 1:i] + windows[i + 1:i + 2]
            if not any(message(other) or other[3] == RULES for other in near):
                self.problems.append('%s %sd during the play, with no message or 遊び方 coming or going' %
                                     (name or Atspi.role_get_name(role), what))
        if self.args.ask and self.rules != 'closed':
            self.problems.append('遊び方 was not opened and closed (%s)' % self.rules)

    def check_hand(self):
        """At each of the player's turns the focus came to the card the rule
        allows first, with nothing chosen; coming back to 手札 it came to the
        current card again."""
        arrivals = [e for e in self.timeline if e[0] == 'arrived']
        if len(arrivals) != len(self.mine):
            self.problems.append('%d turns came to a card, %d plays' % (len(arrivals), len(self.mine)))
        for _, card, expected, chosen in arrivals:
            if card != expected or chosen != 0:
                self.problems.append('a turn began on %s with %d chosen, not on %s with none' %
                                     (card, chosen, expected))
        for _, how, card, expected in (e for e in self.timeline if e[0] == 'back'):
            if card != expected:
                self.problems.append('%s back to 手札 came to %s, not to the current card %s' % (how, card, expected))
        if self.args.ask and not any(e[0] == 'back' for e in self.timeline):
            self.problems.append('never came back to 手札 by Shift+Tab')

    def check_asking(self):
        asked = [e for e in self.timeline if e[0] == 'asked']
        if self.args.ask and {e[1] for e in asked} != set(KEYS.values()):
            self.problems.append('the reading keys asked: %s' % ' '.join(e[1] for e in asked))
        if self.args.ask and (self.asked_in_message, self.asked_in_rules, self.asked_in_talk) != (1, 1, 1):
            self.problems.append('the keys asked in a message %d, in 遊び方 %d, during a line %d times' %
                                 (self.asked_in_message, self.asked_in_rules, self.asked_in_talk))
        # A card the rule refuses is met in most rounds, not all.
        for reading, why in self.refused:
            if why is None or (why and (' ' not in reading or not WHY.match(why))):
                self.problems.append('a refused card reads "%s", Return on it says "%s"' % (reading, why))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--game', required=True)
    parser.add_argument('--tricks', type=int, default=3)
    parser.add_argument('--timeout', type=float, default=170)
    parser.add_argument('--log')
    parser.add_argument('--pace', type=float, default=0)
    parser.add_argument('--linger', type=float, default=0)
    parser.add_argument('--ask', type=int, default=1)
    parser.add_argument('--hint', type=int, default=0)
    parser.add_argument('--shots')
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
