#pragma once
// Text of the type-specific key drawings: the interface draws text in the
// pen's colour, so font and pen are selected for one text and put back.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class CInterfaceDC;

namespace vm {

void DrawKeyText(CInterfaceDC& dc, const QString& text, const QRect& rect, int flags, const QFont& font,
                 const QColor& colour);

// A device rectangle that, as the class library's, excludes right and bottom.
inline QRect BoxRect(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace vm
