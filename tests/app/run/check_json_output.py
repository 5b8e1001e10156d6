#!/usr/bin/env python3
"""Reads the JSON Lines of `ferrule-host --format json` as a consumer would.

Runs the host on a script with --format json, parses every line with the json module and
checks each object: its line and action against the script, a record's tree against its text
form (parsed with xml.etree), each variable's value against its text, a float as the shortest
decimal of its single-precision value, a status's meaning, the view and value of an action
that prints nothing in text, and that every script line that ran gave an object. Then it
rebuilds the text output from the objects and compares it with the script's golden file, so
that both formats say the same.

With --exit N (not 0) the session must stop with a script error: the last object is the error
({"line", "error", "text", "exit": N}), its text is the message of standard error, no line at
or after it ran, and when the script was refused before it ran (a line that does not parse)
the error is the only object. A failure before the script starts (the settings file, the
script file, the plug-in) is an error of line 0 and the only object; its text is what
standard error says after the program's name.

  check_json_output.py --host HOST [--emulator=WORD|WORD...] --script NAME.txt
                       [--expected FILE] [--exit N] -- [host options...]

The emulator's words are joined by "|" in one argument, since they may start with "-".
"""
import argparse
import json
import math
import os
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree


def fail(message):
    sys.exit("check_json_output: " + message)


# The kinds of error found before a line runs: a file script that has one runs nothing.
PARSE_ERRORS = {"bad line", "unknown action", "missing argument", "too many arguments",
                "bad value"}

# The kinds of error before the script starts, on line 0: nothing ran.
START_ERRORS = {"settings", "script file", "plug-in"}


class JsonFloat(float):
    """A JSON number with a fraction or exponent, and the text it was written as."""

    def __new__(cls, text):
        number = super().__new__(cls, text)
        number.raw = text
        return number


def single(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def shortest_decimal(value):
    """The fewest significant digits that read back to the same single-precision value."""
    for digits in range(1, 10):
        text = "%.*g" % (digits, value)
        if single(float(text)) == value:
            return text
    fail(f"no decimal of 9 digits reads back to {value!r}")


def same_float(value, text):
    """A JSON float against its text form: the same single, written as its shortest decimal."""
    if isinstance(value, str):
        return value == text and not math.isfinite(float(value))
    expected = single(float(text))
    return single(value) == expected and float(value) == float(shortest_decimal(expected))


def fourcc_value(text, kind):
    """The integer a text-form value spells: decimal, or a FourCC literal 'abcd'."""
    if len(text) == 6 and text[0] == "'" and text[-1] == "'":
        value = int.from_bytes(text[1:5].encode("latin-1"), "big")
        if kind == "int32" and value >= 2**31:
            value -= 2**32
        return value
    return int(text)


def same_value(variable, text):
    kind, value = variable["type"], variable["value"]
    if kind == "string":
        return isinstance(value, str) and value == text
    if kind == "bool":
        return isinstance(value, bool) and text == ("true" if value else "false")
    if kind in ("int32", "uint32"):
        return isinstance(value, int) and not isinstance(value, bool) and \
            value == fourcc_value(text, kind)
    if kind == "float":
        return same_float(value, text)
    return False


def check_tree(tree, element, where):
    """The JSON tree of a record against the element its text form parses to."""
    if tree["tag"] != element.tag:
        fail(f"{where}: tag {tree['tag']!r}, the text has {element.tag!r}")
    names = [variable["name"] for variable in tree["variables"]]
    if names != list(element.attrib):
        fail(f"{where}: variables {names}, the text has {list(element.attrib)}")
    for variable in tree["variables"]:
        if variable.get("text") != element.attrib[variable["name"]]:
            fail(f"{where}: {variable} has not the text form's {element.attrib[variable['name']]!r}")
        if not same_value(variable, element.attrib[variable["name"]]):
            fail(f"{where}: {variable} against {element.attrib[variable['name']]!r}")
    children = list(element)
    if len(tree["children"]) != len(children):
        fail(f"{where}: {len(tree['children'])} children, the text has {len(children)}")
    for index, (child, child_element) in enumerate(zip(tree["children"], children)):
        check_tree(child, child_element, f"{where}/{index}")


def rest_after(line, words):
    """The rest of a script line after its first `words` words (blanks at its end dropped)."""
    rest = line.strip(" \t\r")
    for _ in range(words):
        rest = rest.split(None, 1)[1] if len(rest.split(None, 1)) > 1 else ""
    return rest


def check_done(item, script_line, where):
    """An action that prints nothing in text: its view and value as the script line gave them."""
    words = script_line.split()
    action = words[0]
    expected = {"line": item["line"], "action": action}
    if action in ("type", "choose", "slide", "click", "set"):
        expected["view"] = words[1]
    if action == "type":
        expected["value"] = rest_after(script_line, 2)
    elif action == "choose":
        expected["value"] = int(words[2])
    elif action == "set":
        expected["key"] = words[2]
        expected["value"] = rest_after(script_line, 3)
    elif action == "apply":
        expected["file"] = rest_after(script_line, 1)
    elif action == "create" and len(words) > 1:
        expected["flags"] = int(words[1], 0)
    if action == "slide":
        if not same_float(item.get("value"), words[2]):
            fail(f"{where}: slide value {item.get('value')!r} for {words[2]!r}")
        expected["value"] = item["value"]
    if action == "click" and isinstance(item.get("command"), str) and item["command"]:
        expected["command"] = item["command"]  # the control's own, which the script can't say
    if item != expected:
        fail(f"{where}: {item}, the script line says {expected}")


def text_of(item, script_line, where):
    """The text output that one JSON object stands for."""
    action = item["action"]
    if "status" in item:
        if not isinstance(item["status"], int) or item["status"] == 0:
            fail(f"{where}: status {item['status']!r}")
        if not item.get("meaning"):
            fail(f"{where}: a status without its meaning")
        return f"status {item['status']}\n"
    if action in ("get", "show"):
        if action == "show" and item.get("view") != script_line.split()[1]:
            fail(f"{where}: show names the view {item.get('view')!r}")
        check_tree(item["record"], ElementTree.fromstring(item["text"]), where)
        return item["text"]
    if action == "command":
        return "true\n" if item["handled"] else "false\n"
    if action == "views" and "view" in item:
        return f"{item['view']['name']} {item['view']['kind']}\n"
    if item["line"] == 0:
        fail(f"{where}: an object of no known kind: {item}")
    check_done(item, script_line, where)
    return ""


def check_error(item, stderr, script_name, exit_status, where):
    """The error object against the message on standard error."""
    if list(item) != ["line", "error", "text", "exit"] or item["exit"] != exit_status:
        fail(f"{where}: not the error object of exit {exit_status}: {item}")
    if (item["line"] == 0) != (item["error"] in START_ERRORS):
        fail(f"{where}: an error {item['error']!r} on line {item['line']}")
    prefix = "ferrule-host: "
    if item["line"] > 0:
        prefix += f"{script_name}:{item['line']}: "
    message = prefix + item["text"] + "\n"
    if not ("\n" + stderr).endswith("\n" + message):
        fail(f"{where}: error text {item['text']!r}, standard error says {stderr!r}")


def action_lines(script_lines):
    """The numbers of the lines that hold an action."""
    return [number for number, line in enumerate(script_lines, 1)
            if line.split() and not line.split()[0].startswith("#")]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--script", required=True)
    parser.add_argument("--expected")
    parser.add_argument("--exit", type=int, default=0)
    parser.add_argument("options", nargs="*")
    args = parser.parse_args()

    folder, name = os.path.split(args.script)
    emulator = [word for word in args.emulator.split("|") if word]
    command = emulator + [args.host, "--format", "json"] + args.options + [name]
    run = subprocess.run(command, cwd=folder or ".", capture_output=True, check=False)
    stderr = run.stderr.decode(errors="replace").replace("\r\n", "\n")
    if run.returncode != args.exit:
        fail(f"{command} exited {run.returncode}, not {args.exit}: {stderr}")
    script_lines = []
    if args.exit == 0 or os.path.exists(args.script):
        with open(args.script, encoding="utf-8") as script:
            script_lines = script.read().splitlines()

    lines = run.stdout.decode("utf-8").replace("\r\n", "\n").splitlines()
    if not lines:
        fail("no output")
    items = [json.loads(line, parse_float=JsonFloat) for line in lines]
    ran_to = len(script_lines)
    if args.exit != 0:
        error = items.pop()
        check_error(error, stderr, name, args.exit, f"output line {len(lines)}")
        ran_to = 0 if error["error"] in PARSE_ERRORS | START_ERRORS else error["line"] - 1
        if ran_to == 0 and items:
            fail(f"the script was refused on line {error['line']}, yet {len(items)} objects came")

    rebuilt = ""
    seen_lines = set()
    for number, item in enumerate(items, 1):
        where = f"output line {number}"
        if list(item)[:2] != ["line", "action"]:
            fail(f"{where}: starts with {list(item)[:2]}, not line and action")
        if item["line"] > ran_to:
            fail(f"{where}: line {item['line']} ran, after the error")
        script_line = script_lines[item["line"] - 1] if item["line"] > 0 else "create"
        if item["action"] != script_line.split()[0]:
            fail(f"{where}: action {item['action']!r} for script line {item['line']}")
        rebuilt += text_of(item, script_line, where)
        seen_lines.add(item["line"])
    silent = [number for number in action_lines(script_lines) if number <= ran_to
              and number not in seen_lines]
    if silent:
        fail(f"script lines {silent} ran and gave no object")

    if args.expected:
        with open(args.expected, encoding="utf-8") as expected:
            golden = expected.read().replace("\r\n", "\n")
        if rebuilt != golden:
            fail(f"the text rebuilt from the JSON differs from {args.expected}:\n{rebuilt}")
    print(f"{len(lines)} JSON objects read and checked against {args.script}")


if __name__ == "__main__":
    main()
