#!/usr/bin/env python3
"""Checks the layers of src/: each room (folder) includes only rooms below it,
no two rooms include each other, logic rooms include only QtCore, the standard
library and project headers, and the logic library uses no symbol of Qt's
window, print, SQL or serial port libraries.

usage: check_layers.py includes SRC_DIR QTCORE_INCLUDE_DIR
       check_layers.py symbols LOGIC_LIBRARY QT_LIBRARY...
"""
import os
import re
import subprocess
import sys

# Bottom to top. devices holds the subsystems' devices and starts them, so it
# stands above them; it is logic, yet stands above every window too, so that no
# window includes it: main() (app) hands each window the parts it shows.
# platform/qt holds the real backends, used by the program only.
ORDER = [
    "platform", "core", "settings", "teststation", "reports", "remotedb", "mainwindow",
    "stations", "admin", "scheduler",
    "forms", "teststation/forms", "reports/forms", "remotedb/forms", "stations/forms",
    "admin/forms", "scheduler/forms", "mainwindow/forms",
    "devices", "platform/qt", "app",
]
# The precompiled headers stand at the top of src/ for the layer they serve.
PRECOMPILED = {"LogicPrecompiled.h": "platform", "FormsPrecompiled.h": "forms"}
WINDOW_ROOMS = {room for room in ORDER if room == "forms" or room.endswith("/forms")} | {"platform/qt", "app"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def room_of(path, src):
    relative = os.path.relpath(path, src)
    if os.path.dirname(relative) == "":
        return PRECOMPILED.get(relative)
    return os.path.dirname(relative)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1), match.group(2)


def find_cycles(edges):
    """Every pair or longer loop of rooms that include each other."""
    cycles, state, stack = [], {}, []

    def visit(room):
        state[room] = "open"
        stack.append(room)
        for target in sorted(edges.get(room, ())):
            if state.get(target) == "open":
                cycles.append(stack[stack.index(target):] + [target])
            elif target not in state:
                visit(target)
        stack.pop()
        state[room] = "done"

    for room in sorted(edges):
        if room not in state:
            visit(room)
    return cycles


def check_includes(src, qtcore):
    problems, edges = [], {}
    rank = {room: index for index, room in enumerate(ORDER)}
    for directory, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(directory, name)
            room = room_of(path, src)
            where = os.path.relpath(path, src)
            if room not in rank:
                problems.append(f"{where}: the room {room!r} has no place in the layer order")
                continue
            logic = room not in WINDOW_ROOMS
            for number, kind, header in includes(path):
                if kind == '"':
                    target = os.path.dirname(header)
                    if target == "":
                        continue  # a header of the same room, or a precompiled header
                    if target != room:
                        edges.setdefault(room, set()).add(target)
                    if target not in rank:
                        problems.append(f"{where}:{number}: includes {header} of an unknown room")
                    elif target != room and rank[target] >= rank[room]:
                        problems.append(f"{where}:{number}: {room}/ includes {header}, a room above it")
                elif logic and header.startswith("Q"):
                    module, _, rest = header.partition("/")
                    if rest:
                        if module != "QtCore":
                            problems.append(f"{where}:{number}: logic includes <{header}>, not QtCore")
                    elif not os.path.exists(os.path.join(qtcore, header)):
                        problems.append(f"{where}:{number}: logic includes <{header}>, not a QtCore header")
    for cycle in find_cycles(edges):
        problems.append("rooms include each other: " + " -> ".join(cycle))
    return problems


def undefined_symbols(library):
    output = subprocess.run(["nm", "--undefined-only", "--format=posix", library],
                            check=True, capture_output=True, text=True).stdout
    return {line.split()[0] for line in output.splitlines() if line and not line.endswith(":")}


def defined_symbols(library):
    output = subprocess.run(["nm", "-D", "--defined-only", "--format=posix", library],
                            check=True, capture_output=True, text=True).stdout
    return {line.split()[0].split("@")[0] for line in output.splitlines() if line}


def check_symbols(logic, qt_libraries):
    used = undefined_symbols(logic)
    problems = []
    for library in qt_libraries:
        for symbol in sorted(used & defined_symbols(library)):
            demangled = subprocess.run(["c++filt", symbol], capture_output=True, text=True).stdout.strip()
            problems.append(f"the logic library uses {demangled} of {os.path.basename(library)}")
    return problems


def main(argv):
    if len(argv) >= 4 and argv[1] == "includes":
        problems = check_includes(argv[2], argv[3])
        passed = "Every room includes only rooms below it; logic includes only QtCore."
    elif len(argv) >= 4 and argv[1] == "symbols":
        problems = check_symbols(argv[2], argv[3:])
        passed = "The logic library uses nothing of Qt's window, print, SQL or serial port libraries."
    else:
        print(__doc__, file=sys.stderr)
        return 2
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(passed)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
