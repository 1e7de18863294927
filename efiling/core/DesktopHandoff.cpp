// Finding the desktop application's database and writing drafts into it. The file
// is opened for one query or one export at a time, because the desktop application
// may hold it too; every value is a bound parameter; nothing switches the journal
// mode or uses syntax the application's old SQLite lacks. The file comes from
// outside the program, so its schema is not trusted: defensive mode is on, schema
// functions are off, and every statement runs against a time limit.
#include "efiling/core/DesktopHandoff.h"

#include <sqlite3.h>

#include <QDateTime>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <vector>

#include "efiling/core/DeclarationXml.h"
#include "engine/CodePage.h"

namespace zeznik::efiling {

namespace {

// How long a statement waits for the desktop application's lock before failing.
constexpr int kBusyTimeoutMs = 500;

constexpr const char* kFormIdQuery =
    "SELECT id, type FROM EDK_TAXFORMS et1 WHERE taxGroup='2017' AND id IN "
    "(SELECT MAX (id) FROM EDK_TAXFORMS et2 WHERE et2.type=et1.type)";
constexpr const char* kProfileQuery = "SELECT * FROM EDK_PROFILES";
constexpr const char* kProfileInsert =
    "INSERT INTO EDK_PROFILES (osobaFizyczna, malzonek, nazwisko, imie, kraj, profileName, isDefault) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)";
constexpr const char* kDraftInsert =
    "INSERT INTO EDK_DECLARATIONS (name, formId, xmlDocument, status, entryDate, lastUpdateTs) "
    "VALUES (?, ?, ?, ?, ?, ?)";

// How many virtual machine steps run between two looks at the clock.
constexpr int kProgressSteps = 1000;

// One open connection, closed when the object goes. Always opened for writing, even
// for a query: only a writer can roll back the journal a crashed desktop application
// left behind (a reader fails on it).
class Database {
public:
    Database(const std::filesystem::path& path, std::chrono::milliseconds statementLimit,
             std::chrono::steady_clock::time_point runDeadline)
        : limit_(statementLimit), runDeadline_(runDeadline) {
        const auto utf8 = path.u8string();
        const std::string name(utf8.begin(), utf8.end());
        const int rc = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) {
            const std::string text = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close(db_);
            throw DesktopDatabaseError(Utf8ToCp1250(text));
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // The schema may have been written by anybody: no writes to the schema or
        // the file's internals through SQL, no functions with side effects in
        // views and triggers.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        // The clock is only looked at between steps; one function call building a
        // value of gigabytes is one step.
        sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, kHandoffValueLimit);
        sqlite3_progress_handler(db_, kProgressSteps, &Database::Progress, this);
    }
    ~Database() { sqlite3_close(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    [[noreturn]] void Fail() const {
        if (sqlite3_errcode(db_) == SQLITE_INTERRUPT) throw DesktopDatabaseError(Utf8ToCp1250(kTooSlowMessage));
        if (sqlite3_errcode(db_) == SQLITE_TOOBIG) throw DesktopDatabaseError(Utf8ToCp1250(kTooBigMessage));
        throw DesktopDatabaseError(Utf8ToCp1250(sqlite3_errmsg(db_)));
    }
    sqlite3* Handle() const { return db_; }
    // Starts the clock of the statement about to run.
    void StartStatement() const { deadline_ = std::min(std::chrono::steady_clock::now() + limit_, runDeadline_); }

private:
    static constexpr const char* kTooSlowMessage =
        "Baza danych programu e-Deklaracje nie odpowiada: zapytanie trwało zbyt długo i zostało przerwane.\n\r"
        "Plik bazy może być uszkodzony. Uruchom e-Deklaracje i sprawdź, czy program działa poprawnie.";
    static constexpr const char* kTooBigMessage =
        "Baza danych programu e-Deklaracje zwróciła zbyt dużą wartość i przekazanie zostało przerwane.\n\r"
        "Plik bazy może być uszkodzony. Uruchom e-Deklaracje i sprawdź, czy program działa poprawnie.";

    // A view or trigger that never ends (a recursive one, say) is interrupted
    // instead of freezing the window.
    static int Progress(void* self) {
        return std::chrono::steady_clock::now() > static_cast<Database*>(self)->deadline_ ? 1 : 0;
    }

    sqlite3* db_ = nullptr;
    std::chrono::milliseconds limit_;
    std::chrono::steady_clock::time_point runDeadline_;
    mutable std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
};

// One prepared statement; Step returns true while there is a row.
class Statement {
public:
    Statement(const Database& db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db.Handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK) db.Fail();
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(int index, std::int64_t value) { Check(sqlite3_bind_int64(stmt_, index, value)); }
    void Bind(int index, double value) { Check(sqlite3_bind_double(stmt_, index, value)); }
    void Bind(int index, const std::string& utf8) {
        Check(sqlite3_bind_text(stmt_, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT));
    }
    bool Step() {
        db_.StartStatement();
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        db_.Fail();
    }
    // The column of that name in the result, or -1.
    int Column(std::string_view name) const {
        for (int i = 0; i < sqlite3_column_count(stmt_); ++i) {
            if (name == sqlite3_column_name(stmt_, i)) return i;
        }
        return -1;
    }
    std::string Text(int column) const {
        const auto* text = sqlite3_column_text(stmt_, column);
        return text != nullptr ? reinterpret_cast<const char*>(text) : std::string();
    }

private:
    void Check(int rc) const {
        if (rc != SQLITE_OK) db_.Fail();
    }
    const Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

std::int64_t FormIdNumber(const std::string& id) {
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
    if (error != std::errc() || end != id.data() + id.size()) {
        throw ConversionError("'" + Utf8ToCp1250(id) + "' is not a valid integer value");
    }
    return number;
}

std::string Utf8(std::string_view engineText) { return Cp1250ToUtf8(engineText); }

}  // namespace

std::optional<std::filesystem::path> FindDesktopDatabase(const std::filesystem::path& appDataFolder) {
    std::error_code error;
    std::vector<std::filesystem::path> folders;
    for (std::filesystem::directory_iterator it(appDataFolder, error), end; !error && it != end; it.increment(error)) {
        const std::u8string name = it->path().filename().u8string();
        if (name.starts_with(u8"e-Deklaracje.") && it->is_directory(error)) folders.push_back(it->path());
    }
    // The directory order of the file system is arbitrary; name order keeps the choice stable.
    std::sort(folders.begin(), folders.end());
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path candidate = folder / "Local Store" / "settings2011.dat";
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

FormIdMap ReadFormIds(const std::filesystem::path& database, std::chrono::milliseconds statementLimit,
                      std::chrono::steady_clock::time_point runDeadline) {
    const Database db(database, statementLimit, runDeadline);
    Statement query(db, kFormIdQuery);
    const int id = query.Column("id");
    const int type = query.Column("type");
    FormIdMap ids;
    while (query.Step())
        ids[query.Text(type)] = query.Text(id);
    return ids;
}

double JulianDate(int year, int month, int day, int hour, int minute, double second) {
    const auto dayNumber = static_cast<double>(QDate(year, month, day).toJulianDay());
    return dayNumber - 0.5 + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

double JulianDateNow() {
    const QDateTime now = QDateTime::currentDateTime();
    const QTime time = now.time();
    return JulianDate(now.date().year(), now.date().month(), now.date().day(), time.hour(), time.minute(),
                      time.second() + time.msec() / 1000.0);
}

std::string ErrorCaption() { return Utf8ToCp1250("BŁĄD"); }

std::string TDesktopHandoff::NotInstalledMessage() const {
    return Utf8ToCp1250("Zainstaluj program e-Deklaracje Desktop z płyty,\n\rlub ze strony Ministerstwa Finansów (") +
           settings_.ministryAddress + ").";
}

std::string TDesktopHandoff::OutdatedMessage() {
    return Utf8ToCp1250(
        "Zainstalowane e-Deklaracje są nieaktualne - wymagana wersja min. 9.0.0.\n\r"
        "Uruchom e-Deklaracje i poczekaj, aż program dokona samoaktualizacji.\n\r"
        "Po aktualizacji ponownie naciśnij przycisk \"Wyślij przez internet\"");
}

std::string TDesktopHandoff::UnknownFormMessage(std::string_view formCode) {
    return Utf8ToCp1250("Zainstalowane e-Deklaracje nie znają formularza ") + std::string(formCode) +
           Utf8ToCp1250(
               ", więc ten formularz nie został do nich przekazany.\n\r"
               "Uruchom e-Deklaracje, poczekaj, aż program dokona samoaktualizacji, i ponownie naciśnij przycisk "
               "\"Wyślij przez internet\".");
}

DraftRecord TDesktopHandoff::ExportFormToDesktopApp(const Return& produced, const std::filesystem::path& database,
                                                    const FormIdMap& formIds) {
    const auto found = formIds.find(produced.form);
    if (found == formIds.end()) throw DesktopDatabaseError(UnknownFormMessage(produced.form));

    DraftRecord record;
    record.formCode = produced.code;
    record.formId = FormIdNumber(found->second);
    // The whole document is written before the database is touched, so a value that
    // is no number leaves no draft behind.
    const std::string document = DeclarationXmlUtf8(parser_, produced.code);
    // Stored as the value its general-form text reads back as.
    const std::string stamp = FormatXmlNumber(settings_.clock());
    std::from_chars(stamp.data(), stamp.data() + stamp.size(), record.timestamp);

    const Database db(database, settings_.statementLimit,
                      runDeadline_.value_or(std::chrono::steady_clock::now() + settings_.handoffLimit));
    {
        Statement profiles(db, kProfileQuery);
        if (!profiles.Step()) {
            const std::string surname = PolishUpper(parser_.GetValueOrEmpty("PIT36_11").ToText());
            const std::string firstName = PolishUpper(parser_.GetValueOrEmpty("PIT36_12").ToText());
            Statement insert(db, kProfileInsert);
            insert.Bind(1, std::int64_t{1});
            insert.Bind(2, std::int64_t{0});
            insert.Bind(3, Utf8(surname));
            insert.Bind(4, Utf8(firstName));
            insert.Bind(5, std::string("PL"));
            insert.Bind(6, Utf8(firstName + " " + surname));
            insert.Bind(7, std::int64_t{1});
            insert.Step();
            record.profileCreated = true;
        }
    }
    Statement draft(db, kDraftInsert);
    draft.Bind(1, Utf8(settings_.draftName));
    draft.Bind(2, record.formId);
    draft.Bind(3, document);
    draft.Bind(4, std::string("DRAFT"));
    draft.Bind(5, record.timestamp);
    draft.Bind(6, record.timestamp);
    draft.Step();
    return record;
}

TDesktopHandoff::Outcome TDesktopHandoff::Wylijinternetem1Click(const std::filesystem::path& appDataFolder) {
    const std::optional<std::filesystem::path> database = FindDesktopDatabase(appDataFolder);
    if (!database) {
        host_.ShowMessage(ErrorCaption(), NotInstalledMessage());
        return Outcome::NotInstalled;
    }
    // Every statement of this hand-off ends by one deadline, so that many statements
    // each just inside their own limit cannot hold the window for long.
    runDeadline_ = std::chrono::steady_clock::now() + settings_.handoffLimit;
    const struct EndRun {
        std::optional<std::chrono::steady_clock::time_point>& deadline;
        ~EndRun() { deadline.reset(); }
    } endRun{runDeadline_};
    const FormIdMap formIds = ReadFormIds(*database, settings_.statementLimit, *runDeadline_);
    if (formIds.empty()) {
        host_.ShowMessage(ErrorCaption(), OutdatedMessage());
        return Outcome::Outdated;
    }
    for (const Return& produced : HouseholdReturns(parser_)) {
        if (formIds.find(produced.form) == formIds.end()) {
            host_.ShowMessage(Utf8ToCp1250("Uwaga"), UnknownFormMessage(produced.form));
            continue;
        }
        host_.DraftWritten(ExportFormToDesktopApp(produced, *database, formIds));
    }
    ping_.SendOnlinePing();
    host_.ShowInstructions();
    return Outcome::Sent;
}

}  // namespace zeznik::efiling
