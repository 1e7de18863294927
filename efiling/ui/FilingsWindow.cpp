// The filings window and the wizard's entry points to filing with the gateway.
#include "efiling/ui/FilingsWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <fstream>
#include <sstream>

#include "efiling/core/GatewayStatus.h"
#include "efiling/net/GatewayTransport.h"
#include "pages/ui/Pictures.h"
#include "platform/Settings.h"
#include "platform/WaitCursor.h"
#include "printing/core/PrintManager.h"

namespace zeznik::efiling::ui {

namespace {

constexpr int kWidth = 760;
constexpr int kHeight = 430;
constexpr int kBand = 64;

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

QString LocalTime(const std::string& utc) {
    const QDateTime time = QDateTime::fromString(Q(utc), Qt::ISODateWithMs);
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("dd-MM-yyyy HH:mm")) : Q(utc);
}

QString StatusText(const FilingRecord& record) {
    const int code = record.LastCode();
    if (code == 0) {
        return record.statuses.empty() ? QStringLiteral("Nie wysłano")
                                       : QStringLiteral("Brak odpowiedzi: ") + Q(record.statuses.back().text);
    }
    return QString::number(code) + QStringLiteral(": ") + Q(StatusMeaning(code));
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

QString SavePathQuestion(QWidget* parent, const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Zapisz UPO jako PDF"), suggested,
                                        QStringLiteral("Pliki PDF (*.pdf)"));
}

// The program's look for a small window: a dark band with a white title, a white page.
QString WindowStyle() {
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

FilingsWindow::FilingsWindow(QWidget* parent, std::filesystem::path declarationPath, GatewaySettings settings,
                             GatewayTransport* transport)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      store_(std::move(declarationPath)),
      settings_(std::move(settings)),
      transport_(transport),
      askPath_(SavePathQuestion) {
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

    table_ = new QTableWidget(0, 5, this);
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
    if (table_->rowCount() > 0) table_->selectRow(table_->rowCount() - 1);
    table_->setFocus();
}

FilingsWindow::~FilingsWindow() = default;

void FilingsWindow::Reload() {
    const std::string selected = SelectedId();
    const std::vector<FilingRecord> records = store_.List();
    table_->setRowCount(static_cast<int>(records.size()));
    for (int row = 0; row < static_cast<int>(records.size()); ++row) {
        const FilingRecord& record = records[static_cast<std::size_t>(row)];
        const QString when = record.statuses.empty() ? QString() : LocalTime(record.statuses.front().time);
        QString form = Q(record.form);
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
    UpdateButtons();
}

std::string FilingsWindow::SelectedId() const {
    const QList<QTableWidgetItem*> items = table_->selectedItems();
    return items.isEmpty() ? std::string() : items.front()->data(Qt::UserRole).toString().toStdString();
}

void FilingsWindow::UpdateButtons() {
    const std::optional<FilingRecord> record = store_.Find(SelectedId());
    fetch_->setEnabled(record && !record->hasUpo && !record->referenceNumber.empty() &&
                       KindOfStatus(record->LastCode()) != StatusKind::Refused);
    pdf_->setEnabled(record && record->hasUpo);
}

void FilingsWindow::FetchSelectedReceipt() {
    const std::string id = SelectedId();
    if (id.empty()) return;
    if (!transport_) {
        auto own = std::make_unique<QtGatewayTransport>();
        transport_ = own.get();
        ownTransport_ = std::move(own);
    }
    FilingOutcome outcome;
    {
        const platform::WaitCursor wait;
        fetch_->setEnabled(false);
        outcome = FetchReceipt(store_, id, settings_, *transport_, [this](const std::string& line) {
            status_->setText(Q(line));
            QCoreApplication::processEvents();
        });
    }
    status_->setText(Q(outcome.message));
    Reload();
}

void FilingsWindow::SaveSelectedReceiptAsPdf() {
    const std::optional<FilingRecord> record = store_.Find(SelectedId());
    if (!record || !record->hasUpo) return;
    const std::filesystem::path suggested = store_.Folder().parent_path() / ("UPO-" + record->referenceNumber + ".pdf");
    const QString path = askPath_(this, QString::fromStdU16String(suggested.u16string()));
    if (path.isEmpty()) return;
    std::vector<printing::TextRow> rows = {{"Formularz", record->form},
                                           {"Numer referencyjny", record->referenceNumber},
                                           {"Status", StatusText(*record).toStdString()}};
    const auto fields = ReceiptFields(ReadFile(store_.UpoPath(record->id)));
    for (const auto& [name, value] : fields)
        rows.push_back({name, value});
    if (fields.empty()) rows.push_back({"UPO", ReadFile(store_.UpoPath(record->id))});
    try {
        printing::SaveTextPagesAsPdf(path.toStdString(), "Urzędowe poświadczenie odbioru (UPO)", rows);
        status_->setText(QStringLiteral("Zapisano UPO w pliku ") + path + QStringLiteral("."));
    } catch (const std::exception&) {
        QMessageBox::warning(this, QStringLiteral("Uwaga"),
                             QStringLiteral("Nie udało się zapisać pliku ") + path +
                                 QStringLiteral(". Sprawdź, czy folder istnieje i czy możesz w nim zapisywać."));
    }
}

void ShowFilings(QWidget* parent, const std::filesystem::path& declarationPath) {
    GatewaySettings settings;
    settings.address = GatewayAddress(platform::UserSettings::ForKey("Zeznik2004"));
    FilingsWindow window(parent, declarationPath, settings);
    window.exec();
}

FilingOutcome FileWithGateway(QWidget* parent, const std::filesystem::path& declarationPath,
                              const std::string& writerXml, const AuthorisationData& authorisation) {
    GatewaySettings settings;
    settings.address = GatewayAddress(platform::UserSettings::ForKey("Zeznik2004"));
    QtGatewayTransport transport;
    return FileWithGateway(parent, declarationPath, writerXml, authorisation, settings, transport);
}

FilingOutcome FileWithGateway(QWidget* parent, const std::filesystem::path& declarationPath,
                              const std::string& writerXml, const AuthorisationData& authorisation,
                              const GatewaySettings& settings, GatewayTransport& transport) {
    const auto confirm = [parent](const std::string& question) {
        return QMessageBox::question(parent, QStringLiteral("Bramka produkcyjna"), Q(question),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    };
    FilingOutcome outcome;
    {
        const platform::WaitCursor wait;
        GatewayFiling filing(declarationPath, writerXml, authorisation, settings, transport, confirm);
        outcome = filing.Run();
    }
    const bool good = outcome.result == FilingOutcome::Result::Accepted;
    QMessageBox box(good ? QMessageBox::Information : QMessageBox::Warning,
                    good ? QStringLiteral("Informacja") : QStringLiteral("Uwaga"), Q(outcome.message), QMessageBox::Ok,
                    parent);
    box.exec();
    if (outcome.record) {
        FilingsWindow window(parent, declarationPath, settings, &transport);
        window.exec();
    }
    return outcome;
}

}  // namespace zeznik::efiling::ui
