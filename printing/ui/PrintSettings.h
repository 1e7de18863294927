// TForm14 "Ustawienia zaawansowane": the print shift settings. Standard printing,
// a proportional shift (1.25 both ways) or the user's own coefficients, and the
// alternative print method; written to the user's settings on OK.
#pragma once

#include <QDialog>

#include "platform/Settings.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QRadioButton;

namespace zeznik::printing::ui {

class TForm14 : public QDialog {
    Q_OBJECT
public:
    // screenDpi: the screen's horizontal pixels per inch; the standard coefficient is dpi / 96.
    TForm14(QWidget* parent, platform::UserSettings settings, double screenDpi);

    QRadioButton* Standard() const { return standard_; }
    QRadioButton* Proportional() const { return proportional_; }
    QRadioButton* Own() const { return own_; }
    QDoubleSpinBox* Horizontal() const { return horizontal_; }
    QDoubleSpinBox* Vertical() const { return vertical_; }
    QCheckBox* Alternative() const { return alternative_; }
    // OK: writes the settings and closes.
    void Confirm();

private:
    void LoadSettings();
    void EnableOwn();
    void ChooseMode();

    platform::UserSettings settings_;
    double standard_d_;
    QRadioButton* standard_;
    QRadioButton* proportional_;
    QRadioButton* own_;
    QLabel* horizontalLabel_;
    QLabel* verticalLabel_;
    QDoubleSpinBox* horizontal_;
    QDoubleSpinBox* vertical_;
    QCheckBox* alternative_;
};

}  // namespace zeznik::printing::ui
