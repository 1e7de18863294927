// TForm3: the information text window, created for each showing. It shows the
// licence ("licencja.rtf") or a page's hint text: plain text with brace codes per
// line, or an RTF file of the Dane folder that the text names.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QTextEdit>
#include <string>
#include <string_view>
#include <vector>

#include "pages/ui/Pictures.h"

namespace zeznik::wizard::ui {

// One line of an information text with the attributes its codes gave it.
struct InfoLine {
    std::string text;  // engine text, codes removed
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int points = 8;
    friend bool operator==(const InfoLine&, const InfoLine&) = default;
};

// The lines of an information text: "\n" (backslash, n) and "^" split lines; in each
// line the codes in braces ({B}, {I}, {U}, {S}, a point size) apply to the whole line
// and every occurrence of a code's group is removed. A "{" without a "}" after it ends
// the line's code processing; the rest stays as written.
std::vector<InfoLine> ParseInfoText(std::string_view text);

class TForm3 final : public QDialog {
public:
    explicit TForm3(QWidget* parent = nullptr);

    // The text, or the RTF file programFolder + "Dane/" + text when it contains ".rtf"
    // (a missing file raises FileError).
    void ShowInfoText(std::string_view text, const std::string& programFolder);
    // Loads a rich text file into the box (FileError when it is missing).
    void LoadRtfFile(const std::string& enginePath);
    void SetTitle(const QString& title);

    QLabel* lbl1() const { return lbl1_; }
    QTextEdit* Box() const { return box_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* lbl1_;
    QTextEdit* box_;
};

// Menu "Umowa licencyjna": the licence file of the program folder in a new window.
void ShowLicence(QWidget* parent, const std::string& programFolder);
// A page's hint link: "Więcej informacji" with the hint text. A missing RTF file is
// reported in a message box ("Błąd") instead of the window.
void ShowHintText(QWidget* parent, std::string_view text, const std::string& programFolder);

}  // namespace zeznik::wizard::ui
