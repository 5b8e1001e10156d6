#!/usr/bin/env python3
"""Reads the JSON Lines of `ferrule-host --format json` as a consumer would.

Runs the host on a script with --format json, parses every line with the json module and
checks each object: its line and action against the script, a record's tree against its text
form (parsed with xml.etree), a status's meaning. Then it rebuilds the text output from the
objects and compares it with the script's golden file, so that both formats say the same.

  check_json_output.py --host HOST [--emulator=WORD|WORD...] --script NAME.txt
                       --expected FILE -- [host options...]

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
        if isinstance(value, str):
            return value == text and not math.isfinite(float(value))
        single = struct.unpack("f", struct.pack("f", value))[0]
        return single == float(text)
    return False


def check_tree(tree, element, where):
    """The JSON tree of a record against the element its text form parses to."""
    if tree["tag"] != element.tag:
        fail(f"{where}: tag {tree['tag']!r}, the text has {element.tag!r}")
    names = [variable["name"] for variable in tree["variables"]]
    if names != list(element.attrib):
        fail(f"{where}: variables {names}, the text has {list(element.attrib)}")
    for variable in tree["variables"]:
        if not same_value(variable, element.attrib[variable["name"]]):
            fail(f"{where}: {variable} against {element.attrib[variable['name']]!r}")
    children = list(element)
    if len(tree["children"]) != len(children):
        fail(f"{where}: {len(tree['children'])} children, the text has {len(children)}")
    for index, (child, child_element) in enumerate(zip(tree["children"], children)):
        check_tree(child, child_element, f"{where}/{index}")


def text_of(item, where):
    """The text output that one JSON object stands for."""
    if "record" in item:
        check_tree(item["record"], ElementTree.fromstring(item["text"]), where)
        return item["text"]
    if "status" in item:
        if not isinstance(item["status"], int) or item["status"] == 0:
            fail(f"{where}: status {item['status']!r}")
        if not item.get("meaning"):
            fail(f"{where}: a status without its meaning")
        return f"status {item['status']}\n"
    if "handled" in item:
        return "true\n" if item["handled"] else "false\n"
    if "view" in item:
        return f"{item['view']['name']} {item['view']['kind']}\n"
    fail(f"{where}: an object of no known kind: {item}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--script", required=True)
    parser.add_argument("--expected", required=True)
    parser.add_argument("options", nargs="*")
    args = parser.parse_args()

    folder, name = os.path.split(args.script)
    emulator = [word for word in args.emulator.split("|") if word]
    command = emulator + [args.host, "--format", "json"] + args.options + [name]
    run = subprocess.run(command, cwd=folder or ".", capture_output=True, check=False)
    if run.returncode != 0:
        fail(f"{command} exited {run.returncode}: {run.stderr.decode(errors='replace')}")
    with open(args.script, encoding="utf-8") as script:
        script_lines = script.read().splitlines()

    rebuilt = ""
    lines = run.stdout.decode("utf-8").replace("\r\n", "\n").splitlines()
    if not lines:
        fail("no output")
    for number, line in enumerate(lines, 1):
        item = json.loads(line)
        where = f"output line {number}"
        if list(item)[:2] != ["line", "action"]:
            fail(f"{where}: starts with {list(item)[:2]}, not line and action")
        if item["line"] == 0:
            expected_action = "create"
        else:
            expected_action = script_lines[item["line"] - 1].split()[0]
        if item["action"] != expected_action:
            fail(f"{where}: action {item['action']!r} for script line {item['line']}")
        rebuilt += text_of(item, where)

    with open(args.expected, encoding="utf-8") as expected:
        golden = expected.read().replace("\r\n", "\n")
    if rebuilt != golden:
        fail(f"the text rebuilt from the JSON differs from {args.expected}:\n{rebuilt}")
    print(f"{len(lines)} JSON objects read; the text they stand for equals {args.expected}")


if __name__ == "__main__":
    main()
