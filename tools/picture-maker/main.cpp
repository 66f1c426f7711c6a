// Draws the pictures the programs name into a build's picture folder, with
// the resource list that compiles them in:
//   picture-maker <desktop|handheld> <folder>
// or every picture of both builds on one sheet, for looking them over:
//   picture-maker --sheet <path>      (writes <path>-1.png, <path>-2.png, ...)
#include "tools/picture-maker/catalogue.h"
#include "tools/picture-maker/style.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <cstdio>
#include <set>

namespace {

// The image is filled with paper before the entry draws, so anything the entry leaves unpainted
// comes out paper-coloured. The painter is ended before the image is returned, so the caller never
// holds an image that is still being painted.
QImage Draw(const pictures::Entry& e)
{
    QImage image(e.size, QImage::Format_RGB32);
    image.fill(pictures::kPaper);
    QPainter p(&image);
    e.draw(p, QRectF(QPointF(0, 0), QSizeF(e.size)));
    p.end();
    return image;
}

// `build` is a bit mask, and only entries whose `builds` mask shares a bit with it are written.
// Any failure returns 1 straight away, and the files written up to that point stay in the folder.
// The resource list is written only once every picture has been written.
int WriteBuild(unsigned build, const char* name, const QDir& folder)
{
    // The folder is created, with any parent folders, only when it does not exist yet.
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "picture-maker: cannot make %s\n", qPrintable(folder.path()));
        return 1;
    }
    std::set<int> seen;
    QString list;
    for (const pictures::Entry& e : pictures::Catalogue()) {
        if (!(e.builds & build))
            continue;
        // The insert fails when the number is already in the set. For example, two desktop entries
        // numbered 12 would stop the run here rather than have the second overwrite 12.png.
        if (!seen.insert(e.number).second) {
            std::fprintf(stderr, "picture-maker: %s has picture %d twice\n", name, e.number);
            return 1;
        }
        const QString file = QStringLiteral("%1.png").arg(e.number);
        if (!Draw(e).save(folder.filePath(file), "PNG")) {
            std::fprintf(stderr, "picture-maker: cannot write %s\n", qPrintable(folder.filePath(file)));
            return 1;
        }
        // Each file is named only by its number, relative to the folder, and the resource list is
        // built up in catalogue order.
        list += QStringLiteral("    <file>%1</file>\n").arg(file);
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier pictures.qrc as it was.
    QSaveFile qrc(folder.filePath(QStringLiteral("pictures.qrc")));
    // The build name becomes the resource prefix, so the desktop build's pictures load as
    // :/pictures/desktop/<number>.png.
    const QByteArray text = QStringLiteral("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/pictures/%1\">\n%2"
                                           "</qresource>\n</RCC>\n")
                                .arg(QLatin1String(name), list)
                                .toUtf8();
    // A short write counts as a failure as well.
    if (!qrc.open(QIODevice::WriteOnly) || qrc.write(text) != text.size() || !qrc.commit()) {
        std::fprintf(stderr, "picture-maker: cannot write %s\n", qPrintable(qrc.fileName()));
        return 1;
    }
    return 0;
}

// Pages of at most 900 pixels, "<path>-1.png", "<path>-2.png", ...
int WriteSheet(const QString& path)
{
    // Pictures are laid out left to right in rows on fixed 1400 by 900 pages. Each row is as tall
    // as its tallest picture, plus a caption strip under it.
    constexpr int width = 1400, height = 900, gap = 10, caption = 14;
    struct Placed {
        QPoint at;
        const pictures::Entry* entry;
    };
    std::vector<std::vector<Placed>> pages(1);
    int x = gap, y = gap, row = 0;
    for (const pictures::Entry& e : pictures::Catalogue()) {
        // The picture would cross the right edge, so it wraps to a new row under the tallest
        // picture of the current one.
        if (x + e.size.width() + gap > width) {
            x = gap;
            y += row + caption + gap;
            row = 0;
        }
        // The picture would not fit above the page's foot, so a new page starts at its top-left
        // corner.
        if (y + e.size.height() + caption + gap > height) {
            pages.emplace_back();
            x = gap;
            y = gap;
            row = 0;
        }
        pages.back().push_back({QPoint(x, y), &e});
        // The step is at least 40 pixels so that a caption has room. A 16-pixel picture moves the
        // next one 50 pixels right.
        x += std::max(e.size.width(), 40) + gap;
        row = std::max(row, e.size.height());
    }
    // A page that cannot be saved is counted, and the remaining pages are still written.
    int failed = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        QImage sheet(width, height, QImage::Format_RGB32);
        sheet.fill(QColor(0x80, 0x88, 0x90));
        QPainter p(&sheet);
        p.setFont(pictures::LabelFont(11));
        for (const Placed& pl : pages[i]) {
            p.drawImage(pl.at, Draw(*pl.entry));
            p.setPen(Qt::white);
            const unsigned b = pl.entry->builds;
            // The caption shows the number, followed by " d" for a desktop-only picture, " h" for
            // any other single build, and nothing when the picture is in both builds.
            const char* builds = b == pictures::Both ? "" : b == pictures::Desktop ? " d" : " h";
            // The caption's baseline sits 2 pixels above the foot of the caption strip under the
            // picture.
            p.drawText(pl.at + QPoint(0, pl.entry->size.height() + caption - 2),
                       QStringLiteral("%1%2").arg(pl.entry->number).arg(QLatin1String(builds)));
        }
        p.end();
        if (!sheet.save(QStringLiteral("%1-%2.png").arg(path).arg(i + 1)))
            ++failed;
    }
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The GUI application object is created before any drawing, because text on a QImage needs its
    // fonts.
    QGuiApplication app(argc, argv);
    // "--sheet" is checked before the build name, so it is never taken for a build.
    if (argc == 3 && QByteArray(argv[1]) == "--sheet")
        return WriteSheet(QString::fromLocal8Bit(argv[2]));
    // A wrong argument count, or a name BuildNamed turns into 0, leads to the usage message and
    // exit code 2.
    const unsigned build = argc == 3 ? pictures::BuildNamed(argv[1]) : 0;
    if (!build) {
        std::fprintf(stderr, "usage: picture-maker <desktop|handheld> <folder>\n       picture-maker --sheet <path>\n");
        return 2;
    }
    return WriteBuild(build, argv[1], QDir(QString::fromLocal8Bit(argv[2])));
}
