#!/usr/bin/python3
"""Fails when an include or a link runs against the folder order of CMakeLists.txt.

The subsystem folders are listed in dependency order (SURVEY_FOLDERS): a folder may use the ones
before it, never one after it. Inside a folder, the engine (the folder's own sources) never uses
widgets: neither its own ui/ sub-folder nor another folder's. The check reads the sources and the
folders' CMakeLists.txt only, so it runs before anything is built.

Usage: check-layering.py [source root]   (prints every offence, exit status 1 when there is one)
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
LIBRARY = re.compile(r'survey_add_library\(\s*(\w+)(.*?)\)\s*$', re.DOTALL | re.MULTILINE)
KEYWORDS = {"DEPS", "UI_DEPS"}


def folder_order(root):
    text = (root / "CMakeLists.txt").read_text(encoding="utf-8")
    match = re.search(r'set\(SURVEY_FOLDERS\s+([^)]*)\)', text)
    if not match:
        sys.exit("check-layering: SURVEY_FOLDERS not found in CMakeLists.txt")
    return match.group(1).split()


def layer_of(path_text, rank):
    """(folder, is_ui) for a path such as "sounder/printing/ui/print_job.h"; None outside the folders."""
    parts = path_text.split("/")
    if parts[0] not in rank:
        return None
    return parts[0], "ui" in parts[1:-1]


def include_offences(root, folders, rank):
    for folder in folders:
        for source in sorted((root / folder).rglob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            user = layer_of(source.relative_to(root).as_posix(), rank)
            text = source.read_text(encoding="utf-8", errors="replace")
            for included in INCLUDE.findall(text):
                used = layer_of(included, rank)
                if used is None:
                    continue
                where = f"{source.relative_to(root)}: includes \"{included}\""
                if rank[used[0]] > rank[user[0]]:
                    yield f"{where}, a folder that comes after {user[0]}"
                elif used[1] and not user[1]:
                    yield f"{where}, a widget, from engine code"


def link_offences(root, folders, rank):
    for folder in folders:
        cmake = root / folder / "CMakeLists.txt"
        if not cmake.exists():
            continue
        for name, arguments in LIBRARY.findall(cmake.read_text(encoding="utf-8")):
            section = None
            for word in arguments.split():
                if word in KEYWORDS:
                    section = word
                    continue
                target = word[:-3] if word.endswith("_ui") else word
                if target not in rank:
                    continue
                where = f"{folder}/CMakeLists.txt: {name} links {word}"
                if rank[target] > rank[folder]:
                    yield f"{where}, a folder that comes after {folder}"
                elif section == "DEPS" and word.endswith("_ui"):
                    yield f"{where}, widgets, into the engine library"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    folders = [f for f in folder_order(root) if (root / f).is_dir()]
    rank = {folder: index for index, folder in enumerate(folders)}
    offences = list(include_offences(root, folders, rank)) + list(link_offences(root, folders, rank))
    for offence in offences:
        print(offence)
    if offences:
        print(f"check-layering: {len(offences)} use(s) against the folder order")
        return 1
    print(f"check-layering: {len(folders)} folders, every include and link follows their order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
