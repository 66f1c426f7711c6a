#!/usr/bin/env python3
"""The literal scan against a small source tree of its own: what it must
report (an operator text written in the code) and what it must let pass."""
import pathlib
import subprocess
import sys
import tempfile

script = pathlib.Path(__file__).resolve().parent.parent / "scripts" / "check-literals.py"

files = {
    "framework/messagetexts.h": 'inline constexpr MessageText kSaved{3001, "Saved."};\n',
    "resources/desktop/strings.cpp": '    {150, "密码不正确"},\n    {57345, "Ready"},\n',
    "resources/languages/fixed.tsv": "# fixed\nCol1\tplaceholder\tcode\n",
    "widgets/planted.cpp": "\n".join([
        'void A() { AppMessageBox(QStringLiteral("The planted text."), MB_OK); }',          # 1 reported
        'void B() { box.setWindowTitle(u"Planted title"); }',                                 # 2 reported
        'void C() { AppMessageBox(Str(150, "密码不正确")); }',                                # a table text
        'void D() { label->setText(QStringLiteral("Col1")); }',                               # fixed
        'void E() { profile.GetString(QStringLiteral("General"), QStringLiteral("Language")); }',  # no sink
        '// AppMessageBox(QStringLiteral("In a comment."));',
        'void F() { FillCombo(*this, 1004, {QStringLiteral("1.0mm"), QStringLiteral("2.5mm")}); }',  # units
        'const QString kTitle = QStringLiteral("키 정보");',                                 # 8 reported
        'void G() { AppMessageBox(\n    QStringLiteral("Across lines."),\n    MB_OK); }',     # 10 reported
        'void H() { AppMessageBox(vm::msg::Text(vm::msg::kSaved)); }',
    ]) + "\n",
    # The forms a text reaches the screen in without a call the scan knows
    # by name at its literal.
    "widgets/planted2.cpp": "\n".join([
        'void I() { QMessageBox::information(this, QStringLiteral("Planted"), QStringLiteral("Information planted.")); }',
        'void J() { QMessageBox::warning(nullptr, {}, "Warning planted."); }',       # 2 reported
        'const char* const kSpeeds[] = {"Slow", "Fast"};',                           # 3 reported, fed to addItem below
        'void K(QComboBox* c) { for (int i = 0; i < 2; ++i) c->addItem(QString::fromUtf8(kSpeeds[i])); }',
        'void L(QLabel* l) { const std::string note = "Note"; l->setText(QString::fromStdString(note)); }',  # 5
        'QString M() { return QString::fromStdString(std::string("Held in a string.")); }',  # 6 reported
        'void N(QLabel* l) { const QString text = QStringLiteral("Ready"); l->setText(text); }',  # 7: a table text, held
        'void O(QWidget* w) { w->setStatusTip(QStringLiteral("Ready")); }',         # 8: a table text, shown
        'const char* kLevels[] = {"Low", "High"};',                                 # 9 reported, walked below
        'void P(QComboBox* c) { for (const char* level : kLevels) c->addItem(QString::fromLatin1(level)); }',
        'void Q() { const QString section = QStringLiteral("MACHINING"); profile.GetString(section, QStringLiteral("PORT")); }',
        'void R() { AppMessageBox(LoadStringOr(57345, QStringLiteral("Ready"))); }',  # beside its number
        'void S() { qWarning("Could not open the port %s", name); }',              # for the developer
        'void T(QWidget* w) { w->setStyleSheet(QStringLiteral("QLabel { color: red; }")); }',
    ]) + "\n",
}
expected = [
    'widgets/planted.cpp:1: "The planted text."',
    'widgets/planted.cpp:2: "Planted title"',
    'widgets/planted.cpp:8: "키 정보"',
    'widgets/planted.cpp:10: "Across lines."',
    'widgets/planted2.cpp:1: "Planted"',
    'widgets/planted2.cpp:1: "Information planted."',
    'widgets/planted2.cpp:2: "Warning planted."',
    'widgets/planted2.cpp:3: "Slow"',
    'widgets/planted2.cpp:3: "Fast"',
    'widgets/planted2.cpp:5: "Note"',
    'widgets/planted2.cpp:6: "Held in a string."',
    'widgets/planted2.cpp:7: "Ready"',
    'widgets/planted2.cpp:8: "Ready"',
    'widgets/planted2.cpp:9: "Low"',
    'widgets/planted2.cpp:9: "High"',
]

with tempfile.TemporaryDirectory() as root:
    for name, text in files.items():
        path = pathlib.Path(root) / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
    run = subprocess.run([sys.executable, str(script), root], capture_output=True, text=True)
    found = [line for line in run.stdout.splitlines() if line.startswith("widgets/")]
    ok = run.returncode == 1 and found == expected
    if not ok:
        print("exit", run.returncode)
        print("found:\n  " + "\n  ".join(found))
        print("expected:\n  " + "\n  ".join(expected))
    sys.exit(0 if ok else 1)
