// Shared pieces of the e-filing tests: named values from "NAME=VALUE" lists (UTF-8),
// the declarations the document tests use, golden files and xmllint.
#pragma once

#include <QProcess>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Parser.h"
#include "tests/support/TestSupport.h"

struct sqlite3;

namespace zeznik::efiling::test {

using Assignments = std::vector<std::string>;

// Stores every "NAME=VALUE" as text (the way a loaded declaration holds values);
// "NAME#VALUE" stores a double instead.
void SetValues(TParser& parser, const Assignments& assignments);

// A taxpayer with a NIP written with dashes, Polish letters, an ampersand in the
// address and an empty date of birth; a spouse when joint is true.
Assignments Person(bool joint);

// Fills prefix_first ... prefix_last with the texts "n,5".
void FillPositions(TParser& parser, const std::string& prefix, int first, int last);

// Every position of a form and its attachments filled, every attachment switched on.
void FillEverything(TParser& parser, const std::string& formCode);

std::filesystem::path DataPath(const std::string& name);

// Compares the document (CR LF lines) with the golden file (LF lines). With the
// environment variable ZEZNIK_UPDATE_GOLDEN set, writes the file instead.
void ExpectGolden(const std::string& document, const std::string& goldenName);

// xmllint's verdict on the document: empty when well-formed, its messages otherwise.
std::string XmlLintErrors(const std::string& utf8Document);

// The mock gateway (mock_gateway.py) in a scenario, on a free port of 127.0.0.1, with its
// own certificate; it logs every request and keeps every document it received.
class MockGateway {
public:
    explicit MockGateway(const std::string& scenario);
    ~MockGateway();
    MockGateway(const MockGateway&) = delete;
    MockGateway& operator=(const MockGateway&) = delete;

    std::string Address() const { return "https://127.0.0.1:" + std::to_string(port_) + "/uslugi/dokumenty/"; }
    std::string Authority() const { return (folder_.Path() / "ca.pem").string(); }
    std::string Requests() const { return folder_.Read("requests.log"); }
    // The n-th document received (from 1); the file is missing when fewer came.
    std::filesystem::path Sent(int n) const { return folder_.Path() / ("sent-" + std::to_string(n) + ".xml"); }
    std::string SentText(int n) const;

private:
    zeznik::test::TempFolder folder_;
    QProcess process_;
    int port_ = 0;
};

// A small connection for building and inspecting fixture databases.
class Fixture {
public:
    explicit Fixture(const std::filesystem::path& path);
    ~Fixture();
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    void Exec(const std::string& sql);
    // Every row of the query, its columns as text joined by '|'.
    std::vector<std::string> Rows(const std::string& sql);

private:
    sqlite3* db_ = nullptr;
};

// The ids, types and groups of the form definitions an Installation starts with.
inline constexpr const char* kFixtureForms =
    "(5,'PIT-37','2017'),(12,'PIT-37','2017'),(3,'PIT-38','2016'),(7,'PIT-38','2017'),(2,'PIT-36','2016')";

// Application data with two installation folders; only the second has the database,
// with the three tables the program uses, the given form definitions (SQL value
// rows) and optionally one profile.
struct Installation {
    zeznik::test::TempFolder appData;
    std::filesystem::path database;

    explicit Installation(const std::string& forms = kFixtureForms, bool withProfile = false);
    std::vector<std::string> Rows(const std::string& sql) const;
};

}  // namespace zeznik::efiling::test
