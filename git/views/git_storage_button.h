#pragma once

#include <QPushButton>

namespace brimvale {

// The header's "Project total · 0.21 MB": it shows its whole text where the header has room, else
// the size alone ("0.21 MB"), so that a narrow page never cuts the header's buttons. The whole
// text stays its accessible name.
class GitStorageButton : public QPushButton {
public:
    explicit GitStorageButton(QWidget* parent = nullptr);

    void setTexts(const QString& whole, const QString& size);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize sizeFor(const QString& text) const;
    void showFitting();

    QString whole_;
    QString size_;
};

}  // namespace brimvale
