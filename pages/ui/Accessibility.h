// Roles for screen readers that Qt's own widget interfaces do not give: a label that
// is a page's heading, a message window that is an alert.
#pragma once

#include <QAccessible>

class QWidget;

namespace zeznik::pages::ui {

// From now on the widget is presented to assistive technology with that role, its
// accessible name (or, for a label, its text) and its accessible description.
void SetAccessibleRole(QWidget* widget, QAccessible::Role role);

// A text that the Tab stops at although it takes no focus by itself (a click on it
// leaves the focus where it is), presented as a focusable text.
void MakeTextStop(QWidget* label);
bool IsTextStop(const QWidget* widget);

// A drop-down list is named by its accessible name (its label), and its chosen item is its
// value; Qt's own interface names it by the chosen item on some platforms.
void NameListByLabel(QWidget* combo);

}  // namespace zeznik::pages::ui
