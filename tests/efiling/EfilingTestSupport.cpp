// Shared pieces of the e-filing tests.
#include "tests/efiling/EfilingTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDeadlineTimer>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/Value.h"
#include "tests/support/TestSupport.h"

namespace zeznik::efiling::test {

// An entry is text when '=' comes before any '#'. Both name and value then go from UTF-8 to
// CP-1250, and "A=b#c" stores the text "b#c". Otherwise the name is kept as given and the part
// after '#' goes through std::stod, so "PIT37_102#12.5" stores the double 12.5.
void SetValues(TParser& parser, const Assignments& assignments) {
    for (const std::string& assignment : assignments) {
        const std::size_t text = assignment.find('=');
        const std::size_t number = assignment.find('#');
        if (text != std::string::npos && (number == std::string::npos || text < number)) {
            parser.SetValue(Utf8ToCp1250(assignment.substr(0, text)),
                            Value::Text(Utf8ToCp1250(assignment.substr(text + 1))));
        } else {
            parser.SetValue(assignment.substr(0, number), Value::Double(std::stod(assignment.substr(number + 1))));
        }
    }
}

// Values for one taxpayer; empty right-hand sides such as "PIT36_13=" store empty text.
Assignments Person(bool joint) {
    Assignments values = {
        "ROK=2016",
        "USCODE=1435",
        "PIT36_1_N=1",
        "PIT36_1=123-456-32-18",
        "PIT36_12=Łukasz",
        "PIT36_11=Żółć",
        "PIT36_13=",
        "PIT36_14KO=PL",
        "PIT36_15=mazowieckie",
        "PIT36_16=warszawa",
        "PIT36_17=Warszawa",
        "PIT36_18=Dobra & Zła",
        "PIT36_19=1",
        "PIT36_20=",
        "PIT36_21=Warszawa",
        "PIT36_22=00-001",
        "PIT36_23=Warszawa",
    };
    // The spouse's values also switch on PIT37_6_2, alongside the spouse's personal data.
    if (joint) {
        const Assignments spouse = {
            "PIT37_6_2=1",       "PIT36_2_N=0",         "PIT36_2=85010112345", "PIT36_25=Ewa",
            "PIT36_24=O'Brien",  "PIT36_26=01-01-1985", "PIT36_27KO=PL",       "PIT36_28=mazowieckie",
            "PIT36_29=warszawa", "PIT36_30=Warszawa",   "PIT36_31=Prosta",     "PIT36_32=2",
            "PIT36_33=3",        "PIT36_34=Warszawa",   "PIT36_35=00-002",     "PIT36_36=Warszawa",
        };
        values.insert(values.end(), spouse.begin(), spouse.end());
    }
    return values;
}

// Each position gets text with a decimal comma: prefix PIT37 and n = 101 give PIT37_101 = "101,5".
void FillPositions(TParser& parser, const std::string& prefix, int first, int last) {
    for (int n = first; n <= last; ++n)
        parser.SetValue(prefix + "_" + std::to_string(n), Value::Text(std::to_string(n) + ",5"));
}

// Order matters: the placeholder texts for positions 1 to 400 come first, and Person(true) and the
// form's flags then replace the positions they name. A form code with no entry in the flags map
// makes at() throw std::out_of_range.
void FillEverything(TParser& parser, const std::string& formCode) {
    // "PIT-38M" maps to PIT38M and every other code loses its dashes, so "PIT-36L" becomes PIT36L,
    // matching the keys of the flags map.
    const std::string prefix = formCode == "PIT-38M" ? "PIT38M" : ReplaceAll(formCode, "-", "");
    FillPositions(parser, prefix, 1, 400);
    SetValues(parser, Person(true));
    const std::map<std::string, Assignments> flags = {
        {"PIT37",
         {"PIT37_6_2=1", "PIT37_7=1", "PIT37_8=1", "PIT37_140=1", "PIT37_146_1=1", "PIT37_147_3=1", "PIT37_10_1=1",
          "PIT37_10_2=1", "PIT_O=1", "PIT_D=1", "PIT_2K=1"}},
        {"PIT36",
         {"PIT36_6_1=1", "PIT36_7=1", "PIT36_37=1", "PIT36_40a=1", "PIT36_332=1", "PIT36_346_2=1", "PIT36_10_1=1",
          "PIT36_10_2=1", "PIT36_ZR1=Zagranica", "PIT_B=1", "PIT_BM=1", "PIT_D=1", "PIT_2K=1", "PIT_M=1", "PIT_MM=1",
          "PIT_O=1", "PITZG_IL=5", "PITZGM_IL=1"}},
        {"PIT36L",
         {"PIT36L_6_1=1", "PIT36L_10=1", "PIT36L_100=1", "PIT36L_ZR=Kraj", "PIT36L_104=2", "PIT36L_6_2=1", "PIT_B=1"}},
        {"PIT28",
         {"PIT28_6_1=1", "PIT28_117_2=1", "PIT28_137=1", "PIT28_144_2=1", "PIT28_145_1=1", "PIT28_143=2", "PIT28_6_2=1",
          "PIT_O=1", "PIT_D=1", "PIT_2K=1"}},
        {"PIT39", {"PIT39_6_1=1", "PIT39_54=1", "PIT39_56=1", "PIT39_6_2=1"}},
        {"PIT38", {"PIT38_6_1=1", "PIT38_60=1", "PIT38_62=2", "PIT38_6_2=1", "PIT38_1X=", "PIT38_10KO=PL"}},
        {"PIT38M", {"PIT38M_60=1", "PIT38M_62=1", "PIT38M_1X=x", "PIT38M_1=85010112345", "PIT38M_10KO=DE"}},
    };
    SetValues(parser, flags.at(prefix));

    FillPositions(parser, "PITO", 1, 60);
    // For each of these rows, row 1 for example fills PITO_101 to PITO_111 and sets PITO_102KO to
    // "DE".
    for (const int row : {1, 2, 8, 9, 10}) {
        FillPositions(parser, "PITO", row * 100 + 1, row * 100 + 11);
        parser.SetValue("PITO_" + std::to_string(row) + "02KO", Value::Text("DE"));
    }
    // Each of these rows holds one person: for row 3 the names run PITO_301 to PITO_308, with
    // PITO_305_01 and PITO_306_13 as its switches.
    for (const int row : {3, 4, 5, 6, 7, 11}) {
        const std::string r = "PITO_" + std::to_string(row);
        SetValues(parser, {r + "01=", r + "02=Anna", r + "03=Nowak", r + "04=05-06-2010", r + "05_01=1", r + "06_13=1",
                           r + "07=1200", r + "08=0"});
    }
    // This comes after the loop, so PITO_301 ends with this value instead of the empty text
    // written for row 3.
    SetValues(parser, {"PITO_301=10210112345", "PITO_23_1=1", "PITO_24_2=1", "PITO_40=3", "PITO_40A=1", "PITO_40B=0",
                       "O40_VAL=6"});
    FillPositions(parser, "PITD", 1, 40);
    FillPositions(parser, "PIT2K", 1, 20);
    SetValues(parser, {"PIT2K_9_3=1"});
    for (const std::string& values : std::vector<std::string>{"PITM", "PITMM", "PITB", "PITBM"}) {
        FillPositions(parser, values, 1, 60);
        SetValues(parser, {values + "_1X=", values + "_1=987-654-32-10"});
    }
    // Fills PITZG, PITZG2 to PITZG5 and the same for PITZGM, with 40 positions each.
    for (const std::string& base : std::vector<std::string>{"PITZG", "PITZGM"}) {
        for (const std::string& suffix : std::vector<std::string>{"", "2", "3", "4", "5"})
            FillPositions(parser, base + suffix, 1, 40);
    }
    FillPositions(parser, "PIT28A", 1, 25);
    for (const std::string& values : std::vector<std::string>{"PIT28B1", "PIT28B2"}) {
        FillPositions(parser, values, 1, 80);
        SetValues(parser, {values + "_8=123-45-67", values + "_37= - "});
    }
}

std::filesystem::path DataPath(const std::string& name) { return std::filesystem::path(ZEZNIK_EFILING_DATA) / name; }

// The document must end every line with CR LF. After CR LF is turned into LF, any CR left marks a
// line ended some other way. Binary streams keep the bytes untranslated on both sides.
void ExpectGolden(const std::string& document, const std::string& goldenName) {
    const std::string lf = ReplaceAll(document, "\r\n", "\n");
    EXPECT_EQ(lf.find('\r'), std::string::npos) << goldenName << ": a line not ended by CR LF";
    const std::filesystem::path path = DataPath(goldenName);
    // In update mode the golden file is rewritten and nothing is compared.
    if (std::getenv("ZEZNIK_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary) << lf;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    // ASSERT returns from this function only, so the comparison is skipped.
    ASSERT_TRUE(in) << "missing golden file " << path;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(lf, expected.str()) << "document differs from " << goldenName;
}

// Runs xmllint --noout on a temporary copy. The result is empty only when it exits with 0 and
// writes nothing to stderr; otherwise it holds the status and the messages.
std::string XmlLintErrors(const std::string& utf8Document) {
    const zeznik::test::TempFolder folder;
    const std::filesystem::path file = folder.Write("document.xml", utf8Document);
    const zeznik::test::ProgramRun run = zeznik::test::RunProgram("xmllint", {"--noout", file.string()});
    if (run.status == 0 && run.err.empty()) return {};
    return "status " + std::to_string(run.status) + ": " + run.err;
}

// A failing open throws; sqlite3_open creates the file when it is missing.
Fixture::Fixture(const std::filesystem::path& path) {
    if (sqlite3_open(path.string().c_str(), &db_) != SQLITE_OK) throw std::runtime_error("open failed");
}

Fixture::~Fixture() { sqlite3_close(db_); }

// sqlite3_exec runs every statement in the string, which the schemas joined by ';' rely on.
// SQLite's message is freed and rethrown with the SQL appended.
void Fixture::Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error != nullptr ? error : "";
        sqlite3_free(error);
        throw std::runtime_error(text + " in " + sql);
    }
}

// NULL columns become empty fields, so a row of NULLs around two texts reads "||STARY|PROFIL|||".
// Stepping stops at the first result that is not a row.
std::vector<std::string> Fixture::Rows(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) throw std::runtime_error(sql);
    std::vector<std::string> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const auto* text = sqlite3_column_text(stmt, i);
            row += (i > 0 ? "|" : "") + std::string(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    return rows;
}

// The first folder holds only a readme and no database; the second holds settings2011.dat with the
// three tables. An empty forms string leaves EDK_TAXFORMS empty, and the optional profile fills
// only surname and first name.
Installation::Installation(const std::string& forms, bool withProfile) {
    appData.Write("e-Deklaracje.0A1B/Local Store/readme.txt", "no database here");
    database = appData.Path() / "e-Deklaracje.9F8E" / "Local Store" / "settings2011.dat";
    std::filesystem::create_directories(database.parent_path());
    Fixture db(database);
    db.Exec("CREATE TABLE EDK_TAXFORMS (id INTEGER PRIMARY KEY, type TEXT, taxGroup TEXT)");
    db.Exec(
        "CREATE TABLE EDK_PROFILES (id INTEGER PRIMARY KEY AUTOINCREMENT, osobaFizyczna INTEGER, "
        "malzonek INTEGER, nazwisko TEXT, imie TEXT, kraj TEXT, profileName TEXT, isDefault INTEGER)");
    db.Exec(
        "CREATE TABLE EDK_DECLARATIONS (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, formId INTEGER, "
        "xmlDocument TEXT, status TEXT, entryDate DATE, lastUpdateTs DATE)");
    if (!forms.empty()) db.Exec("INSERT INTO EDK_TAXFORMS (id, type, taxGroup) VALUES " + forms);
    if (withProfile) db.Exec("INSERT INTO EDK_PROFILES (nazwisko, imie) VALUES ('STARY', 'PROFIL')");
}

// Opens a connection for each call and closes it on return, so no lock outlasts the query.
std::vector<std::string> Installation::Rows(const std::string& sql) const {
    Fixture db(database);
    return db.Rows(sql);
}

// The script gets the scenario and the temporary folder it writes into. After it starts, its first
// output line is read as the port, polling every 100 ms for up to 60 s or until the process exits.
MockGateway::MockGateway(const std::string& scenario) {
    process_.setProgram(QStringLiteral("python3"));
    process_.setArguments({QStringLiteral(ZEZNIK_MOCK_GATEWAY), QString::fromStdString(scenario),
                           QString::fromStdString(folder_.Path().string())});
    process_.start();
    if (!process_.waitForStarted(10000)) throw std::runtime_error("the mock gateway did not start");
    QDeadlineTimer deadline(60000);
    while (!process_.canReadLine() && !deadline.hasExpired() && process_.state() == QProcess::Running)
        process_.waitForReadyRead(100);
    // toInt yields 0 for anything that is not a number, such as an empty line, and the check below
    // turns that into an error.
    port_ = process_.readLine().trimmed().toInt();
    if (port_ <= 0) throw std::runtime_error("the mock gateway gave no port");
}

// Kills the gateway and waits up to 5 s for it to end.
MockGateway::~MockGateway() {
    process_.kill();
    process_.waitForFinished(5000);
}

// When the n-th document never arrived, the file cannot be opened and the result is empty.
std::string MockGateway::SentText(int n) const {
    std::ifstream file(Sent(n), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

}  // namespace zeznik::efiling::test
