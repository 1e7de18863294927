// The tax-office editor window.
#include "pages/ui/US_edit_window.h"

#include "pages/ui/QtBridge.h"

namespace zeznik::pages::ui {

// Creates a white panel at the panel geometry in the window, holding a frameless Arial 12 field
// placed at the field geometry relative to the panel. Only the field is returned; the panel is
// reached through its parentWidget.
QLineEdit* AddPanelField(QWidget* window, const QRect& panel, const QRect& field, const char* name) {
    auto* box = new QWidget(window);
    box->setGeometry(panel);
    box->setStyleSheet(QStringLiteral("background: white;"));
    auto* edit = new QLineEdit(box);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFrame(false);
    edit->setGeometry(field);
    edit->setFont(WindowFont("Arial", 12));
    return edit;
}

// Moves the label to at and sizes it to its text. Callers that need a fixed size resize it
// afterwards, as TForm5 does for its title and search caption.
QLabel* AddWindowLabel(QWidget* window, const QString& text, QPoint at, int pixels, const char* face) {
    auto* label = new QLabel(text, window);
    label->setFont(WindowFont(face, pixels));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->move(at);
    label->adjustSize();
    return label;
}

// A fixed 468 × 344 frameless window with three labelled panel fields. OK checks the data before
// accepting, and the close button rejects.
TForm18::TForm18(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TForm18"));
    setFixedSize(468, 344);
    AddBackground(this, QStringLiteral("EDIT_US_BG"));
    AddWindowLabel(this, QStringLiteral("Wprowad\u017A poprawne dane Urz\u0119du Skarbowego"), {30, 31}, 17, "Calibri");
    AddWindowLabel(this, QStringLiteral("Nazwa:"), {24, 79});
    AddWindowLabel(this, QStringLiteral("Adres:"), {24, 147});
    AddWindowLabel(this, QStringLiteral("Nr konta:"), {24, 215});
    edit1_ = AddPanelField(this, {18, 99, 431, 37}, {7, 7, 417, 23}, "Edit1");
    edit2_ = AddPanelField(this, {18, 167, 431, 37}, {7, 7, 417, 23}, "Edit2");
    edit3_ = AddPanelField(this, {18, 235, 431, 37}, {7, 7, 417, 23}, "Edit3");
    ok_ = new PictureButton(QStringLiteral("OK_BTN"), QString(), this);
    ok_->setObjectName(QStringLiteral("PNGButton1"));
    ok_->setText(QStringLiteral("OK"));
    ok_->setFont(WindowFont("Calibri", 18, true));
    ok_->setGeometry(153, 283, 163, 46);
    // OK goes through sBitBtn1Click rather than straight to accept, so the data is checked first.
    connect(ok_, &QAbstractButton::clicked, this, &TForm18::sBitBtn1Click);
    SetDefaultButton(this, ok_);
    close_ = NewCloseButton(this);
    close_->setObjectName(QStringLiteral("closeBtn1"));
    close_->move(418, 25);
    connect(close_, &QAbstractButton::clicked, this, &QDialog::reject);
}

// The fields give name, address and account in that order, the same order Edit fills them.
TaxOfficeData TForm18::Data() const { return {FromQt(edit1_->text()), FromQt(edit2_->text()), FromQt(edit3_->text())}; }

void TForm18::sBitBtn1Click() {
    // When CheckTaxOfficeData returns a refusal, its caption and text are shown in a modal box,
    // and the method returns without accepting, so the editor stays open for correction.
    if (const auto refusal = CheckTaxOfficeData(Data())) {
        QMessageBox box(QMessageBox::Critical, ToQt(refusal->caption), ToQt(refusal->text), QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("refusal"));
        box.exec();
        return;
    }
    accept();
}

// Fills the three fields from the current data, focuses the name field and runs modally. Only OK
// after a passing check returns the fields' contents; Cancel or close gives nothing.
std::optional<TaxOfficeData> TForm18::Edit(const TaxOfficeData& current) {
    edit1_->setText(ToQt(current.name));
    edit2_->setText(ToQt(current.address));
    edit3_->setText(ToQt(current.account));
    edit1_->setFocus();
    if (exec() != QDialog::Accepted) return std::nullopt;
    return Data();
}

}  // namespace zeznik::pages::ui
