#!/usr/bin/env python3
"""Finds texts the operator would read that are written in the sources
instead of the string tables, so that every language build shows them in its
language.

A text is reported when a string literal
  - reaches an operator-visible call: a message or input box (the project's
    own or Qt's static QMessageBox calls), a window or control text, a combo
    or list item, a button, a label, a tool tip, the file dialog's labels, a
    wait window's line; or
  - is held in a name (a variable, a constant, an array of texts) that
    reaches such a call: a constant anywhere in the sources, any other name
    in the same file; or
  - reads as words of a sentence (two words or more), wherever it stands:
    a text built in code, converted (QString::fromStdString, fromLatin1...)
    or handed on through functions ends on the screen in ways no call list
    follows; or
  - holds Chinese, Japanese or Korean letters anywhere outside a comment;
and is neither listed in resources/languages/fixed.tsv (texts every language
keeps) nor a text of the string tables standing beside its number (the
fallback of a lookup by number, as LoadStringOr(230, "...") or a table line
{3001, "..."}). A literal that merely equals a table's text is still
reported where it is shown or reads as a sentence: written in the code it
shows in that one language. (A base text in Chinese or Korean kept as a
default that the tables replace, or matched in the key data's folder names,
passes.) Calls that only
log or assert are not looked into. The tables (resources/,
framework/messagetexts.h), the tests and the developers' tools are not
scanned.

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
    r"(\bQMessageBox\s*::\s*\w+|\b(?:AppMessageBox|MessageBox|AfxMessageBox|InputBox|setText|setWindowTitle|"
    r"SetWindowText|SetDlgItemText|SetItemText|setLabelText|setPlaceholderText|setToolTip|setStatusTip|addItem|"
    r"addItems|insertItem|setItemText|AddString|InsertString|AddButton|addButton|setHeaderLabels?|setTitle|"
    r"showMessage|ShowErrorLater|GiveUpLater|FillCombo|QPushButton|QLabel|QCheckBox|QRadioButton|QGroupBox|Open|"
    r"SetLine|SetText|addAction|SetUpReportList|QFileDialog|getText|getItem))\s*\("
)
# Calls that write for the developer only.
quiet = re.compile(r"\b(qWarning|qDebug|qCritical|qInfo|qFatal|Q_ASSERT_X|Q_ASSERT|static_assert)\s*\(")
literal = re.compile(r'(?:u8|u|L)?"((?:[^"\\\n]|\\.)*)"')
words = re.compile(r"(?!mm\b)[A-Za-z]{2,}")  # "mm" is a unit, as on the machine
# Two words with a blank between them: text for a reader, not a name or a key.
sentence = re.compile(r"[A-Za-z]{2,}[.,!?:)]*[ \t]+(?:\\n)*[(\"]*[A-Za-z]{2,}")
# Not words for a reader: style sheets, markup, paths, registry keys, addresses.
markup = re.compile(r"[{}<>=]|\\\\|://")
cjk = re.compile("[\u3040-\u30ff\u3400-\u9fff\uac00-\ud7af\uff00-\uffef]")
# A declaration or assignment that holds what follows: name[...] = ... or name{...}.
holder = re.compile(r"\b([A-Za-z_]\w*)\s*(?:\[\s*\w*\s*\]\s*)*(=(?!=)|\{)")
keywords = {"return", "else", "do", "try", "case", "operator", "namespace", "class", "struct", "enum", "union",
            "public", "private", "protected", "const", "constexpr", "static", "inline"}
# A number and a comma just before a literal: a table line or a lookup's fallback.
beside_number = re.compile(r"\b\d+\s*,\s*(?:[A-Za-z_][\w:]*\s*\(\s*)?(?:u8|u|L)?$")


def strip_comments(text):
    """The text with comments blanked and character literals emptied (line
    breaks kept), string literals intact."""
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
        elif c == "'" and i + 2 < n and not (i > 0 and text[i - 1].isdigit()):  # not 1'000
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            out.append("'" + "".join("\n" if ch == "\n" else " " for ch in text[i + 1 : j]) + "'")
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


def group_end(text, start, opening, closing, stop_at_semicolon=False):
    """The index of the bracket closing the group that opens at text[start],
    or of the first ';' outside any group when stop_at_semicolon."""
    depth = 0
    i = start
    while i < len(text):
        c = text[i]
        if c == '"':
            i += 1
            while i < len(text) and text[i] != '"':
                i += 2 if text[i] == "\\" else 1
        elif c in "({[":
            depth += 1
        elif c in ")}]":
            depth -= 1
            if depth == 0 and not stop_at_semicolon and c == closing:
                return i
            if depth < 0:
                return i
        elif c == ";" and (stop_at_semicolon and depth == 0):
            return i
        elif c == ";" and not stop_at_semicolon and depth == 1 and opening == "{":
            return -1  # a block, not a list of values
        i += 1
    return len(text)


def call_span(text, start):
    """The end of the argument list opening at text[start] == '('."""
    return group_end(text, start, "(", ")")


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
    # The message tables: messagetexts.h and the headers that add their own.
    files = [p for p in sorted((root / "framework").glob("*.h")) if "MessageText k" in p.read_text(encoding="utf-8")]
    for folder in ("desktop", "desktop2", "handheld", "updater"):
        files += sorted((root / "resources" / folder).glob("*.cpp"))
    for path in files:
        if path.exists():
            for m in literal.finditer(strip_comments(path.read_text(encoding="utf-8"))):
                out.add(m.group(1))
    return out


def holders(text):
    """(start, end, name) of each initialiser or assignment in the text."""
    out = []
    for m in holder.finditer(text):
        name = m.group(1)
        if name in keywords or name[0].isdigit():
            continue
        if m.group(2) == "{":
            end = group_end(text, m.end() - 1, "{", "}")
            if end < 0:
                continue
        else:
            end = group_end(text, m.end(), "(", ")", stop_at_semicolon=True)
        out.append((m.end(), end, name))
    return out


def names_in(span_text):
    """The names a call's arguments use as values (not called, not scopes)."""
    return {m.group(1) for m in re.finditer(r"\b([A-Za-z_]\w*)\b(?!\s*(?:\(|::|<))", span_text)}


def is_constant(name):
    return re.match(r"k[A-Z]", name) is not None


class Source:
    def __init__(self, rel, text):
        self.rel = rel
        self.text = text
        self.spans = [(m.end() - 1, call_span(text, m.end() - 1)) for m in sinks.finditer(text)]
        self.quiet = [(m.end() - 1, call_span(text, m.end() - 1)) for m in quiet.finditer(text)]
        self.shown = set()
        for a, b in self.spans:
            self.shown |= names_in(text[a:b])
        # A table walked by a range-for is shown where its element is.
        for m in re.finditer(r"\bfor\s*\([^:;()]*?\b(\w+)\s*:\s*(\w+)\s*\)", text):
            if m.group(1) in self.shown:
                self.shown.add(m.group(2))
        self.holders = holders(text)


def sources():
    for path in sorted(root.rglob("*")):
        rel = path.relative_to(root)
        if path.suffix not in (".cpp", ".h") or rel.parts[0] in skipped or rel.as_posix() == "framework/messagetexts.h":
            continue
        yield Source(rel, strip_comments(path.read_text(encoding="utf-8")))


def findings():
    fixed_list = fixed_lines()
    tables = table_texts()
    files = list(sources())
    shown_constants = {n for f in files for n in f.shown if is_constant(n)}
    used = set()
    found = []
    for f in files:
        text = f.text
        numbered_end = -1  # where the last literal standing beside its number ended
        for m in literal.finditer(text):
            body = m.group(1)
            before = text[max(0, m.start() - 80) : m.start()].rstrip()
            numbered = (beside_number.search(before) is not None) or (
                before.endswith('"') and numbered_end >= 0 and not text[numbered_end : m.start()].strip())
            if numbered:
                numbered_end = m.end()
            if body in fixed_list or escape(unescape(body)) in fixed_list:
                used.add(body)
                used.add(escape(unescape(body)))
                continue
            if numbered and (body in tables or escape(unescape(body)) in tables or not words.search(body)):
                continue
            if any(a < m.start() < b for a, b in f.quiet):
                continue
            line = text.count("\n", 0, m.start()) + 1
            held = [name for a, b, name in f.holders if a <= m.start() < b]
            at_sink = any(a < m.start() < b for a, b in f.spans)
            held_shown = any(n in f.shown or n in shown_constants for n in held) and not markup.search(body)
            if cjk.search(body):
                # A base text kept as a default or matched in the data (a
                # maker's folder) is the tables' own, unless it is shown.
                if at_sink or held_shown or body not in tables:
                    found.append((f.rel, line, body))
            elif not words.search(body):
                continue
            elif at_sink or held_shown or (sentence.search(body) and not markup.search(body)):
                found.append((f.rel, line, body))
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
