// A widget interface that reports a role set on the widget; one factory serves them all.
#include "pages/ui/Accessibility.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace zeznik::pages::ui {

namespace {

// These are dynamic property names that the free functions below set on a widget. RoleFactory
// reads them to choose an interface.
constexpr char kRoleProperty[] = "zeznikAccessibleRole";
constexpr char kListProperty[] = "zeznikListByLabel";
constexpr char kTextStopProperty[] = "zeznikTextStop";

// Serves any widget carrying the role property, with the role read from it. The rest of its
// behaviour comes from QAccessibleWidget.
class RoleAccessible final : public QAccessibleWidget {
public:
    RoleAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text kind) const override {
        QString text = QAccessibleWidget::text(kind);
        // Only an empty Name is replaced. Other text kinds, and a name that is already set, pass
        // through unchanged.
        if (kind != QAccessible::Name || !text.isEmpty()) return text;
        // A label with no accessible name is named by the text it shows.
        if (const auto* label = qobject_cast<const QLabel*>(widget())) return label->text();
        return text;
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Assistive technology is told that a text stop is focusable, although its widget keeps
        // Qt::NoFocus.
        if (IsTextStop(widget())) state.focusable = true;
        return state;
    }
};

class ListAccessible final : public QAccessibleWidget {
public:
    explicit ListAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text kind) const override {
        // The value is always the chosen item. The name falls back to it only when no accessible
        // name is set.
        if (kind == QAccessible::Value) return Combo()->currentText();
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty()) text = Combo()->currentText();
        return text;
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        // The list counts as expanded exactly while its popup view is shown.
        state.expanded = Combo()->view() && Combo()->view()->isVisible();
        return state;
    }
    QStringList actionNames() const override {
        // The show-menu and press actions are listed ahead of the base actions, and doAction
        // handles both by opening the popup.
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            Combo()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

// A combo flagged by NameListByLabel wins over any role property. A widget with neither property
// gets nullptr, so later factories or Qt's default interface serve it.
QAccessibleInterface* RoleFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo && combo->property(kListProperty).toBool())
        return new ListAccessible(combo);
    const QVariant role = widget->property(kRoleProperty);
    if (!role.isValid()) return nullptr;
    return new RoleAccessible(widget, static_cast<QAccessible::Role>(role.toInt()));
}

void InstallFactory() {
    // Factories are asked newest first, so this one comes before the widgets' own.
    static const bool installed = [] {
        QAccessible::installFactory(RoleFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace

void SetAccessibleRole(QWidget* widget, QAccessible::Role role) {
    InstallFactory();
    widget->setProperty(kRoleProperty, static_cast<int>(role));
}

// A text stop also gets the StaticText role, so RoleAccessible serves it and its state() reports
// it as focusable.
void MakeTextStop(QWidget* label) {
    label->setProperty(kTextStopProperty, true);
    SetAccessibleRole(label, QAccessible::StaticText);
}

// A widget that never had the property set reads as false.
bool IsTextStop(const QWidget* widget) { return widget->property(kTextStopProperty).toBool(); }

void NameListByLabel(QWidget* combo) {
    InstallFactory();
    combo->setProperty(kListProperty, true);
}

}  // namespace zeznik::pages::ui
