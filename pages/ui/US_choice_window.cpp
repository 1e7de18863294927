// The chooser window.
#include "pages/ui/US_choice_window.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

#include "engine/Errors.h"
#include "pages/ui/Accessibility.h"
#include "pages/ui/ErrorReport.h"
#include "pages/ui/QtBridge.h"
#include "platform/WaitCursor.h"

namespace zeznik::pages::ui {

namespace {

// Puts the combo inside a white panel widget of the panel's geometry, which is parented to the
// window. The combo sits 8 pixels in, uses Arial 12 and shows a hand cursor. The combo is
// returned, and the panel reaches Qt's parent ownership only through its parent.
QComboBox* AddPanelCombo(QWidget* window, const QRect& panel, const char* name) {
    auto* box = new QWidget(window);
    box->setGeometry(panel);
    // The white of the panel reaches the open list too: its highlighted row gets
    // colours of its own, or its text would vanish into the highlight.
    box->setStyleSheet(
        QStringLiteral("QWidget { background: white; } QComboBox QAbstractItemView { color: black; "
                       "selection-background-color: rgb(51, 153, 255); selection-color: white; }"));
    auto* combo = new QComboBox(box);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setGeometry(8, 8, 169, 23);
    combo->setFont(WindowFont("Arial", 12));
    combo->setCursor(Qt::PointingHandCursor);
    return combo;
}

// Every button uses the OK_BTN picture. Buttons taller than 40 pixels, such as the 46-pixel
// Wybierz button, get an 18-pixel bold caption; shorter ones such as the 30-pixel buttons get 14.
PictureButton* AddButton(QWidget* window, const char* name, const QString& caption, const QRect& geometry) {
    auto* button = new PictureButton(QStringLiteral("OK_BTN"), QString(), window);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setFont(WindowFont("Calibri", geometry.height() > 40 ? 18 : 14, true));
    button->setGeometry(geometry);
    return button;
}

// A read-only detail box with a vertical scroll bar.
QPlainTextEdit* AddMemo(QWidget* window, const char* name, const QRect& geometry) {
    auto* memo = new QPlainTextEdit(window);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setGeometry(geometry);
    memo->setReadOnly(true);
    // With the vertical scroll bar always shown, the text area keeps one width whether the content
    // fits or not, so lines do not rewrap when text grows.
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
}

// Shows a modal critical message box with the engine error's report text, over the given parent.
void ShowFileError(QWidget* parent, const EngineError& error) {
    QMessageBox::critical(parent, QStringLiteral("B\u0142\u0105d"), ErrorReportText(error));
}

// True only when the combo holds exactly as many items as the model, with equal texts in the same
// order. Refresh uses this so a combo is cleared and refilled only when the model's list really
// changed.
bool SameItems(const QComboBox* combo, const StringArray& items) {
    if (combo->count() != static_cast<int>(items.size())) return false;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) != ToQt(items[static_cast<std::size_t>(i)])) return false;
    }
    return true;
}

}  // namespace

// Builds every widget at fixed pixel positions. Each widget signal is wired to the TForm5Model
// operation of the same name, followed by Refresh, which copies the model's whole state back into
// the widgets. The model is built from the program folder; the editor and wait windows get this
// window as parent.
TForm5::TForm5(std::string programFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      model_(std::move(programFolder)),
      editor_(this),
      wait_(this) {
    setObjectName(QStringLiteral("TForm5"));
    setMinimumSize(370, 420);
    resize(645, 500);
    // The default opener passes the target to the desktop's URL handler; QUrl::fromUserInput also
    // accepts an address without a scheme. Callers can replace onOpenLink.
    onOpenLink = [](const QString& target) { QDesktopServices::openUrl(QUrl::fromUserInput(target)); };
    AddBackground(this, QStringLiteral("OPP_BG"));
    lbl1_ = AddWindowLabel(this, QStringLiteral("Wyb\u00F3r organizacji po\u017Cytku publicznego"), {30, 27}, 17,
                           "Calibri");
    lbl1_->setObjectName(QStringLiteral("lbl1"));
    lbl1_->resize(540, 26);
    close_ = NewCloseButton(this);
    close_->setObjectName(QStringLiteral("PNGButton1"));
    // Closing rejects the dialog, so Choose returns nothing.
    connect(close_, &QAbstractButton::clicked, this, &QDialog::reject);

    AddWindowLabel(this, QStringLiteral("Wojew\u00F3dztwo:"), {19, 79});
    voivodeships_ = AddPanelCombo(this, {18, 99, 185, 37}, "sComboBox1");
    NameListByLabel(voivodeships_);
    voivodeships_->setAccessibleName(QStringLiteral("Wojew\u00F3dztwo"));
    AddWindowLabel(this, QStringLiteral("Miasto:"), {230, 79});
    cities_ = AddPanelCombo(this, {228, 99, 185, 37}, "sComboBox2");
    NameListByLabel(cities_);
    cities_->setAccessibleName(QStringLiteral("Miasto"));
    label3_ = AddWindowLabel(this, QStringLiteral("Nazwa:"), {19, 147});
    label3_->resize(390, 16);
    search_ = AddPanelField(this, {18, 167, 395, 37}, {5, 7, 385, 23}, "sEdit1");
    // With the filter installed, eventFilter sees this field's keys first. Down moves into the
    // result list, and each key release restarts the search timer.
    search_->installEventFilter(this);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("sListBox1"));
    list_->setGeometry(18, 210, 395, 147);
    list_->setFont(WindowFont("Arial", 12));
    // Every row has the same 15-pixel height (set by the style sheet below), so the list can skip
    // measuring each item when it lays out long lists.
    list_->setUniformItemSizes(true);
    list_->setStyleSheet(
        QStringLiteral("QListWidget::item { height: 15px; color: black; } "
                       "QListWidget::item:selected { background: rgb(51, 153, 255); color: white; }"));

    portal_ = AddButton(this, "Image1", QStringLiteral("portal o.p.p."), {16, 370, 75, 50});
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("Label10"));
    note_->setGeometry(96, 378, 241, 47);
    note_->setFont(WindowFont("Arial", 9));
    note_->setStyleSheet(QStringLiteral("color: rgb(195, 195, 195); background: transparent;"));
    // The portal note is the model's fixed lines joined with newlines into one grey label.
    QStringList note;
    for (const std::string& line : TForm5Model::PortalNoteLines())
        note << ToQt(line);
    note_->setText(note.join(QLatin1Char('\n')));
    edit_ = AddButton(this, "sBitBtn4", QStringLiteral("Popraw dane urz\u0119du"), {277, 376, 137, 30});
    choose_ = AddButton(this, "sBitBtn1", QStringLiteral("Wybierz"), {18, 438, 397, 46});

    // Detail labels and boxes go into two groups. Refresh shows or hides each group at once from
    // the model's visibility flags.
    activityWidgets_ << AddWindowLabel(this, QStringLiteral("Pola dzia\u0142a\u0144 wybranej o.p.p.:"), {462, 79});
    activity_ = AddMemo(this, "sMemo1", {461, 104, 165, 141});
    activity_->setAccessibleName(QStringLiteral("Pola dzia\u0142a\u0144 wybranej o.p.p."));
    activityWidgets_ << activity_;
    contactWidgets_ << AddWindowLabel(this, QStringLiteral("Numer KRS:"), {462, 250});
    krs_ = AddPanelField(this, {461, 270, 165, 37}, {5, 7, 155, 23}, "sEdit3");
    krs_->setReadOnly(true);
    krs_->setAccessibleName(QStringLiteral("Numer KRS"));
    // For a panel field, the white panel around it (its parent) is what joins the group, so hiding
    // the group hides the panel as well as the field.
    contactWidgets_ << krs_->parentWidget();
    contactWidgets_ << AddWindowLabel(this, QStringLiteral("Adres:"), {462, 317});
    address_ = AddMemo(this, "sMemo2", {461, 337, 165, 37});
    address_->setAccessibleName(QStringLiteral("Adres"));
    contactWidgets_ << address_;
    contactWidgets_ << AddWindowLabel(this, QStringLiteral("Telefon:"), {462, 384});
    telephone_ = AddPanelField(this, {461, 404, 165, 37}, {5, 7, 155, 23}, "sEdit2");
    telephone_->setReadOnly(true);
    telephone_->setAccessibleName(QStringLiteral("Telefon"));
    contactWidgets_ << telephone_->parentWidget();
    web_ = AddButton(this, "sBitBtn3", QStringLiteral("Strona WWW"), {461, 455, 164, 30});

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    // Single-shot and restarted on every key release, so the search runs only once typing has
    // paused for 250 ms. After Timer1Timer and Refresh, the caret is put back at the end of the
    // field's text.
    timer_->setSingleShot(true);
    timer_->setInterval(250);
    connect(timer_, &QTimer::timeout, this, [this] {
        model_.Timer1Timer();
        Refresh();
        search_->setCursorPosition(static_cast<int>(search_->text().size()));
    });
    connect(voivodeships_, &QComboBox::activated, this, [this](int index) {
        // The index is clamped at 0 before the cast, because a negative int would wrap to a huge
        // size_t.
        model_.sComboBox1Click(static_cast<std::size_t>(std::max(0, index)));
        Refresh();
    });
    connect(cities_, &QComboBox::activated, this, [this](int index) {
        model_.sComboBox2Click(static_cast<std::size_t>(std::max(0, index)));
        Refresh();
    });
    // itemClicked also fires when the already current row is clicked again, which
    // currentRowChanged does not report, so clicking a row re-selects it in the model.
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        model_.sListBox1Click(static_cast<std::size_t>(list_->row(item)));
        Refresh();
    });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Arrow keys move the selection as clicks do; refreshes set the row themselves.
        if (row >= 0 && model_.ItemIndex() != std::optional<std::size_t>(static_cast<std::size_t>(row))) {
            model_.sListBox1Click(static_cast<std::size_t>(row));
            Refresh();
        }
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Choose(); });
    connect(choose_, &QAbstractButton::clicked, this, [this] { Choose(); });
    // Wybierz is the default button, so Enter chooses.
    SetDefaultButton(this, choose_);
    connect(web_, &QAbstractButton::clicked, this, [this] {
        // The model gives a target only when the chosen entry has one; otherwise nothing opens.
        if (const auto target = model_.sBitBtn3Click(); target && onOpenLink) onOpenLink(ToQt(*target));
    });
    connect(portal_, &QAbstractButton::clicked, this, [this] {
        if (onOpenLink) onOpenLink(ToQt(TForm5Model::Image1Click()));
    });
    connect(edit_, &QAbstractButton::clicked, this, [this] { EditOffice(); });
}

// Shows the hourglass cursor and the wait window, sends the model's progress to the bar, loads the
// list with list repainting off, then copies the result into the widgets with Refresh.
void TForm5::LoadList() {
    const platform::WaitCursor hourglass;
    wait_.Start();
    model_.SetProgress([this](std::size_t position, std::size_t maximum) {
        // Position and maximum are capped at 1 << 30 before the int cast, so huge counts cannot
        // overflow int.
        wait_.Advance(static_cast<int>(std::min<std::size_t>(position, 1 << 30)),
                      static_cast<int>(std::min<std::size_t>(maximum, 1 << 30)));
        // Processing events here repaints the bar during the load. User input is excluded, so
        // clicks and keys cannot reach this window while the model is filling its list.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // The guard's destructor hides the wait window on every way out, including when
    // model_.LoadList throws.
    struct HideWait {
        TForm17& wait;
        ~HideWait() { wait.hide(); }
    } hide{wait_};
    // Repainting is paused while the model loads and resumed before Refresh fills the list.
    list_->setUpdatesEnabled(false);
    model_.LoadList();
    list_->setUpdatesEnabled(true);
    Refresh();
}

std::optional<std::string> TForm5::Choose(std::string_view title, std::string_view listName,
                                          std::string_view currentText) {
    model_.SetListName(std::string(listName));
    model_.SetChosenText(std::string(currentText));
    // The list name and current text must be set before loading, since LoadList reads them through
    // the model.
    try {
        LoadList();
    } catch (const EngineError& error) {
        // The exception skips the re-enable in LoadList, so list repainting is turned back on
        // here. The error is shown over the parent, and the window is never shown.
        list_->setUpdatesEnabled(true);
        ShowFileError(parentWidget(), error);
        return std::nullopt;
    }
    // The title labels the window, and the same text names the window and list for accessibility.
    lbl1_->setText(ToQt(title));
    setAccessibleName(lbl1_->text());
    list_->setAccessibleName(lbl1_->text());
    // Centres the window on the primary screen; without a screen it stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
    // Only an accepted dialog yields the model's chosen text, and only the private Choose calls
    // accept. Closing or Escape gives nothing.
    if (exec() != QDialog::Accepted) return std::nullopt;
    return model_.ChosenText();
}

// Each showing runs the model's FormShow, starts the 250 ms timer so one search runs soon after
// opening, and puts focus in the search field.
void TForm5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    model_.FormShow();
    timer_->start();
    search_->setFocus();
}

bool TForm5::eventFilter(QObject* watched, QEvent* event) {
    // Down from the search field goes on into the list of what it found.
    if (watched == search_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && list_->count() > 0) {
        list_->setFocus(Qt::TabFocusReason);
        // If no row is current, the first row becomes current. That emits currentRowChanged, which
        // selects the row in the model too.
        if (list_->currentRow() < 0) list_->setCurrentRow(0);
        // Returning true consumes the Down key, so the field does not also handle it.
        return true;
    }
    // Every key release sends the whole field text to the model and restarts the timer. The event
    // is not consumed, so the field still gets it.
    if (watched == search_ && event->type() == QEvent::KeyRelease) {
        model_.sEdit1KeyUp(FromQt(search_->text()));
        timer_->start();
    }
    return QDialog::eventFilter(watched, event);
}

void TForm5::Choose() {
    // Closes as accepted only when the model answers Ok; any other answer leaves the window open.
    if (model_.sBitBtn1Click() == ChooserResult::Ok) accept();
}

void TForm5::EditOffice() {
    try {
        // The model calls the editor with the current office data; the editor runs modally and
        // returns the corrected data or nothing. A file error is shown, and Refresh runs either
        // way.
        model_.sBitBtn4Click([this](const TaxOfficeData& current) { return editor_.Edit(current); });
    } catch (const EngineError& error) {
        ShowFileError(this, error);
    }
    Refresh();
}

// Copies the model's whole state into the widgets. It runs after every model operation, so the
// widgets never keep state of their own.
void TForm5::Refresh() {
    const bool office = model_.OfficeMode();
    // In office mode the window is 438 wide, so the detail column starting at x 461 lies outside
    // it. The close button follows the width: 645 − 63 = 582, or 438 − 63 = 375.
    setFixedWidth(office ? 438 : 645);
    setFixedHeight(500);
    close_->move(width() - 63, 25);
    label3_->setText(ToQt(model_.SearchCaption()));
    search_->setAccessibleName(label3_->text());
    portal_->setVisible(!office);
    note_->setVisible(!office);
    edit_->setVisible(office);
    edit_->setEnabled(model_.EditEnabled());
    const DetailVisibility& visible = model_.Visibility();
    for (QWidget* widget : activityWidgets_)
        widget->setVisible(visible.activity);
    for (QWidget* widget : contactWidgets_)
        widget->setVisible(visible.contact);
    web_->setVisible(visible.webButton);
    // The web button stays visible as the model says but is disabled when the chosen entry has no
    // target.
    web_->setEnabled(!model_.Details().webTarget.empty());

    // Both combos are handled the same way, each paired with the model's item list and current
    // index.
    for (auto [combo, items, index] : {std::tuple{voivodeships_, &model_.Voivodeships(), model_.VoivodeshipIndex()},
                                       std::tuple{cities_, &model_.Cities(), model_.CityIndex()}}) {
        // Blocking signals keeps clear, addItem and setCurrentIndex from signalling back while the
        // combo is rebuilt or selected.
        const QSignalBlocker block(combo);
        if (!SameItems(combo, *items)) {
            combo->clear();
            for (const std::string& item : *items)
                combo->addItem(ToQt(item));
        }
        // The index is set even when the items are unchanged, since the model may have moved the
        // selection.
        combo->setCurrentIndex(static_cast<int>(index));
    }
    {
        // Blocking signals keeps setCurrentRow from emitting currentRowChanged, which would
        // otherwise call sListBox1Click again from inside Refresh.
        const QSignalBlocker block(list_);
        const auto& entries = model_.Entries();
        // The same check as SameItems but on entry texts: for example, 3 rows against 3 entries
        // with equal texts keep the list, while any count or text difference rebuilds it.
        bool same = list_->count() == static_cast<int>(entries.size());
        for (int i = 0; same && i < list_->count(); ++i)
            same = list_->item(i)->text() == ToQt(entries[static_cast<std::size_t>(i)].text);
        if (!same) {
            list_->clear();
            for (const ChoiceEntry& entry : entries)
                list_->addItem(ToQt(entry.text));
        }
        const auto index = model_.ItemIndex();
        // With no model index, the list gets no current row and its highlighted items are also
        // cleared.
        list_->setCurrentRow(index ? static_cast<int>(*index) : -1);
        if (!index) list_->clearSelection();
    }
    const QString searchText = ToQt(model_.SearchText());
    // The text is set only when it differs, because setText moves the caret to the end and clears
    // the field's undo history while the user is typing.
    if (search_->text() != searchText) search_->setText(searchText);
    const ChoiceDetails& details = model_.Details();
    activity_->setPlainText(ToQt(details.activity));
    // After the text is replaced, the activity box scrolls back to the top.
    activity_->moveCursor(QTextCursor::Start);
    krs_->setText(ToQt(details.krs));
    address_->setPlainText(ToQt(details.address));
    telephone_->setText(ToQt(details.telephone));
}

}  // namespace zeznik::pages::ui
