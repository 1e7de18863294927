// The window artwork of every program, painted here and nowhere else. Each set is
// written as PNG files into its owner's pictures/ folder and compiled in as Qt
// resources; windows load them by name (platform/PictureResources.h).
#pragma once

#include <QImage>
#include <vector>

namespace zeznik::tools {

struct Picture {
    const char* name;  // the resource name; the file is NAME.png
    QImage image;
};

// Window backgrounds and picture buttons of the pages' windows (pages/ui/pictures).
std::vector<Picture> PagePictures();
// The main window, its small windows and the banners (wizard/ui/pictures).
std::vector<Picture> WizardPictures();
// The launcher's window (launcher/ui/pictures).
std::vector<Picture> LauncherPictures();

}  // namespace zeznik::tools
