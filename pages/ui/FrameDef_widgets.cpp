// Field widgets of the page view.
#include "pages/ui/FrameDef_widgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDate>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QValidator>
#include <algorithm>

#include "pages/core/FieldRules.h"
#include "pages/ui/QtBridge.h"

namespace zeznik::pages::ui {

// The keypad modifier is masked off first, so Alt+Down from the number pad still counts. Any other
// modifier makes it no helper key, for example Shift+F4 or Ctrl+Alt+Down.
bool IsHelperKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
           (event.key() == Qt::Key_Down && modifiers == Qt::AltModifier);
}

// Giving the label an action also gives it StrongFocus, so Tab and clicks reach it. keyPressEvent
// and paintEvent rely on that focus.
void ClickLabel::SetAction(std::function<void()> action) {
    onClick = std::move(action);
    setFocusPolicy(Qt::StrongFocus);
}

// The base handler runs first. The action fires on release only while an action is set and the
// label is enabled, so a disabled link ignores the click.
void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (onClick && isEnabled()) onClick();
}

// For plain text, QLabel's focus handling is skipped and QFrame's is called directly. Rich text,
// such as links, keeps QLabel's handling.
void ClickLabel::focusInEvent(QFocusEvent* event) {
    if (textFormat() == Qt::PlainText) {
        QFrame::focusInEvent(event);
        return;
    }
    QLabel::focusInEvent(event);
}

void ClickLabel::focusOutEvent(QFocusEvent* event) {
    if (textFormat() == Qt::PlainText) {
        QFrame::focusOutEvent(event);
        return;
    }
    QLabel::focusOutEvent(event);
}

// Only Return, Enter or Space with no modifier other than the keypad one fires the action. Every
// other key, or any key on a label with no action or a disabled one, goes to QLabel.
void ClickLabel::keyPressEvent(QKeyEvent* event) {
    const bool press = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (press && onClick && isEnabled() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        onClick();
        return;
    }
    QLabel::keyPressEvent(event);
}

// The focus frame is drawn over the label's own painting, as a dotted line in the text colour. The
// rect is shrunk by one pixel on the right and bottom so those edges fall inside the widget.
void ClickLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- amount field ----

QString AmountEditText(double value) { return ToQt(FormatAmount(value, "0.00;-0.00;0.00")); }

namespace {

// Takes a change of an amount field's text only when the result still reads as an amount.
class AmountValidator final : public QValidator {
public:
    using QValidator::QValidator;
    // The scan runs from the end so that a removal never shifts characters still to be visited.
    // For example, "12\t" with the caret at 3 becomes "12" with the caret at 2. There is no
    // Intermediate state: whatever ReadAmountInput rejects is Invalid, so QLineEdit keeps the old
    // text and emits inputRejected.
    State validate(QString& input, int& position) const override {
        // A cell copied from a spreadsheet brings a line break or a tab: drop them.
        for (qsizetype i = input.size() - 1; i >= 0; --i) {
            if (input[i] != QLatin1Char('\n') && input[i] != QLatin1Char('\r') && input[i] != QLatin1Char('\t'))
                continue;
            input.remove(i, 1);
            // A removal at or after the caret leaves the caret where it is.
            if (position > i) --position;
        }
        return ReadAmountInput(FromQt(input)) ? Acceptable : Invalid;
    }
};

}  // namespace

// The field owns its validator. textEdited fires only for user changes, not for setText, so
// programmatic text never reaches Edited.
AmountEdit::AmountEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new AmountValidator(this));
    connect(this, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
    connect(this, &QLineEdit::textEdited, this, &AmountEdit::Edited);
}

// display_ is always stored, for the next focus-out. Unfocused, both values and the text are
// replaced. Focused, nothing changes while the value equals modelValue_, as after KeepModelValue
// with the typed value, so the text being typed stays. A different value replaces the edit text
// and selects it.
void AmountEdit::SetValue(double value, const QString& displayText) {
    display_ = displayText;
    if (!hasFocus()) {
        value_ = modelValue_ = value;
        setText(displayText);
    } else if (value != modelValue_) {
        value_ = modelValue_ = value;
        setText(AmountEditText(value));
        selectAll();
    }
}

// Without a helper set, F4 and Alt+Down fall through to QLineEdit.
void AmountEdit::SetOpenHelper(std::function<void()> open) {
    openHelper_ = std::move(open);
    setAccessibleDescription(QStringLiteral("F4 lub Alt+Strza\u0142ka w d\u00F3\u0142 otwiera sumator"));
}

// The helper key is consumed even on a read-only field; it just opens nothing. Keys that do not
// type exactly one printable character go to QLineEdit unchanged: control characters, 0x7F,
// multi-character text and Ctrl/Alt chords. So navigation, undo and clipboard shortcuts still
// work, and their results still pass the validator.
void AmountEdit::keyPressEvent(QKeyEvent* event) {
    if (openHelper_ && IsHelperKey(*event)) {
        if (!isReadOnly()) openHelper_();
        return;
    }
    const QString typed = event->text();
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (typed.size() != 1 || shortcut || typed.front().unicode() < 0x20 || typed.front().unicode() == 0x7F) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar c = typed.front();
    // A non-ASCII character maps to '\0' and is refused with a beep, as is any ASCII character
    // that AcceptsAmountChar rejects. A refused key never reaches the line edit.
    const char byte = c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '\0';
    if (byte == '\0' || !AcceptsAmountChar(byte)) {
        QApplication::beep();
        return;
    }
    // "." enters the decimal separator; the validator refuses what makes no amount.
    QKeyEvent entered(event->type(), event->key(), event->modifiers(), QString(QLatin1Char(AmountCharEntered(byte))),
                      event->isAutoRepeat(), static_cast<ushort>(event->count()));
    // The key is re-sent as a copy carrying AmountCharEntered(byte) as its text, with the original
    // key, modifiers, auto-repeat and count. QLineEdit inserts it and the validator judges the
    // result.
    QLineEdit::keyPressEvent(&entered);
}

// Should ReadAmountInput find no amount, value_ becomes 0.0.
void AmountEdit::Edited(const QString& text) {
    // The validator let only amounts through; an unfinished one reads as what is there.
    value_ = ReadAmountInput(FromQt(text)).value_or(0.0);
    if (onEdited) onEdited(value_);
}

// Focus returning from a popup, or from window re-activation, leaves the text and selection
// untouched and does not call onEntered. Any other entry swaps the display text for the edit form
// of value_.
void AmountEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    setText(AmountEditText(value_));
    // After a mouse press the click would place the caret; select once it is done.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus()) selectAll();
    });
    // Selecting now covers entry by Tab at once. The deferred call repeats the selection after a
    // mouse press has placed the caret, and does nothing if the focus has left meanwhile.
    selectAll();
    if (onEntered) onEntered();
}

// onLeft runs before the text is reset, so a SetValue it triggers updates display_ first. The new
// display text is then the one shown.
void AmountEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    if (onLeft) onLeft();
    setText(display_);
}

// ---- masked field ----

MaskedEdit::MaskedEdit(const std::string& mask, QWidget* parent) : QLineEdit(parent), mask_(mask) {
    // The maximum length equals the mask size, so the text never holds more places than the mask
    // has. An unmasked field gets no limit here.
    if (mask_.IsMasked()) setMaxLength(static_cast<int>(mask_.Size()));
    // Typed keys of a masked field are placed by keyPressEvent; a change that comes another
    // way (the context menu's paste or cut, a drop, undo) is fitted to the mask here.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& shown) {
        // The changed text is refitted through mask_.Display, and the caret is capped at the mask
        // size. Replace then reports the result. An unmasked field reports the text as it is.
        if (mask_.IsMasked()) {
            Replace(mask_.Display(FromQt(shown)), std::min(cursorPosition(), static_cast<int>(mask_.Size())));
        } else if (onEdited) {
            onEdited(shown);
        }
    });
}

// setText does not emit textEdited, so this never re-enters the constructor's handler. onEdited
// gets text() as actually set.
void MaskedEdit::Replace(std::string shown, int cursor) {
    setText(ToQt(shown));
    setCursorPosition(cursor);
    if (onEdited) onEdited(text());
}

// Padding with blanks to the mask size lets every index below size address a place, even after a
// shorter text was set. blankSelection blanks only the editable places in the selection, leaves
// literals as they are, and returns the selection start as the new caret.
void MaskedEdit::keyPressEvent(QKeyEvent* event) {
    if (!mask_.IsMasked() || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    std::string shown = FromQt(text());
    shown.resize(mask_.Size(), mask_.Blank());
    const int size = static_cast<int>(mask_.Size());
    const auto place = [&](int position) { return static_cast<std::size_t>(position); };
    const auto blankSelection = [&] {
        const int start = selectionStart();
        for (int p = start; p < start + static_cast<int>(selectedText().size()) && p < size; ++p) {
            if (mask_.IsEditable(place(p))) shown[place(p)] = mask_.Blank();
        }
        return start;
    };
    // A paste replaces the whole field with the clipboard text fitted by mask_.Apply, rather than
    // inserting at the caret. The caret goes to the end.
    if (event->matches(QKeySequence::Paste)) {
        const std::string pasted = FromQt(QApplication::clipboard()->text());
        Replace(mask_.Apply(pasted), size);
        return;
    }
    // Backspace searches left from caret-1, and Delete right from the caret, skipping literals.
    // For example, if place 2 is a literal and the caret is at 3, Backspace blanks place 1 and
    // moves the caret to 1. Delete keeps the caret. With no editable place in that direction the
    // key does nothing. With a selection, both keys blank it.
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        int cursor = cursorPosition();
        if (hasSelectedText()) {
            cursor = blankSelection();
        } else if (event->key() == Qt::Key_Backspace) {
            int p = cursor - 1;
            while (p >= 0 && !mask_.IsEditable(place(p)))
                --p;
            if (p < 0) return;
            shown[place(p)] = mask_.Blank();
            cursor = p;
        } else {
            int p = cursor;
            while (p < size && !mask_.IsEditable(place(p)))
                ++p;
            if (p >= size) return;
            shown[place(p)] = mask_.Blank();
        }
        Replace(shown, cursor);
        return;
    }
    const QString typed = event->text();
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (typed.size() != 1 || shortcut || typed.front().unicode() < 0x20 || typed.front().unicode() == 0x7F) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // If the conversion does not give exactly one byte, c is '\0', which is refused below with a
    // beep.
    const std::string bytes = FromQt(typed);
    const char c = bytes.size() == 1 ? bytes.front() : '\0';
    // Typing over a selection types at its start. If the key is refused, the blanked copy is
    // dropped and the selection's text stays.
    int p = hasSelectedText() ? blankSelection() : cursorPosition();
    // Typing the literal that stands at the caret steps over it.
    if (p < size && !mask_.IsEditable(place(p)) && shown[place(p)] == c) {
        Replace(shown, p + 1);
        return;
    }
    // Literals are skipped forward to the next editable place. FitAt decides whether that place
    // takes c: the character it returns is stored, and '\0' means refusal. Typing past the last
    // place is refused too.
    while (p < size && !mask_.IsEditable(place(p)))
        ++p;
    const char fitted = p < size && c != '\0' ? mask_.FitAt(place(p), c) : '\0';
    if (fitted == '\0') {
        QApplication::beep();
        return;
    }
    shown[place(p)] = fitted;
    // The caret also skips the literals after the typed place, so literals never need to be typed.
    int next = p + 1;
    while (next < size && !mask_.IsEditable(place(next)))
        ++next;
    Replace(shown, next);
}

// Popup and window-activation focus changes do not count as entering or leaving. Opening the
// calendar popup therefore fires neither onLeft nor onEntered.
void MaskedEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    if (onEntered) onEntered();
}

void MaskedEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    if (onLeft) onLeft();
}

// ---- date field ----

DateEdit::DateEdit(QWidget* parent) : MaskedEdit("!99-99-9999;1;", parent), button_(new QToolButton(this)) {
    button_->setText(QStringLiteral("…"));
    button_->setCursor(Qt::PointingHandCursor);
    // TabFocus only: clicking the button leaves the focus in the field.
    button_->setFocusPolicy(Qt::TabFocus);
    button_->setToolTip(QStringLiteral("Kalendarz"));
    button_->setAccessibleName(QStringLiteral("Kalendarz"));
    setAccessibleDescription(QStringLiteral("F4 lub Alt+Strza\u0142ka w d\u00F3\u0142 otwiera kalendarz"));
    connect(button_, &QToolButton::clicked, this, &DateEdit::OpenCalendar);
}

// The helper key is always consumed here; a read-only or disabled field just opens nothing.
void DateEdit::keyPressEvent(QKeyEvent* event) {
    if (IsHelperKey(*event)) {
        if (!isReadOnly() && isEnabled()) OpenCalendar();
        return;
    }
    MaskedEdit::keyPressEvent(event);
}

// The button is a square of height-4 (at least 1), 2 pixels in from the top and right edges. The
// right text margin keeps the text from running under it. For example, a height of 24 gives side
// 20, the button at x = width-22, and a margin of 22.
void DateEdit::resizeEvent(QResizeEvent* event) {
    MaskedEdit::resizeEvent(event);
    const int side = std::max(1, height() - 4);
    button_->setGeometry(width() - side - 2, 2, side, side);
    setTextMargins(0, 0, side + 2, 0);
}

void DateEdit::changeEvent(QEvent* event) {
    MaskedEdit::changeEvent(event);
    // The button is enabled and disabled along with the field.
    if (event->type() == QEvent::EnabledChange) button_->setEnabled(isEnabled());
}

// Each call makes a new popup, which deletes itself on close; Esc closes it as any Qt popup. An
// incomplete or blank date parses as invalid, and the calendar keeps its own selected date.
void DateEdit::OpenCalendar() {
    auto* calendar = new QCalendarWidget(this);
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setObjectName(QStringLiteral("calendar"));
    const QDate shown = QDate::fromString(text(), QStringLiteral("dd-MM-yyyy"));
    if (shown.isValid()) calendar->setSelectedDate(shown);
    // setText emits no textEdited, so onEdited is called here by hand. Focus returns with
    // PopupFocusReason, so MaskedEdit's focus-in does not call onEntered.
    const auto pick = [this, calendar](QDate date) {
        setText(date.toString(QStringLiteral("dd-MM-yyyy")));
        if (onEdited) onEdited(text());
        calendar->close();
        setFocus(Qt::PopupFocusReason);
    };
    // A click picks a day; so does Enter on the day the arrows moved to.
    connect(calendar, &QCalendarWidget::clicked, this, pick);
    connect(calendar, &QCalendarWidget::activated, this, pick);
    // The popup opens at the field's bottom-left corner, in global coordinates.
    calendar->move(mapToGlobal(QPoint(0, height())));
    calendar->show();
    // The arrows move over the days at once, from the field's date.
    if (QWidget* days = calendar->findChild<QAbstractItemView*>()) days->setFocus(Qt::PopupFocusReason);
}

// ---- bevel ----

BevelWidget::BevelWidget(int shape, QWidget* parent) : QWidget(parent), shape_(shape) {}

// line draws a shadow line and then a light one offset by one pixel. Shape 6 draws nothing. 3 and
// any unlisted value draw two offset rects; at 100x20 the shadow covers 0..98 by 0..18 and the
// light one 1..99 by 1..19.
void BevelWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor shadow(160, 160, 160);
    const QColor light(255, 255, 255);
    const int right = width() - 1;
    const int bottom = height() - 1;
    const auto line = [&](QPoint a, QPoint b, QPoint offset) {
        painter.setPen(shadow);
        painter.drawLine(a, b);
        painter.setPen(light);
        painter.drawLine(a + offset, b + offset);
    };
    switch (shape_) {
        case 0:
            // The line sits one row above the bottom so its light line fits on the last row.
            line({0, bottom - 1}, {right, bottom - 1}, {0, 1});
            break;
        case 1:
            painter.setPen(shadow);
            painter.drawRect(0, 0, right, bottom);
            break;
        case 2:
            painter.setPen(QPen(shadow, 1, Qt::DotLine));
            painter.drawRect(0, 0, right, bottom);
            break;
        case 4:
            line({0, 0}, {0, bottom}, {1, 0});
            break;
        case 5:
            line({right - 1, 0}, {right - 1, bottom}, {1, 0});
            break;
        case 6:
            break;
        case 7:
            line({0, 0}, {right, 0}, {0, 1});
            break;
        default:  // frame
            painter.setPen(shadow);
            painter.drawRect(0, 0, right - 1, bottom - 1);
            painter.setPen(light);
            painter.drawRect(1, 1, right - 1, bottom - 1);
            break;
    }
}

}  // namespace zeznik::pages::ui
