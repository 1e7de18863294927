// The wizard without a window: a host that builds pages with the page model,
// answers every question "no" unless told otherwise (or cancels), keeps the command queue and records
// what a window would show as trace lines. zeznik-tool and the tests drive the
// wizard through HeadlessWizard.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "wizard/core/RecordedOutputs.h"
#include "wizard/core/glowna.h"
#include "wizard/core/glowna_host.h"

namespace zeznik::wizard {

class HeadlessHost final : public WizardHost {
public:
    // Trace lines (engine text): "page NAME editable|readonly", "entry+ INDEX ID TEXT",
    // "entry- INDEX ID", "tab+ ID CAPTION", "tab- ID", "error TEXT", and whatever
    // the driver adds ("step N").
    const std::vector<std::string>& Trace() const { return trace_; }
    void AddTrace(std::string line) { trace_.push_back(std::move(line)); }
    // Messages shown, as "CAPTION: TEXT".
    const std::vector<std::string>& Messages() const { return messages_; }
    // What the save and open dialogs answer; nothing (cancel) unless set.
    void SetSaveFile(std::optional<std::string> path) { saveFile_ = std::move(path); }
    // The names the save dialog was opened with, in order.
    const std::vector<std::string>& ProposedSaveNames() const { return proposedSaveNames_; }
    void SetOpenFile(std::optional<std::string> path) { openFile_ = std::move(path); }
    void SetLeaveAnswer(LeaveAnswer answer) { leaveAnswer_ = answer; }
    // What a question answers: "no" unless set (a batch run that must overwrite says yes).
    void SetQuestionAnswer(Answer answer) { questionAnswer_ = answer; }
    // What the PDF folder choice answers; nothing (cancel) unless set.
    void SetPdfFolder(std::optional<std::string> folder) { pdfFolder_ = std::move(folder); }
    // Answers questions by their caption and text, in place of SetQuestionAnswer.
    using QuestionRule = std::function<Answer(std::string_view caption, std::string_view text)>;
    void SetQuestionRule(QuestionRule rule) { questionRule_ = std::move(rule); }
    // What the authorisation questions answer, one entry per question in turn (nothing:
    // cancelled); cancelled once they are used up. The prompts asked are kept.
    void SetAuthorisationAnswers(std::vector<std::optional<AuthorisationPrompt>> answers) {
        authorisationAnswers_ = std::move(answers);
    }
    const std::vector<AuthorisationPrompt>& AuthorisationPrompts() const { return authorisationPrompts_; }
    // The wait for a receipt is cancelled at this question (counted from 1); never unless set.
    void SetCancelReceiptWaitAt(std::optional<int> question) { cancelWaitAt_ = question; }
    // Where a receipt PDF goes; nothing (cancel) unless set.
    void SetReceiptPdfFile(std::optional<std::string> path) { receiptPdf_ = std::move(path); }
    // Every filing progress line, and a sink that sees each one as it comes.
    const std::vector<std::string>& FilingProgress() const { return progress_; }
    void SetProgressSink(std::function<void(std::string_view)> sink) { progressSink_ = std::move(sink); }

    bool HasCommand() const { return !queue_.empty(); }
    std::pair<int, std::int64_t> TakeCommand();

    void PostWizardCommand(int code, std::int64_t argument) override { queue_.emplace_back(code, argument); }
    const pages::TextMeasurer& Measurer() const override { return measurer_; }
    Answer ShowMessage(std::string_view caption, std::string_view text, bool question) override;
    void PageShown(pages::TFrame1& page, std::string_view name, bool editable) override;
    void EntryAdded(int index, const THotpoint& entry) override;
    void EntryRemoved(int index, const THotpoint& entry) override;
    void PrintTabAdded(const PrintTab& tab) override;
    void PrintTabRemoved(const PrintTab& tab) override;
    void StepFailed(std::string_view errorText) override;
    LeaveAnswer AskBeforeLeaving(LeaveKind) override { return leaveAnswer_; }
    std::optional<std::string> ChooseSaveFile(std::string_view proposedName) override {
        proposedSaveNames_.emplace_back(proposedName);
        return saveFile_;
    }
    std::optional<std::string> ChooseOpenFile() override { return openFile_; }
    std::optional<std::string> ChoosePdfFolder() override { return pdfFolder_; }
    void ShowHandoffInstructions() override { trace_.emplace_back("instructions"); }
    void ShowFilings(const std::string&) override { trace_.emplace_back("filings"); }
    void ShowFilingProgress(std::string_view line) override;
    bool WaitForReceipt(std::chrono::milliseconds wait, int question, int questions,
                        const std::function<void(std::chrono::milliseconds)>& pause) override;
    bool AskAuthorisation(AuthorisationPrompt& prompt) override;
    std::optional<std::string> ChooseReceiptPdfFile(std::string_view) override { return receiptPdf_; }

private:
    pages::FixedMeasurer measurer_;
    std::deque<std::pair<int, std::int64_t>> queue_;
    std::vector<std::string> trace_;
    std::vector<std::string> messages_;
    std::vector<std::string> proposedSaveNames_;
    std::optional<std::string> saveFile_;
    std::optional<std::string> openFile_;
    std::optional<std::string> pdfFolder_;
    LeaveAnswer leaveAnswer_ = LeaveAnswer::Discard;
    Answer questionAnswer_ = Answer::No;
    QuestionRule questionRule_;
    std::vector<std::optional<AuthorisationPrompt>> authorisationAnswers_;
    std::vector<AuthorisationPrompt> authorisationPrompts_;
    std::optional<int> cancelWaitAt_;
    std::optional<std::string> receiptPdf_;
    std::vector<std::string> progress_;
    std::function<void(std::string_view)> progressSink_;
};

// A wizard with a headless host and the loop that empties its command queue.
class HeadlessWizard {
public:
    // outputs: the declaration's outputs (DeclarationOutputs for real ones); when
    // none is given, a RecordedOutputs of the wizard's own.
    explicit HeadlessWizard(std::string programFolder, std::string_view versionText = "0.0.0.0",
                            Outputs* outputs = nullptr);

    // The start-up of the program: store, patterns, root script, first run.
    // beforeFirstRun stores values before the first page reads its fields.
    void Start(std::string_view firstArgument = {}, const std::function<void(TParser&)>& beforeFirstRun = {});
    // Handles the posted commands one at a time until none is left. Each Next is
    // traced as "step N" (counted over the wizard's life). An error that a command
    // lets through is traced as "error TEXT" and the queue goes on, as the program's
    // default error report lets the program go on.
    void RunQueue();
    // The year check, then the replay of the file's steps; false when refused.
    bool Open(std::string_view path);
    // Presses Next and lets the queue run, n times.
    void PressNext(int times = 1);

    TWizard& Wizard() { return wizard_; }
    HeadlessHost& Host() { return host_; }
    // The outputs' requests when no outputs were given.
    const RecordedOutputs& Recorded() const { return recorded_; }

private:
    HeadlessHost host_;
    RecordedOutputs recorded_;
    TWizard wizard_;
    int steps_ = 0;
};

}  // namespace zeznik::wizard
