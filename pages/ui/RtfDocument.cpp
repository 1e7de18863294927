// Rich text into a QTextDocument.
#include "pages/ui/RtfDocument.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <cmath>

#include "pages/core/RtfReader.h"
#include "pages/ui/QtBridge.h"

namespace zeznik::pages::ui {

// Replaces the document's content: each paragraph from ReadRtf becomes one block carrying its
// alignment, and each run is inserted as text in its own character format, all in the given face.
void FillRtfDocument(QTextDocument& document, std::string_view bytes, const QString& face) {
    document.clear();
    QTextCursor cursor(&document);
    bool first = true;
    for (const RtfParagraph& paragraph : ReadRtf(bytes)) {
        QTextBlockFormat block;
        // Any alignment other than Centre or Right, including justified if the reader yields it,
        // is shown left-aligned.
        block.setAlignment(paragraph.alignment == Alignment::Centre
                               ? Qt::AlignHCenter
                               : (paragraph.alignment == Alignment::Right ? Qt::AlignRight : Qt::AlignLeft));
        // A cleared document still holds one empty block. The first paragraph takes that block by
        // formatting it; inserting a new block there would leave an empty first line.
        if (first) {
            cursor.setBlockFormat(block);
        } else {
            cursor.insertBlock(block);
        }
        first = false;
        for (const RtfRun& run : paragraph.runs) {
            QTextCharFormat format;
            QFont font(face);
            // Converts half-points to pixels at 96 per inch, that is halfPoints × 96 / 144. For
            // example, 24 half-points are 12 points, and 24 × 96 / 144 = 16 pixels. The result is
            // at least 1, so a run of size 0 still gets a valid pixel size.
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(run.halfPoints * 96.0 / 144.0))));
            font.setBold(run.bold);
            font.setItalic(run.italic);
            font.setUnderline(run.underline);
            font.setStrikeOut(run.strikeOut);
            format.setFont(font);
            QString text = QString::fromStdString(run.text);
            // Line breaks inside a run become line separators. These stay inside the current
            // block, whereas a newline passed to insertText would start a new paragraph.
            text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            cursor.insertText(text, format);
        }
    }
    cursor.movePosition(QTextCursor::Start);
}

}  // namespace zeznik::pages::ui
