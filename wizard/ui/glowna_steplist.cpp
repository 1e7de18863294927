// The step list: items kept in step with the core's entries, an item delegate that
// measures and draws each entry by the core's rules.
#include "wizard/ui/glowna_steplist.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QTimer>

#include "engine/Biblioteka.h"
#include "pages/ui/QtBridge.h"
#include "wizard/core/glowna.h"

namespace zeznik::wizard::ui {

namespace {

class EntryDelegate final : public QStyledItemDelegate {
public:
    explicit EntryDelegate(TBGListBox& list) : QStyledItemDelegate(&list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const int row = index.row();
        if (row < 0 || row >= static_cast<int>(list_.Wizard().Entries().size())) return {0, 0};
        return {list_.viewport()->width(), list_.Wizard().MeasureEntryHeight(row, list_.viewport()->width())};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int row = index.row();
        const auto& entries = list_.Wizard().Entries();
        if (row < 0 || row >= static_cast<int>(entries.size())) return;
        const QRect rect = option.rect;
        painter->save();
        // The part of the background picture that lies under the item.
        const QRect source = rect.intersected(list_.Background().rect());
        if (!source.isEmpty()) {
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawPixmap(source, list_.Background(), source);
        }
        const EntryLook look = list_.Wizard().LookOf(row, rect.height(), list_.CurrentMarker().height());
        const THotpoint& entry = entries[static_cast<std::size_t>(row)];
        painter->setFont(pages::ui::ToQFont(look.font));
        painter->setPen(pages::ui::ToQColor(look.font.colour));
        const QRect text = rect.adjusted(look.textLeft, look.textTop, 0, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                          pages::ui::ToQt(Trim(entry.CaptionPart(entry.rootEntry ? 0 : 1))));
        if (look.marker != EntryMarker::None) {
            const QPixmap& marker = look.marker == EntryMarker::Current ? list_.CurrentMarker() : list_.DoneMarker();
            painter->drawPixmap(rect.left() + look.markerX, rect.top() + look.markerY, marker);
        }
        painter->restore();
    }

private:
    TBGListBox& list_;
};

// What a screen reader says after the entry's text: its kind and the state its colour shows.
QString EntryState(const TWizard& wizard, int row) {
    const THotpoint& entry = wizard.Entries()[static_cast<std::size_t>(row)];
    if (entry.rootEntry) return QStringLiteral("sekcja");
    QStringList state;
    if (row == wizard.Selection()) state << QStringLiteral("bieżący krok");
    if (entry.unvisited) {
        state << QStringLiteral("jeszcze nieodwiedzony");
    } else if (row <= wizard.ReturnMark()) {
        state << QStringLiteral("zamknięty, tylko do odczytu");
    } else if (row != wizard.Selection()) {
        state << QStringLiteral("wypełniony");
    }
    return state.join(QStringLiteral(", "));
}

}  // namespace

TBGListBox::TBGListBox(const TWizard& wizard, QWidget* parent) : QListWidget(parent), wizard_(wizard) {
    setItemDelegate(new EntryDelegate(*this));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setUniformItemSizes(false);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // A click on another entry changes the current row on the press and then clicks it:
    // the entry is chosen once. A click on the current entry only clicks; the keyboard
    // only changes the row.
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (refreshing_ || movingByKey_ || row < 0) return;
        chosenOnPress_ = row;
        emit EntryChosen(row);
    });
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int clicked = row(item);
        const bool handled = clicked == chosenOnPress_;
        chosenOnPress_ = -1;
        if (!refreshing_ && !handled) emit EntryChosen(clicked);
    });
}

void TBGListBox::mousePressEvent(QMouseEvent* event) {
    chosenOnPress_ = -1;
    QListWidget::mousePressEvent(event);
}

void TBGListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const int row = currentRow();
        if (row >= 0 && !refreshing_) emit EntryChosen(row);
        event->accept();
        return;
    }
    movingByKey_ = true;
    QListWidget::keyPressEvent(event);
    movingByKey_ = false;
}

void TBGListBox::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    if (currentRow() != wizard_.Selection()) ScheduleRefresh();
}

void TBGListBox::SetPictures(const QPixmap& background, const QPixmap& doneMarker, const QPixmap& currentMarker) {
    background_ = background;
    doneMarker_ = doneMarker;
    currentMarker_ = currentMarker;
    QPalette colours = palette();
    colours.setBrush(QPalette::Base, background_.isNull() ? QBrush(QColor(79, 79, 81)) : QBrush(background_));
    setPalette(colours);
    viewport()->update();
}

void TBGListBox::ScheduleRefresh() {
    if (refreshPending_) return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, &TBGListBox::Refresh);
}

void TBGListBox::Refresh() {
    refreshPending_ = false;
    refreshing_ = true;
    const int entries = static_cast<int>(wizard_.Entries().size());
    while (count() > entries)
        delete takeItem(count() - 1);
    while (count() < entries)
        addItem(QString());
    // Heights follow the texts, which change with every renumbering.
    // The items carry the entries' texts and states for screen readers and for typing
    // the first letters of a step; the delegate paints them.
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* entry = item(i);
        entry->setSizeHint(itemDelegate()->sizeHint(QStyleOptionViewItem(), model()->index(i, 0)));
        entry->setText(pages::ui::ToQt(Trim(wizard_.Entries()[static_cast<std::size_t>(i)].ShownText())));
        entry->setData(Qt::AccessibleDescriptionRole, EntryState(wizard_, i));
    }
    const int selection = wizard_.Selection();
    setCurrentRow(selection >= 0 && selection < entries ? selection : -1);
    refreshing_ = false;
    viewport()->update();
}

void TBGListBox::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) Refresh();
}

}  // namespace zeznik::wizard::ui
