// The filings of one declaration with the gateway: when, which form and whose, the
// reference number and the status in Polish; a missing receipt asked for again and a
// receipt saved as PDF, both through the actions the wizard gives.
#pragma once

#include <QDialog>
#include <QString>
#include <filesystem>
#include <functional>
#include <string>

#include "efiling/core/GatewayFiling.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace zeznik::efiling::ui {

// What the user asks of a recorded filing; the wizard's outputs do it (the window
// has no transport and writes no file of its own). Each gets the record's id.
struct FilingActions {
    std::function<void(const std::string& recordId)> fetchReceipt;
    std::function<void(const std::string& recordId)> saveReceiptPdf;
};

class FilingsWindow : public QDialog {
    Q_OBJECT
public:
    FilingsWindow(QWidget* parent, std::filesystem::path declarationPath, FilingActions actions);
    ~FilingsWindow() override;

    // Reads the records again and shows them, keeping the selected one.
    void Reload();
    // The selected record's receipt asked for again, then the list reloaded.
    void FetchSelectedReceipt();
    // The selected record's receipt saved as PDF.
    void SaveSelectedReceiptAsPdf();
    // A line of progress or an outcome in the status line.
    void ShowStatus(const QString& line);

    QTableWidget* Table() const { return table_; }
    QPushButton* FetchButton() const { return fetch_; }
    QPushButton* PdfButton() const { return pdf_; }
    QLabel* StatusLine() const { return status_; }

private:
    void UpdateButtons();
    std::string SelectedId() const;

    FilingStore store_;
    FilingActions actions_;
    QTableWidget* table_;
    QPushButton* fetch_;
    QPushButton* pdf_;
    QLabel* status_;
};

}  // namespace zeznik::efiling::ui
