// TForm2: the program's message window, in its information form (one OK button) or
// its question form (Yes and No).
#pragma once

#include <QDialog>
#include <QLabel>
#include <string_view>

#include "pages/core/PageModel.h"
#include "pages/ui/Pictures.h"

namespace zeznik::wizard::ui {

class TForm2 final : public QDialog {
public:
    explicit TForm2(QWidget* parent = nullptr);

    // Set by the caller before each showing: Yes and No instead of OK.
    bool Question = false;
    // Shows the window modally with the caption and text (engine text); OK, Yes, No,
    // or Closed when it was closed otherwise (Esc).
    pages::PageHost::Answer Ask(std::string_view caption, std::string_view text, bool question);

    QLabel* Label1() const { return label1_; }
    pages::ui::PictureButton* sBitBtn1() const { return ok_; }
    pages::ui::PictureButton* sBitBtn2() const { return yes_; }
    pages::ui::PictureButton* sBitBtn3() const { return no_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FitText();

    QLabel* background_;
    QLabel* label1_;
    pages::ui::PictureButton* ok_;
    pages::ui::PictureButton* yes_;
    pages::ui::PictureButton* no_;
};

}  // namespace zeznik::wizard::ui
