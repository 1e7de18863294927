// The filings window and the wizard's entry points to filing with the gateway.
#include "efiling/ui/FilingsWindow.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "efiling/core/GatewayStatus.h"
#include "pages/ui/Pictures.h"

namespace zeznik::efiling::ui {

namespace {

// Fixed window size; the children are placed by absolute geometry against these numbers, so
// changing one means moving the widgets that use it.
constexpr int kWidth = 760;
constexpr int kHeight = 430;
// Height of the dark title band; the table and the status line are offset below it.
constexpr int kBand = 64;

// fromStdString reads the bytes as UTF-8.
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// A time that does not parse as ISO 8601 with milliseconds is shown as stored rather than blank; a
// valid one is converted to local time, day first.
QString LocalTime(const std::string& utc) {
    const QDateTime time = QDateTime::fromString(Q(utc), Qt::ISODateWithMs);
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("dd-MM-yyyy HH:mm")) : Q(utc);
}

QString StatusText(const FilingRecord& record) { return Q(RecordStatusText(record)); }

// The program's look for a small window: a dark band with a white title, a white page.
QString WindowStyle() {
    // The selectors #title and #band match the object names set in the constructor; renaming
    // either there drops its style.
    return QStringLiteral(
        "QDialog { background: white; }"
        "QLabel#title { color: white; background: transparent; }"
        "QWidget#band { background: #4F4F51; }"
        "QPushButton { background: #89CA14; color: white; border: none; padding: 6px 14px; }"
        "QPushButton:disabled { background: #C8C8C8; color: #F0F0F0; }"
        "QPushButton:focus { outline: none; border: 2px solid #4F4F51; }"
        "QTableWidget { border: 1px solid #C8C8C8; gridline-color: #E4E4E4; selection-background-color: #89CA14; }");
}

}  // namespace

// Frameless, so there is no system title bar: the band carries the title and its own close button,
// which rejects the dialog, while Zamknij below accepts it.
FilingsWindow::FilingsWindow(QWidget* parent, std::filesystem::path declarationPath, FilingActions actions)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      store_(std::move(declarationPath)),
      actions_(std::move(actions)) {
    setWindowTitle(QStringLiteral("Wysyłki zeznania"));
    setFixedSize(kWidth, kHeight);
    setStyleSheet(WindowStyle());

    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("band"));
    band->setGeometry(0, 0, kWidth, kBand);
    auto* title = new QLabel(QStringLiteral("Wysyłki zeznania przez bramkę e-Deklaracji"), band);
    title->setObjectName(QStringLiteral("title"));
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(17);
    title->setFont(font);
    title->setGeometry(24, 18, 600, 30);
    auto* close = pages::ui::NewCloseButton(band);
    close->setGeometry(kWidth - 50, 15, 34, 34);
    close->setAccessibleName(QStringLiteral("Zamknij"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);

    // Five columns, matching the five header labels; only column 3, the status, stretches with the
    // window.
    table_ = new QTableWidget(0, 5, this);
    table_->setAccessibleName(QStringLiteral("Wysyłki zeznania"));
    table_->setGeometry(18, kBand + 16, kWidth - 36, 250);
    table_->setHorizontalHeaderLabels({QStringLiteral("Wysłano"), QStringLiteral("Formularz"),
                                       QStringLiteral("Numer referencyjny"), QStringLiteral("Status"),
                                       QStringLiteral("UPO")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    table_->setColumnWidth(0, 120);
    table_->setColumnWidth(1, 90);
    table_->setColumnWidth(2, 230);
    table_->setColumnWidth(4, 50);
    table_->setWordWrap(false);
    connect(table_, &QTableWidget::itemSelectionChanged, this, &FilingsWindow::UpdateButtons);
    // The cells are short; the line below tells the selected filing's whole status.
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] {
        const std::optional<FilingRecord> record = store_.Find(SelectedId());
        if (!record) return;
        QString text = StatusText(*record);
        if (!record->statuses.empty() && record->LastCode() != 0 && !record->statuses.back().text.empty())
            text += QStringLiteral(" Bramka podała: ") + Q(record->statuses.back().text);
        status_->setText(text);
    });

    // status_, fetch_ and pdf_ are all created before Reload() below, which selects rows and so
    // runs both selection handlers; run any earlier, those handlers would touch widgets that do
    // not exist yet.
    status_ = new QLabel(this);
    status_->setGeometry(18, kBand + 272, kWidth - 36, 36);
    status_->setWordWrap(true);

    fetch_ = new QPushButton(QStringLiteral("&Pobierz UPO ponownie"), this);
    fetch_->setGeometry(18, kHeight - 56, 200, 36);
    connect(fetch_, &QPushButton::clicked, this, &FilingsWindow::FetchSelectedReceipt);
    pdf_ = new QPushButton(QStringLiteral("&Zapisz UPO jako PDF…"), this);
    pdf_->setGeometry(230, kHeight - 56, 200, 36);
    connect(pdf_, &QPushButton::clicked, this, &FilingsWindow::SaveSelectedReceiptAsPdf);
    auto* done = new QPushButton(QStringLiteral("Zam&knij"), this);
    done->setGeometry(kWidth - 138, kHeight - 56, 120, 36);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    for (QPushButton* button : {fetch_, pdf_, done}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(false);
    }
    Reload();
    // Selects the last row in the store's order, so the window opens with a selection when there
    // are filings.
    if (table_->rowCount() > 0) table_->selectRow(table_->rowCount() - 1);
    table_->setFocus();
}

FilingsWindow::~FilingsWindow() = default;

// Rebuilds every row from the store and keeps the selection by record id, not by row, since rows
// may shift; each cell carries the id in Qt::UserRole, so any cell of the selected row yields it.
void FilingsWindow::Reload() {
    const std::string selected = SelectedId();
    const std::vector<FilingRecord> records = store_.List();
    table_->setRowCount(static_cast<int>(records.size()));
    for (int row = 0; row < static_cast<int>(records.size()); ++row) {
        const FilingRecord& record = records[static_cast<std::size_t>(row)];
        const QString when = record.statuses.empty() ? QString() : LocalTime(record.statuses.front().time);
        QString form = Q(record.form);
        // The stored signer is compared as text with SignerName's taxpayer name, so only another
        // signer, such as the spouse, is appended.
        if (record.signer != SignerName(Signer::Taxpayer)) form += QStringLiteral(", ") + Q(record.signer);
        // 2 is the value of Purpose::Correction.
        if (record.purpose == 2) form += QStringLiteral(" (korekta)");
        const QStringList cells = {when, form, Q(record.referenceNumber), StatusText(record),
                                   record.hasUpo ? QStringLiteral("jest") : QStringLiteral("brak")};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setData(Qt::UserRole, Q(record.id));
            item->setToolTip(cells[column]);
            table_->setItem(row, column, item);
        }
        if (record.id == selected) table_->selectRow(row);
    }
    if (records.empty()) status_->setText(QStringLiteral("To zeznanie nie było jeszcze wysyłane przez bramkę."));
    // Called explicitly because the rebuild may leave the selection unchanged and fire no signal.
    UpdateButtons();
}

// Rows are selected whole and one at a time, so the first item belongs to the selected row.
std::string FilingsWindow::SelectedId() const {
    const QList<QTableWidgetItem*> items = table_->selectedItems();
    return items.isEmpty() ? std::string() : items.front()->data(Qt::UserRole).toString().toStdString();
}

void FilingsWindow::UpdateButtons() {
    const std::optional<FilingRecord> record = store_.Find(SelectedId());
    // Fetching again needs a reference number and no receipt yet, and is barred after a refusal or
    // a duplicate. Examples: last code 301 with a reference number enables it, as does 200 without
    // a receipt; 411 or 408 disables it.
    fetch_->setEnabled(record && !record->hasUpo && !record->referenceNumber.empty() &&
                       KindOfStatus(record->LastCode()) != StatusKind::Refused &&
                       KindOfStatus(record->LastCode()) != StatusKind::Duplicate);
    pdf_->setEnabled(record && record->hasUpo);
}

void FilingsWindow::FetchSelectedReceipt() {
    const std::string id = SelectedId();
    if (id.empty() || !actions_.fetchReceipt) return;
    // Disabled before the action runs so it cannot be clicked again meanwhile; Reload() then
    // re-evaluates it through UpdateButtons.
    fetch_->setEnabled(false);
    actions_.fetchReceipt(id);
    Reload();
}

void FilingsWindow::SaveSelectedReceiptAsPdf() {
    const std::optional<FilingRecord> record = store_.Find(SelectedId());
    // Checks the stored record again instead of relying on the button's state.
    if (!record || !record->hasUpo || !actions_.saveReceiptPdf) return;
    actions_.saveReceiptPdf(record->id);
}

// The text stays until the next selection change or an empty Reload() replaces it.
void FilingsWindow::ShowStatus(const QString& line) { status_->setText(line); }

}  // namespace zeznik::efiling::ui
