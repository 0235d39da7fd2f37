#pragma once

#include <QString>
#include <QVariantMap>
#include <QWidget>

namespace brimvale {

// A status or task shown as a capsule: a dot and the label in the colour named under "color",
// on that colour at 15 % opacity. Of the record only its kind and the data values "color",
// "title" (kind "task") or "name" (any other kind) are read; only string values count.
class TasksStatusBadge : public QWidget {
    Q_OBJECT

public:
    TasksStatusBadge(const QString& kind, const QVariantMap& data, QWidget* parent = nullptr);

    const QString& label() const { return label_; }
    const QString& colorName() const { return colorName_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    QString colorName_;
};

}  // namespace brimvale
