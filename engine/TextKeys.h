// Hashing that lets string-keyed maps be searched with a string_view.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zeznik::detail {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

}  // namespace zeznik::detail
