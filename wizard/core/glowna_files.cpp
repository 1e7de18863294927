// TWizard: declaration files. New, Open, Save, Save As, the close question, the
// tax-year check, the replay of a saved file and the import of personal data.
#include <algorithm>
#include <ctime>
#include <filesystem>

#include "engine/AssocArray.h"
#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/Errors.h"
#include "engine/SplitLib.h"
#include "engine/TextFile.h"
#include "wizard/core/glowna.h"

namespace zeznik::wizard {

namespace {

constexpr std::string_view kExtension = ".dpit";
constexpr int kOldestImportedYear = 2010;

std::string Message(std::string_view utf8) { return Utf8ToCp1250(utf8); }

std::string FileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool SameYear(const Value& current, const std::string& fileYear) {
    if (current.IsNumeric()) {
        const std::optional<double> year = ParseNumber(Trim(fileYear));
        return year && *year == current.ToDouble();
    }
    return current.ToText() == fileYear;
}

std::string SheetsLossMessage(const SheetsLoss& lost) {
    if (lost.unreadable) {
        return Message(
            "Nie można odczytać pliku z arkuszami obliczeń (sumatora) tego zeznania. Zeznanie zostało "
            "wczytane bez nich: kwoty w polach są zachowane, ale ich rozbicie na pozycje trzeba wpisać "
            "ponownie.");
    }
    std::string keys;
    for (const std::string& key : lost.keys)
        keys += (keys.empty() ? "" : ", ") + key;
    return Message(
               "Plik z arkuszami obliczeń (sumatora) tego zeznania jest uszkodzony. Zeznanie zostało wczytane, "
               "ale utracono arkusze pól: ") +
           keys + Message(". Kwoty w tych polach są zachowane; sprawdź je i w razie potrzeby wpisz pozycje ponownie.");
}

}  // namespace

StringArray ImportedNames(ImportVariant variant) {
    const bool taxpayer = variant == ImportVariant::Taxpayer;
    const std::string person = taxpayer ? "1" : "2";
    StringArray names = {"PIT36_" + person + "_P", "PIT36_" + person + "P", "PIT36_" + person + "_N",
                         "PIT36_" + person + "N"};
    const int first = taxpayer ? 11 : 24;
    for (int number = first; number <= first + 12; ++number)
        names.push_back("PIT36_" + std::to_string(number));
    return names;
}

std::string ProposedFileName(std::string_view surname, std::string_view firstName,
                             std::chrono::system_clock::time_point now) {
    std::string name = std::string(surname) + "_" + std::string(firstName);
    if (Trim(name) == "_") name = "Zeznanie_podatkowe";
    const std::time_t time = std::chrono::system_clock::to_time_t(now);
    char stamp[32] = "";
    if (const std::tm* local = std::localtime(&time)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", local);
    return name + "_" + stamp + std::string(kExtension);
}

std::string WithDeclarationExtension(std::string path) {
    if (path.find(kExtension) == std::string::npos && path.find(".DPI") == std::string::npos) path += kExtension;
    return path;
}

std::string ProperCasePath(std::string_view enginePath) {
    namespace fs = std::filesystem;
    const StringArray components = SplitText(enginePath, "/");
    std::string built;
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i > 0) built += '/';
        const std::string& component = components[i];
        const std::string folder = built;
        built += component;
        if (component.empty() || component == "." || component == "..") continue;
        std::error_code error;
        if (fs::exists(NativePath(built), error)) continue;
        // Not there as written: take the one entry of the folder that matches ignoring case.
        const std::string wanted = PolishUpper(component);
        fs::directory_iterator entries(NativePath(folder.empty() ? "." : folder), error);
        if (error) continue;
        for (const fs::directory_entry& entry : entries) {
            const std::string name = EngineName(entry.path().filename());
            if (PolishUpper(name) == wanted) {
                built.replace(built.size() - component.size(), component.size(), name);
                break;
            }
        }
    }
    return built;
}

int TWizard::StepCount() const {
    const int last = LastLine();
    int steps = 0;
    int i = 0;
    while (i <= last) {
        const RootLine& line = root_[i];
        if (line.command == RootCommand::Form) {
            ++steps;
        } else if (line.command == RootCommand::If && parser_->EvaluateCondition(line.argument) == 2) {
            while (i < last) {
                ++i;
                if (root_[i].command == RootCommand::EndIf || i > currentLine_) break;
            }
        }
        ++i;
        if (i > furthestLine_) break;
    }
    return steps;
}

void TWizard::WriteDeclaration(const std::string& path) {
    parser_->SaveVariables(path, StepCount(), "");
    estimate_.Save(path);
}

void TWizard::RememberFolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) lastFolder_ = path.substr(0, slash + 1);
}

void TWizard::SaveAs() {
    FinishPageInput();
    if (page_) page_->StoreValues(*parser_);
    // A new declaration gets a name made of the taxpayer's; an open one keeps its name.
    // Either way the dialog starts in the folder used last.
    const std::string proposed = declarationPath_.empty()
                                     ? lastFolder_ + ProposedFileName(parser_->GetValueOrEmpty("PIT36_11").ToText(),
                                                                      parser_->GetValueOrEmpty("PIT36_12").ToText(),
                                                                      std::chrono::system_clock::now())
                                     : (saveDialogName_.empty() ? declarationPath_ : saveDialogName_);
    const std::optional<std::string> chosen = host_.ChooseSaveFile(proposed);
    if (!chosen) {
        saveDialogName_.clear();
        return;
    }
    saveDialogName_ = *chosen;
    std::string path = *chosen;
    if (path.find(kExtension) == std::string::npos) path += kExtension;
    // The file is named only once it is written, so that a failed write names nothing.
    WriteDeclaration(path);
    declarationPath_ = path;
    RememberFolderOf(path);
    saveEnabled_ = true;
    modified_ = false;
    SetCaption(baseCaption_ + " (" + FileNameOf(declarationPath_) + ")");
}

void TWizard::Save() {
    FinishPageInput();
    if (page_) page_->StoreValues(*parser_);
    if (declarationPath_.empty()) return;
    // A file whose return the gateway took is what was filed: a correction or any other
    // change replaces it only when the user says so, and goes to a new file otherwise.
    if (modified_ && outputs_.HoldsFiledReturn(declarationPath_)) {
        const auto answer = host_.ShowMessage(
            "Uwaga",
            Message("Zeznanie z pliku „") + FileNameOf(declarationPath_) +
                Message("” zostało już wysłane przez bramkę e-Deklaracji. Czy zastąpić ten plik zmienionym "
                        "zeznaniem?\n„Nie” zapisze zmiany (na przykład korektę) w nowym pliku, a plik wysłanego "
                        "zeznania zostanie bez zmian."),
            true);
        if (answer == pages::PageHost::Answer::Closed) return;
        if (answer == pages::PageHost::Answer::No) {
            SaveAsNewFromFiled();
            return;
        }
    }
    WriteDeclaration(declarationPath_);
    modified_ = false;
    Changed();
}

void TWizard::SaveAsNewFromFiled() {
    const std::string filed = declarationPath_;
    const Value before = parser_->GetValueOrEmpty("KOREKTA_PLIK");
    parser_->SetValue("KOREKTA_PLIK", Value::Text(filed));
    const std::size_t extension = filed.rfind(kExtension);
    saveDialogName_ =
        (extension == std::string::npos ? filed : filed.substr(0, extension)) + "-korekta" + std::string(kExtension);
    SaveAs();
    // Cancelled: the declaration is still the filed file's, as it was.
    if (declarationPath_ == filed) parser_->SetValue("KOREKTA_PLIK", before);
}

void TWizard::OpenDeclaration() {
    FinishPageInput();
    if (modified_) {
        const auto answer = host_.ShowMessage("Uwaga", Message("Czy chcesz zapisać wprowadzone zmiany?"), true);
        // Closing the question (Esc, the close button) cancels the open: only "Nie"
        // drops the changes.
        if (answer == pages::PageHost::Answer::Closed) return;
        if (answer == pages::PageHost::Answer::Yes) {
            if (declarationPath_.empty()) {
                SaveAs();
            } else {
                Save();
            }
            if (modified_) return;
        }
    }
    const std::optional<std::string> chosen = host_.ChooseOpenFile();
    if (!chosen) return;
    if (CheckDeclarationYear(*chosen)) LoadDeclaration(*chosen);
}

std::string TWizard::RefusedFileMessage(std::string_view file, std::string_view reason) const {
    std::string text =
        Message("Plik „") + FileNameOf(file) + Message("” ") + std::string(reason) + Message(" Nie został wczytany.");
    if (!declarationPath_.empty())
        text += Message(" Otwarte jest nadal zeznanie „") + FileNameOf(declarationPath_) + Message("”.");
    return text;
}

bool TWizard::CheckDeclarationYear(std::string_view path) {
    Busy busy(host_);
    const std::string file = WithDeclarationExtension(ProperCasePath(path));
    std::string bytes;
    try {
        bytes = ReadWholeFile(file);
    } catch (const EngineError&) {
        host_.ShowMessage(Message("Błąd"),
                          RefusedFileMessage(file, Message("nie istnieje albo nie można go odczytać.")), false);
        return false;
    }
    // A file cut short would open as a declaration with answers missing, and its
    // replay would stop somewhere without a word: it is refused whole.
    if (!DeclarationIsWhole(bytes)) {
        host_.ShowMessage(Message("Błąd"),
                          RefusedFileMessage(file, Message("jest uszkodzony: jest niepełny, urwany przed końcem.")),
                          false);
        return false;
    }
    std::optional<std::string> year;
    VisitDeclarationPairs(SplitLines(bytes), [&year](std::string name, std::string value) {
        if (name != "ROK") return true;
        year = std::move(value);
        return false;
    });
    if (!year) {
        host_.ShowMessage(Message("Błąd"),
                          RefusedFileMessage(file, Message("nie jest zeznaniem zapisanym przez ten program albo jest "
                                                           "uszkodzony: brak w nim roku podatkowego.")),
                          false);
        return false;
    }
    if (SameYear(parser_->GetValueOrEmpty("ROK"), *year)) return true;
    host_.ShowMessage("Uwaga",
                      Message("Próbujesz wczytać zeznanie za rok ") + *year +
                          Message(". Aby to zrobić skorzystaj z odpowiedniej wersji programu."),
                      false);
    return false;
}

void TWizard::LoadDeclaration(std::string_view path) {
    const std::string file = WithDeclarationExtension(ProperCasePath(path));
    // The sheets are read aside first; a damaged sheets file costs only the sheets that
    // cannot be read, never the declaration.
    TEstimate sheets;
    const SheetsLoss lost = sheets.LoadReadable(file);
    int steps = -1;
    try {
        steps = parser_->LoadVariables(file, "");
    } catch (const EngineError&) {
        // The table is left as it was; so is everything else.
        host_.ShowMessage(Message("Błąd"),
                          RefusedFileMessage(file, Message("jest uszkodzony: nie można odczytać jego treści.")), false);
        return;
    }
    if (steps == -1 || steps == -2) {
        host_.ShowMessage(Message("Błąd"), Message("Błąd otwarcia pliku z zeznaniem podatkowym!"), false);
        return;
    }
    declarationPath_ = file;
    RememberFolderOf(file);
    estimate_ = std::move(sheets);
    ClearDeclarationView();
    currentLine_ = -1;
    furthestLine_ = -1;
    currentEntry_ = -1;
    selection_ = -1;
    listTag_ = -1;
    debugOn_ = false;
    saveEnabled_ = true;
    SetCaption(baseCaption_ + " (" + FileNameOf(declarationPath_) + ")");
    ClosePage(false);
    // Each step runs at least one line, so more steps than lines replay nothing more.
    const int replayed = std::clamp(steps, 0, static_cast<int>(root_.size()));
    for (int step = 0; step < replayed; ++step)
        Post(pages::kCommandNext, 0);
    modified_ = false;
    Changed();
    if (lost.unreadable || !lost.keys.empty()) host_.ShowMessage("Uwaga", SheetsLossMessage(lost), false);
}

void TWizard::ClearDeclarationView() {
    while (!entries_.empty()) {
        const int index = static_cast<int>(entries_.size()) - 1;
        const THotpoint removed = entries_.back();
        entries_.pop_back();
        try {
            host_.EntryRemoved(index, removed);
        } catch (const std::exception&) {
            // One entry that fails to go does not keep the others.
        }
    }
    while (!printTabs_.empty()) {
        const PrintTab removed = printTabs_.back();
        printTabs_.pop_back();
        try {
            host_.PrintTabRemoved(removed);
        } catch (const std::exception&) {
            // The preview is dropped with its tab all the same.
        }
    }
    shownPrintTab_.reset();
    host_.StepListChanged();
    Changed();
}

void TWizard::NewDeclaration() {
    FinishPageInput();
    if (modified_) {
        switch (host_.AskBeforeLeaving(LeaveKind::NewDeclaration)) {
            case LeaveAnswer::Save:
                if (declarationPath_.empty()) {
                    SaveAs();
                } else {
                    Save();
                }
                // Not saved (the dialog or the question about a filed file cancelled):
                // the changes stay open.
                if (modified_) return;
                break;
            case LeaveAnswer::Cancel:
                return;
            case LeaveAnswer::Discard:
                break;
        }
    }
    ClearDeclarationView();
    estimate_.Clear();
    declarationPath_.clear();
    progress_.finished = false;
    saveEnabled_ = false;
    currentLine_ = -1;
    furthestLine_ = -1;
    currentEntry_ = -1;
    selection_ = -1;
    listTag_ = -1;
    debugOn_ = false;
    SetCaption(baseCaption_);
    // The page and its view refer to the parser that is about to go, and the reload
    // below lets clicks through: the page goes first.
    ClosePage(false);
    {
        Busy busy(host_);
        NewParser();
        parser_->LoadScriptStore();
        parser_->LoadPatterns();
    }
    returnMarkFixed_ = false;
    Post(pages::kCommandRestart, 0);
    modified_ = false;
    Changed();
}

bool TWizard::CloseQuery() {
    FinishPageInput();
    switch (host_.AskBeforeLeaving(LeaveKind::CloseProgram)) {
        case LeaveAnswer::Save:
            SaveAs();
            return !saveDialogName_.empty();
        case LeaveAnswer::Discard:
            return true;
        case LeaveAnswer::Cancel:
            return false;
    }
    return false;
}

void TWizard::ImportPersonalData(ImportVariant variant) {
    const std::optional<std::string> chosen = host_.ChooseOpenFile();
    if (!chosen) return;
    const std::string file = WithDeclarationExtension(ProperCasePath(*chosen));
    Busy busy(host_);
    TAssocArray values;
    VisitDeclarationPairs(file, [&values](std::string name, std::string value) {
        values.Put(name, Value::Text(std::move(value)));
        return true;
    });
    const std::optional<double> year = ParseNumber(Trim(values.Get("ROK").ToText()));
    if (!year || *year <= kOldestImportedYear) {
        host_.ShowMessage(
            "Uwaga", Message("Program nie wspiera ładowania danych z zeznań za rok 2010 i lata poprzednie"), false);
        return;
    }
    ShowFirstTab();
    // The page shows the imported data; without a page nothing is copied.
    ReopenPage([this, &values, variant] {
        for (const std::string& imported : ImportedNames(variant)) {
            if (const Value* value = values.Find(imported)) parser_->SetValue(imported, *value);
        }
        // The scripts may name further values of the earlier return in IMPORT_TAKZE
        // ("A;B"): they arrive as IMPORT_A (IMPORT_M_A for the spouse), never over the
        // declaration's own values, and a file without them leaves them empty.
        const std::string prefix = variant == ImportVariant::Taxpayer ? "IMPORT_" : "IMPORT_M_";
        for (const std::string& listed : SplitText(parser_->GetValueOrEmpty("IMPORT_TAKZE").ToText(), ";")) {
            const std::string name = Trim(listed);
            if (name.empty()) continue;
            const Value* value = values.Find(name);
            parser_->SetValue(prefix + name, value ? *value : Value::Text(""));
        }
    });
}

}  // namespace zeznik::wizard
