// TWizard: start-up, the step runner over the root script and the command queue.
#include <algorithm>
#include <ctime>
#include <fstream>

#include "engine/AuthorisationValues.h"
#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/TextFile.h"
#include "wizard/core/glowna.h"
#include "wizard/core/glowna_root.h"

namespace zeznik::wizard {

TWizard::TWizard(WizardHost& host, Outputs& outputs, std::string programFolder, std::string_view versionText)
    : host_(host), outputs_(outputs), programFolder_(std::move(programFolder)) {
    // A trailing '/' lets paths be built by plain concatenation later, such as the SimpleDebug.txt
    // path. An empty folder stays empty.
    if (!programFolder_.empty() && programFolder_.back() != '/') programFolder_ += '/';
    baseCaption_ = "Zeznik 2016 ver " + std::string(versionText);
    caption_ = baseCaption_;
    NewParser();
}

TWizard::~TWizard() = default;

void TWizard::NewParser() {
    parser_ = std::make_unique<TParser>(programFolder_);
    parser_->SetUserFolder(userFolder_);
    // The filing's authorisation data reach the declaration file only when the user agreed.
    ProtectAuthorisation(*parser_);
    // Progress codes from long loads are posted like commands, and the host's pending events run
    // at once. This lets the posted codes reach HandleCommand's progress cases and the loading
    // window while the parser is still busy.
    parser_->SetProgressCallback([this](int code, std::int64_t argument) {
        Post(code, argument);
        host_.ProcessPendingEvents();
    });
}

void TWizard::SetUserFolder(std::string userFolder) {
    userFolder_ = std::move(userFolder);
    parser_->SetUserFolder(userFolder_);
}

void TWizard::Start(std::string_view firstArgument, const std::function<void(TParser&)>& beforeFirstRun) {
    Busy busy(host_);
    parser_->LoadScriptStore();
    parser_->LoadPatterns();
    root_ = PrepareRootScript(*parser_);
    if (StartActionOf(firstArgument) == StartAction::SaveRootDebug) SaveRootDebug(*parser_, root_);
    currentLine_ = -1;
    currentEntry_ = -1;
    debugOn_ = false;
    // The hook gets the parser after the root script is prepared but before any of its scripts
    // run.
    if (beforeFirstRun) beforeFirstRun(*parser_);
    RunSteps(true);
    modified_ = false;
    UpdateProgress();
}

void TWizard::RunCommandLine(std::string_view firstArgument) {
    switch (StartActionOf(firstArgument)) {
        case StartAction::OpenDeclaration:
            // The declaration is loaded only when CheckDeclarationYear accepts the argument.
            if (CheckDeclarationYear(firstArgument)) LoadDeclaration(firstArgument);
            break;
        case StartAction::ShowOpenDialog:
            OpenDeclaration();
            break;
        case StartAction::SaveRootDebug:
        case StartAction::None:
            break;
    }
}

std::string TWizard::PagePath(std::string_view name) const { return parser_->ScriptPath(name); }

// On an exception, currentLine_ stays on the failing line, so the following Next starts after it.
// LeaveRun runs on both paths so the buttons match where the run stopped.
void TWizard::RunSteps(bool editable) {
    try {
        Walk run;
        run.editable = editable;
        WalkRoot(run);
    } catch (const std::exception& error) {
        // The run stops on the failing line without a message; Next goes on after it.
        host_.StepFailed(error.what());
    }
    LeaveRun();
}

void TWizard::LeaveRun() {
    // Next stays enabled while lines remain after the current one. Preview is enabled once a
    // script has set a non-empty FORM value.
    nextEnabled_ = currentLine_ < LastLine();
    previewEnabled_ = !parser_->GetValueOrEmpty("FORM").ToText().empty();
    furthestLine_ = std::max(furthestLine_, currentLine_);
    Changed();
}

// A word not listed here does nothing.
void TWizard::RunCmd(const std::string& word) {
    if (word == "SHOWBACK") Post(pages::kCommandBackButton, 1);
    if (word == "HIDEBACK") Post(pages::kCommandBackButton, 0);
    if (word == "SHOWPRINTPREV") Post(pages::kCommandPreviewButton, 1);
    if (word == "HIDEPRINTPREV") Post(pages::kCommandPreviewButton, 0);
}

// target is passed by reference so the walk can shift it as entries are inserted or removed before
// it. Without confirm, currentLine_ goes back to where the walk began. finish runs before an
// exception is rethrown too, so Next's state never reflects a half-done walk.
void TWizard::RefreshSteps(int& target, bool confirm) {
    const int startLine = currentLine_;
    const auto finish = [this, startLine, confirm] {
        if (!confirm) currentLine_ = startLine;
        nextEnabled_ = currentLine_ < LastLine();
        Changed();
    };
    try {
        Walk refresh;
        refresh.refresh = true;
        refresh.target = &target;
        refresh.confirm = confirm;
        WalkRoot(refresh);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

void TWizard::RunRootScript(const std::string& name) {
    if (traceOn_) TraceLine(PagePath(name));
    parser_->RunScriptFile(PagePath(name));
}

void TWizard::WalkRoot(const Walk& walk) {
    while (currentLine_ < LastLine()) {
        ++currentLine_;
        const RootLine& line = root_[currentLine_];
        if (walk.refresh && line.command == RootCommand::Blank) continue;
        if (traceOn_) TraceLine("ROOT: " + Trim(line.text));
        switch (line.command) {
            case RootCommand::Form:
                // A refresh only reruns scripts and places entries; it never builds a page.
                if (walk.refresh) break;
                if (traceOn_) TraceLine(PagePath(line.argument));
                ShowPage(line.argument, walk.editable);
                return;
            case RootCommand::Script:
                RunRootScript(line.argument);
                break;
            case RootCommand::SetMinGoto:
                if (walk.refresh) break;
                returnMarkFixed_ = true;
                // From here on, PlaceEntry no longer moves returnMark_ when it inserts entries.
                returnMark_ = currentEntry_;
                break;
            case RootCommand::If:
                // The refresh consumes the whole block up to ENDIF itself. HOTPOINT, PRINT and
                // other lines inside an IF block are never handled in a refresh walk, whatever the
                // condition.
                if (walk.refresh) {
                    // Only the SCRIPT lines of a true block run in this walk.
                    const bool holds = parser_->EvaluateCondition(line.argument) == 1;
                    while (currentLine_ < LastLine()) {
                        const RootLine& inner = root_[++currentLine_];
                        if (inner.command == RootCommand::EndIf) break;
                        if (holds && inner.command == RootCommand::Script) RunRootScript(inner.argument);
                    }
                } else if (parser_->EvaluateCondition(line.argument) == 2) {
                    // Skip to the first ENDIF (blocks do not nest) or to the last line.
                    while (currentLine_ < LastLine() && root_[currentLine_].command != RootCommand::EndIf)
                        ++currentLine_;
                }
                break;
            case RootCommand::Debug:
                if (walk.refresh) break;
                debugOn_ = line.argument == "1";
                host_.ShowDebugWindow(debugOn_);
                break;
            case RootCommand::SimpleDebug:
                // A refresh leaves the trace switch as the normal walk set it.
                if (!walk.refresh) traceOn_ = line.argument == "1";
                break;
            case RootCommand::Hotpoint:
                if (walk.refresh) {
                    // atTarget is taken before PlaceEntry because an insert or removal shifts
                    // indices. For example, with target 4, an entry inserted earlier makes the
                    // target entry index 5, so target is raised to follow it.
                    int& target = *walk.target;
                    const bool atTarget = target >= 0 && target < static_cast<int>(entries_.size()) &&
                                          line.argument == entries_[target].id;
                    const int result = PlaceEntry(line, walk.confirm);
                    if (result == 3) ++target;
                    if (result == 2) --target;
                    if (atTarget) return;
                } else {
                    // A normal walk always confirms and marks the entry it reaches as visited.
                    PlaceEntry(line, true);
                    if (currentEntry_ >= 0 && currentEntry_ < static_cast<int>(entries_.size()))
                        entries_[currentEntry_].unvisited = false;
                    host_.StepListChanged();
                }
                break;
            case RootCommand::Print:
            case RootCommand::DelPrint:
                UpdatePrintTab(line, line.command == RootCommand::Print);
                break;
            case RootCommand::Cmd:
                RunCmd(line.argument);
                break;
            case RootCommand::Blank:
            case RootCommand::EndIf:
            case RootCommand::Other:
                break;
        }
    }
}

// Returns 1 when the list is unchanged, 2 when the entry is removed because its condition fails,
// and 3 when it is inserted because its condition holds. An insert goes right after currentEntry_.
// For example, with entries ROOT2 and ROOT9 and currentEntry_ 1, ROOT15 is inserted at 2 and
// returnMark_ becomes 1 unless it is fixed.
int TWizard::PlaceEntry(const RootLine& line, bool confirm) {
    const bool holds = line.condition.empty() || parser_->EvaluateCondition(line.condition) == 1;

    int found = -1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id == line.argument) {
            found = static_cast<int>(i);
            break;
        }
    }
    if (found >= 0) currentEntry_ = found;

    int result = 1;
    if (found >= 0 && !holds) {
        const THotpoint removed = entries_[found];
        entries_.erase(entries_.begin() + found);
        // After a removal, currentEntry_ points to the entry before the removed one, so a
        // following insert lands in its place.
        --currentEntry_;
        RenumberEntries(entries_);
        host_.EntryRemoved(found, removed);
        result = 2;
    } else if (found < 0 && holds) {
        ++currentEntry_;
        entries_.insert(entries_.begin() + currentEntry_, MakeHotpoint(line, currentLine_));
        RenumberEntries(entries_);
        host_.EntryAdded(currentEntry_, entries_[currentEntry_]);
        if (!returnMarkFixed_) returnMark_ = currentEntry_ - 1;
        result = 3;
    } else {
        RenumberEntries(entries_);
    }
    selection_ = currentEntry_;
    // Without confirm only the selection moves, and listTag_ keeps the entry the user last chose.
    if (confirm) listTag_ = selection_;
    host_.StepListChanged();
    return result;
}

// DELPRINT passes mayCreate false, so it can only remove a tab whose condition fails, while PRINT
// can both create and remove. A failing PrintTabAdded rolls the tab back out of printTabs_ and
// rethrows.
int TWizard::UpdatePrintTab(const RootLine& line, bool mayCreate) {
    const bool holds = line.condition.empty() || parser_->EvaluateCondition(line.condition) == 1;

    int result = 1;
    const auto tab = std::find_if(printTabs_.begin(), printTabs_.end(),
                                  [&line](const PrintTab& t) { return t.id == line.argument; });
    if (tab == printTabs_.end() && holds && mayCreate) {
        printTabs_.push_back(PrintTab{line.caption, line.pattern, line.argument});
        try {
            host_.PrintTabAdded(printTabs_.back());
        } catch (...) {
            printTabs_.pop_back();
            throw;
        }
        result = 3;
    } else if (tab != printTabs_.end() && !holds) {
        const PrintTab removed = *tab;
        printTabs_.erase(tab);
        // Any removal clears the shown tab, even one that was not shown.
        shownPrintTab_.reset();
        try {
            host_.PrintTabRemoved(removed);
        } catch (const std::exception&) {
            // A preview that fails while it is destroyed is gone all the same.
        }
        result = 2;
    }
    Changed();
    return result;
}

// The step text is one-based: currentEntry_ 0 shows "1". The page is built before it replaces
// page_, so if BuildPage throws, page_ and the host are left as they were.
void TWizard::ShowPage(const std::string& name, bool editable) {
    auto page =
        std::make_unique<pages::TFrame1>(host_.Measurer(), host_, host_.Dpi(), host_.PageWidth(), host_.PageHeight());
    page->SetStepText(std::to_string(currentEntry_ + 1));
    page->BuildPage(PagePath(name), *parser_);
    if (!editable) page->MakeReadOnly();
    page_ = std::move(page);
    host_.PageShown(*page_, name, editable);
}

// page_ is emptied before StoreAndRelease runs. With store false, what the fields hold is dropped,
// as Restart does.
void TWizard::ClosePage(bool store) {
    if (!page_) return;
    host_.PageClosing(*page_);
    std::unique_ptr<pages::TFrame1> page = std::move(page_);
    if (store) page->StoreAndRelease(*parser_);
}

void TWizard::TraceLine(std::string_view text) {
    const std::time_t now = std::time(nullptr);
    char time[16] = "";
    // If localtime fails, the time stays empty and the line starts with a space.
    if (const std::tm* local = std::localtime(&now)) std::strftime(time, sizeof time, "%H:%M:%S", local);
    const std::string& folder = parser_->UserFolder().empty() ? programFolder_ : parser_->UserFolder();
    std::ofstream trace(NativePath(folder + "SimpleDebug.txt"), std::ios::binary | std::ios::app);
    trace << time << ' ' << text << "\r\n";
    // Each traced line also becomes the window caption.
    SetCaption(std::string(text));
}

void TWizard::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    Changed();
}

void TWizard::ShowFirstTab() {
    shownPrintTab_.reset();
    host_.ShowFirstTab();
}

void TWizard::StorePageForOutput() {
    FinishPageInput();
    if (page_) page_->StoreValues(*parser_);
}

void TWizard::HandleCommand(int code, std::int64_t argument) {
    // Codes in the numeric range from kCommandNext to kCommandRestart hold the hourglass until
    // this call returns.
    const bool busyCode = code >= pages::kCommandNext && code <= pages::kCommandRestart;
    std::optional<Busy> busy;
    if (busyCode) busy.emplace(host_);
    switch (code) {
        case pages::kCommandNext:
            if (currentLine_ < LastLine()) {
                ClosePage(true);
                // An argument of 1 runs the steps read-only. ClickEntry posts 1 for an entry at or
                // before returnMark_. At the last line nothing runs, but the first tab and
                // progress are still refreshed.
                RunSteps(argument != 1);
            }
            ShowFirstTab();
            UpdateProgress();
            break;
        case pages::kCommandBack:
            BackMove();
            break;
        case pages::kCommandRebuild:
            RebuildPage();
            break;
        case pages::kCommandRestart:
            ClosePage(false);
            RunSteps(true);
            ShowFirstTab();
            UpdateProgress();
            break;
        case pages::kCommandAutoSave:
            // Autosave asks only for a changed declaration that has never been saved.
            if (modified_ && declarationPath_.empty()) SaveAs();
            break;
        case pages::kCommandPrintTabShown:
            RefreshPrintTab();
            break;
        case pages::kCommandPrintAll:
            StorePageForOutput();
            outputs_.PrintAll(host_, *parser_, printTabs_);
            break;
        case pages::kCommandSaveAs:
            SaveAs();
            break;
        case pages::kCommandSavePdf:
            StorePageForOutput();
            outputs_.SavePdfs(host_, *parser_, printTabs_);
            break;
        case pages::kCommandSend:
            StorePageForOutput();
            outputs_.HandOff(host_, *parser_);
            break;
        case pages::kCommandFileWithGateway:
            StorePageForOutput();
            // The filing's records go beside the declaration file: it is saved first.
            if (declarationPath_.empty()) SaveAs();
            // Checked again because the user may cancel the save dialog.
            if (declarationPath_.empty()) {
                host_.ShowMessage("Informacja",
                                  Utf8ToCp1250("Zapisz zeznanie, zanim wyślesz je przez bramkę: zapis wysyłki "
                                               "jest przechowywany obok pliku zeznania."),
                                  false);
                break;
            }
            outputs_.FileWithGateway(host_, *parser_, declarationPath_);
            break;
        case pages::kCommandImportTaxpayer:
            ImportPersonalData(ImportVariant::Taxpayer);
            break;
        case pages::kCommandImportSpouse:
            ImportPersonalData(ImportVariant::Spouse);
            break;
        case pages::kCommandNewDeclaration:
            NewDeclaration();
            break;
        case pages::kCommandBackButton:
            backVisible_ = argument == 1;
            Changed();
            break;
        case pages::kCommandPreviewButton:
            previewVisible_ = argument == 1;
            Changed();
            break;
        case kProgressStart:
        case kProgressCount:
        case kProgressEntry:
        case kProgressEnd:
            host_.ShowLoadProgress(code, argument);
            break;
        default:
            break;
    }
}

void TWizard::RebuildPage() {
    ShowFirstTab();
    ReopenPage({});
}

void TWizard::ReopenPage(const std::function<void()>& meanwhile) {
    // A reopen is skipped when no page is shown or currentLine_ is out of range. It also needs the
    // current line to be the FORM that built the page.
    if (!page_ || currentLine_ < 0 || currentLine_ > LastLine()) return;
    const RootLine& line = root_[currentLine_];
    if (line.command != RootCommand::Form) return;
    const std::string name = line.argument;
    ClosePage(true);
    if (traceOn_) TraceLine(PagePath(name));
    // meanwhile runs after the values are stored and before the page is built again, so it can
    // change what the new page reads.
    if (meanwhile) meanwhile();
    // As in a normal walk, a selected entry after returnMark_ gets an editable page; one at or
    // before it gets a read-only page.
    ShowPage(name, selection_ > returnMark_);
}

}  // namespace zeznik::wizard
