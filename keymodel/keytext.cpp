/*
 * Draws one text in its own font and colour, then puts the previous font and pen back.
 */
#include "keymodel/keytext.h"

#include "keymodel/interfacedc.h"

namespace vm {

void DrawKeyText(CInterfaceDC& dc, const QString& text, const QRect& rect, int flags, const QFont& font,
                 const QColor& colour)
{
    const QFont oldFont = dc.SelectFont(font);
    const QPen oldPen = dc.SelectPen(QPen(colour));
    dc.DrawText(text, rect, flags);
    dc.SelectPen(oldPen);
    dc.SelectFont(oldFont);
}

} // namespace vm
