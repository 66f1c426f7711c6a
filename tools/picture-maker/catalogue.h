#pragma once
// Every picture the programs name that is drawn here, one line each (a
// clamping instruction one line for both builds): its number, the builds that
// carry it, its size in pixels (the largest control that shows it; smaller
// controls scale it down) and how it is drawn.

#include <QRectF>
#include <QSize>

#include <functional>
#include <vector>

class QPainter;

namespace pictures {

enum Build : unsigned { Desktop = 1u << 0, Handheld = 1u << 1, Both = Desktop | Handheld };

using Drawing = std::function<void(QPainter&, const QRectF&)>;

struct Entry {
    int number;
    unsigned builds;
    QSize size;
    Drawing draw;
};

const std::vector<Entry>& Catalogue();
// The build a name stands for ("desktop", "handheld"), or 0.
unsigned BuildNamed(const char* name);

} // namespace pictures
