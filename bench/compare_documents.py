"""Compares the documents and reports of two conversions of the same workbooks
(bench/compare-builds.sh): OUT/old/MODE and OUT/new/MODE, OUT/old-MODE.json and
OUT/new-MODE.json. Prints each difference and a count for each mode."""
import json
from collections import Counter
import sys
import zipfile
from pathlib import Path
from xml.etree import ElementTree

TEXT = "urn:oasis:names:tc:opendocument:xmlns:text:1.0"
TABLE = "urn:oasis:names:tc:opendocument:xmlns:table:1.0"


def cell_text(cell):
    lines = []
    for paragraph in cell.iter("{%s}p" % TEXT):
        lines.append("".join(paragraph.itertext()))
    return "\n".join(lines)


def drawn_texts(data):
    """The texts a metafile draws: each a count of UTF-16 units followed by them."""
    texts = []
    at = 0
    while at + 2 < len(data):
        count = int.from_bytes(data[at:at + 2], "little")
        end = at + 2 + 2 * count
        if 0 < count < 500 and end <= len(data):
            try:
                text = data[at + 2:end].decode("utf-16-le")
            except UnicodeDecodeError:
                text = ""
            if text and all(c.isprintable() or c in "\t\n" for c in text):
                texts.append(text)
                at = end
                continue
        at += 1
    return texts


def what_it_says(path):
    """A table document's rows of cell texts; a picture document's drawn texts."""
    with zipfile.ZipFile(path) as document:
        root = ElementTree.fromstring(document.read("content.xml"))
        rows = [tuple(cell_text(c) for c in row.iter("{%s}table-cell" % TABLE))
                for row in root.iter("{%s}table-row" % TABLE)]
        drawn = []
        for name in document.namelist():
            if name.startswith("Pictures/") and not name.endswith(".png"):
                drawn += drawn_texts(document.read(name))
    return rows, sorted(drawn)


def reports(path):
    sheets = {}
    if not path.exists():
        return sheets
    for line in path.read_text().splitlines():
        record = json.loads(line)
        if record.get("record") != "file":
            continue
        for sheet in record.get("sheets", []):
            sheets[(record["source"], sheet.get("sheet"))] = (sheet.get("outcome"), sheet.get("reason", ""))
        if not record.get("sheets"):
            sheets[(record["source"], None)] = (record.get("outcome"), record.get("reason", ""))
    return sheets


def main(out):
    out = Path(out)
    for mode in ("keep", "plain", "picture"):
        old_docs = {p.relative_to(out / "old" / mode): p for p in (out / "old" / mode).rglob("*.odt")}
        new_docs = {p.relative_to(out / "new" / mode): p for p in (out / "new" / mode).rglob("*.odt")}
        differ = 0
        for name in sorted(set(old_docs) | set(new_docs)):
            if name not in old_docs or name not in new_docs:
                print(f"{mode} {name}: only in the {'new' if name in new_docs else 'old'} run")
                differ += 1
                continue
            old, new = what_it_says(old_docs[name]), what_it_says(new_docs[name])
            if mode == "picture":
                # Of the runs of characters that look like drawn texts, those
                # a table of the sheet holds in either run.
                cells = set()
                for build in ("old", "new"):
                    table = out / build / "plain" / name
                    if table.exists():
                        cells |= {text for row in what_it_says(table)[0] for text in row if text}
                old = (old[0], sorted(t for t in old[1] if t in cells))
                new = (new[0], sorted(t for t in new[1] if t in cells))
            if old != new:
                differ += 1
                for kind, a, b in (("table", old[0], new[0]), ("drawn", old[1], new[1])):
                    if a != b:
                        gone = list((Counter(a) - Counter(b)).elements())
                        came = list((Counter(b) - Counter(a)).elements())
                        print(f"{mode} {name} {kind}: old only {gone[:6]} new only {came[:6]}")
        old_reports, new_reports = reports(out / f"old-{mode}.json"), reports(out / f"new-{mode}.json")
        report_changes = 0
        for key in sorted(set(old_reports) | set(new_reports), key=str):
            if old_reports.get(key) != new_reports.get(key):
                report_changes += 1
                print(f"{mode} report {key}: old {old_reports.get(key)} new {new_reports.get(key)}")
        print(f"{mode}: {len(new_docs)} documents ({len(old_docs)} before), {differ} differ; "
              f"{sum(1 for v in new_reports.values() if v[1])} sheets reported "
              f"({sum(1 for v in old_reports.values() if v[1])} before), {report_changes} reports changed")


if __name__ == "__main__":
    main(sys.argv[1])
