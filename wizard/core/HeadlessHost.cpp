// The wizard without a window: the recording host and the queue loop.
#include "wizard/core/HeadlessHost.h"

#include "engine/Errors.h"

namespace zeznik::wizard {

namespace {

// No root script posts this many commands for one action; more means a loop.
constexpr int kMaxCommandsPerRun = 1'000'000;

}  // namespace

// Removes and returns the oldest command. Callers check HasCommand first, as RunQueue does.
std::pair<int, std::int64_t> HeadlessHost::TakeCommand() {
    const auto command = queue_.front();
    queue_.pop_front();
    return command;
}

// Every message is recorded as "caption: text". Plain messages always answer Ok. Questions go to
// the rule when one is set, otherwise they get the fixed answer.
pages::PageHost::Answer HeadlessHost::ShowMessage(std::string_view caption, std::string_view text, bool question) {
    messages_.push_back(std::string(caption) + ": " + std::string(text));
    if (!question) return Answer::Ok;
    return questionRule_ ? questionRule_(caption, text) : questionAnswer_;
}

void HeadlessHost::ShowFilingProgress(std::string_view line) {
    progress_.emplace_back(line);
    if (progressSink_) progressSink_(line);
}

// Records the wait. From question cancelWaitAt_ onward it refuses without pausing; otherwise the
// caller's pause function spends the wait.
bool HeadlessHost::WaitForReceipt(std::chrono::milliseconds wait, int question, int questions,
                                  const std::function<void(std::chrono::milliseconds)>& pause) {
    trace_.push_back("wait " + std::to_string(question) + "/" + std::to_string(questions));
    if (cancelWaitAt_ && question >= *cancelWaitAt_) return false;
    pause(wait);
    return true;
}

// Every prompt is recorded, and scripted answers are used once each, in order. When no answer is
// left, or the next one is empty, it refuses. The prompt's who and faults overwrite the answer's
// before the answer replaces the prompt.
bool HeadlessHost::AskAuthorisation(AuthorisationPrompt& prompt) {
    authorisationPrompts_.push_back(prompt);
    if (authorisationAnswers_.empty()) return false;
    std::optional<AuthorisationPrompt> answer = std::move(authorisationAnswers_.front());
    authorisationAnswers_.erase(authorisationAnswers_.begin());
    if (!answer) return false;
    answer->who = prompt.who;
    answer->faults = prompt.faults;
    prompt = std::move(*answer);
    return true;
}

void HeadlessHost::PageShown(pages::TFrame1&, std::string_view name, bool editable) {
    trace_.push_back("page " + std::string(name) + (editable ? " editable" : " readonly"));
}

void HeadlessHost::EntryAdded(int index, const THotpoint& entry) {
    trace_.push_back("entry+ " + std::to_string(index) + " " + entry.id + " " + entry.ShownText());
}

void HeadlessHost::EntryRemoved(int index, const THotpoint& entry) {
    trace_.push_back("entry- " + std::to_string(index) + " " + entry.id);
}

void HeadlessHost::PrintTabAdded(const PrintTab& tab) { trace_.push_back("tab+ " + tab.id + " " + tab.caption); }

void HeadlessHost::PrintTabRemoved(const PrintTab& tab) { trace_.push_back("tab- " + tab.id); }

void HeadlessHost::StepFailed(std::string_view errorText) { trace_.push_back("error " + std::string(errorText)); }

// Without outputs from the caller, the wizard writes into recorded_.
HeadlessWizard::HeadlessWizard(std::string programFolder, std::string_view versionText, Outputs* outputs)
    : wizard_(host_, outputs ? *outputs : recorded_, std::move(programFolder), versionText) {}

void HeadlessWizard::Start(std::string_view firstArgument, const std::function<void(TParser&)>& beforeFirstRun) {
    wizard_.Start(firstArgument, beforeFirstRun);
    RunQueue();
}

void HeadlessWizard::RunQueue() {
    int handled = 0;
    // Commands posted while one is handled join the queue and run in this same loop. Past a
    // million the loop throws instead of spinning.
    while (host_.HasCommand()) {
        if (++handled > kMaxCommandsPerRun) throw EngineError("The command queue does not empty");
        const auto [code, argument] = host_.TakeCommand();
        // Next commands are numbered in the trace before they run, so a failure is traced after
        // its step line.
        if (code == pages::kCommandNext) host_.AddTrace("step " + std::to_string(++steps_));
        try {
            wizard_.HandleCommand(code, argument);
        } catch (const std::exception& error) {
            host_.StepFailed(error.what());
        }
    }
}

bool HeadlessWizard::Open(std::string_view path) {
    // A wrong year returns false before anything is loaded or run.
    if (!wizard_.CheckDeclarationYear(path)) return false;
    wizard_.LoadDeclaration(path);
    RunQueue();
    return true;
}

void HeadlessWizard::PressNext(int times) {
    // Each press drains the queue before the next press.
    for (int i = 0; i < times; ++i) {
        wizard_.PressNext();
        RunQueue();
    }
}

}  // namespace zeznik::wizard
