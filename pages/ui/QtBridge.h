// The page model meets Qt here: Windows-1250 text to QString and back, the model's
// fonts and colours as QFont and QColor, and the font families the pages name.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string>
#include <string_view>

#include "pages/core/PageModel.h"

namespace zeznik::pages::ui {

// Engine text (Windows-1250) to Qt and back.
QString ToQt(std::string_view cp1250);
std::string FromQt(const QString& text);

// Page text for showing: the line breaks the pages write (LF CR, CR LF, lone CR) as one "\n".
QString DisplayText(std::string_view cp1250);
// DisplayText for a word-wrapped page text: the space inside an amount ("1 990,86")
// and before its currency ("86 zł") does not break, so an amount stays on one line.
QString PageDisplayText(std::string_view cp1250);

// Pixel size of a point size at the pages' 96 dpi, rounded as the original layout did.
int PointsToPixels(int points);

// The size the desktop wants its texts in, in points: the application font's, 9 at
// least (the size the pages were designed around).
double DesktopTextPoints();

// The model's font as a QFont: the family as the page names it (resolved through the
// substitutes below). The size is the design's or the desktop's, whichever is larger (a
// heading already larger keeps its size), in pixels of the pages' 96 dpi, so that the
// layout measures the text it shows.
QFont ToQFont(const Font& font);
// A font of the windows, given in pixels as their designs give it.
QFont WindowFont(const char* face, int pixels, bool bold = false);

// A Windows colour value (red in the low byte) as a QColor.
QColor ToQColor(Colour colour);

// Makes Calibri, Arial, Tahoma and MS Sans Serif resolve to the installed
// metric-compatible families (Carlito, Liberation Sans, DejaVu Sans). Call once after
// the QGuiApplication exists, before the first page or window is built.
void InstallFontSubstitutes();

}  // namespace zeznik::pages::ui
