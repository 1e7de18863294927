// Outputs that only note what was asked, for the headless wizard and a window
// without the program's outputs.
#pragma once

#include <vector>

#include "wizard/core/glowna.h"

namespace zeznik::wizard {

// Outputs that only note what was asked (20 print, 22 PDF, 23 send), for runs that
// must not print, write or hand anything off.
class RecordedOutputs final : public Outputs {
public:
    const std::vector<int>& Requests() const { return requests_; }
    void PrintAll(WizardHost&, const TParser&, const std::vector<PrintTab>&) override {
        requests_.push_back(pages::kCommandPrintAll);
    }
    void SavePdfs(WizardHost&, const TParser&, const std::vector<PrintTab>&) override {
        requests_.push_back(pages::kCommandSavePdf);
    }
    void HandOff(WizardHost&, const TParser&) override { requests_.push_back(pages::kCommandSend); }
    void FileWithGateway(WizardHost&, const TParser&, const std::string&) override {
        requests_.push_back(pages::kCommandFileWithGateway);
    }
    void FetchReceipt(WizardHost&, const std::string&, const std::string&) override {}
    void SaveReceiptPdf(WizardHost&, const std::string&, const std::string&) override {}

private:
    std::vector<int> requests_;
};

}  // namespace zeznik::wizard
