// The page view driven with keys and the mouse.
#pragma once

#include <QObject>

namespace zeznik::ui_test {

// Qt Test runs each private slot below as one test function, in declaration order; the Q_OBJECT
// macro is what lets it find these slots through the meta-object.
class PageViewTest final : public QObject {
    Q_OBJECT
private slots:
    void widgetsSitWhereTheModelPlacesThem();
    void amountFieldTakesBothSeparatorsAndClamps();
    // Qt Test calls this first to build a data table, and the slot of the same name without _data
    // then runs once for each row.
    void amountFieldKeepsEveryWayOfEditing_data();
    void amountFieldKeepsEveryWayOfEditing();
    void textFieldsMasksAndDates();
    void exitCheckWarnsAndKeepsTheText();
    void boxSwitchesItsDependents();
    void radioButtonsAreExclusiveInTheirGroup();
    void pickingAListItemRefillsTheChain();
    void addingMachineSetsTheAmount();
    // The same pairing applies here: each row added in this slot is one run of the slot below.
    void addingMachineKeepsWhatWasTyped_data();
    void addingMachineKeepsWhatWasTyped();
    void chooserFillsTheFieldAndClearEmptiesIt();
    void taxOfficeEditorRefusesIncompleteData();
    void failedTestKeepsThePageAndQuestionsGoBothWays();
    void readOnlyPageOffersANewDeclaration();
    void linksAndHintsOpenTheirTargets();
    void detachedViewNoLongerTouchesTheModel();
    void wizardPagesComeAndGoWithTheirViews();
};

}  // namespace zeznik::ui_test
