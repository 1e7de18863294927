// Rich text into a QTextDocument: the reader's paragraphs and runs as blocks and
// character formats, in the face the window asks for.
#pragma once

#include <QString>
#include <QTextDocument>
#include <string_view>

namespace zeznik::pages::ui {

// Replaces the document's content with the rich text (or plain text) bytes.
void FillRtfDocument(QTextDocument& document, std::string_view bytes, const QString& face = QStringLiteral("Arial"));

}  // namespace zeznik::pages::ui
