// launcher: the program the user starts first. It updates the installation from the
// maker's server and starts the wizard.
#include <QApplication>
#include <QDir>

#include "launcher/core/LauncherSettings.h"
#include "launcher/core/UpdateRequest.h"
#include "launcher/core/UsagePing.h"
#include "launcher/ui/splash_form.h"
#include "platform/Language.h"
#include "platform/http/HttpClient.h"

namespace {

// "launcher --update" while a launcher of this installation runs: that one updates,
// and this one ends at once. True when it was asked.
bool ForwardUpdateRequest(const QStringList& arguments, const QString& requestName) {
    return arguments.contains(QStringLiteral("--update")) && zeznik::launcher::SendUpdateRequest(requestName);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zeznik::launcher;
    QApplication app(argc, argv);
    zeznik::platform::UsePolish(app);
    QApplication::setApplicationDisplayName(QStringLiteral("Program startowy Zeznik 2016 z Lumen"));

    const std::filesystem::path folder(QDir(QCoreApplication::applicationDirPath()).absolutePath().toStdU16String());
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty()) arguments.removeFirst();
    const QString requestName = UpdateRequestName(folder);
    if (ForwardUpdateRequest(arguments, requestName)) return 0;

    const auto store = OpenLauncherSettings();
    const LauncherSettings settings = ReadLauncherSettings(*store);
    SettingsSerialStore serials(*store);
    zeznik::platform::QtHttpClient httpCli1;
    const auto ping = UserUsagePing();
    TForm8 form(httpCli1, *ping, folder, settings, serials, arguments);
    // Requests from later launchers arrive as the update event, handled like the button.
    UpdateRequestServer requests([&form] { QCoreApplication::postEvent(&form, new QEvent(kUpdateEvent)); });
    requests.Listen(requestName);
    form.show();
    return QApplication::exec();
}
