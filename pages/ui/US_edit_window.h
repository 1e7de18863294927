// TForm18: the tax-office editor, three fields on a borderless picture window. Its OK
// refuses incomplete data with the "BŁĄD" message and stays open.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <optional>

#include "pages/core/US_edit.h"
#include "pages/ui/Pictures.h"

namespace zeznik::pages::ui {

class TForm18 final : public QDialog {
public:
    explicit TForm18(QWidget* parent = nullptr);

    // Shows the editor modally with the data; the corrected data on OK, nothing on Cancel.
    std::optional<TaxOfficeData> Edit(const TaxOfficeData& current);

    QLineEdit* Edit1() const { return edit1_; }
    QLineEdit* Edit2() const { return edit2_; }
    QLineEdit* Edit3() const { return edit3_; }
    PictureButton* PNGButton1() const { return ok_; }
    PictureButton* closeBtn1() const { return close_; }

private:
    void sBitBtn1Click();
    TaxOfficeData Data() const;

    QLineEdit* edit1_;
    QLineEdit* edit2_;
    QLineEdit* edit3_;
    PictureButton* ok_;
    PictureButton* close_;
};

// A white panel of the picture windows holding one borderless field.
QLineEdit* AddPanelField(QWidget* window, const QRect& panel, const QRect& field, const char* name);
// A white window label (Arial 12 pixels unless given).
QLabel* AddWindowLabel(QWidget* window, const QString& text, QPoint at, int pixels = 12, const char* face = "Arial");

}  // namespace zeznik::pages::ui
