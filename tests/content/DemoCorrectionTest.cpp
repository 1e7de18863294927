// Corrections in the demonstration installation: one answer on the office's page makes every
// return of the household a correction, with the user's justification as its ORD-ZU, for the
// taxpayer's returns and the spouse's alike; the justification page refuses an empty one; the
// printout carries the purpose box and the ORD-ZU page of each corrected return.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/content/DemoTestSupport.h"
#include "tests/support/TestSupport.h"

namespace zeznik {
namespace {

using namespace test::demo;

// The answers that turn a filed sample into its correction: the purpose and three lines of
// justification, the second left empty (it must not leave a double space), with the
// characters XML must escape.
const std::vector<std::string> kCorrection = {"--num", "CEL_ZLOZENIE=0",
                                              "--num", "CEL_KOREKTA=1",
                                              "--set", "ORDZU_1=Druga informacja PIT-11 od Firmy \"A&B\" <sp. z o.o.>",
                                              "--set", "ORDZU_3=doszla po zlozeniu zeznania."};
const std::string kJustification =
    "Druga informacja PIT-11 od Firmy \"A&amp;B\" &lt;sp. z o.o.&gt; doszla po zlozeniu zeznania.";

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

struct Served {
    const char* sample;
    const char* form;     // as zeznik-tool xml names it
    const char* purpose;  // the filing-purpose element of that form
};

// Each served form, the taxpayer's and the spouse's: as filed the document is a return
// without ORD-ZU; as corrected its purpose is 2 and its last attachment the ORD-ZU with the
// justification, valid against the attachment's constraints.
TEST(DemoCorrection, EveryServedReturnOfBothSignersBecomesACorrectionWithItsJustification) {
    const Served served[] = {
        {"04-wspolnie-z-malzonkiem", "PIT-37", "<CelZlozenia poz=\"P_10\">"},
        {"11-rodzina-akcje-dziecko-od-czerwca", "PIT-37", "<CelZlozenia poz=\"P_10\">"},
        {"11-rodzina-akcje-dziecko-od-czerwca", "PIT-38", "<CelZlozenia poz=\"P_6\">"},
        {"11-rodzina-akcje-dziecko-od-czerwca", "PIT-38M", "<CelZlozenia poz=\"P_6\">"},
    };
    for (const Served& s : served) {
        SCOPED_TRACE(std::string(s.sample) + " " + s.form);
        const test::ProgramRun filed = Tool({"xml", kPacked.string(), SamplePath(s.sample), s.form});
        ASSERT_EQ(filed.status, 0) << filed.err;
        EXPECT_NE(filed.out.find(std::string(s.purpose) + "1</CelZlozenia>"), std::string::npos) << filed.out;
        EXPECT_EQ(filed.out.find("Zalacznik_ORD-ZU"), std::string::npos);

        std::vector<std::string> args = {"xml", kPacked.string(), SamplePath(s.sample), s.form};
        args.insert(args.end(), kCorrection.begin(), kCorrection.end());
        const test::ProgramRun corrected = Tool(args);
        ASSERT_EQ(corrected.status, 0) << corrected.err;
        const std::string& xml = corrected.out;
        EXPECT_NE(xml.find(std::string(s.purpose) + "2</CelZlozenia>"), std::string::npos) << xml;
        EXPECT_EQ(Count(xml, "<zzu:Zalacznik_ORD-ZU "), 1u) << xml;
        EXPECT_NE(xml.find("<zzu:P_13>" + kJustification + "</zzu:P_13>"), std::string::npos) << xml;
        // ORD-ZU comes last, after every other attachment of the form.
        const std::size_t ordzu = xml.find("</zzu:Zalacznik_ORD-ZU>");
        ASSERT_NE(ordzu, std::string::npos);
        EXPECT_EQ(xml.find("<", ordzu + 1), xml.find("</Zalaczniki>")) << xml;

        test::TempFolder temp;
        const test::ProgramRun lint = test::RunProgram("xmllint", {"--noout", temp.Write("korekta.xml", xml).string()});
        EXPECT_EQ(lint.status, 0) << lint.err;
        const std::size_t open = xml.find("<zzu:Zalacznik_ORD-ZU ");
        const std::string fragment = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
                                     xml.substr(open, ordzu + std::string("</zzu:Zalacznik_ORD-ZU>").size() - open);
        const test::ProgramRun valid = test::RunProgram(
            "xmllint",
            {"--noout", "--schema", (kData / "ordzu-3.xsd").string(), temp.Write("ordzu.xml", fragment).string()});
        EXPECT_EQ(valid.status, 0) << valid.err << fragment;
    }
}

// The purpose flags of every form follow the one answer, on both folders; the ORD-ZU tabs
// appear for the corrected returns only, and go again when the answer goes back.
TEST(DemoCorrection, ThePurposeOfEveryFormFollowsOneAnswer) {
    for (const auto& folder : {kSource, kPacked}) {
        std::vector<std::string> args = {"replay", folder.string(), SamplePath("11-rodzina-akcje-dziecko-od-czerwca"),
                                         "--trace"};
        args.insert(args.end(), kCorrection.begin(), kCorrection.end());
        const test::ProgramRun run = Tool(args);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string trace = run.out.substr(0, run.out.find("values:\n"));
        EXPECT_EQ(trace.find("error "), std::string::npos) << trace;
        EXPECT_NE(trace.find("page korekta editable\n"), std::string::npos) << trace;
        for (const char* tab : {"tab+ TZU37 ORD-ZU do PIT-37\n", "tab+ TZU38 ORD-ZU do PIT-38\n",
                                "tab+ TZU38M ORD-ZU do PIT-38 małżonka\n"})
            EXPECT_NE(trace.find(tab), std::string::npos) << tab << trace;
        const std::string values = run.out.substr(run.out.find("values:\n"));
        for (const char* form : {"PIT37_10", "PIT36_10", "PIT36L_6", "PIT28_6", "PIT39_6", "PIT38_6", "PIT38M_6"}) {
            EXPECT_NE(values.find("\n" + std::string(form) + "_1 = 0\n"), std::string::npos) << form;
            EXPECT_NE(values.find("\n" + std::string(form) + "_2 = 1\n"), std::string::npos) << form;
        }

        const test::ProgramRun filed =
            Tool({"replay", folder.string(), SamplePath("11-rodzina-akcje-dziecko-od-czerwca"), "--trace"});
        ASSERT_EQ(filed.status, 0) << filed.err;
        EXPECT_EQ(filed.out.find("page korekta"), std::string::npos);
        EXPECT_EQ(filed.out.find("tab+ TZU"), std::string::npos);
        EXPECT_NE(filed.out.find("\nPIT38M_6_1 = 1\n"), std::string::npos);
        EXPECT_NE(filed.out.find("\nPIT38M_6_2 = 0\n"), std::string::npos);
        EXPECT_NE(filed.out.find("\nORDZU_13 = \n"), std::string::npos);
    }
}

// The justification page refuses to go on without a first line, and takes any text.
TEST(DemoCorrection, TheJustificationPageWantsAFirstLine) {
    const test::ProgramRun empty = Tool({"page", kPacked.string(), "korekta", "--check", ""});
    ASSERT_EQ(empty.status, 0) << empty.err;
    EXPECT_NE(empty.out.find("Napisz uzasadnienie korekty"), std::string::npos) << empty.out;
    EXPECT_NE(empty.out.find("result: false"), std::string::npos) << empty.out;
    const test::ProgramRun written = Tool({"page", kPacked.string(), "korekta", "--set",
                                           "ORDZU_1=Poprawka: poz. 37 = 12 000 < 15 000 & więcej", "--check", ""});
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_NE(written.out.find("result: true"), std::string::npos) << written.out;
}

// The printout: the purpose box of each corrected form and the ORD-ZU page of each, with
// the user's lines as typed.
TEST(DemoCorrection, PrintsThePurposeBoxAndAnOrdZuPageForEachCorrectedReturn) {
    test::TempFolder out;
    std::vector<std::string> args = {"pdf", kPacked.string(), SamplePath("11-rodzina-akcje-dziecko-od-czerwca"),
                                     out.Path().string()};
    args.insert(args.end(), kCorrection.begin(), kCorrection.end());
    const test::ProgramRun run = Tool(args);
    ASSERT_EQ(run.status, 0) << run.err;
    int pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out.Path())) {
        const std::string name = entry.path().filename().string();
        if (name.find("ORD-ZU") == std::string::npos) continue;
        ++pages;
        const test::ProgramRun text = test::RunProgram("pdftotext", {entry.path().string(), "-"});
        EXPECT_NE(text.out.find("UZASADNIENIE PRZYCZYN KOREKTY"), std::string::npos) << name;
        EXPECT_NE(text.out.find("doszla po zlozeniu zeznania."), std::string::npos) << name << text.out;
        EXPECT_NE(text.out.find(name.find("PIT-37") != std::string::npos ? "PIT-37" : "PIT-38"), std::string::npos);
    }
    EXPECT_EQ(pages, 3) << run.out;
}

}  // namespace
}  // namespace zeznik
