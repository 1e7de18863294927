// The page layout's text measurer backed by real fonts (QFontMetrics and QTextDocument),
// so that labels get the heights their widgets need.
#pragma once

#include <QTextDocument>

#include "pages/core/PageModel.h"

namespace zeznik::pages::ui {

class QtTextMeasurer final : public TextMeasurer {
public:
    int TextWidth(std::string_view text, const Font& font) const override;
    int WrappedHeight(std::string_view text, const Font& font, int width) const override;
    int HtmlHeight(std::string_view html, int width) const override;
};

// The settings an HTML element's document is shown with; the measurer lays out the same.
void ConfigureHtmlDocument(QTextDocument& document);

}  // namespace zeznik::pages::ui
