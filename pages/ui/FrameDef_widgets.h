// The widgets of a page's fields that Qt has no ready form of: the amount field, the
// masked text field edited in place with the page model's mask engine, the date field
// with its calendar button, the bevel and the clickable label. They report what the
// user did through callbacks; the page view forwards that to the model.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "pages/core/EditMask.h"

namespace zeznik::pages::ui {

// The key that opens a field's helper window (the adding machine of an amount, the
// calendar of a date) without the mouse: F4 or Alt+Down, as for a drop-down list. Neither
// types anything, so they never collide with what the field takes.
bool IsHelperKey(const QKeyEvent& event);

// A label that answers a click (links and hint links). One that answers is also a
// stop of the Tab chain and answers Enter and Space, as a link does.
class ClickLabel final : public QLabel {
public:
    using QLabel::QLabel;
    // Sets the action and makes the label a focusable link.
    void SetAction(std::function<void()> action);
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A label that the Tab reaches shows a dotted frame while it has the focus.
    void paintEvent(QPaintEvent* event) override;
    // A plain text keeps laying itself out while it has the focus (QLabel would switch to
    // a text document, a pixel taller, for good).
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// The amount field: right-aligned, two decimals; "," and "." both enter the decimal
// separator, other characters that cannot belong to a number are refused with a beep.
// Every change of the text (typing, Backspace, Delete, cut, paste, undo, redo, drag and
// drop) is checked as an amount (ReadAmountInput): one that is no amount is refused with
// a beep and the text stays as it was; any other reaches the model at once. Unfocused it
// shows the display text it is given; entering it shows the plain value with its whole
// text selected.
class AmountEdit final : public QLineEdit {
public:
    explicit AmountEdit(QWidget* parent = nullptr);
    // The model's value and its formatted text, shown while unfocused. While the field
    // has the focus, its text changes only when the model's value is not the one that
    // the typing gave (the adding machine, reloaded values), so that a refresh from
    // elsewhere does not disturb typing.
    void SetValue(double value, const QString& displayText);
    // The model's value after it took a typed value (clamped as the field is).
    void KeepModelValue(double value) { modelValue_ = value; }
    // Called with the value the text reads as, after every change by the user.
    std::function<void(double)> onEdited;
    // Called when the field takes the focus, and when the focus leaves it.
    std::function<void()> onEntered;
    std::function<void()> onLeft;
    // Opens the field's adding machine; set for a field that has one (the helper key
    // then reaches it and the field's description names the key).
    void SetOpenHelper(std::function<void()> open);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Edited(const QString& text);
    std::function<void()> openHelper_;
    double value_ = 0;       // what the text reads as
    double modelValue_ = 0;  // the model's value the text stands for
    QString display_;
};

// The text of an amount while it is edited: "1234,50", "-5,00", "0,00".
QString AmountEditText(double value);

// A one-line field with an edit mask, edited in place: typed characters go into the
// next editable position if it takes them (a beep if not), Backspace and Delete empty
// places, literals stay put. Without a mask it is a plain line edit.
class MaskedEdit : public QLineEdit {
public:
    explicit MaskedEdit(const std::string& mask, QWidget* parent = nullptr);
    bool IsMasked() const { return mask_.IsMasked(); }
    // Called with the shown text after every edit by the user.
    std::function<void(const QString&)> onEdited;
    // Called when the field takes the focus, and when the focus leaves it.
    std::function<void()> onEntered;
    std::function<void()> onLeft;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Replace(std::string shown, int cursor);
    EditMask mask_;
};

// The date field: the mask "!99-99-9999;1;" and a button inside its right edge that
// opens a calendar, also reached by Tab and by the helper key in the field; a day picked
// with a click or with Enter is written as dd-mm-yyyy, Esc closes the calendar.
class DateEdit final : public MaskedEdit {
public:
    explicit DateEdit(QWidget* parent = nullptr);
    QToolButton* CalendarButton() const { return button_; }
    // Opens the calendar under the field (the button's click).
    void OpenCalendar();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* button_;
};

// A line or frame of a page (BEVEL): shape 0 bottom line, 1 box, 2 dotted frame,
// 3 frame, 4 left line, 5 right line, 6 spacer, 7 top line.
class BevelWidget final : public QWidget {
public:
    BevelWidget(int shape, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int shape_;
};

}  // namespace zeznik::pages::ui
