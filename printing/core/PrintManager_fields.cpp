// The text of a field and writing the fields of a page.
#include <QFont>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <limits>

#include "engine/Amount.h"
#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/Errors.h"
#include "printing/core/PrintManager.h"

namespace zeznik::printing {

namespace {

char FirstCharOr(const TParser& parser, std::string_view name, char fallback) {
    const std::string text = parser.GetValueOrEmpty(name).ToText();
    return text.empty() ? fallback : text.front();
}

// Ten significant digits and two decimals, rounded once (halves away from zero) at
// whichever place comes first; more than ten digits before the separator give the
// exponent form.
std::string FormatAmount(Currency amount, char decimal, char thousands) {
    const bool negative = amount.ticks < 0;
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(amount.ticks + 1)) + 1 : static_cast<std::uint64_t>(amount.ticks);
    const int digits = static_cast<int>(std::to_string(magnitude).size());
    const int drop = std::max(digits - 10, 2);  // tick digits rounded away
    std::uint64_t unit = 1;
    for (int i = 0; i < drop; ++i)
        unit *= 10;
    const std::uint64_t rounded = (magnitude + unit / 2) / unit * unit;
    std::string out = negative ? "-" : "";
    const std::uint64_t whole = rounded / 10000;
    if (std::to_string(whole).size() > 10) {
        std::string mantissa = std::to_string(rounded);
        const int exponent = static_cast<int>(mantissa.size()) - 1 - 4;
        mantissa.resize(10);
        while (mantissa.size() > 1 && mantissa.back() == '0')
            mantissa.pop_back();
        out += mantissa.front();
        if (mantissa.size() > 1) out += decimal + mantissa.substr(1);
        return out + "E" + std::to_string(exponent);
    }
    const std::string wholeText = std::to_string(whole);
    for (std::size_t i = 0; i < wholeText.size(); ++i) {
        if (i > 0 && (wholeText.size() - i) % 3 == 0) out += thousands;
        out += wholeText[i];
    }
    const std::uint64_t cents = (rounded / 100) % 100;
    out += decimal;
    out += static_cast<char>('0' + cents / 10);
    out += static_cast<char>('0' + cents % 10);
    return out;
}

}  // namespace

std::string TPrintManage::FieldText(const TParser& parser, std::string_view name, int kind) const {
    switch (kind) {
        case 0:
            return parser.GetValueOrEmpty(name).ToText();
        case 1: {
            const std::optional<Currency> amount = AmountAsCurrency(parser.GetValue(name));
            if (!amount) return {};
            if (amount->ticks == 0) {
                return parser.GetValueOrEmpty(parser.IsSpecial(name) ? "SPECIALNULLVAL" : "NULLVAL").ToText();
            }
            return FormatAmount(*amount, FirstCharOr(parser, "DECIMALSEPARATOR", ','),
                                FirstCharOr(parser, "THOUSANDSEPARATOR", ' '));
        }
        case 2: {
            const std::optional<Currency> amount = AmountAsCurrency(parser.GetValue(name));
            if (!amount) return {};
            const long double units = static_cast<long double>(amount->ticks) / kCurrencyScale;
            return RoundHalfEven(units) == 1 ? "X" : "";
        }
        default:
            return {};
    }
}

QString TPrintManage::PrintFontName() const {
    try {
        const std::vector<QString> families = screen_.FontFamilies();
        if (std::find(families.begin(), families.end(), QStringLiteral("Myriad Pro")) != families.end())
            return QStringLiteral("Myriad Pro");
    } catch (...) {
        // An unreadable font list leaves the standard face.
    }
    return QStringLiteral("Arial");
}

std::vector<TextRun> TPrintManage::WriteFields(const TParser& parser, double sx, double sy, double fontDpi) const {
    std::vector<TextRun> runs;
    if (fields_.empty()) return runs;
    const QString family = PrintFontName();
    const double cx = coeffX_;
    const double cy = coeffY_;
    // Fonts and their metrics by size and style, made once per page. Fonts are sized
    // in pixels, so their metrics hold on any device.
    std::map<std::pair<std::int32_t, std::uint8_t>, std::pair<QFont, QFontMetricsF>> fonts;
    for (const PatternField& field : fields_) {
        const std::string text = FieldText(parser, field.name, field.kind);
        if (text.empty()) continue;
        auto it = fonts.find({field.fontSize, field.style});
        if (it == fonts.end()) {
            QFont font(family);
            // As the system sizes a font: pixel height = points x resolution / 72, rounded.
            const long long pixels = std::llround(static_cast<double>(field.fontSize) * fontDpi / 72.0);
            font.setPixelSize(static_cast<int>(std::clamp<long long>(std::llabs(pixels), 1, 2000)));
            font.setBold((field.style & kStyleBold) != 0);
            font.setItalic((field.style & kStyleItalic) != 0);
            font.setUnderline((field.style & kStyleUnderline) != 0);
            font.setStrikeOut((field.style & kStyleStrikeOut) != 0);
            it = fonts.emplace(std::make_pair(field.fontSize, field.style), std::make_pair(font, QFontMetricsF(font)))
                     .first;
        }
        const QFont& font = it->second.first;
        const QFontMetricsF& metrics = it->second.second;
        // Positions are the text's top-left corner; a run starts at its baseline.
        const double baseline = std::trunc(field.y * sy * cy) + metrics.ascent();
        const QString shown = QString::fromStdString(Cp1250ToUtf8(text));
        if (field.pitch != 0) {
            for (qsizetype i = 0; i < shown.size(); ++i) {
                const double x =
                    std::trunc((field.x + static_cast<double>(field.pitch) * static_cast<double>(i)) * sx * cx);
                runs.push_back({font, QPointF(x, baseline), QString(shown[i])});
            }
        } else if (field.rightAlign != 0) {
            runs.push_back(
                {font, QPointF(std::trunc(field.x * sx * cx - metrics.horizontalAdvance(shown)), baseline), shown});
        } else {
            const double left = std::trunc(field.x * sx * cx);
            TextRun run{font, QPointF(left, baseline), shown};
            // The form's boxes hold no width, but the next field on the same line marks
            // where this box ends: a text that would run into it (a long surname) is
            // drawn narrower to end before it, down to 40 % of its width.
            const double top = field.y * sy * cy;
            double room = std::numeric_limits<double>::infinity();
            for (const PatternField& other : fields_) {
                if (other.x <= field.x || std::fabs(other.y * sy * cy - top) > metrics.height() / 2) continue;
                room = std::min(room, std::trunc(other.x * sx * cx) - left - metrics.averageCharWidth());
            }
            const double width = metrics.horizontalAdvance(shown);
            if (room > 0 && width > room) run.widthScale = std::max(0.4, room / width);
            runs.push_back(std::move(run));
        }
    }
    return runs;
}

}  // namespace zeznik::printing
