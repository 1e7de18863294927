// launcher: the program the user starts first. It updates the installation from the
// maker's server and starts the wizard.
#include <QApplication>
#include <QDir>

#include "HttpClient.h"
#include "Language.h"
#include "LauncherSettings.h"
#include "UsagePing.h"
#include "splash_form.h"

int main(int argc, char** argv) {
    using namespace zeznik::launcher;
    QApplication app(argc, argv);
    zeznik::platform::UsePolish(app);
    QApplication::setApplicationDisplayName(QStringLiteral("Program startowy Zeznik 2016 z Lumen"));

    const LauncherSettings settings = ReadLauncherSettings(*OpenLauncherSettings());
    QtHttpClient httpCli1;
    const auto ping = UserUsagePing();
    const std::filesystem::path folder(QDir(QCoreApplication::applicationDirPath()).absolutePath().toStdU16String());

    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty()) arguments.removeFirst();
    TForm8 form(httpCli1, *ping, folder, settings, arguments);
    form.show();
    return QApplication::exec();
}
