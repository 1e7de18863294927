// A program folder that the system's package manager owns (a package in /opt): the
// launcher leaves its files alone and starts the wizard as it does offline.
#include <system_error>

#include "launcher/core/splash.h"
#include "platform/Folders.h"

namespace zeznik::launcher {

bool UpdatedBySystem(const std::filesystem::path& programFolder) {
    std::error_code error;
    if (std::filesystem::exists(programFolder / kSystemPackageMark, error)) return true;
    return !platform::FolderWritable(programFolder);
}

bool TSplash::SystemUpdates() {
    if (!systemUpdates_) systemUpdates_ = UpdatedBySystem(programFolder_);
    return *systemUpdates_;
}

void TSplash::SystemUpdateStart() {
    host_.ClearMessages();
    gauge_.SetMax(0);
    host_.ShowGauge(gauge_);
    Add(QStringLiteral("Program jest aktualizowany razem z pakietami systemu."));
    host_.SetUpdateButtonEnabled(false);
    host_.SetStartButtonsEnabled(true);
}

}  // namespace zeznik::launcher
