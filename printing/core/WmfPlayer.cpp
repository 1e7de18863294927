// Plays decoded metafile records onto a QPainter, keeping the metafile's device
// context (object table, selected objects, text settings, window) on the side.
#include "printing/core/WmfPlayer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/CodePage.h"

namespace zeznik::printing {

namespace {

// Upper bound on the object table. A CreateObject that finds the table full at this size is
// dropped, and later selections of that index find nothing.
constexpr std::size_t kMaxObjects = 65535;
// SaveDC calls beyond this depth are ignored, so a later RestoreDC finds fewer levels to pop.
constexpr std::size_t kMaxSaveDepth = 1024;
// Text is laid out at this pixel size and scaled to the font's height, so that any
// logical unit (large or tiny) keeps the glyphs' proportions.
constexpr double kTextEm = 100.0;

QColor ToQColor(WmfColor c) { return QColor(c.red, c.green, c.blue); }

// Normalised, so that a rectangle given with right < left or bottom < top still draws. The
// exclusive right and bottom edges become the QRectF's far corner as they are.
QRectF ToRect(const WmfRect& r) { return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)).normalized(); }

QPointF ToPoint(WmfPoint p) { return QPointF(p.x, p.y); }

QPolygonF ToPolygon(const std::vector<WmfPoint>& points) {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const WmfPoint& p : points)
        polygon.append(ToPoint(p));
    return polygon;
}

// Copies the pixels row by row into an RGB32 image, which ignores the alpha byte. A zero-sized
// bitmap gives a null image, which is returned without copying.
QImage ToImage(const WmfBitmap& bitmap) {
    QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
    if (image.isNull()) return image;
    for (int y = 0; y < bitmap.height; ++y) {
        std::copy_n(bitmap.pixels.data() + static_cast<std::size_t>(y) * bitmap.width, bitmap.width,
                    reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
    }
    return image;
}

// Only the low 4 bits of style choose the dash pattern: 5 gives no pen, 1 to 4 give dash patterns,
// and 0, 6 and any other value draw solid. Width 0 becomes a cosmetic pen, one device pixel wide
// whatever the transform, and negative widths count as positive. Bits 0x0F00 select the cap and
// bits 0xF000 the join, with round as the default. For example, style 0x0201 is dashed with flat
// caps.
QPen ToQPen(const WmfPen& pen) {
    const int style = pen.style & 0x0F;
    if (style == 5) return QPen(Qt::NoPen);
    QPen out(ToQColor(pen.color));
    out.setWidthF(std::abs(pen.width));
    out.setCosmetic(pen.width == 0);
    switch (style) {
        case 1:
            out.setStyle(Qt::DashLine);
            break;
        case 2:
            out.setStyle(Qt::DotLine);
            break;
        case 3:
            out.setStyle(Qt::DashDotLine);
            break;
        case 4:
            out.setStyle(Qt::DashDotDotLine);
            break;
        default:
            out.setStyle(Qt::SolidLine);
            break;
    }
    const int cap = pen.style & 0x0F00;
    out.setCapStyle(cap == 0x0100 ? Qt::SquareCap : cap == 0x0200 ? Qt::FlatCap : Qt::RoundCap);
    const int join = pen.style & 0xF000;
    out.setJoinStyle(join == 0x1000 ? Qt::BevelJoin : join == 0x2000 ? Qt::MiterJoin : Qt::RoundJoin);
    return out;
}

// Style 2 maps hatch 0 to 5 onto Qt patterns, and larger values fill solid. Styles 3 and 5 tile
// the decoded pattern image, or fill black without one. Style 0 and unknown styles fill with the
// plain colour.
QBrush ToQBrush(const WmfBrush& brush) {
    switch (brush.style) {
        case 1:
            return QBrush(Qt::NoBrush);
        case 2: {
            static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                          Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
            return QBrush(ToQColor(brush.color), brush.hatch < 6 ? kHatches[brush.hatch] : Qt::SolidPattern);
        }
        case 3:
        case 5:
            if (brush.pattern) return QBrush(ToImage(*brush.pattern));
            return QBrush(Qt::black);
        default:
            return QBrush(ToQColor(brush.color));
    }
}

// The parts of the metafile's device context that SaveDC and RestoreDC keep.
struct DcState {
    QPen pen{QColor(Qt::black), 0};
    QBrush brush{Qt::white};
    WmfFont font;
    QColor textColor{Qt::black};
    QColor bkColor{Qt::white};
    int bkMode = 2;
    int textAlign = 0;
    int charExtra = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    QPointF windowOrg;
    QPointF windowExt{1, 1};
    QPointF position;
};

class Player {
public:
    // base_ keeps the painter's transform from before playing, so that every window mapping is
    // composed onto it rather than onto an earlier window. The table is sized to the smallest of
    // the header's count, the record count and kMaxObjects. The default font height of −12 asks
    // for a 12-unit character height.
    Player(const WmfDocument& document, QPainter& painter, const QRectF& target)
        : painter_(painter), target_(target), base_(painter.worldTransform()) {
        // Only records create objects, so a table larger than the record count never fills.
        objects_.resize(
            std::min({static_cast<std::size_t>(document.header.objectCount), document.records.size(), kMaxObjects}));
        const WmfRect& b = document.header.bounds;
        state_.windowOrg = QPointF(b.left, b.top);
        state_.windowExt = QPointF(b.right - b.left, b.bottom - b.top);
        state_.font.height = -12;
        ApplyWindow();
    }

    // Undoes the painter saves of SaveDC records that were never restored, so that the painter's
    // save stack is balanced again when PlayWmf restores it.
    ~Player() {
        for (std::size_t i = 0; i < saved_.size(); ++i)
            painter_.restore();
    }

    void Play(const WmfRecord& record) {
        std::visit([this](const auto& r) { (*this)(r); }, record);
    }

    // Takes the lowest free slot, so deleted indexes are reused in the order later records expect;
    // for example, slots [pen, empty, brush] put the new object at 1. When no slot is free the
    // table grows by one, up to kMaxObjects.
    void operator()(const wmf::CreateObject& r) {
        for (auto& slot : objects_) {
            if (!slot) {
                slot = r.object;
                return;
            }
        }
        if (objects_.size() < kMaxObjects) objects_.emplace_back(r.object);
    }
    // Only copies into state_. Pens and brushes reach the painter when a shape calls UsePen, while
    // a region becomes the clip at once. Palettes and placeholders change nothing.
    void operator()(const wmf::SelectObject& r) {
        const WmfObject* object = At(r.index);
        if (object == nullptr) return;
        if (const auto* pen = std::get_if<WmfPen>(object)) state_.pen = ToQPen(*pen);
        if (const auto* brush = std::get_if<WmfBrush>(object)) state_.brush = ToQBrush(*brush);
        if (const auto* font = std::get_if<WmfFont>(object)) state_.font = *font;
        if (const auto* region = std::get_if<WmfRegion>(object)) SetClip(RegionOf(*region));
    }
    // Frees the slot for the next CreateObject. A pen, brush or font already selected stays in
    // state_, because state_ holds a copy.
    void operator()(const wmf::DeleteObject& r) {
        if (r.index >= 0 && static_cast<std::size_t>(r.index) < objects_.size()) objects_[r.index].reset();
    }
    // Palettes are never applied, and SetMapMode below is ignored too: the window is always
    // stretched onto the target on both axes independently.
    void operator()(const wmf::SelectPalette&) {}
    void operator()(const wmf::SetWindowOrg& r) {
        state_.windowOrg = ToPoint(r.point);
        ApplyWindow();
    }
    void operator()(const wmf::SetWindowExt& r) {
        state_.windowExt = ToPoint(r.point);
        ApplyWindow();
    }
    void operator()(const wmf::OffsetWindowOrg& r) {
        state_.windowOrg += ToPoint(r.offset);
        ApplyWindow();
    }
    // Scales the current extent; for example, 1000 with 1/2 becomes 500. A zero denominator leaves
    // the record without effect.
    void operator()(const wmf::ScaleWindowExt& r) {
        if (r.xDenom == 0 || r.yDenom == 0) return;
        state_.windowExt = QPointF(state_.windowExt.x() * r.xNum / r.xDenom, state_.windowExt.y() * r.yNum / r.yDenom);
        ApplyWindow();
    }
    void operator()(const wmf::SetMapMode&) {}
    void operator()(const wmf::SetBkMode& r) { state_.bkMode = r.mode; }
    void operator()(const wmf::SetBkColor& r) { state_.bkColor = ToQColor(r.color); }
    void operator()(const wmf::SetTextColor& r) { state_.textColor = ToQColor(r.color); }
    void operator()(const wmf::SetTextAlign& r) { state_.textAlign = r.align; }
    void operator()(const wmf::SetTextCharExtra& r) { state_.charExtra = r.extra; }
    void operator()(const wmf::SetPolyFillMode& r) {
        state_.fillRule = r.mode == 2 ? Qt::WindingFill : Qt::OddEvenFill;
    }
    // Saves the painter as well as state_, so that clipping, which lives only in the painter, is
    // restored together with the rest.
    void operator()(const wmf::SaveDC&) {
        if (saved_.size() >= kMaxSaveDepth) return;
        painter_.save();
        saved_.push_back(state_);
    }
    // With three levels saved, which = −1 pops one level and which = 2 pops 3 − 2 + 1 = 2, back to
    // the state before the second SaveDC. Zero or an out-of-range number pops nothing, but the
    // window is still re-applied.
    void operator()(const wmf::RestoreDC& r) {
        // Negative: that many levels back; positive: back to the level that SaveDC number made.
        std::size_t levels = 0;
        if (r.which < 0) {
            levels = std::min<std::size_t>(static_cast<std::size_t>(-static_cast<long>(r.which)), saved_.size());
        } else if (r.which > 0 && static_cast<std::size_t>(r.which) <= saved_.size()) {
            levels = saved_.size() - static_cast<std::size_t>(r.which) + 1;
        }
        for (std::size_t i = 0; i < levels; ++i) {
            state_ = saved_.back();
            saved_.pop_back();
            painter_.restore();
        }
        ApplyWindow();
    }
    void operator()(const wmf::MoveTo& r) { state_.position = ToPoint(r.point); }
    // Draws from the current position and then moves the position to the end point, as consecutive
    // LineTo records expect.
    void operator()(const wmf::LineTo& r) {
        UsePen(false);
        painter_.drawLine(state_.position, ToPoint(r.point));
        state_.position = ToPoint(r.point);
    }
    // Polylines neither use nor move the current position.
    void operator()(const wmf::Polyline& r) {
        UsePen(false);
        painter_.drawPolyline(ToPolygon(r.points));
    }
    void operator()(const wmf::Polygon& r) {
        UsePen(true);
        painter_.drawPolygon(ToPolygon(r.points), state_.fillRule);
    }
    // All polygons go into one path with the current fill rule, so overlapping parts become holes
    // or stay filled by that rule. Each polygon is closed, and empty ones are skipped.
    void operator()(const wmf::PolyPolygon& r) {
        QPainterPath path;
        path.setFillRule(state_.fillRule);
        for (const auto& polygon : r.polygons) {
            if (polygon.empty()) continue;
            path.addPolygon(ToPolygon(polygon));
            path.closeSubpath();
        }
        UsePen(true);
        painter_.drawPath(path);
    }
    void operator()(const wmf::Rectangle& r) {
        UsePen(true);
        painter_.drawRect(ToRect(r.rect));
    }
    void operator()(const wmf::Ellipse& r) {
        UsePen(true);
        painter_.drawEllipse(ToRect(r.rect));
    }
    void operator()(const wmf::RoundRect& r) {
        UsePen(true);
        // The record gives the corner ellipse's full width and height, and Qt wants radii. For
        // example, 20 × 10 corners give radii 10 and 5.
        painter_.drawRoundedRect(ToRect(r.rect), std::abs(r.cornerWidth) / 2.0, std::abs(r.cornerHeight) / 2.0);
    }
    // For the box 0,0,100,100 the centre is 50,50. A start at (100,50) gives 0° and an end at
    // (50,0) gives 90°, so a = 0 and s = 1440 in Qt's sixteenths of a degree. Equal start and end
    // give a span of 0, which becomes 360, the full ellipse.
    void operator()(const wmf::ArcShape& r) {
        const QRectF rect = ToRect(r.rect);
        if (rect.isEmpty()) return;
        const QPointF centre = rect.center();
        // Angles as seen with y growing downwards; the arc runs counter-clockwise from start to end.
        const auto angle = [&centre](WmfPoint p) {
            return std::atan2(-(p.y - centre.y()), p.x - centre.x()) * 180.0 / std::numbers::pi;
        };
        const double start = angle(r.start);
        double span = angle(r.end) - start;
        if (span <= 0) span += 360.0;
        const int a = static_cast<int>(std::lround(start * 16));
        const int s = static_cast<int>(std::lround(span * 16));
        switch (r.kind) {
            case wmf::ArcShape::Kind::Arc:
                UsePen(false);
                painter_.drawArc(rect, a, s);
                break;
            case wmf::ArcShape::Kind::Pie:
                UsePen(true);
                painter_.drawPie(rect, a, s);
                break;
            case wmf::ArcShape::Kind::Chord:
                UsePen(true);
                painter_.drawChord(rect, a, s);
                break;
        }
    }
    void operator()(const wmf::Text& r);
    // An intersect record replaces the clip when there is none yet. An exclude record with no clip
    // starts from a 2e6-unit square standing for everything and cuts the rectangle out of it.
    void operator()(const wmf::ClipRect& r) {
        const QRectF rect = ToRect(r.rect);
        if (!r.exclude) {
            painter_.setClipRect(rect, painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
            return;
        }
        QPainterPath current;
        if (painter_.hasClipping()) {
            current = painter_.clipPath();
        } else {
            current.addRect(QRectF(-1e6, -1e6, 2e6, 2e6));
        }
        QPainterPath cut;
        cut.addRect(rect);
        painter_.setClipPath(current.subtracted(cut), Qt::ReplaceClip);
    }
    // An index of −1, a freed slot or a non-region object turns clipping off.
    void operator()(const wmf::SelectClipRegion& r) {
        const WmfObject* object = At(r.index);
        const auto* region = object ? std::get_if<WmfRegion>(object) : nullptr;
        if (region == nullptr) {
            painter_.setClipping(false);
            return;
        }
        SetClip(RegionOf(*region));
    }
    // Moves the existing clip by the offset in logical units; without a clip there is nothing to
    // move.
    void operator()(const wmf::OffsetClipRegion& r) {
        if (!painter_.hasClipping()) return;
        painter_.setClipPath(painter_.clipPath().translated(ToPoint(r.offset)), Qt::ReplaceClip);
    }
    void operator()(const wmf::Bitmap& r);

private:
    // Returns null for negative, out-of-range or freed indexes, so callers only test for null.
    const WmfObject* At(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= objects_.size() || !objects_[index]) return nullptr;
        return &*objects_[index];
    }

    // Each rectangle is rounded to whole logical units by toRect before being joined into the
    // region.
    static QRegion RegionOf(const WmfRegion& region) {
        QRegion out;
        for (const WmfRect& r : region.rects)
            out += ToRect(r).toRect();
        return out;
    }
    void SetClip(const QRegion& region) { painter_.setClipRegion(region, Qt::ReplaceClip); }

    // Outline-only shapes get no brush, so a brush selected earlier never fills a line or an arc.
    void UsePen(bool fill) {
        painter_.setPen(state_.pen);
        painter_.setBrush(fill ? state_.brush : QBrush(Qt::NoBrush));
    }

    // Maps the window (origin and extent in logical units) onto the target.
    void ApplyWindow() {
        const double ex = state_.windowExt.x() == 0 ? 1.0 : state_.windowExt.x();
        const double ey = state_.windowExt.y() == 0 ? 1.0 : state_.windowExt.y();
        QTransform window;
        window.translate(target_.left(), target_.top());
        window.scale(target_.width() / ex, target_.height() / ey);
        window.translate(-state_.windowOrg.x(), -state_.windowOrg.y());
        // The window is applied first and then the painter's original transform.
        painter_.setWorldTransform(window * base_);
    }

    QPainter& painter_;
    QRectF target_;
    QTransform base_;
    DcState state_;
    std::vector<DcState> saved_;
    std::vector<std::optional<WmfObject>> objects_;
};

// The "Symbol" face's characters 0x20 to 0xFF as Unicode (0: none), so that formulas
// drawn with it show Greek letters and mathematical signs in any font that has them.
constexpr char16_t kSymbolToUnicode[224] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212,
    0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399,
    0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, 0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5,
    0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3,
    0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
    0x0000, 0x0000, 0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194,
    0x2190, 0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260,
    0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F,
    0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA, 0x2329, 0x00AE, 0x00A9,
    0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, 0x0000, 0x232A,
    0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0x0000,
};

}  // namespace

// Charset 238 decodes as code page 1250. Charset 2 with a face named "Symbol" (in any case) goes
// through the table, and bytes below 0x20 or without a mapping keep their own code point.
// Everything else is read as Latin-1.
QString MetafileText(const std::string& bytes, const WmfFont& font) {
    if (font.charset == 238) return QString::fromStdString(Cp1250ToUtf8(bytes));
    if (font.charset == 2 && QString::fromLatin1(font.face.data()).compare(u"Symbol", Qt::CaseInsensitive) == 0) {
        QString text;
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            const char16_t mapped = byte >= 0x20 ? kSymbolToUnicode[byte - 0x20] : 0;
            text += mapped != 0 ? QChar(mapped) : QChar(byte);
        }
        return text;
    }
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

namespace {

// Glyphs are laid out at 100 px and the painter is then scaled by k = height / 100. A height of
// −24 gives k = 0.24. A height of +24 is a cell height, so if ascent + descent is 115 px at 100
// px, the character height becomes 24 × 100 / 115 ≈ 20.9 and k ≈ 0.209.
void Player::operator()(const wmf::Text& r) {
    const QString text = MetafileText(r.bytes, state_.font);
    QFont font(QString::fromLatin1(state_.font.face.data(), static_cast<qsizetype>(state_.font.face.size())));
    font.setPixelSize(static_cast<int>(kTextEm));
    font.setWeight(
        static_cast<QFont::Weight>(std::clamp(state_.font.weight == 0 ? 400 : state_.font.weight, 100, 900)));
    font.setItalic(state_.font.italic);
    font.setUnderline(state_.font.underline);
    font.setStrikeOut(state_.font.strikeout);
    const QFontMetricsF em(font);
    // A positive height is the cell height (ascent + descent), a negative one the character height.
    double height = std::abs(state_.font.height);
    if (state_.font.height == 0) height = 12;
    if (state_.font.height > 0 && em.height() > 0) height = height * kTextEm / (em.ascent() + em.descent());
    const double k = height / kTextEm;
    if (k <= 0 || !std::isfinite(k)) return;
    // The extra spacing is given in logical units but is applied before the painter scales by k.
    // At k = 0.24, an extra of 2 becomes about 8.3 font pixels.
    if (state_.charExtra != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, state_.charExtra / k);
    const QFontMetricsF metrics(font);

    // Width of the whole text in logical units, with the given distances when there are some.
    double width = 0;
    // With advances, the width is their sum in logical units; otherwise it is the measured width
    // of the text scaled by k.
    if (!r.advances.empty()) {
        for (const int a : r.advances)
            width += a;
    } else {
        width = metrics.horizontalAdvance(text) * k;
    }
    // With bit 1 set, the text starts at the current position instead of the record's point, and
    // moves the position past itself afterwards.
    const bool updateCp = (state_.textAlign & 1) != 0;
    QPointF origin = updateCp ? state_.position : ToPoint(r.at);
    double dx = 0;
    // Bits 2 and 4 choose the horizontal reference: value 2 puts the point at the text's right
    // end, value 6 at its centre, and anything else at its left.
    switch (state_.textAlign & 6) {
        case 2:
            dx = -width;
            break;
        case 6:
            dx = -width / 2;
            break;
        default:
            break;
    }
    double dy = 0;  // from the reference point down to the baseline, in logical units
    // Value 24 puts the reference point on the baseline and value 8 at the bottom, so the baseline
    // sits one descent above it. Otherwise the point is the top, so the baseline sits one ascent
    // below it.
    switch (state_.textAlign & 24) {
        case 24:
            dy = 0;
            break;
        case 8:
            dy = -metrics.descent() * k;
            break;
        default:
            dy = metrics.ascent() * k;
            break;
    }

    painter_.save();
    // Option 4 clips to the record's rectangle and option 2 fills it with the background colour.
    // The save around them keeps the clip from outlasting this record.
    if (r.rect && (r.options & 4) != 0) painter_.setClipRect(ToRect(*r.rect), Qt::IntersectClip);
    if (r.rect && (r.options & 2) != 0) painter_.fillRect(ToRect(*r.rect), state_.bkColor);
    painter_.translate(origin);
    // Text stays upright and reads left to right even where the window flips an axis.
    painter_.scale(target_.width() * state_.windowExt.x() < 0 ? -1 : 1,
                   target_.height() * state_.windowExt.y() < 0 ? -1 : 1);
    // The escapement is counter-clockwise in tenths of a degree, and it is negated because y grows
    // downwards.
    if (state_.font.escapement != 0) painter_.rotate(-state_.font.escapement / 10.0);
    // In opaque mode the text box is filled behind the glyphs, unless option 2 has already filled
    // the record's rectangle.
    if (state_.bkMode == 2 && (r.options & 2) == 0) {
        painter_.fillRect(QRectF(dx, dy - metrics.ascent() * k, width, metrics.height() * k), state_.bkColor);
    }
    painter_.translate(dx, dy);
    painter_.scale(k, k);
    painter_.setFont(font);
    painter_.setPen(state_.textColor);
    if (r.advances.empty()) {
        DrawTextRun(painter_, QPointF(0, 0), text);
    } else {
        double x = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // Positions are summed in logical units and divided by k because the painter is
            // already scaled. Characters past the last advance are all drawn at the final x.
            DrawTextRun(painter_, QPointF(x / k, 0), QString(text[i]));
            if (static_cast<std::size_t>(i) < r.advances.size()) x += r.advances[static_cast<std::size_t>(i)];
        }
    }
    painter_.restore();
    // The position moves only along x by the text width; escapement does not change it.
    if (updateCp) state_.position = origin + QPointF(width, 0);
}

// Without a bitmap the raster operation chooses the fill, and unknown operations fill with the
// current brush. With a bitmap, an empty source rectangle means the whole image. SRCAND is drawn
// as a multiply and every other operation as a plain copy, with the composition mode restored
// afterwards.
void Player::operator()(const wmf::Bitmap& r) {
    const QRectF dest = ToRect(r.dest);
    if (dest.isEmpty()) return;
    if (!r.bitmap) {
        switch (r.rasterOp) {
            case 0x00FF0062:
                painter_.fillRect(dest, Qt::white);
                break;  // WHITENESS
            case 0x00000042:
                painter_.fillRect(dest, Qt::black);
                break;  // BLACKNESS
            case 0x00550009:
                break;  // DSTINVERT: not drawn
            case 0x00AA0029:
                break;  // destination unchanged
            default:
                painter_.fillRect(dest, state_.brush);
                break;
        }
        return;
    }
    const QImage image = ToImage(*r.bitmap);
    if (image.isNull()) return;
    QRectF source = ToRect(r.source);
    if (source.isEmpty()) source = QRectF(image.rect());
    const auto mode = painter_.compositionMode();
    if (r.rasterOp == 0x008800C6) painter_.setCompositionMode(QPainter::CompositionMode_Multiply);  // SRCAND
    painter_.drawImage(dest, image, source);
    painter_.setCompositionMode(mode);
}

}  // namespace

// The scale is the longest axis of the combined transform, so size is the glyph size in device
// pixels; a font without a pixel size uses its point size instead. Text below 0.05 device pixels
// is skipped. Above 512 pixels on raster devices, or 20000 on other devices, the glyphs are filled
// as an outline path instead of being drawn as text.
void DrawTextRun(QPainter& painter, const QPointF& origin, const QString& text) {
    // Device pixels per font pixel.
    const QTransform t = painter.combinedTransform();
    const double scale = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    const QFont& font = painter.font();
    const double size = (font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF()) * scale;
    if (!std::isfinite(size) || size < 0.05) return;
    // Vector devices (PDF, printers) keep real text up to sizes no page needs.
    const bool raster = painter.paintEngine() != nullptr && painter.paintEngine()->type() == QPaintEngine::Raster;
    if (size <= (raster ? 512 : 20000)) {
        painter.drawText(origin, text);
        return;
    }
    QPainterPath path;
    path.addText(origin, font, text);
    painter.fillPath(path, painter.pen().color());
}

// The player lives in its own scope, so its destructor undoes unbalanced SaveDC saves before the
// outer restore returns the painter to the caller's state.
void PlayWmf(const WmfDocument& document, QPainter& painter, const QRectF& target) {
    painter.save();
    {
        Player player(document, painter, target);
        for (const WmfRecord& record : document.records)
            player.Play(record);
    }
    painter.restore();
}

}  // namespace zeznik::printing
