// TWizard: moving through the steps (the step list, Next, Back), the print
// preview's refresh and the progress bar.
#include <algorithm>

#include "wizard/core/glowna.h"

namespace zeznik::wizard {

void TWizard::ClickEntry(int index) {
    Busy busy(host_);
    ShowFirstTab();
    if (index == listTag_ || index < 0 || index >= static_cast<int>(entries_.size())) return;
    const bool accepted = PageMayBeLeft();
    if (accepted) {
        entries_[index].unvisited = false;
        if (index > currentEntry_) {
            if (page_) page_->StoreValues(*parser_);
            RefreshSteps(index, true);
        }
        if (index >= 0 && index < static_cast<int>(entries_.size())) {
            currentEntry_ = index;
            currentLine_ = entries_[index].line;
            // A jump skips the SHOWBACK or HIDEBACK that a walk would have passed on
            // its way here; the one last written before the step holds, so that a step
            // reached from a page without Back gets its Back again.
            for (int line = currentLine_; line >= 0; --line) {
                const RootLine& root = root_[static_cast<std::size_t>(line)];
                if (root.command != RootCommand::Cmd) continue;
                if (root.argument != "SHOWBACK" && root.argument != "HIDEBACK") continue;
                Post(pages::kCommandBackButton, root.argument == "SHOWBACK" ? 1 : 0);
                break;
            }
            Post(pages::kCommandNext, index > returnMark_ ? 0 : 1);
        }
    }
    listTag_ = currentEntry_;
    selection_ = currentEntry_;
    host_.StepListChanged();
    modified_ = true;
    Changed();
}

void TWizard::PressNext() {
    if (!nextEnabled_) return;
    host_.AdvanceBanner();
    // Without a page (a step that failed) Next goes on with the following line.
    if (PageMayBeLeft()) Post(pages::kCommandNext, returnMark_ >= currentEntry_ + 1 ? 1 : 0);
    modified_ = true;
    Changed();
}

void TWizard::PressBack() {
    if (currentEntry_ == 1 || !backVisible_) return;
    if (PageMayBeLeft()) Post(pages::kCommandBack, 0);
    modified_ = true;
    Changed();
}

bool TWizard::PageMayBeLeft() {
    // Without a page (past the last line, or a step that failed) there is nothing to check.
    if (!page_) return true;
    FinishPageInput();
    const bool accepted = page_->RunChecks(*parser_);
    // Leaving a field and the checks may change what the fields hold (a clamped amount,
    // values put back by a failed information rule).
    host_.PageChanged(*page_);
    return accepted;
}

void TWizard::BackMove() {
    int target = selection_;
    if (target > 0) {
        --target;
        if (target < static_cast<int>(entries_.size()) && entries_[target].rootEntry) --target;
    }
    if (target < 0) return;
    selection_ = target;
    ClickEntry(target);
}

void TWizard::PrintTabShown(std::string_view id) {
    shownPrintTab_ = std::string(id);
    Post(pages::kCommandPrintTabShown, 0);
}

std::optional<std::string> TWizard::PreviewTabId() const {
    const std::string form = parser_->GetValueOrEmpty("FORM").ToText();
    if (form.empty()) return std::nullopt;
    for (const PrintTab& tab : printTabs_) {
        if (tab.caption == form) return tab.id;
    }
    return std::nullopt;
}

void TWizard::RefreshPrintTab() {
    const auto shown = [this]() -> const PrintTab* {
        if (!shownPrintTab_) return nullptr;
        const auto tab = std::find_if(printTabs_.begin(), printTabs_.end(),
                                      [this](const PrintTab& t) { return t.id == *shownPrintTab_; });
        return tab == printTabs_.end() ? nullptr : &*tab;
    };
    if (!shown() || shown()->caption.empty()) return;
    const int selection = selection_;
    const int last = static_cast<int>(entries_.size()) - 1;
    if (page_) page_->StoreValues(*parser_);
    if (currentEntry_ < last) {
        // Every script up to the last entry runs, so the form shows all values.
        const int current = currentEntry_;
        int target = last;
        RefreshSteps(target, false);
        currentEntry_ = current;
    }
    selection_ = selection;
    host_.StepListChanged();
    if (const PrintTab* tab = shown()) {
        host_.RenderPrintTab(*tab);
    } else {
        ShowFirstTab();
    }
}

void TWizard::UpdateProgress() {
    int maximum = 0;
    for (const RootLine& line : root_) {
        // A bare HOTPOINT line (one left unnumbered) is no step.
        if (line.command != RootCommand::Hotpoint || !line.hasArgument || line.rootEntry) continue;
        if (line.condition.empty() || parser_->EvaluateCondition(line.condition) == 1) ++maximum;
    }
    const int reached = static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](const THotpoint& entry) { return !entry.rootEntry; }));
    progress_ = ComputeProgress(maximum, reached, nextEnabled_, progress_.finished);
    Changed();
}

EntryLook TWizard::LookOf(int index, int itemHeight, int markerHeight) const {
    return LookOfEntry(entries_.at(index), index, index == selection_, returnMark_, itemHeight, markerHeight,
                       parser_->GetValueOrEmpty("ROOTHINTSIZE").ToText());
}

int TWizard::MeasureEntryHeight(int index, int listClientWidth) const {
    return MeasureEntry(entries_.at(index), host_.Measurer(), listClientWidth,
                        parser_->GetValueOrEmpty("ROOTHINTSIZE").ToText(), host_.Dpi());
}

}  // namespace zeznik::wizard
