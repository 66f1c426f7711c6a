#pragma once
// Text written for other programs (a spreadsheet opening an export) in the
// code page of the build's language, so that its letters arrive whole: a
// Turkish build writes Windows-1254, a German one Windows-1252. A text that
// code page cannot hold is written as UTF-8 with the byte-order mark
// spreadsheets recognise, and the caller tells the operator so.

#include <QByteArray>
#include <QString>

namespace vm {

// The code page of a build's language code ("tr", "jp"...); the base's
// (GBK) for a code it does not know.
QByteArray ExportCodePage(const QString& languageCode);

struct ExportBytes {
    QByteArray bytes;
    QByteArray codePage; // the language's code page
    QString unheld;      // its characters the code page lacks; empty when bytes are in that code page
};

ExportBytes EncodeForExport(const QString& text, const QString& languageCode);

} // namespace vm
