// What becomes of a finished declaration: its forms printed, saved as PDF files, or
// handed to the e-filing desktop application. The core stores the shown page's values
// and then calls one of these; DeclarationOutputs (wizard/outputs) is the program's
// implementation, used alike by the window, zeznik-tool and the tests.
#pragma once

#include <string>
#include <vector>

#include "engine/Parser.h"
#include "engine/PrintTab.h"

namespace zeznik::wizard {

class WizardHost;

class Outputs {
public:
    virtual ~Outputs() = default;
    // "Drukuj zeznanie": the printer set-up, then every tab's pattern in full. Tabs
    // in tab order.
    virtual void PrintAll(WizardHost& host, const TParser& parser, const std::vector<PrintTab>& tabs) = 0;
    // "Zapisz jako PDF": one PDF per tab into the folder the host lets the user choose.
    virtual void SavePdfs(WizardHost& host, const TParser& parser, const std::vector<PrintTab>& tabs) = 0;
    // "Wyślij internetem": the produced forms as drafts of the e-filing
    // desktop application. Messages and the instructions go through the host.
    virtual void HandOff(WizardHost& host, const TParser& parser) = 0;
    // "Wyślij przez bramkę e-Deklaracji": each of the household's returns filed with the
    // e-filing gateway, signed with its signer's authorisation data (asked for through the
    // host when the declaration does not hold them), its record kept beside the saved
    // declaration (engine path). A refusal goes on to the next return; a return that was
    // not sent or got no answer, or a cancelled wait, stops the rest.
    virtual void FileWithGateway(WizardHost& host, const TParser& parser, const std::string& declarationPath) = 0;
    // "Pobierz UPO ponownie" in the filings list: the recorded filing's receipt asked for
    // again, the wait shown through the host.
    virtual void FetchReceipt(WizardHost& host, const std::string& declarationPath, const std::string& recordId) = 0;
    // "Zapisz UPO jako PDF": the recorded filing's receipt written as a PDF file the host
    // lets the user choose.
    virtual void SaveReceiptPdf(WizardHost& host, const std::string& declarationPath, const std::string& recordId) = 0;
    // Whether the declaration file (engine path) holds a return the gateway took: its
    // filing records say so. Such a file is replaced only with the user's consent.
    virtual bool HoldsFiledReturn(const std::string& /*declarationPath*/) const { return false; }
};

}  // namespace zeznik::wizard
