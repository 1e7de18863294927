// zeznik: the wizard. Creates the application and the main window, wires the parts
// of the other libraries into it, starts the wizard on the program folder and runs
// the event loop.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTabWidget>
#include <exception>

#include "CodePage.h"
#include "DesktopHandoff.h"
#include "Folders.h"
#include "FrameDef_view.h"
#include "HandoffPing.h"
#include "Instrukcja.h"
#include "PageWindows.h"
#include "PrintFrame.h"
#include "PrinterHost.h"
#include "QtBridge.h"
#include "QtMeasurer.h"
#include "UsagePing.h"
#include "glowna_version.h"
#include "glowna_window.h"

namespace {

using zeznik::wizard::ui::TForm1;

// The application with the program's default error report: an error that reaches
// the event loop is shown, and the program goes on.
class ZeznikApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            QMessageBox::critical(activeWindow(), QStringLiteral("Błąd"),
                                  QString::fromStdString(zeznik::Cp1250ToUtf8(error.what())));
        }
        return false;
    }
};

// The folder holding Dane/, Wzorce/ and the archives: ZEZNIK_FOLDER when set (a
// development build runs the demonstration installation from the build tree), else
// the folder of the program file.
QString ProgramFolder() {
    const QString configured = qEnvironmentVariable("ZEZNIK_FOLDER");
    const QString folder = configured.isEmpty() ? QCoreApplication::applicationDirPath() : configured;
    return QDir(folder).absolutePath() + '/';
}

// The hand-off's questions and messages through the main window's windows.
class WindowHandoffHost final : public zeznik::efiling::HandoffHost {
public:
    WindowHandoffHost(TForm1& window, std::string programFolder)
        : window_(window), programFolder_(std::move(programFolder)) {}
    void StorePageValues() override {
        if (zeznik::pages::ui::TFrame1View* view = window_.PageView()) view->StoreValues();
    }
    void ShowMessage(const std::string& caption, const std::string& text) override {
        window_.Windows().ShowMessage(caption, text, false);
    }
    void ShowInstructions() override {
        zeznik::wizard::ui::TForm19 instructions(&window_, programFolder_);
        instructions.exec();
    }

private:
    TForm1& window_;
    std::string programFolder_;
};

std::vector<zeznik::printing::PrintTab> PrintingTabs(const std::vector<zeznik::wizard::PrintTab>& tabs) {
    std::vector<zeznik::printing::PrintTab> converted;
    for (const zeznik::wizard::PrintTab& tab : tabs)
        converted.push_back({tab.caption, tab.pattern});
    return converted;
}

}  // namespace

int main(int argc, char** argv) {
    ZeznikApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zeznik 2016"));
    QApplication::setOrganizationName(QStringLiteral("Zeznik2016"));
    const QString folder = ProgramFolder();
    const std::string engineFolder = zeznik::Utf8ToCp1250(QDir::fromNativeSeparators(folder).toStdString());
    std::string version;
    try {
        version = zeznik::wizard::VersionText(QCoreApplication::applicationFilePath().toStdString(), engineFolder);
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Błąd"),
                              QString::fromStdString(zeznik::Cp1250ToUtf8(error.what())));
        return 1;
    }
    zeznik::pages::ui::InstallFontSubstitutes();
    const zeznik::pages::ui::QtTextMeasurer measurer;
    const std::unique_ptr<zeznik::launcher::UsagePingSender> ping = zeznik::launcher::UserUsagePing();
    const zeznik::printing::SystemScreen screen;
    TForm1* window = nullptr;
    zeznik::printing::ui::PrinterHost printer(nullptr);

    zeznik::wizard::ui::WindowParts parts;
    parts.printFrame = [&](const zeznik::wizard::PrintTab& tab, zeznik::TParser&, QWidget* parent) -> QWidget* {
        auto* frame = new zeznik::printing::ui::TPrintFrame(
            parent, [&window]() -> const zeznik::TParser& { return window->Wizard().Parser(); }, screen, printer);
        QObject::connect(frame, &zeznik::printing::ui::TPrintFrame::BackToWizard, window,
                         [&window] { window->Pages()->setCurrentIndex(0); });
        frame->SetUp(engineFolder, tab.pattern);
        return frame;
    };
    parts.renderPrintFrame = [](QWidget* frame) {
        if (auto* preview = qobject_cast<zeznik::printing::ui::TPrintFrame*>(frame)) preview->Render();
    };
    parts.printAll = [&](const std::vector<zeznik::wizard::PrintTab>& tabs) {
        zeznik::printing::ui::PrintAllForms(window->Wizard().Parser(), PrintingTabs(tabs), printer);
    };
    parts.savePdf = [&](const std::vector<zeznik::wizard::PrintTab>& tabs) {
        if (zeznik::pages::TFrame1* page = window->Wizard().ShownPage()) page->StoreValues(window->Wizard().Parser());
        zeznik::printing::ui::SaveFormsAsPdfWithDialog(window, window->Wizard().Parser(), PrintingTabs(tabs));
    };

    parts.send = [&] {
        WindowHandoffHost host(*window, engineFolder);
        zeznik::launcher::HandoffPing online(*ping, version);
        zeznik::efiling::TDesktopHandoff handoff(window->Wizard().Parser(), host, online);
        handoff.Wylijinternetem1Click(zeznik::platform::ApplicationDataFolder());
    };
    parts.started = [&] { ping->SendUsagePing(zeznik::launcher::PingKind::ProgramStart, version); };

    TForm1 mainWindow(engineFolder, version, measurer, std::move(parts));
    window = &mainWindow;
    mainWindow.show();
    const QStringList arguments = QCoreApplication::arguments();
    mainWindow.Start(arguments.size() > 1 ? arguments[1] : QString());
    return QApplication::exec();
}
