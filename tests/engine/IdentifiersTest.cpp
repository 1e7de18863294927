// The identifier and date rules every layer asks: NIP, PESEL, calendar dates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Identifiers.h"

namespace zeznik {
namespace {

struct CheckCase {
    std::string text;
    bool valid;
};

TEST(Identifiers, Nip) {
    const std::vector<CheckCase> cases = {
        {"1234563218", true},    {"123-456-32-18", true},  // dashes are removed first
        {" 1234563218 ", true},                            // surrounding spaces trimmed
        {"1234563218xyz", true},                           // characters after the tenth are not examined
        {"1000000070", true},                              // remainder 0
        {"1234563219", false},                             // wrong check digit
        {"123456321", false},                              // nine characters
        {"12345632A8", false},                             // not a digit
        {"12345 63218", false},                            // an inner space is a character
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsValidNip(c.text), c.valid);
    }
    // The first nine digits leave remainder 10, which no check digit matches.
    for (char last = '0'; last <= '9'; ++last) {
        EXPECT_FALSE(IsValidNip(std::string("123456789") + last)) << last;
    }
}

TEST(Identifiers, Pesel) {
    const std::vector<CheckCase> cases = {
        {"12345678903", true},   {"44051401359", true},
        {"00000000000", true},                           // sum 0: the check digit is (10 - 0) mod 10 = 0
        {"123456789031", true},                          // characters after the eleventh are not examined
        {"123-4567-8903", true},                         // dashes removed
        {"12345678904", false},  {"1234567890", false},  // ten digits
        {"1234567890X", false},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsValidPesel(c.text), c.valid);
    }
}

TEST(Identifiers, Date) {
    const std::vector<CheckCase> cases = {
        {"29-02-2016", true},   {"31-02-2016", false}, {"29-02-2015", false}, {"29-02-2000", true},
        {"29-02-1900", false},  {"31-12-2016", true},  {"31-04-2016", false}, {"00-01-2016", false},
        {"01-00-2016", false},  {"01-13-2016", false}, {"1-2-2016", true},    {" 1- 2-2016", true},
        {"01-02-16", false},    {"2016-02-29", false}, {"29/02/2016", false}, {"29022016", false},
        {"29-02-2016-", false}, {"01-01-0000", false}, {"  -  -    ", false}, {"", false},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsValidDate(c.text), c.valid);
    }
}

TEST(Identifiers, ExactIdentifiersAreNothingButTheirDigits) {
    const std::vector<CheckCase> nips = {
        {"1234563218", true},   {"123-456-32-18", false}, {" 1234563218", false},
        {"1234563218x", false}, {"12345632180", false},   {"1234563219", false},
    };
    for (const CheckCase& c : nips) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsExactNip(c.text), c.valid);
    }
    const std::vector<CheckCase> pesels = {
        {"44051401359", true},  {"440514-01359", false}, {"440514013591", false},
        {"44051401358", false}, {"4405140135", false},
    };
    for (const CheckCase& c : pesels) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsExactPesel(c.text), c.valid);
    }
}

}  // namespace
}  // namespace zeznik
