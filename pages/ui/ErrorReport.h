// The program's default error report in words a taxpayer can act on: the engine's
// errors carry short technical texts (in English, with the file or value concerned);
// here each kind becomes a Polish sentence that names the file or value and says
// what to do. The technical text stays at the end for the maker's support.
#pragma once

#include <QString>
#include <exception>

namespace zeznik::pages::ui {

QString ErrorReportText(const std::exception& error);

}  // namespace zeznik::pages::ui
