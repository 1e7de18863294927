// Shared pieces of the e-filing tests: named values from "NAME=VALUE" lists (UTF-8),
// the declarations the document tests use, golden files and xmllint.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Parser.h"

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

}  // namespace zeznik::efiling::test
