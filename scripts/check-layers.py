#!/usr/bin/env python3
"""Checks that the code keeps its layer order.

The order, from the bottom, is the table LAYERS below (docs/architecture.md explains it). A file
may include headers of its own folder and of folders in lower rows only: an include of a folder in
a higher row (upward) or in the same row (sideways) fails, with its file and line. The libraries
of src/CMakeLists.txt must declare the same order: each links only libraries of lower rows, links
(directly or through them) every folder its sources include, and no CMake file holds a link group.

Usage: scripts/check-layers.py [--root DIR]   (DIR: the repository, by default this script's parent)
Exit status 0 when the order holds, 1 with one line per fault otherwise.
"""
import argparse
import os
import re
import sys

# The one layer table: each row may use the rows above it, never its own row's other folders.
# "engine" is engine/; every other name is a folder under src/.
LAYERS = [
    ["engine"],
    ["services"],
    ["control"],
    ["data", "widgets"],
    ["battle", "rules"],
    ["views", "startup"],
    ["app"],
]

# Headers the build writes (build/generated); they hold build settings and sit below everything.
GENERATED = {"BuildSettings.h"}

# Libraries of the engine layer other than varno_engine itself.
ENGINE_LIBRARIES = {"varno_engine", "varno_testing", "varno_window"}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LINKS = re.compile(r"target_link_libraries\s*\(\s*(\w+)([^)]*)\)", re.S)
BUILD_DIRS = re.compile(r"^build")

RANK = {folder: row for row, folders in enumerate(LAYERS) for folder in folders}


def folder_of(root, path):
    """The layer folder of a repository file, or None when it is outside engine/ and src/."""
    rel = os.path.relpath(path, root).split(os.sep)
    if rel[0] == "engine":
        return "engine"
    if rel[0] == "src" and len(rel) > 2:
        return rel[1]
    return None


def target_folder(root, source, name):
    """The layer folder an include names; "" for a generated header, None for one outside the
    repository (a library's header written with quotes)."""
    if name in GENERATED:
        return ""
    for base in (os.path.dirname(source), root, os.path.join(root, "src")):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            return folder_of(root, candidate)
    first = name.split("/")[0]
    if first in RANK:
        return first  # a header that is not there yet still names its layer
    return None


def sources(root):
    for top in ("engine", "src"):
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for f in sorted(filenames):
                if f.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(dirpath, f)


def check_includes(root, faults):
    """Every include against the table; returns the folders each folder includes."""
    used = {}
    for path in sources(root):
        here = folder_of(root, path)
        rel = os.path.relpath(path, root)
        if here not in RANK:
            faults.append("%s:1: folder src/%s is not in the layer table" % (rel, here))
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            for line_no, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                there = target_folder(root, path, m.group(1))
                if not there or there == here:
                    continue
                if there not in RANK:
                    faults.append('%s:%d: includes "%s" of src/%s, a folder not in the layer table'
                                  % (rel, line_no, m.group(1), there))
                    continue
                used.setdefault(here, set()).add(there)
                if RANK[there] > RANK[here]:
                    faults.append('%s:%d: includes "%s": %s is above %s (upward)'
                                  % (rel, line_no, m.group(1), there, here))
                elif RANK[there] == RANK[here]:
                    faults.append('%s:%d: includes "%s": %s and %s share a layer (sideways)'
                                  % (rel, line_no, m.group(1), there, here))
    return used


def library_folder(name):
    if name in ENGINE_LIBRARIES:
        return "engine"
    if name.startswith("varno_") and name[len("varno_"):] in RANK:
        return name[len("varno_"):]
    return None


def cmake_files(root):
    for dirpath, dirnames, filenames in os.walk(root):
        if dirpath == root:
            dirnames[:] = [d for d in dirnames if not BUILD_DIRS.match(d) and not d.startswith(".")]
        dirnames.sort()
        for f in sorted(filenames):
            if f == "CMakeLists.txt" or f.endswith(".cmake"):
                yield os.path.join(dirpath, f)


def check_links(root, used, faults):
    links = {}
    for path in cmake_files(root):
        rel = os.path.relpath(path, root)
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for line_no, line in enumerate(text.splitlines(), 1):
            if "LINK_GROUP" in line and not line.lstrip().startswith("#"):
                faults.append("%s:%d: a link group: the layers link one way, none is needed" % (rel, line_no))
        for m in LINKS.finditer(text):
            here = library_folder(m.group(1))
            if here is None:
                continue
            line_no = text.count("\n", 0, m.start()) + 1
            for lib in re.findall(r"varno_\w+", m.group(2)):
                there = library_folder(lib)
                if there is None:
                    continue
                links.setdefault(here, set()).add(there)
                if there != here and RANK[there] >= RANK[here]:
                    faults.append("%s:%d: %s links %s, which is not below it" % (rel, line_no, m.group(1), lib))

    def reach(folder, seen):
        for there in links.get(folder, ()):
            if there not in seen:
                seen.add(there)
                reach(there, seen)
        return seen

    for here in sorted(used):
        if here == "engine":
            continue
        # Includes that go against the table are reported above already.
        below = {there for there in used[here] if RANK[there] < RANK[here]}
        missing = sorted(below - reach(here, set()))
        for there in missing:
            faults.append("src/CMakeLists.txt: varno_%s does not link %s, which src/%s includes"
                          % (here, "varno_" + there if there != "engine" else "varno_engine", here))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    root = os.path.abspath(parser.parse_args().root)
    faults = []
    used = check_includes(root, faults)
    check_links(root, used, faults)
    for fault in faults:
        print(fault)
    if faults:
        print("layer order: %d fault(s); the table is in scripts/check-layers.py" % len(faults))
        return 1
    print("layer order: holds")
    return 0


if __name__ == "__main__":
    sys.exit(main())
