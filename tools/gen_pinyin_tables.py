#!/usr/bin/env python3
"""Generates the two pinyin data files of the contacts library from Unicode's Unihan readings.

    tools/gen_pinyin_tables.py [--unihan /usr/share/unicode/Unihan_Readings.txt.bz2]

Writes (relative to the repository root):
  resources/pinyin_readings.txt          the reading table: one CR LF terminated line per BMP
                                         ideograph with a Mandarin reading, "4E00 (yi1)"; the
                                         kMandarin reading first, then the other kHanyuPinyin
                                         readings in their listed order; "u:" for u-umlaut and a
                                         tone digit 1-5 (5 for the neutral tone).
  src/contacts/HanziFirstLetterTable.cpp the 20,902 initial letters of U+4E00..U+9FA5.

The input is Debian's unicode-data package (Unihan_Readings.txt.bz2). The first letter of a
character is the initial of its kMandarin reading (the common reading), else of its first
kHanyuPinyin reading. Where that is not the letter wanted, FIRST_LETTER_OVERRIDES says so.
"""

import argparse
import bz2
import os
import sys
import unicodedata

FIRST = 0x4E00
LAST = 0x9FA5

# Letters that begin a pinyin syllable ("i", "u" and "v" never do).
ALLOWED_LETTERS = set("abcdefghjklmnopqrstwxyz")

# Characters whose first letter is not the initial of their common Unihan reading.
# The ten ideographs of U+4E00..U+9FA5 without any Mandarin reading in Unihan are either
# compound unit characters, read in Mandarin as two syllables, or Japanese-only characters;
# the latter take the initial of their Cantonese reading.
FIRST_LETTER_OVERRIDES = {
    0x5159: "s",  # shike, decagram
    0x5161: "b",  # baike, hectogram
    0x55E7: "j",  # jialun, gallon
    0x685B: "l",  # no Mandarin reading; Cantonese lung6
    0x70EA: "g",  # no Mandarin reading; Cantonese gwaan1
    0x74E7: "s",  # shike, decagram
    0x74F0: "f",  # fenke, decigram
    0x74F1: "m",  # maoke, milligram
    0x74FC: "l",  # no Mandarin reading; Cantonese lei5
    0x7505: "l",  # like, centigram
}

# Rows the generated first-letter table must hold. Several are not the surname reading
# (U+66FE ceng, not zeng; U+5355 dan, not shan; U+533A qu, not ou; U+4EC7 chou, not qiu;
# U+89E3 jie, not xie): the table follows the common reading, as Unihan's kMandarin does.
REQUIRED_ROWS = {
    0x4E00: "y", 0x4E01: "d", 0x4E03: "q", 0x5F20: "z", 0x674E: "l", 0x738B: "w",
    0x9648: "c", 0x957F: "z", 0x91CD: "z", 0x66FE: "c", 0x5355: "d", 0x533A: "q",
    0x4EC7: "c", 0x89E3: "j", 0x9FA5: "y",
}

TONE_MARKS = {"\u0304": "1", "\u0301": "2", "\u030C": "3", "\u0300": "4"}


def numbered(syllable):
    """yī -> yi1, lǜ -> lu:4, ḿ -> m2, ê -> e5 (the circumflex of ê is dropped)."""
    letters = []
    tone = "5"
    for ch in unicodedata.normalize("NFD", syllable.strip().lower()):
        if ch in TONE_MARKS:
            tone = TONE_MARKS[ch]
        elif ch == "\u0308":  # diaeresis: u-umlaut
            letters.append(":")
        elif ch == "\u0302":  # circumflex of ê
            pass
        elif "a" <= ch <= "z":
            letters.append(ch)
        else:
            raise ValueError("unexpected character %r in %r" % (ch, syllable))
    if not letters:
        raise ValueError("empty reading %r" % syllable)
    return "".join(letters) + tone


def read_unihan(path):
    mandarin, hanyu = {}, {}
    opener = bz2.open if path.endswith(".bz2") else open
    with opener(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            cp = int(code[2:], 16)
            if field == "kMandarin":
                mandarin[cp] = value.split()
            elif field == "kHanyuPinyin":
                readings = []
                for group in value.split():
                    readings.extend(group.split(":", 1)[1].split(","))
                hanyu[cp] = readings
    return mandarin, hanyu


def readings_of(cp, mandarin, hanyu):
    out = []
    for syllable in mandarin.get(cp, []) + hanyu.get(cp, []):
        reading = numbered(syllable)
        if reading not in out:
            out.append(reading)
    return out


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--unihan", default="/usr/share/unicode/Unihan_Readings.txt.bz2")
    parser.add_argument("--root", default=root)
    args = parser.parse_args()

    mandarin, hanyu = read_unihan(args.unihan)

    lines = []
    for cp in sorted(set(mandarin) | set(hanyu)):
        if cp > 0xFFFF:
            continue  # the table is looked up by UTF-16 code unit
        lines.append("%X (%s)\r\n" % (cp, ",".join(readings_of(cp, mandarin, hanyu))))
    with open(os.path.join(args.root, "resources", "pinyin_readings.txt"), "w", encoding="utf-8",
              newline="") as f:
        f.writelines(lines)

    letters = []
    for cp in range(FIRST, LAST + 1):
        if cp in FIRST_LETTER_OVERRIDES:
            letter = FIRST_LETTER_OVERRIDES[cp]
        else:
            readings = readings_of(cp, mandarin, hanyu)
            if not readings:
                sys.exit("U+%04X has no reading and no override" % cp)
            letter = readings[0][0]
        if letter not in ALLOWED_LETTERS:
            sys.exit("U+%04X begins with %r" % (cp, letter))
        letters.append(letter)
    for cp, letter in REQUIRED_ROWS.items():
        if letters[cp - FIRST] != letter:
            sys.exit("U+%04X gives %r, expected %r" % (cp, letters[cp - FIRST], letter))
    assert len(letters) == 20902

    text = "".join(letters)
    width = 100
    body = "\n".join('    "%s"' % text[i:i + width] for i in range(0, len(text), width))
    source = (
        "// Generated by tools/gen_pinyin_tables.py from Unihan_Readings.txt; do not edit.\n"
        "// The initial letter of the common reading of U+4E00..U+9FA5, one byte each.\n\n"
        '#include "contacts/HanziFirstLetter.h"\n\n'
        "namespace dialbridge {\n\n"
        "extern const char kHanziFirstLetterTable[kHanziFirstLetterCount + 1] =\n"
        "%s;\n\n"
        "}  // namespace dialbridge\n" % body)
    with open(os.path.join(args.root, "src", "contacts", "HanziFirstLetterTable.cpp"), "w",
              encoding="utf-8") as f:
        f.write(source)
    print("%d readings, %d first letters" % (len(lines), len(letters)))


if __name__ == "__main__":
    main()
