#!/usr/bin/env python3
"""A plain reader of a recording, which a report of it is timed against: every level into a float, nothing else.

    python3 benchmarks/read-levels.py long.tdr
"""
import re
import sys

VALUES = re.compile(r'<Values count="\d+" unit="\d+">([^<]*)</Values>')

levels = 0
total = 0.0
with open(sys.argv[1], encoding='utf-8') as recording:
    for line in recording:
        found = VALUES.search(line)
        if not found:
            continue
        for item in found.group(1).split(';'):
            item = item.strip()
            if item:
                total += float(item)
                levels += 1
print(levels, total)
