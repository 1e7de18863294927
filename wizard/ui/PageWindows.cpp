// The windows a page opens.
#include "wizard/ui/PageWindows.h"

#include "engine/CodePage.h"
#include "pages/ui/ErrorReport.h"
#include "pages/ui/QtBridge.h"
#include "wizard/ui/HintForm.h"

namespace zeznik::wizard::ui {

PageWindows::PageWindows(QWidget* parent, std::string programFolder, std::string userFolder)
    : parent_(parent), programFolder_(std::move(programFolder)), userFolder_(std::move(userFolder)) {}

PageWindows::~PageWindows() = default;

// Creates the message window on the first call, with parent_ as its Qt owner, and returns that
// same window on every later call. ShowMessage and ReportError both reuse it, so its caption and
// text are set anew by each Ask.
TForm2& PageWindows::Message() {
    if (!message_) message_ = std::make_unique<TForm2>(parent_);
    return *message_;
}

TForm7& PageWindows::Machine() {
    if (!machine_) machine_ = std::make_unique<TForm7>(parent_);
    return *machine_;
}

// The user folder is given to the chooser's model only once, when the chooser is first built. The
// program folder goes to the chooser's constructor.
pages::ui::TForm5& PageWindows::Chooser() {
    if (!chooser_) {
        chooser_ = std::make_unique<pages::ui::TForm5>(programFolder_, parent_);
        chooser_->Model().SetUserFolder(userFolder_);
    }
    return *chooser_;
}

void PageWindows::WireView(pages::ui::TFrame1View& view) {
    // The handler captures this, so the view must not call onHint after this PageWindows is gone.
    // An exception thrown while the hint is shown is caught here and reported in the message
    // window, so it does not leave the view's callback.
    view.onHint = [this](std::string_view text) {
        try {
            ShowHintText(parent_, text, programFolder_);
        } catch (const std::exception& error) {
            ReportError(error);
        }
    };
}

void PageWindows::ReportError(const std::exception& error) {
    // The caption is converted to CP1250 because Ask takes engine text. The first error report
    // also creates the message window if it does not exist yet.
    Message().Ask(Utf8ToCp1250("Błąd"), pages::ui::FromQt(pages::ui::ErrorReportText(error)), false);
}

}  // namespace zeznik::wizard::ui
