// The main window's dialogs around a filing with the gateway: the signer's authorisation
// data asked for when the declaration does not hold them, and the wait for the receipt,
// shown with its progress and a way to stop it.
#pragma once

#include <QDialog>
#include <chrono>

#include "wizard/core/glowna_host.h"

class QLabel;
class QLineEdit;
class QProgressDialog;

namespace zeznik::wizard::ui {

// The five authorisation fields of one signer, filled with what is known; OK takes the
// typed texts into the prompt.
class AuthorisationDialog : public QDialog {
    Q_OBJECT
public:
    AuthorisationDialog(QWidget* parent, const AuthorisationPrompt& prompt);
    // The prompt with the typed texts (engine text).
    AuthorisationPrompt Answer() const;

    QLineEdit* IdentifierEdit() const { return identifier_; }
    QLineEdit* RevenueEdit() const { return revenue_; }

private:
    AuthorisationPrompt prompt_;
    QLineEdit* identifier_;
    QLineEdit* firstName_;
    QLineEdit* surname_;
    QLineEdit* birthDate_;
    QLineEdit* revenue_;
};

// Waits the pause with the event loop running and a progress dialog naming the question
// and its count; false when the user pressed "Przerwij czekanie" (or Escape).
bool WaitWithProgress(QWidget* parent, std::chrono::milliseconds pause, int question, int questions,
                      const QString& lastLine);

}  // namespace zeznik::wizard::ui
