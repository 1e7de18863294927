// The adding machine.
#include "wizard/ui/sumator.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

#include "engine/CodePage.h"
#include "engine/Errors.h"
#include "pages/ui/QtBridge.h"

namespace zeznik::wizard::ui {

using pages::ui::FromQt;
using pages::ui::ToQt;

namespace {

std::string TwoDecimals(Currency amount) {
    // amount holds ten-thousandths of a whole number of hundredths here.
    const std::int64_t hundredths = amount.ticks / 100;
    const std::int64_t whole = hundredths / 100;
    const std::int64_t cents = std::llabs(hundredths % 100);
    std::string text = (hundredths < 0 && whole == 0 ? "-" : "") + std::to_string(whole) + ",";
    if (cents < 10) text += '0';
    return text + std::to_string(cents);
}

// The editor of a value cell. A double click that opens it lands its second click in
// the editor, which would select only the word under the mouse ("00" of "0,00") and
// let the typed number become decimals; a cell is always edited as a whole.
class ValueEditor final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override { selectAll(); }
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        selectAll();
    }
};

// The value column takes digits, "," and "." only.
class ValueDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (index.column() != 1) return QStyledItemDelegate::createEditor(parent, option, index);
        auto* line = new ValueEditor(parent);
        line->setProperty("lastCell", index.row() == index.model()->rowCount() - 1);
        line->setFrame(false);
        line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,.]*")), line));
        return line;
    }
    // Tab in the last cell, and Ctrl+Tab in any, leave the grid for OK instead of
    // starting over at the top, so that the keyboard reaches OK. A cell is always being
    // edited, so Esc in it is the window's Esc: the window is cancelled at once.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor == nullptr || event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(object, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool leave =
            key->key() == Qt::Key_Tab && ((modifiers == Qt::NoModifier && editor->property("lastCell").toBool()) ||
                                          modifiers == Qt::ControlModifier);
        if (leave) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            if (QWidget* ok = editor->window()->findChild<QWidget*>(QStringLiteral("OkButton")))
                ok->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
            QDialog* window = qobject_cast<QDialog*>(editor->window());
            emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            if (window) window->reject();
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        QStyledItemDelegate::setEditorData(editor, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
    }
};

}  // namespace

SheetCell RewriteSheetCell(std::string_view cell) {
    const std::optional<double> number = ParseNumber(cell);
    if (!number || !std::isfinite(*number) || std::fabs(*number) > 9e13) return {"0,00", Currency{0}};
    try {
        const std::int64_t hundredths = RoundHalfEven(static_cast<long double>(*number) * 100);
        const Currency amount{hundredths * 100};
        return {TwoDecimals(amount), amount};
    } catch (const EngineError&) {
        return {"0,00", Currency{0}};
    }
}

std::string SumText(Currency sum) {
    return "SUMA: " + TwoDecimals(Currency{sum.ticks / 100 * 100}) + Utf8ToCp1250("zł");
}

TForm7::TForm7(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TForm7"));
    setWindowTitle(QStringLiteral("Sumator"));
    setFixedSize(249, 377);
    pages::ui::AddBackground(this, QStringLiteral("SUMATOR"));
    auto* title = new QLabel(QStringLiteral("Sumator"), this);
    title->setGeometry(32, 24, 150, 26);
    title->setFont(pages::ui::WindowFont("Calibri", 18));
    title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    auto* close = pages::ui::NewCloseButton(this);
    close->move(197, 16);
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);

    grid_ = new QTableWidget(10, 2, this);
    grid_->setObjectName(QStringLiteral("StringGrid1"));
    grid_->setGeometry(16, 72, 217, 193);
    grid_->setFrameShape(QFrame::NoFrame);
    grid_->setHorizontalHeaderLabels({QStringLiteral("Opis"), QStringLiteral("Warto\u015B\u0107")});
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setFixedHeight(16);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(16);
    grid_->verticalHeader()->setMinimumSectionSize(16);
    grid_->setColumnWidth(0, 131);
    grid_->setColumnWidth(1, 64);
    grid_->setFont(pages::ui::WindowFont("Arial", 11));
    grid_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid_->setTabKeyNavigation(true);
    grid_->setItemDelegate(new ValueDelegate(grid_));
    grid_->installEventFilter(this);
    connect(grid_, &QTableWidget::itemChanged, this, [this] { ShowSum(); });

    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setGeometry(16, 272, 201, 18);
    label1_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label1_->setFont(pages::ui::WindowFont("Arial", 11, true));
    label1_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    ok_ = new pages::ui::PictureButton(QStringLiteral("OK_BTN"), QString(), this);
    ok_->setObjectName(QStringLiteral("OkButton"));
    ok_->setText(QStringLiteral("OK"));
    ok_->setFont(pages::ui::WindowFont("Calibri", 18, true));
    ok_->setGeometry(43, 312, 163, 46);
    ok_->setAccessibleName(QStringLiteral("OK"));
    connect(ok_, &QAbstractButton::clicked, this, &TForm7::Accept);
    grid_->setAccessibleName(QStringLiteral("Sumator"));
    label1_->setAccessibleName(QStringLiteral("Suma"));
}

void TForm7::keyPressEvent(QKeyEvent* event) {
    // A cell editor takes Enter for itself (the cell is committed and the sum shown);
    // an Enter that reaches the window confirms it, as the default button would.
    // (A focused picture button, OK or close, takes Enter itself.)
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm7::showEvent(QShowEvent* event) {
    {
        const QSignalBlocker block(grid_);
        for (int row = 0; row < 10; ++row) {
            const TEstRow& sheetRow = Sheet.rows[static_cast<std::size_t>(row)];
            grid_->setItem(row, 0, new QTableWidgetItem(ToQt(sheetRow.name)));
            // Every row shows its value with two decimals; an empty row shows 0,00.
            grid_->setItem(row, 1, new QTableWidgetItem(ToQt(RewriteSheetCell(sheetRow.value.ToText()).text)));
        }
    }
    QDialog::showEvent(event);
    ShowSum();
    grid_->setCurrentCell(0, 0);
    grid_->setFocus();
}

bool TForm7::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        const int key = press->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter) ShowSum();
        // The grid between its cells (a cell just taken with Enter) leaves for OK as a
        // cell's editor does: Ctrl+Tab anywhere, Tab from the last cell.
        const Qt::KeyboardModifiers modifiers = press->modifiers() & ~Qt::KeypadModifier;
        const bool lastCell =
            grid_->currentRow() == grid_->rowCount() - 1 && grid_->currentColumn() == grid_->columnCount() - 1;
        if (key == Qt::Key_Tab && (modifiers == Qt::ControlModifier || (modifiers == Qt::NoModifier && lastCell))) {
            ok_->setFocus(Qt::TabFocusReason);
            return true;
        }
        // The current cell's editor may have opened while the window had no focus to
        // give it; what is typed then goes to the editor instead of being dropped.
        QWidget* editor = grid_->indexWidget(grid_->currentIndex());
        const QString text = press->text();
        if (editor != nullptr && !text.isEmpty() && text.front().isPrint() &&
            (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
            editor->setFocus(Qt::OtherFocusReason);
            QCoreApplication::sendEvent(editor, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

Currency TForm7::Sum() {
    std::int64_t sum = 0;
    const QSignalBlocker block(grid_);
    for (int row = 0; row < 10; ++row) {
        QTableWidgetItem* item = grid_->item(row, 1);
        if (item == nullptr || item->text().isEmpty()) continue;
        const SheetCell cell = RewriteSheetCell(FromQt(item->text()));
        if (isVisible()) item->setText(ToQt(cell.text));
        sum += cell.amount.ticks;
    }
    sum_ = Currency{sum};
    return sum_;
}

void TForm7::ShowSum() { label1_->setText(ToQt(SumText(Sum()))); }

void TForm7::Accept() {
    ShowSum();
    for (int row = 0; row < 10; ++row) {
        TEstRow& sheetRow = Sheet.rows[static_cast<std::size_t>(row)];
        const QTableWidgetItem* name = grid_->item(row, 0);
        const QTableWidgetItem* value = grid_->item(row, 1);
        sheetRow.name = name ? FromQt(name->text()) : std::string();
        const std::optional<double> number = value ? ParseNumber(FromQt(value->text())) : std::nullopt;
        sheetRow.value = Value::Double(number.value_or(0));
    }
    accept();
}

bool TForm7::Edit() { return exec() == QDialog::Accepted; }

Currency SheetSum(const TEstPoz& sheet) {
    std::int64_t sum = 0;
    for (const TEstRow& row : sheet.rows) {
        const std::string text = row.value.ToText();
        if (!text.empty()) sum += RewriteSheetCell(text).amount.ticks;
    }
    return Currency{sum};
}

std::optional<double> RunAddingMachine(TForm7& machine, TEstimate& sheets, std::string_view key, double fieldAmount) {
    const bool hasSheet = std::any_of(sheets.Sheets().begin(), sheets.Sheets().end(),
                                      [key](const TEstPoz& sheet) { return sheet.key == key; });
    const TEstPoz stored = sheets.Find(key);
    // An amount retyped in the field after its breakdown was made wins over the
    // breakdown: showing the old rows would let OK quietly bring the old sum back.
    const bool stale = hasSheet && SheetSum(stored).ticks != RewriteSheetCell(FormatGeneral(fieldAmount)).amount.ticks;
    machine.Sheet = stale ? TEstPoz{} : stored;
    machine.Sheet.key = std::string(key);
    if ((!hasSheet || stale) && fieldAmount != 0) {
        machine.Sheet.rows[0].name = Utf8ToCp1250(kTypedAmountRow);
        machine.Sheet.rows[0].value = Value::Double(fieldAmount);
    }
    if (!machine.Edit()) {
        // Cancelled: the field keeps its amount, and a breakdown that no longer adds up
        // to it must not come back with the declaration.
        if (stale) sheets.Remove(key);
        return std::nullopt;
    }
    sheets.Store(machine.Sheet);
    return CurrencyToDouble(machine.Sum());
}

}  // namespace zeznik::wizard::ui
