// UserSettings over QSettings: the native format is the registry on Windows.
#include "platform/Settings.h"

#include <QSettings>
#include <QString>
#include <memory>
#include <type_traits>

namespace zeznik::platform {

namespace {

// The length is passed explicitly, so a string_view that is not null-terminated converts only its
// own bytes, read as UTF-8.
QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// file_ stays empty here, which is how Open chooses the native per-user store named by key_.
UserSettings UserSettings::ForKey(std::string key) {
    UserSettings settings;
    settings.key_ = std::move(key);
    return settings;
}

// A non-empty file_ takes precedence over key_ in Open, so this object always uses the INI file.
UserSettings UserSettings::InFile(std::filesystem::path file) {
    UserSettings settings;
    settings.file_ = std::move(file);
    return settings;
}

namespace {

// A fresh QSettings is built for every read, write and removal, so nothing is held open between
// calls and each call sees the store as it is now.
std::unique_ptr<QSettings> Open(const std::string& key, const std::filesystem::path& file) {
    if (!file.empty()) {
        // Converting through u16string keeps non-ASCII characters of the path intact.
        return std::make_unique<QSettings>(QString::fromStdU16String(file.u16string()), QSettings::IniFormat);
    }
    // An empty application name makes the organisation the key itself: Software\<key>.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, ToQString(key), QString());
}

// sync pushes pending changes to the store; only after it does status show whether the write
// failed, which becomes the false result of every Write and Remove.
bool Written(QSettings& settings) {
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace

namespace {

// The stored value as a number of type T; std::nullopt when absent, not a number or unreadable.
template <typename T>
std::optional<T> ReadNumber(const std::string& key, const std::filesystem::path& file, std::string_view name) {
    const auto settings = Open(key, file);
    // A store that cannot be read gives std::nullopt, the same answer as a missing value.
    if (settings->status() != QSettings::NoError) return std::nullopt;
    const QVariant value = settings->value(ToQString(name));
    if (!value.isValid()) return std::nullopt;
    bool ok = false;
    // The branch is picked by T. An INI file returns its values as text, so "42" reads as 42,
    // while "abc" leaves ok false and gives std::nullopt.
    const T number =
        std::is_floating_point_v<T> ? static_cast<T>(value.toDouble(&ok)) : static_cast<T>(value.toLongLong(&ok));
    if (!ok) return std::nullopt;
    return number;
}

}  // namespace

std::optional<double> UserSettings::ReadDouble(std::string_view name) const {
    return ReadNumber<double>(key_, file_, name);
}

std::optional<std::int64_t> UserSettings::ReadInteger(std::string_view name) const {
    return ReadNumber<std::int64_t>(key_, file_, name);
}

std::optional<std::string> UserSettings::ReadText(std::string_view name) const {
    const auto settings = Open(key_, file_);
    if (settings->status() != QSettings::NoError) return std::nullopt;
    const QVariant value = settings->value(ToQString(name));
    if (!value.isValid()) return std::nullopt;
    // A value stored as something other than text is returned in its text form.
    return value.toString().toStdString();
}

bool UserSettings::WriteText(std::string_view name, std::string_view value) const {
    const auto settings = Open(key_, file_);
    settings->setValue(ToQString(name), ToQString(value));
    return Written(*settings);
}

bool UserSettings::WriteDouble(std::string_view name, double value) const {
    const auto settings = Open(key_, file_);
    settings->setValue(ToQString(name), value);
    return Written(*settings);
}

bool UserSettings::WriteInteger(std::string_view name, std::int64_t value) const {
    const auto settings = Open(key_, file_);
    settings->setValue(ToQString(name), static_cast<qlonglong>(value));
    return Written(*settings);
}

bool UserSettings::Remove(std::string_view name) const {
    const auto settings = Open(key_, file_);
    // QSettings removes the name together with any keys grouped under it.
    settings->remove(ToQString(name));
    return Written(*settings);
}

}  // namespace zeznik::platform
