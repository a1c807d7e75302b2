#!/usr/bin/python3
"""How long Japanese speech lasts, in morae: the beats of spoken Japanese, of
which a synthesizer says about 8 a second at its usual default rate.

Each line read from standard input is read by MeCab (Debian: mecab,
mecab-ipadic-utf8) and its morae printed, one count a line. A reading's
morae are its kana, less the small ones that join the kana before them (ッ,
the long mark and ン are beats of their own); ASCII digits count as the
numbers they are, and the few Latin words the game says as a Japanese voice
says them. A line with anything else left unread (a word MeCab does not know
and the table below lacks) is an error, never a silence.

  morae.py < lines.txt > counts.txt
Exit status 2 when MeCab is missing, 1 when a line cannot be read.
"""
import shutil
import subprocess
import sys

MORAE_PER_SECOND = 8.0

SMALL = set('ァィゥェォャュョヮぁぃぅぇぉゃゅょゎ')
UNITS = ['ゼロ', 'イチ', 'ニ', 'サン', 'ヨン', 'ゴ', 'ロク', 'ナナ', 'ハチ', 'キュウ']
WORDS = {'Red': 'レッド', 'Black': 'ブラック'}


def kana_morae(kana):
    return sum(1 for c in kana if ('ァ' <= c <= 'ヺ' or 'ぁ' <= c <= 'ゖ' or c == 'ー') and c not in SMALL)


def number_reading(n):
    if n < 10:
        return UNITS[n]
    if n >= 100:
        # Percentages reach 100 (ヒャク); the counts never go further.
        rest = n % 100
        return (UNITS[n // 100] if n >= 200 else '') + 'ヒャク' + (number_reading(rest) if rest else '')
    return (UNITS[n // 10] if n >= 20 else '') + 'ジュウ' + (UNITS[n % 10] if n % 10 else '')


def reading_morae(reading):
    """The morae of one MeCab reading; None when part of it is unread."""
    morae = 0
    i = 0
    while i < len(reading):
        c = reading[i]
        end = i + 1
        if c.isascii() and c.isdigit():
            while end < len(reading) and reading[end].isascii() and reading[end].isdigit():
                end += 1
            morae += kana_morae(number_reading(int(reading[i:end])))
        elif c.isascii() and c.isalpha():
            while end < len(reading) and reading[end].isascii() and reading[end].isalpha():
                end += 1
            word = WORDS.get(reading[i:end])
            if word is None:
                return None
            morae += kana_morae(word)
        elif '\u4e00' <= c <= '\u9fff':
            return None
        else:
            morae += kana_morae(c)
        i = end
    return morae


def readings(lines):
    """MeCab's reading of each line, in order."""
    if shutil.which('mecab') is None:
        raise FileNotFoundError('mecab (Debian: mecab, mecab-ipadic-utf8) is not installed')
    out = subprocess.run(['mecab', '-Oyomi'], input=''.join(line + '\n' for line in lines),
                         capture_output=True, text=True, check=True).stdout
    read = out.split('\n')[:len(lines)]
    if len(read) != len(lines):
        raise ValueError('MeCab gave %d readings for %d lines' % (len(read), len(lines)))
    return read


def morae(lines):
    """The morae of each line, in order; raises ValueError for a line left unread."""
    counts = []
    for line, reading in zip(lines, readings(lines)):
        count = reading_morae(reading)
        if count is None:
            raise ValueError('cannot read "%s" (MeCab: "%s")' % (line, reading))
        counts.append(count)
    return counts


def main():
    lines = sys.stdin.read().splitlines()
    try:
        counts = morae(lines)
    except FileNotFoundError as missing:
        print(missing, file=sys.stderr)
        return 2
    except ValueError as unread:
        print(unread, file=sys.stderr)
        return 1
    for count in counts:
        print(count)
    return 0


if __name__ == '__main__':
    sys.exit(main())
