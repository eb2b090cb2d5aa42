#!/usr/bin/env python3
"""Checks that no window class holds a device or their owner: a class or struct
declared in a forms/ folder of src/ has no member that is a serial port, the
station server or the devices' owner Devices, whether by value, reference,
pointer or smart pointer. The owner (src/devices/) holds those; main() hands
each window the part it shows (the report scheduler, the local tester, the
station grids).

usage: check_window_members.py SRC_DIR
"""
import os
import re
import sys

HELD = ("SerialPort", "QSerialPort", "StationServer", "Devices")
HELD_TYPE = re.compile(r"\b(" + "|".join(HELD) + r")\b")
CLASS_HEAD = re.compile(r"^\s*(?:template\s*<[^>]*>\s*)?(?:class|struct|union)\b")
ACCESS = re.compile(r"^\s*(?:public|protected|private)(?:\s+Q_SLOTS)?\s*:")


def without_comments_and_strings(text):
    """The source with comments, string and character literals blanked, lines kept."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
    return pattern.sub(lambda match: re.sub(r"[^\n]", " ", match.group(0)), text)


def members(text):
    """(line, declaration) of each data member declared directly in a class body."""
    scopes = []  # "class", "code" or "init" for each open brace
    statement, start = "", None
    line = 1
    for char in text:
        if char == "\n":
            line += 1
        in_class = bool(scopes) and scopes[-1] == "class"
        if char == "{":
            if in_class and statement.strip() and "(" not in statement and not CLASS_HEAD.match(statement):
                scopes.append("init")  # a braced initializer of a member
                statement += char
                continue
            scopes.append("class" if CLASS_HEAD.match(statement) else "code")
            statement, start = "", None
            continue
        if char == "}":
            kind = scopes.pop() if scopes else "code"
            if kind == "init":
                statement += char
            else:
                statement, start = "", None
            continue
        if scopes and scopes[-1] == "init":
            statement += char
            continue
        if char == ";":
            if in_class:
                declaration = ACCESS.sub("", statement).strip()
                head = declaration.split("=")[0].split("{")[0]
                if declaration and "(" not in head and not re.match(r"(using|friend|typedef|enum)\b", declaration):
                    yield start or line, " ".join(declaration.split())
            statement, start = "", None
            continue
        if char == ":" and in_class and ACCESS.match(statement + char):
            statement, start = "", None
            continue
        if start is None and not char.isspace():
            start = line
        statement += char


def check(src):
    problems = []
    for directory, _, files in os.walk(src):
        room = os.path.relpath(directory, src)
        if "forms" not in room.split(os.sep):
            continue
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(directory, name)
            with open(path, encoding="utf-8", errors="replace") as source:
                text = without_comments_and_strings(source.read())
            for number, declaration in members(text):
                held = HELD_TYPE.search(declaration)
                if held:
                    problems.append(f"{os.path.relpath(path, src)}:{number}: a window holds a {held.group(1)}: "
                                    f"{declaration}")
    return problems


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    problems = check(argv[1])
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print("No window holds a serial port, the station server or the devices' owner.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
