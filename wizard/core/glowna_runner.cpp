// TWizard: start-up, the step runner over the root script and the command queue.
#include <algorithm>
#include <ctime>
#include <fstream>

#include "Biblioteka.h"
#include "GatewayDocument.h"
#include "TextFile.h"
#include "glowna.h"
#include "glowna_busy.h"
#include "glowna_root.h"

namespace zeznik::wizard {

TWizard::TWizard(WizardHost& host, std::string programFolder, std::string_view versionText)
    : host_(host), programFolder_(std::move(programFolder)) {
    if (!programFolder_.empty() && programFolder_.back() != '/') programFolder_ += '/';
    baseCaption_ = "Zeznik 2016 ver " + std::string(versionText);
    caption_ = baseCaption_;
    NewParser();
}

TWizard::~TWizard() = default;

void TWizard::NewParser() {
    parser_ = std::make_unique<TParser>(programFolder_);
    // The filing's authorisation data reach the declaration file only when the user agreed.
    efiling::ProtectAuthorisation(*parser_);
    parser_->SetProgressCallback([this](int code, std::int64_t argument) {
        Post(code, argument);
        host_.ProcessPendingEvents();
    });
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
    if (beforeFirstRun) beforeFirstRun(*parser_);
    RunSteps(true);
    modified_ = false;
    UpdateProgress();
}

void TWizard::RunCommandLine(std::string_view firstArgument) {
    switch (StartActionOf(firstArgument)) {
        case StartAction::OpenDeclaration:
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

void TWizard::RunSteps(bool editable) {
    try {
        while (currentLine_ < LastLine()) {
            ++currentLine_;
            const std::string& line = root_[currentLine_];
            const StringArray fields = RootLineFields(line);
            const std::string& command = fields[0];
            const std::string argument = fields.size() > 1 ? fields[1] : std::string();
            if (traceOn_) TraceLine("ROOT: " + Trim(line));
            if (command == "FORM") {
                if (traceOn_) TraceLine(PagePath(argument));
                ShowPage(argument, editable);
                break;
            }
            if (command == "SCRIPT") {
                if (traceOn_) TraceLine(PagePath(argument));
                parser_->RunScriptFile(PagePath(argument));
            } else if (command == "SETMINGOTO") {
                returnMarkFixed_ = true;
                returnMark_ = currentEntry_;
            } else if (command == "IF") {
                if (parser_->EvaluateCondition(argument) == 2) {
                    // Skip to the first ENDIF (blocks do not nest) or to the last line.
                    while (currentLine_ < LastLine() && RootLineFields(root_[currentLine_])[0] != "ENDIF")
                        ++currentLine_;
                }
            } else if (command == "DEBUG") {
                debugOn_ = argument == "1" && fields.size() > 1;
                host_.ShowDebugWindow(debugOn_);
            } else if (command == "SIMPLEDEBUG") {
                traceOn_ = argument == "1" && fields.size() > 1;
            } else if (command == "HOTPOINT") {
                PlaceEntry(line, true);
                if (currentEntry_ >= 0 && currentEntry_ < static_cast<int>(entries_.size()))
                    entries_[currentEntry_].unvisited = false;
                host_.StepListChanged();
            } else if (command == "PRINT" || command == "DELPRINT") {
                UpdatePrintTab(line, command == "PRINT");
            } else if (command == "CMD") {
                RunCmd(fields);
            }
        }
    } catch (const std::exception& error) {
        // The run stops on the failing line without a message; Next goes on after it.
        host_.StepFailed(error.what());
    }
    LeaveRun();
}

void TWizard::LeaveRun() {
    nextEnabled_ = currentLine_ < LastLine();
    previewEnabled_ = !parser_->GetValueOrEmpty("FORM").ToText().empty();
    furthestLine_ = std::max(furthestLine_, currentLine_);
    Changed();
}

void TWizard::RunCmd(const StringArray& fields) {
    const std::string word = fields.size() > 1 ? fields[1] : std::string();
    if (word == "SHOWBACK") Post(kWizardBackButton, 1);
    if (word == "HIDEBACK") Post(kWizardBackButton, 0);
    if (word == "SHOWPRINTPREV") Post(kWizardPreviewButton, 1);
    if (word == "HIDEPRINTPREV") Post(kWizardPreviewButton, 0);
}

void TWizard::RefreshSteps(int& target, bool confirm) {
    const int startLine = currentLine_;
    const auto placeAndFollow = [this, &target, confirm](const std::string& line) {
        const int result = PlaceEntry(line, confirm);
        if (result == 3) ++target;
        if (result == 2) --target;
    };
    const auto runScript = [this](const std::string& name) {
        if (traceOn_) TraceLine(PagePath(name));
        parser_->RunScriptFile(PagePath(name));
    };
    const auto finish = [this, startLine, confirm] {
        if (!confirm) currentLine_ = startLine;
        nextEnabled_ = currentLine_ < LastLine();
        Changed();
    };
    try {
        while (currentLine_ < LastLine()) {
            ++currentLine_;
            const std::string& line = root_[currentLine_];
            if (TrimView(line).empty()) continue;
            if (traceOn_) TraceLine("ROOT: " + Trim(line));
            const StringArray fields = RootLineFields(line);
            const std::string& command = fields[0];
            const std::string argument = fields.size() > 1 ? fields[1] : std::string();
            if (command == "SCRIPT") {
                runScript(argument);
            } else if (command == "IF") {
                // Only the SCRIPT lines of a true block run in this walk.
                const bool holds = parser_->EvaluateCondition(argument) == 1;
                while (currentLine_ < LastLine()) {
                    ++currentLine_;
                    const StringArray inner = RootLineFields(root_[currentLine_]);
                    if (inner[0] == "ENDIF") break;
                    if (holds && inner[0] == "SCRIPT") runScript(inner.size() > 1 ? inner[1] : std::string());
                }
            } else if (command == "PRINT" || command == "DELPRINT") {
                UpdatePrintTab(line, command == "PRINT");
            } else if (command == "CMD") {
                RunCmd(fields);
            } else if (command == "HOTPOINT") {
                const bool atTarget =
                    target >= 0 && target < static_cast<int>(entries_.size()) && argument == entries_[target].id;
                placeAndFollow(line);
                if (atTarget) break;
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

int TWizard::PlaceEntry(std::string_view line, bool confirm) {
    const StringArray fields = RootLineFields(line);
    const std::string id = fields.size() > 1 ? fields[1] : std::string();
    const std::string condition = fields.size() > 2 ? fields[2] : std::string();
    const bool holds = condition.empty() || parser_->EvaluateCondition(condition) == 1;

    int found = -1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].id == id) {
            found = static_cast<int>(i);
            break;
        }
    }
    if (found >= 0) currentEntry_ = found;

    int result = 1;
    if (found >= 0 && !holds) {
        const THotpoint removed = entries_[found];
        entries_.erase(entries_.begin() + found);
        --currentEntry_;
        RenumberEntries(entries_);
        host_.EntryRemoved(found, removed);
        result = 2;
    } else if (found < 0 && holds) {
        ++currentEntry_;
        entries_.insert(entries_.begin() + currentEntry_, MakeHotpoint(fields, currentLine_));
        RenumberEntries(entries_);
        host_.EntryAdded(currentEntry_, entries_[currentEntry_]);
        if (!returnMarkFixed_) returnMark_ = currentEntry_ - 1;
        result = 3;
    } else {
        RenumberEntries(entries_);
    }
    selection_ = currentEntry_;
    if (confirm) listTag_ = selection_;
    host_.StepListChanged();
    return result;
}

int TWizard::UpdatePrintTab(std::string_view line, bool mayCreate) {
    const StringArray fields = RootLineFields(line);
    const auto field = [&fields](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };
    const std::string condition = field(2);
    const bool holds = condition.empty() || parser_->EvaluateCondition(condition) == 1;

    int result = 1;
    const auto tab =
        std::find_if(printTabs_.begin(), printTabs_.end(), [&field](const PrintTab& t) { return t.id == field(1); });
    if (tab == printTabs_.end() && holds && mayCreate) {
        printTabs_.push_back(PrintTab{field(1), field(4), field(3)});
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

void TWizard::ShowPage(const std::string& name, bool editable) {
    auto page =
        std::make_unique<pages::TFrame1>(host_.Measurer(), host_, host_.Dpi(), host_.PageWidth(), host_.PageHeight());
    page->SetStepText(std::to_string(currentEntry_ + 1));
    page->BuildPage(PagePath(name), *parser_);
    if (!editable) page->MakeReadOnly();
    page_ = std::move(page);
    host_.PageShown(*page_, name, editable);
}

void TWizard::ClosePage(bool store) {
    if (!page_) return;
    host_.PageClosing(*page_);
    std::unique_ptr<pages::TFrame1> page = std::move(page_);
    if (store) page->StoreAndRelease(*parser_);
}

void TWizard::TraceLine(std::string_view text) {
    const std::time_t now = std::time(nullptr);
    char time[16] = "";
    if (const std::tm* local = std::localtime(&now)) std::strftime(time, sizeof time, "%H:%M:%S", local);
    std::ofstream trace(NativePath(programFolder_ + "SimpleDebug.txt"), std::ios::binary | std::ios::app);
    trace << time << ' ' << text << "\r\n";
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

void TWizard::HandleCommand(int code, std::int64_t argument) {
    const bool busyCode = code >= kWizardNext && code <= kWizardRestart;
    std::optional<Busy> busy;
    if (busyCode) busy.emplace(host_);
    switch (code) {
        case kWizardNext:
            if (currentLine_ < LastLine()) {
                ClosePage(true);
                RunSteps(argument != 1);
            }
            ShowFirstTab();
            UpdateProgress();
            break;
        case kWizardBack:
            BackMove();
            break;
        case kWizardRebuild:
            RebuildPage();
            break;
        case kWizardRestart:
            ClosePage(false);
            RunSteps(true);
            ShowFirstTab();
            UpdateProgress();
            break;
        case kWizardAutoSave:
            if (modified_ && declarationPath_.empty()) SaveAs();
            break;
        case kWizardPrintTabShown:
            RefreshPrintTab();
            break;
        case kWizardPrintAll:
            FinishPageInput();
            host_.PrintAllForms({printTabs_.rbegin(), printTabs_.rend()});
            break;
        case kWizardSaveAs:
            SaveAs();
            break;
        case kWizardSavePdf:
            FinishPageInput();
            host_.SaveFormsAsPdf(printTabs_);
            break;
        case kWizardSend:
            FinishPageInput();
            host_.SendByInternet();
            break;
        case kWizardImportTaxpayer:
            ImportPersonalData(ImportVariant::Taxpayer);
            break;
        case kWizardImportSpouse:
            ImportPersonalData(ImportVariant::Spouse);
            break;
        case kWizardNew:
            NewDeclaration();
            break;
        case kWizardBackButton:
            backVisible_ = argument == 1;
            Changed();
            break;
        case kWizardPreviewButton:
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
    if (!page_ || currentLine_ < 0 || currentLine_ > LastLine()) return;
    const StringArray fields = RootLineFields(root_[currentLine_]);
    if (fields[0] != "FORM") return;
    const std::string name = fields.size() > 1 ? fields[1] : std::string();
    ClosePage(true);
    if (traceOn_) TraceLine(PagePath(name));
    if (meanwhile) meanwhile();
    ShowPage(name, selection_ > returnMark_);
}

}  // namespace zeznik::wizard
