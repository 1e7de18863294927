// The record of every filing with the gateway, kept beside the declaration: for
// NAME.dpit the folder NAME.wysylki/ holds one folder per filing with the document
// sent (without the authorisation data), the record (gateway, reference number,
// every status with its time, the filing it corrects) and the receipt (UPO).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "efiling/core/GatewayDocument.h"
#include "efiling/core/HouseholdReturns.h"

namespace zeznik::efiling {

// One answer of the gateway, or a failure to get one (code 0, text the reason).
struct StatusEntry {
    std::string time;  // UTC, ISO 8601 with milliseconds
    int code = 0;
    std::string text;  // the gateway's text or our reason, UTF-8
};

struct FilingRecord {
    std::string id;        // the record's folder name, sortable by time
    std::string gateway;   // the address sent to
    std::string form;      // the return's code ("PIT-37"; "PIT-38M" for the spouse's PIT-38)
    std::string signer;    // whose authorisation data signed it: "podatnik" or "małżonek"
    int purpose = 1;       // 1 a return, 2 a correction
    std::string corrects;  // for a correction: the id of the accepted filing it corrects, if any
    // When that filing belongs to another declaration (the correction was saved as a new
    // file), that declaration's path (UTF-8); empty when it is this declaration's own.
    std::string correctsDeclaration;
    std::string referenceNumber;
    std::string digest;  // SHA-256 of the document as kept (hex): the same return filed again has the same
    std::vector<StatusEntry> statuses;  // oldest first
    bool hasUpo = false;
    // Written before the return goes out and cleared by the gateway's answer (or by a
    // failure that shows nothing left): a record still in flight belongs to a run that
    // died or lost its connection while the gateway may have had the whole return.
    bool inFlight = false;

    // The last gateway code (0 when none came).
    int LastCode() const;
};

// The filings of one declaration. Every write replaces its file only once the new
// one is complete; a failure raises FileError with the path.
class FilingStore {
public:
    using Clock = std::function<std::string()>;  // "now" as StatusEntry::time

    explicit FilingStore(std::filesystem::path declarationPath, Clock clock = {});

    // NAME.wysylki beside NAME.dpit.
    static std::filesystem::path FolderFor(const std::filesystem::path& declarationPath);
    const std::filesystem::path& Folder() const { return folder_; }

    // A new record for the return about to be sent: its unsigned document stored, a
    // correction linked to the newest accepted filing of the same form by the same signer,
    // looked for among this declaration's filings and then among those of
    // `correctedDeclaration` (the filed declaration a correction was started from).
    FilingRecord Create(const std::string& gateway, const ReturnDocument& document, Signer signer,
                        const std::filesystem::path& correctedDeclaration = {}) const;
    // Appends a status with the current time and saves the record.
    void AddStatus(FilingRecord& record, int code, const std::string& text) const;
    // Saves the record as it is.
    void Save(const FilingRecord& record) const;
    // Stores the receipt's XML and marks the record.
    void StoreUpo(FilingRecord& record, std::string_view upoXml) const;

    // Every readable record, oldest first; a damaged record folder is skipped.
    std::vector<FilingRecord> List() const;
    // The newest filing of this very document (same digest, form and signer) that the
    // gateway took and did not refuse: it has a reference, so the return is not sent again.
    std::optional<FilingRecord> KeptFiling(const ReturnDocument& document, Signer signer) const;
    // The newest filing of this very document still in flight without a reference: the
    // gateway may hold it, and nothing can ask the gateway about a return without one.
    std::optional<FilingRecord> UnsettledFiling(const ReturnDocument& document, Signer signer) const;
    std::optional<FilingRecord> Find(const std::string& id) const;
    // Whether some return of this declaration reached the gateway and was not refused:
    // the file then holds a filed return, which is not replaced without asking.
    bool HasFiled() const;

    std::filesystem::path DocumentPath(const std::string& id) const { return folder_ / id / "dokument.xml"; }
    std::filesystem::path RecordPath(const std::string& id) const { return folder_ / id / "wysylka.json"; }
    std::filesystem::path UpoPath(const std::string& id) const { return folder_ / id / "upo.xml"; }

    std::string Now() const { return clock_(); }

private:
    std::filesystem::path folder_;
    Clock clock_;
};

// The record's last status for the user (Polish, UTF-8): "Nie wysłano", "Brak odpowiedzi: ..."
// or the code with its meaning.
std::string RecordStatusText(const FilingRecord& record);

// The SHA-256 of the document as the record keeps it (without the authorisation data), hex.
std::string DocumentDigest(const ReturnDocument& document);

// The current UTC time as StatusEntry::time.
std::string CurrentUtcTime();

// The receipt's contents for reading and printing: every element with text, in
// document order, as (name, text); attributes as (element.attribute, value).
// Empty when the text is no XML.
std::vector<std::pair<std::string, std::string>> ReceiptFields(std::string_view upoXml);

}  // namespace zeznik::efiling
