// Filing records on disk: one folder per filing, the record as JSON beside the bytes.
#include "efiling/core/FilingRecords.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>
#include <algorithm>

#include "efiling/core/GatewayDocument.h"
#include "efiling/core/GatewayStatus.h"
#include "engine/Errors.h"
#include "engine/TextFile.h"

namespace zeznik::efiling {

namespace {

// Converts through UTF-16 so that QFile and QDir get the path's own characters, whatever the
// platform's narrow encoding is.
QString NativeName(const std::filesystem::path& path) { return QString::fromStdU16String(path.u16string()); }

// In C++20 u8string yields char8_t text, so its bytes are copied into a plain std::string for
// error messages and for the record's correctsDeclaration.
std::string Utf8Path(const std::filesystem::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Returns nothing when the file cannot be opened; List takes that to mean a folder without a
// record and skips it.
std::optional<QByteArray> ReadWhole(const std::filesystem::path& path) {
    QFile file(NativeName(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// "stan" holds "wysyłane" only while the record is in flight and is empty otherwise; FromJson
// treats only that exact text as in flight.
QJsonObject ToJson(const FilingRecord& record) {
    QJsonArray statuses;
    for (const StatusEntry& entry : record.statuses)
        statuses.append(QJsonObject{{"czas", Q(entry.time)}, {"kod", entry.code}, {"opis", Q(entry.text)}});
    return QJsonObject{{"bramka", Q(record.gateway)},
                       {"formularz", Q(record.form)},
                       {"podpisujacy", Q(record.signer)},
                       {"celZlozenia", record.purpose},
                       {"koryguje", Q(record.corrects)},
                       {"korygujePlik", Q(record.correctsDeclaration)},
                       {"numerReferencyjny", Q(record.referenceNumber)},
                       {"skrotDokumentu", Q(record.digest)},
                       {"statusy", statuses},
                       {"upo", record.hasUpo},
                       {"stan", record.inFlight ? QStringLiteral("wysyłane") : QString()}};
}

// Returns nothing only for text that is not JSON or not an object. Any missing key gets its
// default (empty text, code 0, no receipt, not in flight). The id comes from the folder name,
// never from the JSON.
std::optional<FilingRecord> FromJson(const std::string& id, const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    FilingRecord record;
    record.id = id;
    record.gateway = object.value("bramka").toString().toStdString();
    record.form = object.value("formularz").toString().toStdString();
    // Records from before the spouse signed her own returns were all the taxpayer's.
    record.signer = object.value("podpisujacy").toString(QString::fromUtf8(SignerName(Signer::Taxpayer))).toStdString();
    // A record without the key counts as a return (1), not a correction.
    record.purpose = object.value("celZlozenia").toInt(1);
    record.corrects = object.value("koryguje").toString().toStdString();
    record.correctsDeclaration = object.value("korygujePlik").toString().toStdString();
    record.referenceNumber = object.value("numerReferencyjny").toString().toStdString();
    record.digest = object.value("skrotDokumentu").toString().toStdString();
    record.hasUpo = object.value("upo").toBool();
    record.inFlight = object.value("stan").toString() == QStringLiteral("wysyłane");
    for (const QJsonValue& value : object.value("statusy").toArray()) {
        const QJsonObject entry = value.toObject();
        record.statuses.push_back({entry.value("czas").toString().toStdString(), entry.value("kod").toInt(),
                                   entry.value("opis").toString().toStdString()});
    }
    return record;
}

}  // namespace

// The in-flight check comes first, so a record sent without a reference shows as possibly
// delivered whatever its statuses say. Otherwise the last non-zero code decides. For example,
// statuses {200, then 0 "timeout"} give "200: " plus its meaning, and only code-0 entries give
// "Brak odpowiedzi: timeout".
std::string RecordStatusText(const FilingRecord& record) {
    const int code = record.LastCode();
    if (record.inFlight && record.referenceNumber.empty())
        return "Wysyłane, wynik nieznany: zeznanie mogło dotrzeć do bramki";
    if (code == 0) return record.statuses.empty() ? "Nie wysłano" : "Brak odpowiedzi: " + record.statuses.back().text;
    return std::to_string(code) + ": " + StatusMeaning(code);
}

// Keeps a stack of open element names and collects the text seen since the last start or end tag.
// For <a>x<b>y</b>z</a> this emits (b, "y") and then (a, "z"). Element and attribute names are
// local names, without their prefixes.
std::vector<std::pair<std::string, std::string>> ReceiptFields(std::string_view upoXml) {
    std::vector<std::pair<std::string, std::string>> fields;
    QXmlStreamReader reader(QByteArray(upoXml.data(), static_cast<qsizetype>(upoXml.size())));
    std::vector<std::string> open;
    std::string text;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartElement:
                open.push_back(reader.name().toString().toStdString());
                text.clear();
                for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                    // Namespace declarations are not receipt content, so they are left out.
                    if (attribute.prefix() == QLatin1String("xmlns") || attribute.name() == QLatin1String("xmlns"))
                        continue;
                    fields.emplace_back(open.back() + "." + attribute.name().toString().toStdString(),
                                        attribute.value().toString().toStdString());
                }
                break;
            case QXmlStreamReader::Characters:
                text += reader.text().toString().toStdString();
                break;
            case QXmlStreamReader::EndElement: {
                const QString trimmed = QString::fromStdString(text).trimmed();
                if (!trimmed.isEmpty() && !open.empty()) fields.emplace_back(open.back(), trimmed.toStdString());
                text.clear();
                if (!open.empty()) open.pop_back();
                break;
            }
            default:
                break;
        }
    }
    // A parse error anywhere discards every field already gathered, so a damaged receipt yields an
    // empty list rather than part of one.
    if (reader.hasError()) return {};
    return fields;
}

// Entries with code 0 record a failure to get an answer, so they are passed over. A later timeout
// then does not hide an earlier 200.
int FilingRecord::LastCode() const {
    for (auto entry = statuses.rbegin(); entry != statuses.rend(); ++entry)
        if (entry->code != 0) return entry->code;
    return 0;
}

std::string CurrentUtcTime() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString(); }

// An empty Clock is replaced by CurrentUtcTime, so clock_ can always be called.
FilingStore::FilingStore(std::filesystem::path declarationPath, Clock clock)
    : folder_(FolderFor(declarationPath)), clock_(clock ? std::move(clock) : Clock(CurrentUtcTime)) {}

// "dir/NAME.dpit" becomes "dir/NAME.wysylki"; a path without an extension gets ".wysylki"
// appended.
std::filesystem::path FilingStore::FolderFor(const std::filesystem::path& declarationPath) {
    std::filesystem::path folder = declarationPath;
    folder.replace_extension(".wysylki");
    return folder;
}

FilingRecord FilingStore::Create(const std::string& gateway, const ReturnDocument& document, Signer signer,
                                 const std::filesystem::path& correctedDeclaration) const {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) throw FileError("Cannot create folder \"" + Utf8Path(folder_) + "\"");
    // The time names the folder, so that the list sorts by it; two filings within
    // one millisecond get a counter.
    const QDateTime now = QDateTime::fromString(Q(clock_()), Qt::ISODateWithMs);
    // When the clock's text does not parse as ISO time, the real UTC time is used, so the id
    // always has the fixed-width stamp form that sorts by time.
    const std::string stamp =
        (now.isValid() ? now : QDateTime::currentDateTimeUtc()).toString("yyyyMMdd-HHmmss-zzz").toStdString();
    std::string id = stamp;
    // mkdir fails when the folder already exists. The loop then tries stamp-2, stamp-3 and so on,
    // and gives up with FileError once n passes 1000.
    for (int n = 2; !QDir().mkdir(NativeName(folder_ / id)); ++n) {
        if (n > 1000) throw FileError("Cannot create folder \"" + Utf8Path(folder_ / id) + "\"");
        id = stamp + "-" + std::to_string(n);
    }
    FilingRecord record;
    record.id = id;
    record.gateway = gateway;
    record.form = document.code;
    record.signer = std::string(SignerName(signer));
    record.purpose = document.purpose;
    record.digest = DocumentDigest(document);
    // Only corrections (purpose 2) are linked. List is oldest first, so searching it in reverse
    // finds the newest filing of the same form and signer whose last code is 200.
    if (record.purpose == 2) {
        const auto newestAccepted = [&](const std::vector<FilingRecord>& earlier) -> const FilingRecord* {
            const auto accepted = std::find_if(earlier.rbegin(), earlier.rend(), [&](const FilingRecord& r) {
                // The new folder has no record yet, so List does not return it; the id check also
                // keeps it out should it ever appear.
                return r.id != id && r.form == record.form && r.signer == record.signer && r.LastCode() == 200;
            });
            return accepted == earlier.rend() ? nullptr : &*accepted;
        };
        const std::vector<FilingRecord> own = List();
        if (const FilingRecord* accepted = newestAccepted(own)) {
            record.corrects = accepted->id;
        } else if (!correctedDeclaration.empty() && FolderFor(correctedDeclaration) != folder_) {
            const std::vector<FilingRecord> theirs = FilingStore(correctedDeclaration).List();
            if (const FilingRecord* corrected = newestAccepted(theirs)) {
                record.corrects = corrected->id;
                record.correctsDeclaration = Utf8Path(correctedDeclaration);
            }
        }
    }
    // The document is written before the record. If this throws, the folder stays without
    // wysylka.json and List skips it.
    WriteNativeFileAtomically(DocumentPath(id), document.Unsigned());
    Save(record);
    return record;
}

// The caller's record gets the entry before Save runs, so if Save throws, the in-memory record
// holds a status that is not on disk.
void FilingStore::AddStatus(FilingRecord& record, int code, const std::string& text) const {
    record.statuses.push_back({clock_(), code, text});
    Save(record);
}

// The whole JSON file is rewritten on every save; nothing is appended.
void FilingStore::Save(const FilingRecord& record) const {
    WriteNativeFileAtomically(RecordPath(record.id),
                              QJsonDocument(ToJson(record)).toJson(QJsonDocument::Indented).toStdString());
}

void FilingStore::StoreUpo(FilingRecord& record, std::string_view upoXml) const {
    // The receipt goes first: a record that says "upo" always has its file. Should the
    // record then fail to save, the receipt goes too, so that the two never disagree
    // and the receipt is simply asked for again.
    WriteNativeFileAtomically(UpoPath(record.id), upoXml);
    // The change is made on a copy, so the caller's record shows hasUpo only after the save has
    // succeeded.
    FilingRecord marked = record;
    marked.hasUpo = true;
    try {
        Save(marked);
    } catch (const FileError&) {
        std::error_code ignored;
        std::filesystem::remove(UpoPath(record.id), ignored);
        throw;
    }
    record = std::move(marked);
}

// Passing an error_code means a missing folder ends the loop at once and returns an empty list
// instead of throwing. Sorting by id gives time order because the stamp has a fixed width.
std::vector<FilingRecord> FilingStore::List() const {
    std::vector<FilingRecord> records;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        if (!entry.is_directory()) continue;
        const std::string id = Utf8Path(entry.path().filename());
        const std::optional<QByteArray> bytes = ReadWhole(RecordPath(id));
        if (!bytes) continue;
        if (auto record = FromJson(id, *bytes)) {
            // A receipt removed or lost since is asked for again rather than promised.
            std::error_code missing;
            record->hasUpo = record->hasUpo && std::filesystem::is_regular_file(UpoPath(id), missing);
            records.push_back(std::move(*record));
        }
    }
    std::sort(records.begin(), records.end(), [](const FilingRecord& a, const FilingRecord& b) { return a.id < b.id; });
    return records;
}

// A record counts once the gateway gave it a reference number, unless its last code is of the
// Refused kind.
bool FilingStore::HasFiled() const {
    const std::vector<FilingRecord> records = List();
    return std::any_of(records.begin(), records.end(), [](const FilingRecord& record) {
        const StatusKind kind = KindOfStatus(record.LastCode());
        return !record.referenceNumber.empty() && kind != StatusKind::Refused;
    });
}

// Searches newest first. Duplicate results are excluded as well, because such a filing is not
// itself the kept one. The match is taken from a local copy, so moving it out is harmless.
std::optional<FilingRecord> FilingStore::KeptFiling(const ReturnDocument& document, Signer signer) const {
    const std::string digest = DocumentDigest(document);
    const std::string signerName(SignerName(signer));
    std::vector<FilingRecord> records = List();
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        const StatusKind kind = KindOfStatus(record->LastCode());
        if (record->digest == digest && record->form == document.code && record->signer == signerName &&
            !record->referenceNumber.empty() && kind != StatusKind::Refused && kind != StatusKind::Duplicate)
            return std::move(*record);
    }
    return std::nullopt;
}

// Matches the same document as KeptFiling, but only a record still marked in flight with no
// reference, which is the state a run leaves when it dies mid-send.
std::optional<FilingRecord> FilingStore::UnsettledFiling(const ReturnDocument& document, Signer signer) const {
    const std::string digest = DocumentDigest(document);
    const std::string signerName(SignerName(signer));
    std::vector<FilingRecord> records = List();
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (record->digest == digest && record->form == document.code && record->signer == signerName &&
            record->inFlight && record->referenceNumber.empty())
            return std::move(*record);
    }
    return std::nullopt;
}

// Hashes the same unsigned bytes that Create stores as dokument.xml, so the digest can be checked
// against that file. The result is 64 lowercase hex characters.
std::string DocumentDigest(const ReturnDocument& document) {
    const std::string bytes = document.Unsigned();
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// Reads every record through List on each call, so the result carries the hasUpo check that List
// applies.
std::optional<FilingRecord> FilingStore::Find(const std::string& id) const {
    for (FilingRecord& record : List())
        if (record.id == id) return std::move(record);
    return std::nullopt;
}

}  // namespace zeznik::efiling
