// TPrintFrame: one print preview tab. A toolbar (zoom, fit, pages, print, settings,
// back to the wizard) over a grey view that shows the current page of the tab's
// print pattern as composed with the current named values; the page can be dragged
// with the left mouse button.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

#include "printing/core/PrintManager.h"

class QLabel;
class QScrollArea;
class QToolButton;
class QPushButton;

namespace zeznik::printing::ui {

class TPrintFrame : public QWidget {
    Q_OBJECT
public:
    // parser: the wizard's parser at each use (it is replaced by New, which drops the
    // tabs first). host: the print dialog and printer, outlives the frame.
    TPrintFrame(QWidget* parent, std::function<const TParser&()> parser, const PrintScreen& screen, PrintHost& host);
    ~TPrintFrame() override;

    // Frame set-up: the pattern Wzorce/<name> of the program folder, page 1 at zoom 1.
    void SetUp(const std::string& programFolder, const std::string& patternName);
    // RenderPreview at the current zoom from the current named values, then repaint.
    void Render();

    void ZoomIn();                // sToolButton1Click
    void ZoomOut();               // sToolButton2Click
    void FitHeight();             // sToolButton4Click
    void FitWidth();              // sToolButton5Click
    void PrintWithDialog();       // sToolButton3Click
    void ShowPage(bool forward);  // sSpeedButton1Click
    void OpenSettings();          // sButton2Click

    float Zoom() const { return zoom_; }
    TPrintManage& Manager() { return *manager_; }
    QString PageCounter() const;
    QToolButton* PreviousButton() const { return previous_; }
    QToolButton* NextButton() const { return next_; }
    QScrollArea* View() const { return view_; }
    QLabel* Picture() const { return picture_; }

signals:
    // sButton1Click: back to the wizard's page.
    void BackToWizard();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Centre();
    void ShowImage();
    void UpdatePageButtons();

    std::function<const TParser&()> parser_;
    const PrintScreen& screen_;
    PrintHost& host_;
    std::unique_ptr<TPrintManage> manager_;
    QImage image_;
    float zoom_ = 1;
    QScrollArea* view_;
    QLabel* picture_;
    QLabel* counter_;
    QToolButton* previous_;
    QToolButton* next_;
    QPoint dragFrom_;
};

}  // namespace zeznik::printing::ui
