// A print preview tab as the root script's PRINT line declares it: the caption the
// tab and its PDF file carry, the print pattern under Wzorce/, and the line's id.
// The wizard keeps the tabs; printing and the PDF export take them as they are.
#pragma once

#include <string>

namespace zeznik {

struct PrintTab {
    std::string caption;  // Windows-1250
    std::string pattern;
    std::string id;  // field 1 of the PRINT line
};

}  // namespace zeznik
