// The authorisation data dialog and the receipt wait.
#include "wizard/ui/FilingDialogs.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/CodePage.h"

namespace zeznik::wizard::ui {

namespace {

// Dialog texts are UTF-8 and the engine's texts are code page 1250, so these two convert at the
// border in each direction.
QString FromEngine(const std::string& text) { return QString::fromStdString(Cp1250ToUtf8(text)); }
std::string ToEngine(const QString& text) { return Utf8ToCp1250(text.toStdString()); }

}  // namespace

AuthorisationDialog::AuthorisationDialog(QWidget* parent, const AuthorisationPrompt& prompt)
    : QDialog(parent), prompt_(prompt) {
    setWindowTitle(QStringLiteral("Dane autoryzujące"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("Podaj dane autoryzujące %1. Plik zeznania ich nie zawiera, a bez nich bramka nie przyjmie "
                       "zeznania. Program użyje ich tylko do tej wysyłki.")
            .arg(FromEngine(prompt.who)),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    if (!prompt.faults.empty()) {
        auto* faults = new QLabel(FromEngine(prompt.faults), this);
        faults->setWordWrap(true);
        faults->setStyleSheet(QStringLiteral("color: #B00020;"));
        layout->addWidget(faults);
    }
    auto* form = new QFormLayout;
    // Each field gets a caption whose & marks the mnemonic that focuses its edit through setBuddy.
    // Its accessible name drops the & and the colon, so "&Nazwisko:" becomes "Nazwisko".
    const auto field = [&](const QString& label, const std::string& value) {
        auto* edit = new QLineEdit(FromEngine(value), this);
        auto* caption = new QLabel(label, this);
        caption->setBuddy(edit);
        edit->setAccessibleName(QString(label).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
        form->addRow(caption, edit);
        return edit;
    };
    identifier_ = field(QStringLiteral("&PESEL albo NIP:"), prompt.identifier);
    firstName_ = field(QStringLiteral("Pierwsze &imię:"), prompt.firstName);
    surname_ = field(QStringLiteral("&Nazwisko:"), prompt.surname);
    birthDate_ = field(QStringLiteral("&Data urodzenia (dd-mm-rrrr):"), prompt.birthDate);
    // The amount is never filled in for the user: after reopening a declaration it
    // would read 0, which the gateway refuses for anyone who had revenue in 2015.
    revenue_ = field(QStringLiteral("&Przychód za rok 2015:"), prompt.revenue == "0.00" ? "" : prompt.revenue);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Wyślij"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The width is fixed at 460, while the height follows the laid-out rows, which vary with
    // whether the faults label is shown.
    resize(460, sizeHint().height());
    (identifier_->text().isEmpty() ? identifier_ : revenue_)->setFocus();
}

AuthorisationPrompt AuthorisationDialog::Answer() const {
    // Starting from a copy of the prompt keeps the fields the dialog does not edit, such as who
    // and faults. Only the five typed texts are replaced, each converted back to engine text.
    AuthorisationPrompt answer = prompt_;
    answer.identifier = ToEngine(identifier_->text());
    answer.firstName = ToEngine(firstName_->text());
    answer.surname = ToEngine(surname_->text());
    answer.birthDate = ToEngine(birthDate_->text());
    answer.revenue = ToEngine(revenue_->text());
    return answer;
}

bool WaitWithProgress(QWidget* parent, std::chrono::milliseconds pause, int question, int questions,
                      const QString& lastLine) {
    QProgressDialog progress(parent);
    progress.setWindowTitle(QStringLiteral("Czekam na UPO"));
    progress.setLabelText(QStringLiteral("%1\nPytanie o UPO %2 z %3. Możesz przerwać czekanie: zeznanie zostaje "
                                         "wysłane, a UPO pobierzesz później z listy wysyłek.")
                              .arg(lastLine)
                              .arg(question)
                              .arg(questions));
    progress.setCancelButtonText(QStringLiteral("&Przerwij czekanie"));
    // The bar counts milliseconds: with a 5000 ms pause its range is 0 to 5000, and the 50 ms tick
    // below moves it about a hundred times.
    progress.setRange(0, static_cast<int>(pause.count()));
    progress.setMinimumDuration(0);
    progress.setWindowModality(Qt::WindowModal);
    // Reaching the maximum must neither hide nor reset the dialog, so it stays up until the loop
    // ends and its cancel state is still there to read.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // The hourglass of the filing would hide that this window takes a click.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    QEventLoop loop;
    QTimer tick;
    QElapsedTimer elapsed;
    elapsed.start();
    // Each tick shows the elapsed time, clamped to the pause, and ends the loop once the pause is
    // over. Cancelling ends the loop at once through the canceled signal.
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        progress.setValue(static_cast<int>(std::min<qint64>(elapsed.elapsed(), pause.count())));
        if (elapsed.elapsed() >= pause.count()) loop.quit();
    });
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    tick.start(50);
    progress.show();
    loop.exec();
    // The cancel state is read before the dialog goes out of scope. The override cursor is popped
    // only after the loop, matching the one push above.
    const bool cancelled = progress.wasCanceled();
    QGuiApplication::restoreOverrideCursor();
    return !cancelled;
}

}  // namespace zeznik::wizard::ui
