// Text measuring with the fonts the widgets use.
#include "pages/ui/QtMeasurer.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "pages/ui/QtBridge.h"

namespace zeznik::pages::ui {

// Measures one unwrapped line in pixels: the Font becomes a QFont and the text goes through
// DisplayText, the same transformation WrappedHeight applies, so widths and heights are taken from
// the same string.
int QtTextMeasurer::TextWidth(std::string_view text, const Font& font) const {
    return QFontMetrics(ToQFont(font)).horizontalAdvance(DisplayText(text));
}

int QtTextMeasurer::WrappedHeight(std::string_view text, const Font& font, int width) const {
    const QFontMetrics metrics(ToQFont(font));
    const QString shown = DisplayText(text);
    // An empty label still takes one line, as an auto-sized label does.
    if (shown.isEmpty()) return metrics.height();
    // A width below 1 is raised to 1, so a zero or negative width still gives a height. The box is
    // 1 << 24 pixels tall so it never limits how many wrapped lines are counted. Only the height
    // of the returned rectangle is used.
    const QRect bounds = metrics.boundingRect(QRect(0, 0, std::max(1, width), 1 << 24),
                                              Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, shown);
    return bounds.height();
}

int QtTextMeasurer::HtmlHeight(std::string_view html, int width) const {
    // Empty HTML takes no height at all, unlike an empty plain label, which still takes one line.
    if (html.empty()) return 0;
    QTextDocument document;
    // Uses the same default font and margin as the shown HTML element, so the measured height
    // matches the drawn one.
    ConfigureHtmlDocument(document);
    document.setHtml(ToQt(html));
    document.setTextWidth(std::max(1, width));
    // The layout height can be fractional, so it is rounded up: 31.2 becomes 32. Rounding down
    // would cut off the bottom of the last line.
    return static_cast<int>(std::ceil(document.size().height()));
}

void ConfigureHtmlDocument(QTextDocument& document) {
    document.setDefaultFont(ToQFont(Font{"Arial", 10}));
    document.setDocumentMargin(2);
}

}  // namespace zeznik::pages::ui
