#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace brimvale {

// A small spinning arc, for work under way.
class BusyIndicator : public QWidget {
    Q_OBJECT

public:
    explicit BusyIndicator(int size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer timer_;
    int angle_ = 0;
};

// The app's primary button: an icon and a headline title on a filled rounded rectangle, white
// on the accent colour (or the colour given), dimmed while pressed or disabled.
class TolmPrimaryButton : public QAbstractButton {
    Q_OBJECT

public:
    TolmPrimaryButton(const QString& symbol, const QString& title, std::optional<QColor> fill = std::nullopt,
                      QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    QColor fillColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    std::optional<QColor> fill_;
};

// One recent app of the landing page: icon, name and subtitle, and a spinner while it opens or
// a chevron otherwise, over the whole row's width.
class RecentAppRow : public QAbstractButton {
    Q_OBJECT

public:
    RecentAppRow(const QString& name, const QString& subtitle, const QImage& icon, bool opening, bool compact,
                 QWidget* parent = nullptr);

    bool isOpening() const { return opening_; }
    bool hasIcon() const { return hasIcon_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool opening_;
    bool hasIcon_;
    int minimumHeight_;
};

}  // namespace brimvale
