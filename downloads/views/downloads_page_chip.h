#pragma once

#include <QPushButton>
#include <QString>

namespace brimvale {

// A kind chip of the page picker: the kind's symbol, its label and the number of the page's
// files of that kind, on a capsule that shows in the accent colour while the chip is on.
class DownloadsPageChip : public QPushButton {
    Q_OBJECT
public:
    DownloadsPageChip(QString symbol, QString label, int count, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    QString label_;
    QString count_;
};

}  // namespace brimvale
