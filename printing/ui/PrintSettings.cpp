// TForm14: the print shift settings.
#include "printing/ui/PrintSettings.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>

namespace zeznik::printing::ui {

namespace {

// The proportional choice puts this value in both spin boxes. LoadSettings recognises that choice
// only when both values lie within 0.005 of it.
constexpr double kProportional = 1.25;

QDoubleSpinBox* Coefficient(QWidget* parent) {
    auto* edit = new QDoubleSpinBox(parent);
    // The coefficients read and are typed with the decimal comma ("1,25") whatever
    // the system's language and the program's default locale.
    edit->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
    // A stored value outside 0.1 to 10 is clamped when set. LoadSettings compares the clamped
    // value, not the stored one.
    edit->setRange(0.1, 10.0);
    edit->setSingleStep(0.01);
    edit->setDecimals(2);
    return edit;
}

}  // namespace

// The standard coefficient is screenDpi/96: 96 dpi gives 1.0, and 120 dpi gives 1.25, the same as
// kProportional. In that case LoadSettings shows standard, because standard is tested first.
TForm14::TForm14(QWidget* parent, platform::UserSettings settings, double screenDpi)
    : QDialog(parent), settings_(std::move(settings)), standard_d_(screenDpi / 96.0) {
    setWindowTitle(QStringLiteral("Ustawienia zaawansowane"));
    auto* layout = new QGridLayout(this);
    auto* explanation =
        new QLabel(QStringLiteral("W przypadku problemów z wydrukiem objawiających się przesuniętymi danymi względem "
                                  "formularza można za pomocą poniższych parametrów skorygować to położenie."),
                   this);
    explanation->setWordWrap(true);
    auto* note = new QLabel(QStringLiteral("(spotykane w niektórych wersjach systemu Windows)"), this);
    standard_ = new QRadioButton(QStringLiteral("Standardowy wydruk"), this);
    proportional_ = new QRadioButton(QStringLiteral("Przesunięcie proporcjonalne"), this);
    own_ = new QRadioButton(QStringLiteral("Własne ustawienia:"), this);
    horizontalLabel_ = new QLabel(QStringLiteral("Współczynnik poziomy:"), this);
    verticalLabel_ = new QLabel(QStringLiteral("Współczynnik pionowy:"), this);
    horizontal_ = Coefficient(this);
    vertical_ = Coefficient(this);
    horizontalLabel_->setBuddy(horizontal_);
    verticalLabel_->setBuddy(vertical_);
    alternative_ = new QCheckBox(QStringLiteral("Wydruk alternatywną metodą"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Anuluj"), this);
    ok->setDefault(true);
    layout->addWidget(explanation, 0, 0, 1, 3);
    layout->addWidget(note, 1, 0, 1, 3);
    layout->addWidget(standard_, 2, 0, 1, 3);
    layout->addWidget(proportional_, 3, 0, 1, 3);
    layout->addWidget(own_, 4, 0, 1, 3);
    layout->addWidget(horizontalLabel_, 5, 0);
    layout->addWidget(horizontal_, 5, 1);
    layout->addWidget(verticalLabel_, 6, 0);
    layout->addWidget(vertical_, 6, 1);
    layout->addWidget(alternative_, 7, 0, 1, 3);
    layout->addWidget(ok, 8, 1);
    layout->addWidget(cancel, 8, 2);
    setFixedWidth(420);
    for (QRadioButton* radio : {standard_, proportional_, own_})
        connect(radio, &QRadioButton::clicked, this, &TForm14::ChooseMode);
    connect(ok, &QPushButton::clicked, this, &TForm14::Confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    LoadSettings();
}

void TForm14::LoadSettings() {
    // Missing keys fall back to the standard coefficient, so a user with no stored values sees the
    // standard choice.
    horizontal_->setValue(settings_.ReadDouble("Coeff_X").value_or(standard_d_));
    vertical_->setValue(settings_.ReadDouble("Coeff_Y").value_or(standard_d_));
    alternative_->setChecked(settings_.ReadInteger("AlternativePrint").value_or(0) == 1);
    // The values are read back from the spin boxes, so the comparisons use their two-decimal
    // rounding. At 110 dpi, 1.1458 shows as 1.15, which differs by 0.0042 and still counts as
    // standard.
    const double x = horizontal_->value();
    const double y = vertical_->value();
    const auto same = [](double a, double b) { return std::abs(a - b) < 0.005; };
    if (same(x, standard_d_) && same(y, standard_d_)) {
        standard_->setChecked(true);
    } else if (!same(x, kProportional) || !same(y, kProportional)) {
        own_->setChecked(true);
    } else {
        proportional_->setChecked(true);
    }
    // Runs after a radio is chosen, so the coefficient fields are enabled only for own settings.
    EnableOwn();
}

void TForm14::EnableOwn() {
    const bool own = own_->isChecked();
    for (QWidget* widget : {static_cast<QWidget*>(horizontalLabel_), static_cast<QWidget*>(verticalLabel_),
                            static_cast<QWidget*>(horizontal_), static_cast<QWidget*>(vertical_)})
        widget->setEnabled(own);
}

// Choosing own leaves the current values in place, so the user edits from the previous numbers.
void TForm14::ChooseMode() {
    EnableOwn();
    if (standard_->isChecked()) {
        horizontal_->setValue(standard_d_);
        vertical_->setValue(standard_d_);
    } else if (proportional_->isChecked()) {
        horizontal_->setValue(kProportional);
        vertical_->setValue(kProportional);
    }
}

void TForm14::Confirm() {
    // Errors of the store are ignored: the dialog shows its defaults next time.
    if (standard_->isChecked()) {
        // Standard removes the keys instead of writing standard_d_, so the next LoadSettings falls
        // back to the screen resolution at that time.
        settings_.Remove("Coeff_X");
        settings_.Remove("Coeff_Y");
    } else {
        settings_.WriteDouble("Coeff_X", horizontal_->value());
        settings_.WriteDouble("Coeff_Y", vertical_->value());
    }
    // The value is always written as 0 or 1, and LoadSettings treats only 1 as checked.
    settings_.WriteInteger("AlternativePrint", alternative_->isChecked() ? 1 : 0);
    accept();
}

}  // namespace zeznik::printing::ui
