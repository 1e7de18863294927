// TForm1: the wizard's main window. It shows what the wizard core decides (the step
// list, the page, the print preview tabs, the buttons, the progress bar, the
// caption and the menus), turns the user's actions into the core's operations, and
// carries the core's command queue as posted events of type QEvent::User + 100.
#pragma once

#include <QEvent>
#include <QMainWindow>
#include <QPixmap>
#include <functional>
#include <memory>
#include <optional>

#include "wizard/core/RecordedOutputs.h"
#include "wizard/core/glowna.h"
#include "wizard/core/glowna_host.h"
#include "wizard/ui/ProgramOutputs.h"

namespace zeznik::efiling::ui {
class FilingsWindow;
}  // namespace zeznik::efiling::ui

class QAction;
class QLabel;
class QProgressBar;
class QTabWidget;
class QTimer;

namespace zeznik::pages::ui {
class PictureButton;
class TFrame1View;
class TForm17;
}  // namespace zeznik::pages::ui

namespace zeznik::wizard::ui {

class PageWindows;
using pages::ui::PictureButton;
class TBGListBox;
class TForm4;
class TForm9;

// The posted command of the wizard's queue.
class WizardEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 100);
    WizardEvent(int code, std::int64_t argument) : QEvent(kType), code(code), argument(argument) {}
    const int code;
    const std::int64_t argument;
};

class TForm1 : public QMainWindow, public WizardHost {
    Q_OBJECT
public:
    // programFolder: engine text with '/' separators; versionText: VersionText.
    // outputs (the printer, the print previews' screen and the declaration's outputs)
    // outlive the window; without them the window shows no previews and its outputs
    // are only noted.
    TForm1(const std::string& programFolder, const std::string& versionText, const pages::TextMeasurer& measurer,
           ProgramOutputs* outputs = nullptr);
    ~TForm1() override;

    // The start-up of the first showing: the core's start, then the command line
    // (firstArgument as given to the program).
    void Start(const QString& firstArgument);

    TWizard& Wizard() { return *wizard_; }
    TBGListBox* StepList() const { return stepList_; }
    QTabWidget* Pages() const { return pageControl_; }
    PictureButton* NextButton() const { return next_; }
    PictureButton* BackButton() const { return back_; }
    PictureButton* PreviewButton() const { return preview_; }
    QProgressBar* Gauge() const { return gauge_; }
    pages::ui::TFrame1View* PageView() const { return pageView_; }
    PageWindows& Windows() { return *pageWindows_; }
    TForm9* LeaveQuestion() const { return leave_; }
    QAction* Action(const QString& caption) const;
    // The picture names the progress markers show now.
    QString MiddleMarker() const { return middleMarker_; }
    QString EndMarker() const { return endMarker_; }

    // --- WizardHost ---
    void PostWizardCommand(int code, std::int64_t argument) override;
    void ProcessPendingEvents() override;
    const pages::TextMeasurer& Measurer() const override { return measurer_; }
    int Dpi() const override;
    int PageWidth() const override;
    int PageHeight() const override;
    void PageShown(pages::TFrame1& page, std::string_view name, bool editable) override;
    void PageClosing(pages::TFrame1& page) override;
    void PageChanged(pages::TFrame1& page) override;
    void EntryAdded(int index, const THotpoint& entry) override;
    void EntryRemoved(int index, const THotpoint& entry) override;
    void StepListChanged() override;
    void PrintTabAdded(const PrintTab& tab) override;
    void PrintTabRemoved(const PrintTab& tab) override;
    void RenderPrintTab(const PrintTab& tab) override;
    void ShowFirstTab() override;
    void StateChanged() override;
    void ShowDebugWindow(bool visible) override;
    void SetBusy(bool busy) override;
    void ShowLoadProgress(int code, std::int64_t argument) override;
    void AdvanceBanner() override;
    Answer ShowMessage(std::string_view caption, std::string_view text, bool question) override;
    std::optional<double> OpenAddingMachine(std::string_view key, double fieldAmount) override;
    std::optional<std::string> OpenChooser(std::string_view title, std::string_view listName,
                                           std::string_view currentText) override;
    void ShowBanner(int number, std::string_view resource, std::string_view type, std::string_view target) override;
    LeaveAnswer AskBeforeLeaving(LeaveKind kind) override;
    std::optional<std::string> ChooseSaveFile(std::string_view proposedName) override;
    std::optional<std::string> ChooseOpenFile() override;
    std::optional<std::string> ChoosePdfFolder() override;
    void ShowHandoffInstructions() override;
    void ShowFilings(const std::string& declarationPath) override;
    void ShowFilingProgress(std::string_view line) override;
    bool WaitForReceipt(std::chrono::milliseconds wait, int question, int questions,
                        const std::function<void(std::chrono::milliseconds)>& pause) override;
    bool AskAuthorisation(AuthorisationPrompt& prompt) override;
    std::optional<std::string> ChooseReceiptPdfFile(std::string_view proposedPath) override;
    void StepFailed(std::string_view errorText) override;

    // The program's default error report: the text in the message window; an error
    // is told in Polish (pages::ui::ErrorReportText).
    void ReportError(const QString& text);
    void ReportError(const std::exception& error);

protected:
    void customEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The Tab follows the eye: the page's fields, then Wstecz, the preview and Dalej, then
    // the step list and the tabs, and round to the page again (Shift+Tab the other way).
    bool focusNextPrevChild(bool next) override;

private:
    void BuildMenus();
    void BuildPanels();
    void PlaceControls();
    // Fills the screen's work area (the desktop without its panels).
    void PlaceOnWorkArea();
    void PlaceFirstTab();
    void Guarded(const std::function<void()>& action);
    void OnTabChanged(int index);
    void BannerClicked(QLabel* banner);
    void SetMarker(QLabel* marker, const QString& name);
    QString DialogFolder() const;

    std::string programFolder_;
    const pages::TextMeasurer& measurer_;
    ProgramOutputs* outputs_;
    RecordedOutputs recorded_;
    std::unique_ptr<TWizard> wizard_;
    // The filings window while it is open (filing progress goes to its status line), and
    // the last line of a filing's progress.
    efiling::ui::FilingsWindow* filingsWindow_ = nullptr;
    QString filingLine_;

    QAction* saveAction_ = nullptr;
    QAction* printAction_ = nullptr;
    QAction* pdfAction_ = nullptr;
    QAction* gatewayAction_ = nullptr;
    TBGListBox* stepList_ = nullptr;
    QWidget* leftPanel_ = nullptr;
    QWidget* topPanel_ = nullptr;
    QWidget* rightPanel_ = nullptr;
    QLabel* leftBanner_ = nullptr;   // Image5
    QLabel* rightBanner_ = nullptr;  // Image4
    QLabel* topBanner_ = nullptr;    // Image8
    int leftBannerTag_ = 1;
    QTabWidget* pageControl_ = nullptr;
    QWidget* firstTab_ = nullptr;
    QWidget* pageArea_ = nullptr;
    pages::ui::TFrame1View* pageView_ = nullptr;
    std::unique_ptr<PageWindows> pageWindows_;
    PictureButton* back_ = nullptr;
    PictureButton* preview_ = nullptr;
    PictureButton* next_ = nullptr;
    QWidget* gaugePanel_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    QLabel* startMarker_ = nullptr;
    QLabel* middle_ = nullptr;
    QLabel* end_ = nullptr;
    QString middleMarker_;
    QString endMarker_;
    QTimer* rebuildTimer_ = nullptr;
    QSize pageControlSize_;
    bool rebuildOnResize_ = false;
    bool switchingTabs_ = false;
    TForm4* debug_ = nullptr;
    TForm9* leave_ = nullptr;
    pages::ui::TForm17* loading_ = nullptr;
};

}  // namespace zeznik::wizard::ui
