// The main window's parts from the printing, e-filing and launcher libraries.
#include "ProgramParts.h"

#include <QTabWidget>

#include "DesktopHandoff.h"
#include "Folders.h"
#include "FrameDef_view.h"
#include "HandoffPing.h"
#include "Instrukcja.h"
#include "PageWindows.h"
#include "PrintFrame.h"

namespace zeznik::wizard::ui {

namespace {

// Copies the caption and pattern of each tab into the printing library's type, in the same order.
// An empty list gives an empty list.
std::vector<printing::PrintTab> PrintingTabs(const std::vector<PrintTab>& tabs) {
    std::vector<printing::PrintTab> converted;
    for (const PrintTab& tab : tabs)
        converted.push_back({tab.caption, tab.pattern});
    return converted;
}

// The hand-off's questions and messages through the main window's windows.
class WindowHandoffHost final : public efiling::HandoffHost {
public:
    // Keeps a reference to the window and is built only inside the send part, so it never outlives
    // the call that uses it.
    WindowHandoffHost(TForm1& window, std::string programFolder)
        : window_(window), programFolder_(std::move(programFolder)) {}
    // The current page's typed values are stored only when a page view exists.
    void StorePageValues() override {
        if (pages::ui::TFrame1View* view = window_.PageView()) view->StoreValues();
    }
    void ShowMessage(const std::string& caption, const std::string& text) override {
        window_.Windows().ShowMessage(caption, text, false);
    }
    void ShowInstructions() override {
        // A new modal instruction window is built on each call and blocks until it is closed.
        TForm19 instructions(&window_, programFolder_, &window_.Wizard().Parser());
        instructions.exec();
    }

private:
    TForm1& window_;
    std::string programFolder_;
};

}  // namespace

// The printer starts without a window; Attach gives it one.
ProgramParts::ProgramParts(std::string programFolder, std::string versionText,
                           std::unique_ptr<launcher::UsagePingSender> ping)
    : programFolder_(std::move(programFolder)),
      versionText_(std::move(versionText)),
      ping_(std::move(ping)),
      printer_(std::make_unique<printing::ui::PrinterHost>(nullptr)) {}

ProgramParts::~ProgramParts() = default;

// Must be called before any part returned by Make runs, since every part except started and
// renderPrintFrame uses window_, which is null until then.
void ProgramParts::Attach(TForm1& window) {
    window_ = &window;
    printer_->SetWindow(&window);
}

WindowParts ProgramParts::Make() {
    WindowParts parts;
    // The TParser argument is not used. Instead, the frame gets a getter that reads the window's
    // parser each time it is called. Going back to the wizard selects tab 0 of the window's page
    // tabs.
    parts.printFrame = [this](const PrintTab& tab, TParser&, QWidget* parent) -> QWidget* {
        auto* frame = new printing::ui::TPrintFrame(
            parent, [this]() -> const TParser& { return window_->Wizard().Parser(); }, screen_, *printer_);
        QObject::connect(frame, &printing::ui::TPrintFrame::BackToWizard, window_,
                         [this] { window_->Pages()->setCurrentIndex(0); });
        frame->SetUp(programFolder_, tab.pattern);
        return frame;
    };
    parts.renderPrintFrame = [](QWidget* frame) {
        // Widgets that are not print frames are skipped.
        if (auto* preview = qobject_cast<printing::ui::TPrintFrame*>(frame)) preview->Render();
    };
    parts.printAll = [this](const std::vector<PrintTab>& lastFirst) {
        // The wizard hands the tabs over from the last to the first; printing takes
        // them in tab order and prints the last one first.
        printing::ui::PrintAllForms(window_->Wizard().Parser(), PrintingTabs({lastFirst.rbegin(), lastFirst.rend()}),
                                    *printer_);
    };
    parts.savePdf = [this](const std::vector<PrintTab>& tabs) {
        // The page's values are stored first, so the PDF holds what was typed on the open page.
        if (pages::ui::TFrame1View* view = window_->PageView()) view->StoreValues();
        // The PDF code's questions appear in the message window in its question form. Only Yes
        // counts as a yes; No or closing the window gives false.
        const auto ask = [this](std::string_view caption, std::string_view text) {
            return window_->Windows().ShowMessage(caption, text, true) == pages::PageHost::Answer::Yes;
        };
        // An empty pdfFolder_ means the folder is asked for with the save dialog. A folder set
        // with SetPdfFolder is written to without a dialog.
        if (pdfFolder_.empty()) {
            printing::ui::SaveFormsAsPdfWithDialog(window_, window_->Wizard().Parser(), PrintingTabs(tabs), ask);
        } else {
            printing::ui::SaveFormsAsPdfInto(pdfFolder_, window_->Wizard().Parser(), PrintingTabs(tabs), ask);
        }
    };
    parts.send = [this] {
        // The host, the ping wrapper and the hand-off are locals, so each send builds them anew
        // and they end when the call returns.
        WindowHandoffHost host(*window_, programFolder_);
        launcher::HandoffPing online(*ping_, versionText_);
        efiling::TDesktopHandoff handoff(window_->Wizard().Parser(), host, online);
        handoff.Wylijinternetem1Click(platform::ApplicationDataFolder());
    };
    // Sends the program-start ping with the version text given to the constructor.
    parts.started = [this] { ping_->SendUsagePing(launcher::PingKind::ProgramStart, versionText_); };
    return parts;
}

}  // namespace zeznik::wizard::ui
