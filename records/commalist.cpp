/*
 * Splits at each comma and trims each piece; "a,b," gives a and b, "a, ,b" gives a, an empty piece
 * and b.
 */
#include "records/commalist.h"

namespace vm {

QStringList SplitCommaList(const QString& text)
{
    QStringList pieces;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype comma = text.indexOf(u',', start);
        if (comma < 0)
            comma = text.size();
        pieces.append(text.mid(start, comma - start).trimmed());
        start = comma + 1;
    }
    return pieces;
}

} // namespace vm
