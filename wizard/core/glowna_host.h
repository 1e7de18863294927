// What the wizard's core asks of the window around it. The main window implements
// this with widgets; HeadlessHost implements it for zeznik-tool and the tests. The
// core decides everything; the host shows it and asks the user.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PrintTab.h"
#include "pages/core/FrameDef.h"
#include "pages/core/PageModel.h"

namespace zeznik::wizard {

struct THotpoint;

// The question window before leaving the declaration (New or closing the program).
enum class LeaveKind { NewDeclaration, CloseProgram };
enum class LeaveAnswer { Save, Discard, Cancel };

// One signer's authorisation data as the user gives them (engine text): the PESEL or
// NIP, the first name, the surname, the birth date (day-month-year) and the revenue of
// the return two years back. who names the signer ("podatnika", "małżonka").
struct AuthorisationPrompt {
    std::string who;
    std::string identifier, firstName, surname, birthDate, revenue;
    std::string faults;  // what was wrong with the data last given, one per line; empty at first
};

// All texts are engine text (Windows-1250); paths are engine paths ('/' separators).
class WizardHost : public pages::PageHost {
public:
    // --- the command queue ---

    // Posts (code, argument) to the wizard; the host hands it to
    // TWizard::HandleCommand later, one command at a time, in posting order. Never
    // runs it at once.
    virtual void PostWizardCommand(int code, std::int64_t argument) = 0;
    // Lets already posted commands and window events run (during long loads).
    virtual void ProcessPendingEvents() {}
    // A page's commands go to the same queue.
    void PostCommand(int code) final { PostWizardCommand(code, 0); }

    // --- pages ---

    // Measures the texts of the pages and the step list.
    virtual const pages::TextMeasurer& Measurer() const = 0;
    // Pixels per inch of the screen (pages and entries are designed at 96).
    virtual int Dpi() const { return 96; }
    // Width and height for a new page, in pixels of the screen.
    virtual int PageWidth() const { return pages::kPageWidth; }
    virtual int PageHeight() const { return pages::kPageHeight; }
    // A page was built (name: the FORM line's file name) and is now the shown page.
    virtual void PageShown(pages::TFrame1& /*page*/, std::string_view /*name*/, bool /*editable*/) {}
    // The shown page is about to be released.
    virtual void PageClosing(pages::TFrame1& /*page*/) {}
    // The core changed what the shown page's fields hold (its checks ran): show it again.
    virtual void PageChanged(pages::TFrame1& /*page*/) {}

    // --- step list, tabs, buttons, progress ---

    virtual void EntryAdded(int /*index*/, const THotpoint& /*entry*/) {}
    virtual void EntryRemoved(int /*index*/, const THotpoint& /*entry*/) {}
    // Entries, selection or colours changed: repaint the list.
    virtual void StepListChanged() {}
    // A print preview tab is to be created (load its pattern, show page 1). An
    // error leaves the tab out.
    virtual void PrintTabAdded(const PrintTab& /*tab*/) {}
    virtual void PrintTabRemoved(const PrintTab& /*tab*/) {}
    // Draw the tab's preview again with the current named values.
    virtual void RenderPrintTab(const PrintTab& /*tab*/) {}
    // Show the first tab (the page) and its layout.
    virtual void ShowFirstTab() {}
    // Buttons, menu items, the progress bar or the caption changed: read them anew.
    virtual void StateChanged() {}
    virtual void ShowDebugWindow(bool /*visible*/) {}
    // Hourglass on (true) and off; calls nest.
    virtual void SetBusy(bool /*busy*/) {}
    // The loading window for the progress codes 200-203.
    virtual void ShowLoadProgress(int /*code*/, std::int64_t /*argument*/) {}
    // The partner banner moves on (Next).
    virtual void AdvanceBanner() {}

    // --- questions and dialogs ---

    virtual LeaveAnswer AskBeforeLeaving(LeaveKind kind) = 0;
    // The save dialog with the proposed file name: a bare name, or a whole path in the
    // folder of the declaration opened or saved last. The chosen path, or nothing when
    // cancelled.
    virtual std::optional<std::string> ChooseSaveFile(std::string_view proposedName) = 0;
    // The open dialog; the chosen path, or nothing when cancelled.
    virtual std::optional<std::string> ChooseOpenFile() = 0;

    // The folder for "Zapisz jako PDF" (engine path ending in "/"), or nothing when
    // cancelled.
    virtual std::optional<std::string> ChoosePdfFolder() = 0;
    // The modal instructions after the forms were handed to the e-filing application.
    virtual void ShowHandoffInstructions() {}
    // The list of the declaration's filings with the gateway (engine path of the .dpit);
    // what the user asks of a filing there goes to the wizard's outputs.
    virtual void ShowFilings(const std::string& /*declarationPath*/) {}
    // One line of a filing's progress (engine text).
    virtual void ShowFilingProgress(std::string_view /*line*/) {}
    // The wait before the next question for a receipt (question of questions): shown
    // with a way to cancel it; pause runs the wait itself. False when the user cancelled.
    virtual bool WaitForReceipt(std::chrono::milliseconds wait, int /*question*/, int /*questions*/,
                                const std::function<void(std::chrono::milliseconds)>& pause) {
        pause(wait);
        return true;
    }
    // The signer's authorisation data when the declaration does not hold them: the
    // prompt comes filled with what is known; false when the user cancelled.
    virtual bool AskAuthorisation(AuthorisationPrompt& /*prompt*/) { return false; }
    // Where a receipt is saved as PDF (engine path), the proposed path given; nothing
    // when cancelled.
    virtual std::optional<std::string> ChooseReceiptPdfFile(std::string_view /*proposedPath*/) { return std::nullopt; }

    // An error that a run swallowed (the wizard stays on the failing line).
    virtual void StepFailed(std::string_view /*errorText*/) {}
};

// The hourglass for the length of a scope, restored on every way out.
class HostBusy {
public:
    explicit HostBusy(WizardHost& host) : host_(host) { host_.SetBusy(true); }
    ~HostBusy() { host_.SetBusy(false); }
    HostBusy(const HostBusy&) = delete;
    HostBusy& operator=(const HostBusy&) = delete;

private:
    WizardHost& host_;
};

}  // namespace zeznik::wizard
