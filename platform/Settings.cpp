// UserSettings over QSettings: the native format is the registry on Windows.
#include "Settings.h"

#include <QSettings>
#include <QString>
#include <memory>

namespace zeznik::platform {

namespace {

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

UserSettings UserSettings::ForKey(std::string key) {
    UserSettings settings;
    settings.key_ = std::move(key);
    return settings;
}

UserSettings UserSettings::InFile(std::filesystem::path file) {
    UserSettings settings;
    settings.file_ = std::move(file);
    return settings;
}

namespace {

std::unique_ptr<QSettings> Open(const std::string& key, const std::filesystem::path& file) {
    if (!file.empty()) {
        return std::make_unique<QSettings>(QString::fromStdU16String(file.u16string()), QSettings::IniFormat);
    }
    // An empty application name makes the organisation the key itself: Software\<key>.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, ToQString(key), QString());
}

bool Written(QSettings& settings) {
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace

std::optional<double> UserSettings::ReadDouble(std::string_view name) const {
    const auto settings = Open(key_, file_);
    if (settings->status() != QSettings::NoError) return std::nullopt;
    const QVariant value = settings->value(ToQString(name));
    if (!value.isValid()) return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok) return std::nullopt;
    return number;
}

std::optional<std::int64_t> UserSettings::ReadInteger(std::string_view name) const {
    const auto settings = Open(key_, file_);
    if (settings->status() != QSettings::NoError) return std::nullopt;
    const QVariant value = settings->value(ToQString(name));
    if (!value.isValid()) return std::nullopt;
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return number;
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
    settings->remove(ToQString(name));
    return Written(*settings);
}

}  // namespace zeznik::platform
