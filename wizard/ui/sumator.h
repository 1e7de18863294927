// TForm7 "Sumator": the adding machine behind an amount field. Ten described partial
// amounts of one calculation sheet and their sum; OK hands the edited sheet back.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QTableWidget>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Pola_obliczen.h"
#include "engine/Value.h"
#include "pages/ui/Pictures.h"

namespace zeznik::wizard::ui {

// A value cell as the machine rewrites it: the number read with a decimal comma,
// rounded to two decimals (halves to even) and written with two; a cell that does not
// read (also one typed with a full stop) is "0,00". The amount comes with it.
struct SheetCell {
    std::string text;
    Currency amount;
};
SheetCell RewriteSheetCell(std::string_view cell);

// The sum label's text (engine text): "SUMA: 12,50zł".
std::string SumText(Currency sum);

class TForm7 final : public QDialog {
public:
    explicit TForm7(QWidget* parent = nullptr);

    // Filled by the caller before showing, read back after OK.
    TEstPoz Sheet;

    // Shows the window modally; true when it closed with OK (Sheet then holds the edit).
    bool Edit();
    // The sum of the rows, rewriting each non-empty value cell while the window is shown.
    Currency Sum();

    QTableWidget* StringGrid1() const { return grid_; }
    QLabel* Label1() const { return label1_; }
    pages::ui::PictureButton* OkButton() const { return ok_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowSum();
    void Accept();

    QTableWidget* grid_;
    QLabel* label1_;
    pages::ui::PictureButton* ok_;
    Currency sum_{};
};

// The description of the row that carries an amount typed before the field had a sheet.
inline constexpr const char* kTypedAmountRow = "Kwota wpisana w polu";

// The sum of a stored sheet's rows, each read as the machine reads a cell.
Currency SheetSum(const TEstPoz& sheet);

// The "+" button of an amount field: the key's sheet from the calculation sheets,
// edited in the machine; on OK the sheet is stored back and its total returned. A field
// without a sheet that holds an amount brings it as the first row, so that OK never
// replaces a typed amount with 0; the same for a field whose amount was retyped so that
// its sheet no longer adds up to it (cancelling then drops that sheet).
std::optional<double> RunAddingMachine(TForm7& machine, TEstimate& sheets, std::string_view key, double fieldAmount);

}  // namespace zeznik::wizard::ui
