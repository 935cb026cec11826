#!/usr/bin/env python3
"""Each catalogue, extracted afresh from the code into a temporary copy:

- no text is unfinished (a new or changed text has no translation yet),
- the copy equals the catalogue in the repository (no text the code no
  longer has, nothing that needs an update),
- a translation keeps its source's %1, %2 and its & shortcut marks.

usage: complete.py <lupdate> <source root> <dirs;...> <options;...> <ts>...
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def messages(path):
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            yield name, message.findtext("source"), message.find("translation")


def check(lupdate, root, dirs, options, ts, work):
    failures = []
    fresh = os.path.join(work, os.path.basename(ts))
    shutil.copyfile(ts, fresh)
    run = subprocess.run([lupdate, *options, *dirs, "-ts", fresh], cwd=root, capture_output=True, text=True)
    if run.returncode != 0:
        return [f"lupdate failed: {run.stderr}"]
    name = os.path.basename(ts)
    for context, source, translation in messages(fresh):
        where = f"{name}: {context}: {source!r}"
        kind = translation.get("type") if translation is not None else "missing"
        text = translation.text or "" if translation is not None else ""
        if kind is not None or not text:
            failures.append(f"{where} is {kind or 'empty'}")
            continue
        for mark in ("%1", "%2", "%3"):
            if (mark in source) != (mark in text):
                failures.append(f"{where}: the translation {text!r} does not keep {mark}")
        if ("&" in source.replace("& ", "")) != ("&" in text.replace("& ", "")):
            failures.append(f"{where}: the translation {text!r} does not keep the shortcut mark")
    with open(ts, encoding="utf-8") as a, open(fresh, encoding="utf-8") as b:
        if a.read() != b.read() and not failures:
            failures.append(f"{name} is not what lupdate makes of the code now")
    return failures


def main():
    lupdate, root, dirs, options, *catalogues = sys.argv[1:]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for ts in catalogues:
            failures += check(lupdate, root, dirs.split(";"), options.split(";"), ts, work)
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        print("Update the catalogues (cmake --build build --target update_translations) and translate every"
              " entry marked unfinished.")
        return 1
    print(f"{len(catalogues)} catalogues complete")
    return 0


sys.exit(main())
