#!/usr/bin/env python3
"""Finds texts the operator would read that are written in the sources
instead of the string tables, so that every language build shows them in its
language.

A text is reported when a string literal with words in it
  - reaches an operator-visible call: a message or input box, a window or
    control text, a combo or list item, a button, a label, a tool tip, the
    file dialog's labels, a wait window's line; or
  - holds Chinese, Japanese or Korean letters anywhere outside a comment;
and is neither a text of the string tables (a fallback beside its number, a
name the data and the tables share) nor listed in
resources/languages/fixed.tsv (texts every language keeps). The tables
(resources/, framework/messagetexts.h), the tests and the developers' tools
are not scanned. Texts put together in a variable before they reach the
screen are not seen.

  check-literals.py [root]     prints each finding as path:line: "text" and
                               exits 1 when there is one
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
skipped = ("build", "tests", "resources", "tools", ".git")

# Calls whose text argument the operator reads.
sinks = re.compile(
    r"\b(AppMessageBox|MessageBox|AfxMessageBox|InputBox|setText|setWindowTitle|SetWindowText|SetDlgItemText|"
    r"SetItemText|setLabelText|setPlaceholderText|setToolTip|setStatusTip|addItem|addItems|insertItem|"
    r"setItemText|AddString|InsertString|AddButton|addButton|setHeaderLabels?|setTitle|showMessage|"
    r"ShowErrorLater|GiveUpLater|FillCombo|QPushButton|QLabel|QCheckBox|QRadioButton|QGroupBox|Open|SetLine|SetText)\s*\("
)
literal = re.compile(r'(?:u8|u|L)?"((?:[^"\\\n]|\\.)*)"')
words = re.compile(r"(?!mm\b)[A-Za-z]{2,}")  # "mm" is a unit, as on the machine
cjk = re.compile("[\u3040-\u30ff\u3400-\u9fff\uac00-\ud7af\uff00-\uffef]")


def strip_comments(text):
    """The text with comments blanked (line breaks kept), literals intact."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            out.append(text[i : j + 1])
            i = j + 1
        elif c == "'" and i + 2 < n:
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i : j + 1])
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("".join("\n" if ch == "\n" else " " for ch in text[i:j]))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def call_span(text, start):
    """The end of the argument list opening at text[start] == '('."""
    depth = 0
    i = start
    while i < len(text):
        c = text[i]
        if c == '"':
            i += 1
            while i < len(text) and text[i] != '"':
                i += 2 if text[i] == "\\" else 1
        elif c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
            if depth == 0:
                return i
        i += 1
    return len(text)


def unescape(text):
    return text.replace("\\n", "\n").replace("\\r", "\r").replace("\\t", "\t").replace('\\"', '"').replace("\\\\", "\\")


def escape(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\r", "\\r").replace("\t", "\\t")


def fixed_lines():
    """The texts of fixed.tsv, each with whether it is marked as one of the
    sources ("code" in its third column) rather than of the tables."""
    path = root / "resources" / "languages" / "fixed.tsv"
    out = {}
    for line in path.read_text(encoding="utf-8").split("\n"):
        if line and not line.startswith("#"):
            columns = line.split("\t")
            out[columns[0]] = len(columns) > 2 and columns[2] == "code"
    return out


def table_texts():
    """Every text of the programs' string tables and templates."""
    out = set()
    files = [root / "framework" / "messagetexts.h"]
    for folder in ("desktop", "desktop2", "handheld", "updater"):
        files += sorted((root / "resources" / folder).glob("*.cpp"))
    for path in files:
        if path.exists():
            for m in literal.finditer(strip_comments(path.read_text(encoding="utf-8"))):
                out.add(m.group(1))
    return out


def findings():
    fixed_list = fixed_lines()
    fixed = set(fixed_list) | table_texts()
    used = set()
    found = []
    for path in sorted(root.rglob("*")):
        rel = path.relative_to(root)
        if path.suffix not in (".cpp", ".h") or rel.parts[0] in skipped or rel.as_posix() == "framework/messagetexts.h":
            continue
        text = strip_comments(path.read_text(encoding="utf-8"))
        spans = []
        for m in sinks.finditer(text):
            spans.append((m.end() - 1, call_span(text, m.end() - 1)))
        for m in literal.finditer(text):
            body = m.group(1)
            if body in fixed or escape(unescape(body)) in fixed:
                used.add(body)
                continue
            line = text.count("\n", 0, m.start()) + 1
            if cjk.search(body):
                found.append((rel, line, body))
            elif words.search(body) and any(a < m.start() < b for a, b in spans):
                found.append((rel, line, body))
    for text, code in fixed_list.items():
        if code and text not in used:
            found.append((pathlib.Path("resources/languages/fixed.tsv"), 0, text + " (marked code, found nowhere)"))
    return found


def main():
    found = findings()
    for rel, line, body in found:
        print(f'{rel}:{line}: "{body}"')
    if found:
        print(f"{len(found)} texts outside the string tables: give each a number in the tables, "
              "or list it in resources/languages/fixed.tsv with why")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
