#!/usr/bin/env python3
"""The include rules of the layers, over the repository's C and C++ sources.

Fails, naming each file and line, on:
  - an include that climbs a folder ("../"), anywhere;
  - an include of a plug-in layer (plugin/, panel/, packetizer/) from bench/ or fuzz/ that is
    not one of the layer's public headers (LAYER/include/LAYER/NAME);
  - an include from app/ of anything but a room of app/ or the host's headers (sill/, loom/,
    sdk/): the reference host knows the plug-in only at run time;
  - a room of app/ that includes a room of its own level or above (ROOM_LEVELS).

Usage: check_includes.py REPOSITORY_ROOT
"""

import pathlib
import re
import sys

# The rooms of app/, bottom to top: a room includes only rooms of a lower level.
ROOM_LEVELS = {
    "text": 0,
    "command": 1,
    "loader": 1,
    "process": 2,
    "session": 2,
    "info": 2,
    "script": 3,
    "startup": 3,
    "run": 4,
    "validate": 4,
    "serve": 4,
    "engine": 5,
    "cli": 6,
}
PLUGIN_LAYERS = ("plugin", "panel", "packetizer")
HOST_FOLDERS = ("sill", "loom", "sdk")
SOURCE_SUFFIXES = {".c", ".cc", ".cpp", ".h", ".hpp"}
SKIPPED_FOLDERS = {".git", "build", "node_modules"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def sources(root):
    for path in sorted(root.rglob("*")):
        relative = path.relative_to(root)
        if path.suffix in SOURCE_SUFFIXES and not SKIPPED_FOLDERS.intersection(relative.parts):
            yield relative


def includes(root, relative):
    text = (root / relative).read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), start=1):
        match = INCLUDE.match(line)
        if match:
            yield number, match.group(1)


def is_public_header(root, spelled):
    layer, _, name = spelled.partition("/")
    return (root / layer / "include" / layer / name).is_file()


def app_include_problem(room, spelled):
    folder = spelled.split("/", 1)[0]
    if "/" not in spelled or (folder not in ROOM_LEVELS and folder not in HOST_FOLDERS):
        return "app/ includes only its rooms (\"room/file.h\") and sill/, loom/, sdk/"
    if folder in ROOM_LEVELS and folder != room and ROOM_LEVELS[folder] >= ROOM_LEVELS[room]:
        return f"room {room}/ includes {folder}/, which is not below it"
    return None


def problem(root, relative, spelled):
    top = relative.parts[0]
    if spelled.startswith("../") or "/../" in spelled:
        return "an include climbs a folder; name the header from an include root"
    if top == "app":
        room = relative.parts[1] if len(relative.parts) > 2 else None
        if room not in ROOM_LEVELS:
            return f"{relative.parent} is no room of the table ROOM_LEVELS"
        return app_include_problem(room, spelled)
    if top in ("bench", "fuzz") and spelled.split("/", 1)[0] in PLUGIN_LAYERS:
        if not is_public_header(root, spelled):
            return f"{spelled} is not a public header of its layer"
    return None


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root = pathlib.Path(argv[1])
    failures = 0
    for relative in sources(root):
        for number, spelled in includes(root, relative):
            message = problem(root, relative, spelled)
            if message:
                print(f'{relative}:{number}: "{spelled}": {message}')
                failures += 1
    if failures:
        print(f"{failures} include(s) break the layers' rules")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
