// The program speaks Polish whatever the system's language: Qt's own dialogs (file,
// print, colour, the calendar, the standard buttons) from Qt's Polish translations,
// and numbers and dates in widgets in the Polish form (decimal comma).
#pragma once

#include <QString>

class QCoreApplication;

namespace zeznik::platform {

// Sets the default locale to Polish and installs Qt's Polish translations into the
// application. Returns the file the translations came from, or an empty text when none
// was found (the dialogs then stay in Qt's English; the program works all the same).
QString UsePolish(QCoreApplication& application);

}  // namespace zeznik::platform
