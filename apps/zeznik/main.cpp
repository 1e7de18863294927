// zeznik: the wizard. Creates the application and the main window with its parts,
// starts the wizard on the program folder and runs the event loop.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <memory>

#include "engine/CodePage.h"
#include "pages/ui/ErrorReport.h"
#include "pages/ui/FrameDef_view.h"
#include "pages/ui/QtBridge.h"
#include "pages/ui/QtMeasurer.h"
#include "platform/Language.h"
#include "platform/ProcessMemory.h"
#include "version/VersionText.h"
#include "wizard/ui/ProgramOutputs.h"
#include "wizard/ui/glowna_window.h"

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

// ZEZNIK_BENCH_FIRST_PAGE=1: the start-up measure. Ends the event loop once the
// first page has been painted, after the rest of that paint pass, so that the time
// and the memory are those of a user who sees the page.
class FirstPageProbe final : public QObject {
public:
    explicit FirstPageProbe(const zeznik::wizard::ui::TForm1& window) : window_(window) {}
    bool Painted() const { return painted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            const QWidget* page = window_.PageView();
            const auto* widget = qobject_cast<const QWidget*>(watched);
            if (page && widget && (widget == page || page->isAncestorOf(widget))) {
                painted_ = true;
                // exit, not quit: quit would close the window and ask to save.
                QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const zeznik::wizard::ui::TForm1& window_;
    bool painted_ = false;
};

constexpr int kNoPageTimeoutMs = 20000;
constexpr int kExitNoPage = 2;

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceMain;
    sinceMain.start();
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
    std::unique_ptr<FirstPageProbe> probe;
    if (qEnvironmentVariable("ZEZNIK_BENCH_FIRST_PAGE") == QStringLiteral("1")) {
        probe = std::make_unique<FirstPageProbe>(window);
        application.installEventFilter(probe.get());
        QTimer::singleShot(kNoPageTimeoutMs, &application, [] {
            std::fprintf(stderr, "zeznik: no page painted within %d ms\n", kNoPageTimeoutMs);
            QCoreApplication::exit(kExitNoPage);
        });
    }
    window.show();
    const QStringList arguments = QCoreApplication::arguments();
    window.Start(arguments.size() > 1 ? arguments[1] : QString());
    int status = QApplication::exec();
    if (probe) {
        std::printf("first_page_ms %lld\npeak_rss_kib %ld\n", static_cast<long long>(sinceMain.elapsed()),
                    zeznik::platform::PeakResidentKib().value_or(-1));
        if (!probe->Painted()) status = kExitNoPage;
    }
    application.SetWindow(nullptr);  // the window goes before the application
    return status;
}
