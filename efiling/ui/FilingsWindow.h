// The filings of one declaration with the gateway: when, which form, the reference
// number and the status in Polish; a missing receipt asked for again, a receipt
// saved as PDF. Also the entry points the wizard calls.
#pragma once

#include <QDialog>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "efiling/core/GatewayFiling.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace zeznik::platform {
class UserSettings;
}  // namespace zeznik::platform

namespace zeznik::efiling::ui {

class FilingsWindow : public QDialog {
    Q_OBJECT
public:
    // Asks where to save a PDF (the suggested path given); an empty answer cancels.
    using PathQuestion = std::function<QString(QWidget* parent, const QString& suggested)>;

    // transport: what fetches a receipt; the window makes its own HTTPS one when null.
    FilingsWindow(QWidget* parent, std::filesystem::path declarationPath, GatewaySettings settings,
                  GatewayTransport* transport = nullptr);
    ~FilingsWindow() override;

    void SetPathQuestion(PathQuestion question) { askPath_ = std::move(question); }

    // Reads the records again and shows them, keeping the selected one.
    void Reload();
    // The selected record's receipt: asked for again (with the wait cursor, progress in
    // the status line), then the list reloaded.
    void FetchSelectedReceipt();
    // The selected record's receipt written as PDF where the user says.
    void SaveSelectedReceiptAsPdf();

    QTableWidget* Table() const { return table_; }
    QPushButton* FetchButton() const { return fetch_; }
    QPushButton* PdfButton() const { return pdf_; }
    QLabel* StatusLine() const { return status_; }

private:
    void UpdateButtons();
    std::string SelectedId() const;

    FilingStore store_;
    GatewaySettings settings_;
    std::unique_ptr<GatewayTransport> ownTransport_;
    GatewayTransport* transport_;
    PathQuestion askPath_;
    QTableWidget* table_;
    QPushButton* fetch_;
    QPushButton* pdf_;
    QLabel* status_;
};

// Shows the declaration's filings, modal; the gateway address from the program's settings.
void ShowFilings(QWidget* parent, const std::filesystem::path& declarationPath);

// Files the writer's document with the gateway of the program's settings: asks before
// the production gateway is used, shows the progress with the wait cursor, reports the
// outcome in a message and then shows the filings. For the wizard's command.
FilingOutcome FileWithGateway(QWidget* parent, const std::filesystem::path& declarationPath,
                              const std::string& writerXml, const AuthorisationData& authorisation);
// The same with the settings and the transport given (the filings window shown after
// it uses them too).
FilingOutcome FileWithGateway(QWidget* parent, const std::filesystem::path& declarationPath,
                              const std::string& writerXml, const AuthorisationData& authorisation,
                              const GatewaySettings& settings, GatewayTransport& transport);

}  // namespace zeznik::efiling::ui
