// The page view: widgets for the model's controls, kept in step with the model.
#include "pages/ui/FrameDef_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "engine/TextFile.h"
#include "pages/ui/Accessibility.h"
#include "pages/ui/FrameDef_widgets.h"
#include "pages/ui/QtBridge.h"
#include "pages/ui/QtMeasurer.h"

namespace zeznik::pages::ui {

namespace {

// The model's alignment is mapped to Qt with every label top-aligned. Any value other than Centre
// and Right falls back to left.
Qt::Alignment ToQtAlignment(Alignment alignment) {
    switch (alignment) {
        case Alignment::Centre:
            return Qt::AlignHCenter | Qt::AlignTop;
        case Alignment::Right:
            return Qt::AlignRight | Qt::AlignTop;
        default:
            return Qt::AlignLeft | Qt::AlignTop;
    }
}

// The model's colour applies to window and button text in the active and inactive states. The
// disabled state always gets kDisabledGrey, whatever the colour.
void SetTextColour(QWidget* widget, Colour colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, ToQColor(colour));
    palette.setColor(QPalette::Inactive, QPalette::WindowText, ToQColor(colour));
    palette.setColor(QPalette::Active, QPalette::ButtonText, ToQColor(colour));
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, ToQColor(colour));
    // The styles' own grey for disabled text is too light to read on the white page.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, ToQColor(kDisabledGrey));
    widget->setPalette(palette);
}

// Both Window and Base are set, so plain widgets and text views alike show the colour.
// autoFillBackground makes the widget paint it.
void SetBackground(QWidget* widget, Colour colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    palette.setColor(QPalette::Base, ToQColor(colour));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A disabled text field is greyed like every other disabled control (the styles keep
// its white background otherwise).
void GreyWhenDisabled(QWidget* field) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Disabled, QPalette::Base, ToQColor(kDisabledFieldBase));
    palette.setColor(QPalette::Disabled, QPalette::Text, ToQColor(kDisabledGrey));
    field->setPalette(palette);
}

// Converts the model's items, in order, to Qt strings. Refresh compares them with the combo's
// items.
QStringList ItemsOf(const Control& control) {
    QStringList items;
    for (const std::string& item : control.items)
        items << ToQt(item);
    return items;
}

}  // namespace

// content_ starts without a parent; setWidget below hands it to the scroll area.
TFrame1View::TFrame1View(TFrame1& page, TParser& parser, QWidget* parent)
    : QScrollArea(parent), page_(page), parser_(parser), content_(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    // The Tab goes straight to the page's fields; the area scrolls to the one in focus.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setTracking(true);
    setFont(ToQFont(Font{std::string(kPageFace)}));
    // This is the default link handler, which the owning window may replace. QUrl::fromUserInput
    // accepts bare paths and host names as well as full URLs.
    onOpenLink = [](const QString& target) { QDesktopServices::openUrl(QUrl::fromUserInput(target)); };
    content_->setObjectName(QStringLiteral("pageContent"));
    // Everything is built into the hidden content widget, which is shown once at the end.
    Sync();
    setWidget(content_);
    // The content size depends on the viewport, so it is computed once the content widget is set.
    UpdateContentSize();
}

// Setting detached_ makes Act, RefreshAll, Sync and the widget callbacks do nothing from here on,
// while the QScrollArea base still destroys the child widgets.
TFrame1View::~TFrame1View() { detached_ = true; }

void TFrame1View::Detach() { detached_ = true; }

// A negative or out-of-range index gives nullptr, as does a control whose widget is missing.
QWidget* TFrame1View::WidgetOf(int control) const {
    return control >= 0 && static_cast<std::size_t>(control) < widgets_.size() ? widgets_[control] : nullptr;
}

// detached_ is checked again after the action, because the action itself may lead to Detach. A
// detached view must not read the model to refresh.
void TFrame1View::Act(const std::function<void()>& action) {
    if (detached_) return;
    action();
    if (!detached_) RefreshAll();
}

void TFrame1View::StoreValues() {
    Act([this] { page_.StoreValues(parser_); });
}
void TFrame1View::LoadValues() {
    Act([this] { page_.LoadValues(parser_); });
}

// result stays true when the view is detached and the check never runs.
bool TFrame1View::RunChecks() {
    bool result = true;
    Act([&] { result = page_.RunChecks(parser_); });
    return result;
}

void TFrame1View::MakeReadOnly() {
    Act([this] { page_.MakeReadOnly(); });
    // Sync follows the action because the model may have added controls, such as the read-only
    // page's button, that still need widgets.
    Sync();
}

void TFrame1View::Sync() {
    if (detached_) return;
    const auto& controls = page_.Controls();
    // widgets_ is indexed like Controls(). Only controls past the existing widgets get new ones,
    // so the model may append controls but must not reorder or remove them.
    for (std::size_t i = widgets_.size(); i < controls.size(); ++i) {
        widgets_.push_back(CreateWidget(static_cast<int>(i)));
    }
    // A field's label is its buddy, so that assistive technology finds the field's label
    // (a "&" would turn into a shortcut mark, so such a label is left alone).
    for (std::size_t i = 0; i < controls.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(widgets_[i]);
        if (label == nullptr || controls[i].labelFor < 0 || controls[i].text.find('&') != std::string::npos) continue;
        // The buddy is set only when the label and its field share a parent widget.
        if (QWidget* field = WidgetOf(controls[i].labelFor); field && field->parentWidget() == label->parentWidget())
            label->setBuddy(field);
    }
    SetBackground(content_, page_.Background());
    RefreshAll();
    UpdateContentSize();
}

void TFrame1View::RefreshAll() {
    if (detached_) return;
    // The loop is bounded by both sizes, so a control without a widget is never refreshed.
    for (std::size_t i = 0; i < widgets_.size() && i < page_.Controls().size(); ++i)
        Refresh(static_cast<int>(i));
}

// The content reaches the furthest right and bottom edges of the top-level controls (those in no
// container), plus 10 pixels below, but is never smaller than the viewport. Controls reaching x
// 600 and y 400 in an 800×300 viewport give 800×410. A detached view just fills the viewport.
void TFrame1View::UpdateContentSize() {
    int right = 0;
    int bottom = 0;
    if (!detached_) {
        for (const Control& control : page_.Controls()) {
            if (control.container >= 0) continue;
            right = std::max(right, control.x + control.width);
            bottom = std::max(bottom, control.y + control.height);
        }
    }
    content_->resize(std::max(right, viewport()->width()), std::max(bottom + 10, viewport()->height()));
}

void TFrame1View::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // The content size is recomputed on resize because it is never smaller than the viewport.
    UpdateContentSize();
}

QWidget* TFrame1View::CreateWidget(int index) {
    const Control& control = page_.Controls()[static_cast<std::size_t>(index)];
    // A control inside a container is parented to the container's widget, which therefore needs a
    // lower index. If that widget is missing, content_ is used.
    QWidget* parent = control.container >= 0 ? WidgetOf(control.container) : content_;
    if (parent == nullptr) parent = content_;
    QWidget* widget = nullptr;
    switch (control.kind) {
        case ControlKind::Label:
        case ControlKind::Link:
        case ControlKind::Hint: {
            auto* label = new ClickLabel(parent);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(ToQtAlignment(control.alignment));
            label->setContentsMargins(0, 0, 0, 0);
            label->setIndent(0);
            // Field labels are one line as wide as their text; the others wrap.
            label->setWordWrap(QFontMetrics(ToQFont(control.font)).horizontalAdvance(PageDisplayText(control.text)) >
                               control.width);
            if (control.kind == ControlKind::Hint) {
                label->setCursor(Qt::PointingHandCursor);
                // The tag indexes HintTexts. A negative or out-of-range tag, a detached view or an
                // unset onHint makes the click do nothing.
                label->SetAction([this, tag = control.tag] {
                    if (detached_ || !onHint || tag < 0) return;
                    const auto& hints = page_.HintTexts();
                    if (static_cast<std::size_t>(tag) < hints.size()) onHint(hints[static_cast<std::size_t>(tag)]);
                });
            } else if (control.kind == ControlKind::Link) {
                label->setCursor(Qt::PointingHandCursor);
                label->SetAction([this, target = ToQt(control.target)] {
                    // A link with an empty or all-blank target does nothing when clicked.
                    if (!target.trimmed().isEmpty() && onOpenLink) onOpenLink(target);
                });
            }
            widget = label;
            break;
        }
        case ControlKind::Html: {
            auto* browser = new QTextBrowser(parent);
            browser->setFrameShape(QFrame::NoFrame);
            browser->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            browser->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // With link opening off, a click never navigates inside the browser and reaches
            // onOpenLink only through anchorClicked.
            browser->setOpenLinks(false);
            ConfigureHtmlDocument(*browser->document());
            // A missing file leaves the view empty rather than failing.
            if (FileExists(control.target)) browser->setHtml(ToQt(ReadWholeFile(control.target)));
            SetBackground(browser->viewport(), control.colour);
            connect(browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
                if (onOpenLink) onOpenLink(url.toString());
            });
            widget = browser;
            break;
        }
        case ControlKind::Bevel:
            widget = new BevelWidget(control.bevelShape, parent);
            break;
        case ControlKind::Group: {
            auto* group = new QGroupBox(parent);
            // The box of a yes/no pair has no caption and no frame.
            if (control.text.empty() && control.key.empty()) group->setFlat(true);
            if (control.text.empty() && control.key.empty())
                group->setStyleSheet(QStringLiteral("QGroupBox { border: 0; margin: 0; padding: 0; }"));
            widget = group;
            break;
        }
        case ControlKind::Panel: {
            auto* panel = new QWidget(parent);
            SetBackground(panel, control.colour);
            widget = panel;
            break;
        }
        case ControlKind::Button:
        case ControlKind::Plus:
        case ControlKind::Chooser:
        case ControlKind::Clear: {
            auto* button = new QPushButton(parent);
            // Enter presses a focused button here as in a dialog, not only Space.
            button->setAutoDefault(true);
            // A plain button with an action index gets the arrow cursor. The "+", chooser and
            // clear buttons, and buttons without an action, get the pointing hand.
            button->setCursor(control.kind == ControlKind::Button && control.action >= 0 ? Qt::ArrowCursor
                                                                                         : Qt::PointingHandCursor);
            // Dispatch by kind runs inside Act, so the whole page refreshes after any button.
            connect(button, &QPushButton::clicked, this, [this, index, kind = control.kind] {
                Act([&] {
                    if (kind == ControlKind::Button) page_.PressButton(index, parser_);
                    if (kind == ControlKind::Plus) page_.sButton1Click(index, parser_);
                    if (kind == ControlKind::Chooser) page_.PressChooser(index);
                    if (kind == ControlKind::Clear) page_.ClearChooserField(index);
                });
            });
            widget = button;
            break;
        }
        case ControlKind::Amount: {
            auto* amount = new AmountEdit(parent);
            // EnterField comes before SetAmount. The field is then told the amount the model
            // actually stored, which keeps widget and model in agreement.
            amount->onEdited = [this, index, amount](double value) {
                if (detached_) return;
                page_.EnterField(index);
                page_.SetAmount(index, value);
                amount->KeepModelValue(page_.Controls()[static_cast<std::size_t>(index)].amount);
            };
            amount->onEntered = [this, index] {
                if (!detached_) page_.EnterField(index);
            };
            // Typing only updates the model. Leaving the field goes through Act, so the whole page
            // refreshes at that point.
            amount->onLeft = [this, index] { Act([&] { page_.LeaveField(index); }); };
            // The "+" of the field is made right after it.
            const auto& controls = page_.Controls();
            // A helper is installed only when the very next control is a "+". It clicks that
            // button only while it is enabled.
            if (static_cast<std::size_t>(index) + 1 < controls.size() &&
                controls[static_cast<std::size_t>(index) + 1].kind == ControlKind::Plus) {
                amount->SetOpenHelper([this, index] {
                    auto* plus = qobject_cast<QPushButton*>(WidgetOf(index + 1));
                    if (plus && plus->isEnabled()) plus->click();
                });
            }
            GreyWhenDisabled(amount);
            widget = amount;
            break;
        }
        case ControlKind::Edit:
        case ControlKind::Date: {
            MaskedEdit* edit =
                control.kind == ControlKind::Date ? new DateEdit(parent) : new MaskedEdit(control.mask, parent);
            if (!edit->IsMasked() && control.maxLength > 0) edit->setMaxLength(control.maxLength);
            GreyWhenDisabled(edit);
            edit->onEdited = [this, index](const QString& shown) {
                if (detached_) return;
                page_.EnterField(index);
                page_.SetShownText(index, FromQt(shown));
            };
            edit->onEntered = [this, index] {
                if (!detached_) page_.EnterField(index);
            };
            // The warning of an exit check waits until the focus change is over, unless
            // leaving the page finished the field first (TFrame1::FinishEditing).
            edit->onLeft = [this, index] {
                // The zero-delay timer runs after the focus change has been processed. If
                // IsBeingEdited is false, the field was already finished, so LeaveField is not
                // called a second time.
                QTimer::singleShot(0, this, [this, index] {
                    if (!detached_ && page_.IsBeingEdited(index)) Act([&] { page_.LeaveField(index); });
                });
            };
            widget = edit;
            break;
        }
        case ControlKind::Combo: {
            auto* combo = new QComboBox(parent);
            combo->setEditable(false);
            combo->setCursor(Qt::PointingHandCursor);
            NameListByLabel(combo);
            // activated is emitted only for a choice the user makes. The setCurrentIndex in
            // Refresh therefore never calls the model back.
            connect(combo, &QComboBox::activated, this,
                    [this, index](int item) { Act([&] { page_.SelectItem(index, item); }); });
            widget = combo;
            break;
        }
        case ControlKind::Radio:
        case ControlKind::Check: {
            QAbstractButton* box = control.kind == ControlKind::Radio
                                       ? static_cast<QAbstractButton*>(new QRadioButton(parent))
                                       : static_cast<QAbstractButton*>(new QCheckBox(parent));
            // The model keeps radio groups exclusive (a group is the buttons of one
            // container, as Qt's own is); the buttons are exclusive too, so that they are
            // presented as radio buttons and not as check boxes.
            box->setAutoExclusive(control.kind == ControlKind::Radio);
            box->setCursor(Qt::PointingHandCursor);
            // Radio buttons get the view as event filter so the arrow keys can be handled in
            // eventFilter.
            if (control.kind == ControlKind::Radio) box->installEventFilter(this);
            connect(box, &QAbstractButton::clicked, this,
                    [this, index, radio = control.kind == ControlKind::Radio](bool checked) {
                        // A radio click always asks for checked, even when clicking an already
                        // checked one. A check box passes its new state.
                        Act([&] { page_.SetChecked(index, radio || checked); });
                    });
            widget = box;
            break;
        }
    }
    // The object name is the kind's name, an underscore and the index, so control 5 is named
    // "<kind name>_5".
    widget->setObjectName(QStringLiteral("%1_%2").arg(ToQt(ControlKindName(control.kind))).arg(index));
    // The role first: naming the widget may already make its interface. A text the Tab
    // reaches keeps Qt::NoFocus: a shown label that can take the focus lays its text out
    // differently, a pixel taller than the page measured it.
    if (control.heading) SetAccessibleRole(widget, QAccessible::Heading);
    if (control.readable) MakeTextStop(widget);
    if (!control.accessibleName.empty()) widget->setAccessibleName(ToQt(control.accessibleName));
    if (!control.accessibleDescription.empty()) widget->setAccessibleDescription(ToQt(control.accessibleDescription));
    if (!control.key.empty()) widget->setProperty("bindingKey", ToQt(control.key));
    // The model's coordinates are relative to the parent chosen above, content_ or the container's
    // widget.
    widget->setGeometry(control.x, control.y, control.width, control.height);
    widget->show();
    return widget;
}

QWidget* TFrame1View::FocusFirst() {
    if (detached_) return nullptr;
    // The first enabled stop visible within the content wins. Disabled and hidden stops are
    // skipped.
    for (QWidget* stop : TabStops()) {
        if (stop->isEnabled() && stop->isVisibleTo(content_)) {
            stop->setFocus(Qt::OtherFocusReason);
            return stop;
        }
    }
    // The fallback is the first heading in page order, which is focused whether or not it is a tab
    // stop.
    for (std::size_t i = 0; i < widgets_.size() && i < page_.Controls().size(); ++i) {
        if (page_.Controls()[i].heading && widgets_[i]) {
            widgets_[i]->setFocus(Qt::OtherFocusReason);
            return widgets_[i];
        }
    }
    return nullptr;
}

std::vector<QWidget*> TFrame1View::TabStops() const {
    // The focus chain holds the page's widgets in the order the page made them, the
    // widgets inside a field (a calendar button) right after it.
    std::vector<QWidget*> stops;
    // The walk follows the focus chain from content_ round to itself. isAncestorOf drops widgets
    // outside the page that share the chain.
    for (QWidget* widget = content_->nextInFocusChain(); widget && widget != content_;
         widget = widget->nextInFocusChain()) {
        // Text stops are listed even though they keep Qt::NoFocus.
        if (content_->isAncestorOf(widget) && ((widget->focusPolicy() & Qt::TabFocus) || IsTextStop(widget)))
            stops.push_back(widget);
    }
    return stops;
}

bool TFrame1View::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* radio = qobject_cast<QRadioButton*>(watched);
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
        // Only arrow keys on radio buttons are consumed; every other event goes on to QScrollArea.
        if (radio && (forward || key == Qt::Key_Up || key == Qt::Key_Left)) {
            MoveInRadioGroup(radio, forward);
            return true;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void TFrame1View::MoveInRadioGroup(QWidget* from, bool forward) {
    // A group is the radio buttons of one container; the arrows go round it in the
    // order the page made them, past those that cannot take the focus.
    std::vector<QWidget*> group;
    for (QWidget* widget : widgets_) {
        // The starting button is kept even when disabled or hidden, so that its position can be
        // found. Other buttons must be enabled and visible.
        if (widget && qobject_cast<QRadioButton*>(widget) && widget->parentWidget() == from->parentWidget() &&
            (widget == from || (widget->isEnabled() && widget->isVisible())))
            group.push_back(widget);
    }
    const auto at = std::find(group.begin(), group.end(), from);
    // A lone button, or one not found among the widgets, leaves the focus where it is.
    if (group.size() < 2 || at == group.end()) return;
    const auto position = static_cast<std::size_t>(at - group.begin());
    // The index wraps round. With three buttons, forward from position 2 gives 0, and backward
    // from 0 gives (0 + 3 - 1) % 3 = 2.
    const std::size_t next = forward ? (position + 1) % group.size() : (position + group.size() - 1) % group.size();
    group[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void TFrame1View::Refresh(int index) {
    const Control& control = page_.Controls()[static_cast<std::size_t>(index)];
    QWidget* widget = widgets_[static_cast<std::size_t>(index)];
    if (widget == nullptr) return;
    widget->setEnabled(control.enabled);
    widget->setGeometry(control.x, control.y, control.width, control.height);
    // Panel, Html and Bevel keep their own font and colours; every other kind takes the model's
    // font and colour on each refresh.
    const bool ownFont =
        control.kind != ControlKind::Panel && control.kind != ControlKind::Html && control.kind != ControlKind::Bevel;
    if (ownFont) {
        widget->setFont(ToQFont(control.font));
        SetTextColour(widget, control.font.colour);
    }
    switch (control.kind) {
        case ControlKind::Label:
        case ControlKind::Link:
        case ControlKind::Hint:
            // Labels use PageDisplayText, and the other captions use DisplayText.
            static_cast<QLabel*>(widget)->setText(PageDisplayText(control.text));
            break;
        case ControlKind::Group:
            static_cast<QGroupBox*>(widget)->setTitle(DisplayText(control.text));
            // The styles draw a caption in its normal colour even when the box is disabled.
            if (!control.enabled) SetTextColour(widget, kDisabledGrey);
            break;
        case ControlKind::Button:
        case ControlKind::Plus:
        case ControlKind::Chooser:
        case ControlKind::Clear:
            static_cast<QPushButton*>(widget)->setText(DisplayText(control.text));
            break;
        case ControlKind::Amount:
            static_cast<AmountEdit*>(widget)->SetValue(control.amount, ToQt(control.text));
            break;
        case ControlKind::Edit:
        case ControlKind::Date: {
            auto* edit = static_cast<QLineEdit*>(widget);
            const QString text = ToQt(control.text);
            // The text is set only when it differs, so a refresh leaves the cursor alone. The
            // blocker stops setText from reaching the edit's signals, and the cursor is clamped:
            // position 8 in a new 5-character text becomes 5.
            if (edit->text() != text) {
                const QSignalBlocker block(edit);
                const int cursor = edit->cursorPosition();
                edit->setText(text);
                if (edit->hasFocus()) edit->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
            }
            break;
        }
        case ControlKind::Combo: {
            auto* combo = static_cast<QComboBox*>(widget);
            const QSignalBlocker block(combo);
            const QStringList items = ItemsOf(control);
            QStringList shown;
            for (int i = 0; i < combo->count(); ++i)
                shown << combo->itemText(i);
            // The items are replaced only when they differ, so an unchanged list keeps its state.
            // A selected of -1 leaves no current item.
            if (shown != items) {
                combo->clear();
                combo->addItems(items);
            }
            combo->setCurrentIndex(control.selected);
            break;
        }
        case ControlKind::Radio:
        case ControlKind::Check: {
            auto* box = static_cast<QAbstractButton*>(widget);
            const QSignalBlocker block(box);
            box->setText(DisplayText(control.text));
            // An exclusive button cannot be unchecked while it is its group's checked
            // one; the model may leave a group with none checked.
            const bool exclusive = box->autoExclusive();
            box->setAutoExclusive(false);
            box->setChecked(control.checked);
            // The button's exclusivity is restored after setting the model's state, so user clicks
            // stay exclusive within the group.
            box->setAutoExclusive(exclusive);
            break;
        }
        default:
            break;
    }
}

}  // namespace zeznik::pages::ui
