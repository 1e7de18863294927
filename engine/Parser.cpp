// TParser: construction and the program folder.
#include "engine/Parser.h"

namespace zeznik {

TParser::TParser(std::string programFolder) { SetProgramFolder(std::move(programFolder)); }

void TParser::SetProgramFolder(std::string programFolder) {
    if (!programFolder.empty() && programFolder.back() != '/') programFolder.push_back('/');
    programFolder_ = std::move(programFolder);
}

std::string TParser::ScriptPath(std::string_view name) const {
    std::string path = programFolder_;
    path.append("Dane/");
    path.append(name);
    path.append(".pit");
    return path;
}

void TParser::Report(int code, std::int64_t argument) const {
    if (progress_) progress_(code, argument);
}

}  // namespace zeznik
