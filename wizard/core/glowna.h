// TWizard: the main window's decisions without the window. Owns the parser, the
// prepared root script, the step list, the shown page, the print tabs and the
// calculation sheets; runs the root script step by step, handles the command
// queue and the declaration files. A WizardHost shows what it decides.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Parser.h"
#include "engine/Pola_obliczen.h"
#include "engine/SplitLib.h"
#include "pages/core/FrameDef.h"
#include "wizard/core/Outputs.h"
#include "wizard/core/glowna_host.h"
#include "wizard/core/glowna_steps.h"

namespace zeznik::wizard {

enum class ImportVariant { Taxpayer, Spouse };

// The names ImportPersonalData copies, in order.
StringArray ImportedNames(ImportVariant variant);

// "Surname_Name_YYYY-MM-DD HH-MM-SS.dpit", or "Zeznanie_podatkowe_..." when both are empty.
std::string ProposedFileName(std::string_view surname, std::string_view firstName,
                             std::chrono::system_clock::time_point now);

// The path with ".dpit" appended unless it holds ".dpit" or ".DPI" (older files).
std::string WithDeclarationExtension(std::string path);

// Each component of an existing path spelled as the file system stores it: a
// component not found with its exact name is replaced by the one entry of its folder
// whose name matches ignoring letter case. Components that do not exist stay.
std::string ProperCasePath(std::string_view enginePath);

class TWizard {
public:
    // host and outputs outlive the wizard. programFolder: engine text, '/'
    // separators. versionText: VersionText of the running program.
    TWizard(WizardHost& host, Outputs& outputs, std::string programFolder, std::string_view versionText);
    ~TWizard();
    TWizard(const TWizard&) = delete;
    TWizard& operator=(const TWizard&) = delete;

    // --- start-up ---

    // The user's own data folder (engine path), set before Start: the tax-office
    // list edited by this user and the script authors' traces (SimpleDebug.txt,
    // root_debug.pit) go there, never into the program folder. Without one they go
    // into the program folder, as for a program unpacked by the user.
    void SetUserFolder(std::string userFolder);

    // The parser with its store and patterns, the prepared root script (written to
    // root_debug.pit of the user folder when firstArgument is "save"), the first run, progress.
    // A missing or empty root script raises its error and leaves no page.
    // beforeFirstRun, when given, gets the parser once the scripts are loaded and
    // before the root script runs, so that values it stores are in place when the
    // first page reads its fields (zeznik-tool's --set and --num).
    void Start(std::string_view firstArgument = {}, const std::function<void(TParser&)>& beforeFirstRun = {});
    // After Start: a ".dpit" argument is opened, "loadfile" shows the open dialog.
    void RunCommandLine(std::string_view firstArgument);

    // --- the command queue ---

    // Runs one posted command. Errors of codes other than the step runs reach the
    // caller (the program's default error report).
    void HandleCommand(int code, std::int64_t argument);

    // --- the user's actions ---

    void ClickEntry(int index);  // a click on the step list
    void PressNext();
    void PressBack();
    // A print preview tab was shown (by the user or the program).
    void PrintTabShown(std::string_view id);
    // The first tab was shown again.
    void FirstTabShown() { shownPrintTab_.reset(); }
    // The print preview button: the id of the tab whose caption equals FORM, if any.
    std::optional<std::string> PreviewTabId() const;

    void NewDeclaration();
    void OpenDeclaration();
    void Save();
    void SaveAs();
    // Save As for changes to a file that holds a filed return: the new file proposed
    // beside it ("NAME-korekta.dpit") and the filed file's path kept with the values
    // (KOREKTA_PLIK), so that filing the correction links the return it corrects.
    void SaveAsNewFromFiled();
    // True when the program may close (after the question and perhaps a save).
    bool CloseQuery();
    // True when the file may be opened: it is whole and its ROK equals the current
    // one. Otherwise a message names the file and why it stays closed.
    bool CheckDeclarationYear(std::string_view path);
    void LoadDeclaration(std::string_view path);
    void ImportPersonalData(ImportVariant variant);

    // --- the step runner (public so that the main window and tests can drive it) ---

    void RunSteps(bool editable);
    // Runs up to the HOTPOINT line of the entry at target; target follows its entry.
    void RefreshSteps(int& target, bool confirm);
    // 1 no change, 2 tab removed, 3 tab added.
    int UpdatePrintTab(const RootLine& line, bool mayCreate);
    // 1 no change, 2 entry removed, 3 entry added.
    int PlaceEntry(const RootLine& line, bool confirm);
    void ShowPage(const std::string& name, bool editable);
    void ClosePage(bool store);
    void TraceLine(std::string_view text);
    void UpdateProgress();
    // The number of FORM lines up to the furthest line, false IF blocks left out.
    int StepCount() const;

    // --- state the window shows ---

    TParser& Parser() { return *parser_; }
    const TParser& Parser() const { return *parser_; }
    const RootLines& RootScript() const { return root_; }
    const std::vector<THotpoint>& Entries() const { return entries_; }
    const std::vector<PrintTab>& PrintTabs() const { return printTabs_; }
    pages::TFrame1* ShownPage() { return page_.get(); }
    TEstimate& Estimate() { return estimate_; }

    int CurrentLine() const { return currentLine_; }
    int FurthestLine() const { return furthestLine_; }
    int CurrentEntry() const { return currentEntry_; }
    int Selection() const { return selection_; }
    int ListTag() const { return listTag_; }
    int ReturnMark() const { return returnMark_; }
    bool ReturnMarkFixed() const { return returnMarkFixed_; }
    bool DebugOn() const { return debugOn_; }
    bool TraceOn() const { return traceOn_; }
    bool Modified() const { return modified_; }
    const std::string& DeclarationPath() const { return declarationPath_; }
    // The folder of the declaration opened or saved last (engine path with a trailing
    // "/"), empty before the first; the file dialogs start there.
    const std::string& LastFolder() const { return lastFolder_; }
    const std::string& Caption() const { return caption_; }
    const std::string& BaseCaption() const { return baseCaption_; }
    bool NextEnabled() const { return nextEnabled_; }
    bool PreviewEnabled() const { return previewEnabled_; }
    bool BackVisible() const { return backVisible_; }
    bool PreviewVisible() const { return previewVisible_; }
    bool SaveEnabled() const { return saveEnabled_; }
    // "Drukuj zeznanie" and "Zapisz jako PDF".
    bool PrintEnabled() const { return !printTabs_.empty(); }
    const ProgressState& Progress() const { return progress_; }
    // The entry's look for drawing; itemHeight and markerHeight in screen pixels.
    EntryLook LookOf(int index, int itemHeight, int markerHeight) const;
    int MeasureEntryHeight(int index, int listClientWidth) const;

private:
    using Busy = HostBusy;

    void NewParser();
    // The message refusing a file (engine text): its name, the reason, and which
    // declaration stays open.
    std::string RefusedFileMessage(std::string_view file, std::string_view reason) const;
    void Post(int code, std::int64_t argument) { host_.PostWizardCommand(code, argument); }
    int LastLine() const { return static_cast<int>(root_.size()) - 1; }
    std::string PagePath(std::string_view name) const;
    void LeaveRun();
    // How one walk over the root script, from the line after the current one, treats
    // its lines. A run (Next) stops at the first FORM line and shows its page; a
    // refresh shows no page, runs only the SCRIPT lines of IF blocks (of true ones),
    // and stops after the HOTPOINT line of the entry at *target.
    struct Walk {
        bool refresh = false;
        bool editable = true;   // run: the page is shown editable
        int* target = nullptr;  // refresh: the entry's index, following it as entries come and go
        bool confirm = false;   // refresh: the step list's tag follows the walk
    };
    void WalkRoot(const Walk& walk);
    void RunRootScript(const std::string& name);
    void RunCmd(const std::string& word);
    void ShowFirstTab();
    void BackMove();
    void RebuildPage();
    // When the current line is the FORM line of the shown page: stores and closes the
    // page, runs meanwhile, and shows the page again (editable after the return mark).
    void ReopenPage(const std::function<void()>& meanwhile);
    void RefreshPrintTab();
    void ClearDeclarationView();
    void WriteDeclaration(const std::string& path);
    void SetCaption(std::string caption);
    void Changed() { host_.StateChanged(); }
    // Before the shown page is left or its values are taken: the field the user is in
    // is finished, so that its exit check warns now.
    void FinishPageInput() {
        if (page_) page_->FinishEditing();
    }
    void RememberFolderOf(const std::string& path);
    // Finishes the field being edited and runs the page's checks: true when the shown
    // page (if any) may be left.
    bool PageMayBeLeft();

    // Before the declaration's outputs: the field being edited finished and the shown
    // page's values stored, so that what is printed or sent is what the user sees.
    void StorePageForOutput();

    WizardHost& host_;
    Outputs& outputs_;
    std::string programFolder_;
    std::string userFolder_;
    std::string baseCaption_;
    std::string caption_;
    std::unique_ptr<TParser> parser_;
    RootLines root_;
    std::unique_ptr<pages::TFrame1> page_;
    std::vector<THotpoint> entries_;
    std::vector<PrintTab> printTabs_;
    std::optional<std::string> shownPrintTab_;
    TEstimate estimate_;

    int currentLine_ = -1;
    int furthestLine_ = -1;
    int currentEntry_ = -1;
    int selection_ = -1;
    int listTag_ = -1;
    int returnMark_ = -1;
    bool returnMarkFixed_ = false;
    bool debugOn_ = false;
    bool traceOn_ = false;
    bool modified_ = false;
    std::string declarationPath_;
    std::string saveDialogName_;  // the name the save dialog gave last, empty after a cancel
    std::string lastFolder_;
    bool nextEnabled_ = true;
    bool previewEnabled_ = false;
    bool backVisible_ = true;
    bool previewVisible_ = true;
    bool saveEnabled_ = false;
    ProgressState progress_;
};

}  // namespace zeznik::wizard
