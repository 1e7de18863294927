// TParser: construction and the program folder.
#include "engine/Parser.h"

#include "engine/TextFile.h"

namespace zeznik {

// Goes through SetProgramFolder so the trailing '/' rule applies from the start.
TParser::TParser(std::string programFolder) { SetProgramFolder(std::move(programFolder)); }

void TParser::SetProgramFolder(std::string programFolder) {
    // An empty folder stays empty, so ScriptPath then gives the relative "Dane/name.pit".
    if (!programFolder.empty() && programFolder.back() != '/') programFolder.push_back('/');
    programFolder_ = std::move(programFolder);
}

void TParser::SetUserFolder(std::string userFolder) {
    if (!userFolder.empty() && userFolder.back() != '/') userFolder.push_back('/');
    userFolder_ = std::move(userFolder);
}

std::string TParser::ListPath(std::string_view name) const {
    // With no user folder set, or no copy of the list there that LocateFile finds, the program
    // folder's script is used.
    if (!userFolder_.empty()) {
        std::string own = userFolder_ + std::string(name) + ".pit";
        if (LocateFile(own)) return own;
    }
    return ScriptPath(name);
}

std::string TParser::ScriptPath(std::string_view name) const {
    std::string path = programFolder_;
    path.append("Dane/");
    path.append(name);
    path.append(".pit");
    return path;
}

// Without a callback set, progress steps are dropped.
void TParser::Report(int code, std::int64_t argument) const {
    if (progress_) progress_(code, argument);
}

}  // namespace zeznik
