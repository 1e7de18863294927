// zeznik: the wizard. Creates the application and the main window with its parts,
// starts the wizard on the program folder and runs the event loop.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <exception>

#include "CodePage.h"
#include "ErrorReport.h"
#include "Language.h"
#include "ProgramOutputs.h"
#include "QtBridge.h"
#include "QtMeasurer.h"
#include "VersionText.h"
#include "glowna_window.h"

namespace {

// The application with the program's default error report: an error that reaches
// the event loop is shown in the main window's message window, and the program goes on.
class ZeznikApplication final : public QApplication {
public:
    using QApplication::QApplication;
    void SetWindow(zeznik::wizard::ui::TForm1* window) { window_ = window; }
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            if (window_) {
                window_->ReportError(error);
            } else {
                QMessageBox::critical(nullptr, QStringLiteral("Błąd"), zeznik::pages::ui::ErrorReportText(error));
            }
        }
        return false;
    }

private:
    zeznik::wizard::ui::TForm1* window_ = nullptr;
};

// The folder holding Dane/, Wzorce/ and the archives: ZEZNIK_FOLDER when set (a
// development build runs the demonstration installation from the build tree), else
// the folder of the program file.
QString ProgramFolder() {
    const QString configured = qEnvironmentVariable("ZEZNIK_FOLDER");
    const QString folder = configured.isEmpty() ? QCoreApplication::applicationDirPath() : configured;
    return QDir(folder).absolutePath() + '/';
}

}  // namespace

int main(int argc, char** argv) {
    ZeznikApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zeznik 2016"));
    QApplication::setOrganizationName(QStringLiteral("Zeznik2016"));
    zeznik::platform::UsePolish(application);
    const std::string folder = zeznik::Utf8ToCp1250(QDir::fromNativeSeparators(ProgramFolder()).toStdString());
    std::string version;
    try {
        version = zeznik::version::VersionText(QCoreApplication::applicationFilePath().toStdString(), folder);
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Błąd"),
                              QString::fromStdString(zeznik::Cp1250ToUtf8(error.what())));
        return 1;
    }
    zeznik::pages::ui::InstallFontSubstitutes();
    const zeznik::pages::ui::QtTextMeasurer measurer;
    zeznik::wizard::ui::ProgramOutputs outputs(zeznik::launcher::UserUsagePing(), {.versionText = version});
    zeznik::wizard::ui::TForm1 window(folder, version, measurer, &outputs);
    application.SetWindow(&window);
    window.show();
    const QStringList arguments = QCoreApplication::arguments();
    window.Start(arguments.size() > 1 ? arguments[1] : QString());
    const int status = QApplication::exec();
    application.SetWindow(nullptr);  // the window goes before the application
    return status;
}
