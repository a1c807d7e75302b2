#!/usr/bin/env python3
"""Writes a Brotli (.br) and a gzip (.gz) copy beside each file given, for
servers that send a precompressed file to a browser that takes it. A copy
that would not be smaller is left out, and a copy already newer than its
file is kept.

    precompress.py <file>...
"""
import gzip
import os
import sys

import brotli


def main(files):
    for name in files:
        with open(name, 'rb') as f:
            data = f.read()
        for suffix, squeeze in (('.br', lambda d: brotli.compress(d, quality=11)),
                                ('.gz', lambda d: gzip.compress(d, compresslevel=9, mtime=0))):
            target = name + suffix
            if os.path.exists(target) and os.path.getmtime(target) >= os.path.getmtime(name):
                continue
            packed = squeeze(data)
            if len(packed) < len(data):
                with open(target, 'wb') as f:
                    f.write(packed)
            elif os.path.exists(target):
                os.remove(target)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
