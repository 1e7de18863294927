// TForm11: the about window, a picture with three link areas and a close button.
#pragma once

#include <QDialog>
#include <QRect>
#include <QString>
#include <vector>

class QLabel;

namespace zeznik::wizard::ui {

struct LinkArea {
    QRect area;  // inclusive pixel rectangle on the picture
    QString address;
};

class TForm11 : public QDialog {
    Q_OBJECT
public:
    explicit TForm11(QWidget* parent);
    // The link under a point of the window, or an empty text.
    QString LinkAt(const QPoint& point) const;
    const std::vector<LinkArea>& Links() const { return links_; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::vector<LinkArea> links_;
};

// TForm12: how the program's calculations were checked, with a logo linking to the tax information page.
class TForm12 : public QDialog {
    Q_OBJECT
public:
    explicit TForm12(QWidget* parent);
    // Loads both pictures again (as the menu handler does before each showing).
    void LoadPictures();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* background_;
    QLabel* logo_;
    QLabel* closeLabel_;
};

// The addresses the windows and banners open; ours, not the partners' of another product.
inline const QString kPartnerAddress = QStringLiteral("https://www.podatki.gov.pl/pit/");
inline const QString kTaxGuideAddress = QStringLiteral("https://www.podatki.gov.pl/pit/abc-pit/");
inline const QString kPortalAddress = QStringLiteral("https://pozytek.gov.pl/");
inline const QString kAuditAddress = QStringLiteral("https://www.podatki.gov.pl/");

}  // namespace zeznik::wizard::ui
