// Plays a decoded metafile onto any QPainter (screen image, printer, PDF).
#pragma once

#include <QRectF>
#include <QString>

#include "printing/core/Wmf.h"

class QPainter;

namespace zeznik::printing {

// Draws the document so that its bounds (the placeable header's box, or the window
// the records set) fill the target rectangle, in the painter's current coordinates.
// The painter's state is the same afterwards. Records that refer to missing objects
// or draw nothing visible are passed over.
void PlayWmf(const WmfDocument& document, QPainter& painter, const QRectF& target);

// The text of a text record as Unicode, read in the character set of the font:
// Central European as Windows-1250, the "Symbol" face through its own table, any
// other as Latin-1.
QString MetafileText(const std::string& bytes, const WmfFont& font);

// Draws text with the painter's font and pen at a baseline origin. Text that the
// transform makes very large on an image is filled as outlines (the glyph cache is
// not made for such sizes); on vector devices text stays text. Text too small to
// see is left out.
void DrawTextRun(QPainter& painter, const QPointF& origin, const QString& text);

}  // namespace zeznik::printing
