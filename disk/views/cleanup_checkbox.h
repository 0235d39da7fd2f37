#pragma once

#include <QCheckBox>

namespace brimvale {

// The three-state check box of the clean-up lists: an empty square when off, a filled square
// with a check mark when on and with a minus when mixed. Pressing a mixed box turns it on,
// any other box flips. It never changes itself: `chosen` says what the press asks for, and the
// owner sets the state it then reads from its model.
class CleanupCheckbox : public QCheckBox {
    Q_OBJECT

public:
    explicit CleanupCheckbox(const QString& text = QString(), QWidget* parent = nullptr);

    // On when every value is true, mixed when some are, off when none is.
    void showValues(int selected, int total);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void chosen(bool on);

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
};

}  // namespace brimvale
