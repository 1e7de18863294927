// The small windows, the rich text reader's Qt side, pictures and fonts.
#pragma once

#include <QObject>

namespace zeznik::ui_test {

class WindowsTest final : public QObject {
    Q_OBJECT
private slots:
    void fontsResolveToInstalledFamilies();
    void messageWindowForms();
    void messageWindowGrowsForLongTexts();
    void pageTextKeepsAmountsTogether();
    void addingMachineRewritesCells_data();
    void addingMachineRewritesCells();
    void addingMachineShowsTheSheet();
    void addingMachineByKeyboard();
    void infoTextCodes_data();
    void infoTextCodes();
    void infoWindowShowsTextAndRtf();
    void rtfDocumentFormats();
    void loadingWindowAndPictures();
};

}  // namespace zeznik::ui_test
