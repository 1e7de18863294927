// The main window's pictures, drawn for this program: the step list's background and
// markers, the progress markers, the picture buttons, the question window, the
// about and opinion windows and the banners. Painted on each call: callers keep them.
#pragma once

#include <QPixmap>
#include <QString>

namespace zeznik::wizard::ui {

// The picture of that resource name; a null pixmap for a name this program has no
// picture for.
QPixmap WizardPicture(const QString& name);

// The accent colours of the program's look.
inline constexpr unsigned kPanelRgb = 0x4F4F51;   // the dark left panel: 79, 79, 81
inline constexpr unsigned kAccentRgb = 0x89CA14;  // green: 137, 202, 20

}  // namespace zeznik::wizard::ui
