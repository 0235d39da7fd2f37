#pragma once

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringView>
#include <QWidget>

namespace brimvale {

// The application's own icon for a system symbol name: dots become underscores, so
// "chevron.down" and "chevron_down" name the same icon.
QString tolmIconAssetName(QStringView symbolName);

// Draws the application's own icon for a symbol name ("chevron_up", "chevron_down",
// "chevron_right", "desktop", "window", "disconnect", the account section's row symbols such as
// "globe" or "info_circle", or the same with dots), about `size` points tall, centred in `box`. A
// name not in the table draws the default icon, a rounded square.
void paintTolmIcon(QPainter& painter, QStringView name, const QRectF& box, const QColor& color, qreal size);

// Whether the name has an icon of its own.
bool isKnownTolmIcon(QStringView name);

// The icon as a QIcon for buttons and actions: `size` points square in `color`, drawn at twice
// the resolution for high-density screens.
QIcon tolmQIcon(QStringView name, int size, const QColor& color);

// A widget that shows one such icon at a fixed size, in the colour of its palette's text role
// unless one is set.
class TolmIcon : public QWidget {
    Q_OBJECT

public:
    TolmIcon(const QString& name, qreal size, QWidget* parent = nullptr);

    const QString& name() const { return name_; }
    qreal iconSize() const { return size_; }
    void setName(const QString& name);
    void setColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    qreal size_;
    QColor color_;
};

}  // namespace brimvale
