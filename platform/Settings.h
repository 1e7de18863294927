// Per-user settings: on Windows the registry key HKEY_CURRENT_USER\Software\<key>,
// elsewhere the system's native per-user store of that name. Tests and portable
// runs point a settings object at a file of their own instead.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zeznik::platform {

class UserSettings {
public:
    // The user's own store under the key (for example "Zeznik2004").
    static UserSettings ForKey(std::string key);
    // An INI file, created when first written.
    static UserSettings InFile(std::filesystem::path file);

    // std::nullopt when the value is absent, not a number, or the store cannot be read.
    std::optional<double> ReadDouble(std::string_view name) const;
    std::optional<std::int64_t> ReadInteger(std::string_view name) const;
    // UTF-8 text; std::nullopt when the value is absent or the store cannot be read.
    std::optional<std::string> ReadText(std::string_view name) const;
    // False when the store could not be written.
    bool WriteText(std::string_view name, std::string_view value) const;
    bool WriteDouble(std::string_view name, double value) const;
    bool WriteInteger(std::string_view name, std::int64_t value) const;
    bool Remove(std::string_view name) const;

private:
    UserSettings() = default;
    std::string key_;
    std::filesystem::path file_;
};

}  // namespace zeznik::platform
