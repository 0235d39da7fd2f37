#pragma once

#include "foundation/theme/adaptive_color.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QString>

namespace brimvale {

// The card look of every boxed area of the container page: the card colour in a rounded
// rectangle of radius 10 with a 1-point border inside it. Adds no padding of its own.
class ContainerPanel : public QFrame {
    Q_OBJECT

public:
    explicit ContainerPanel(QWidget* parent = nullptr, qreal fillOpacity = 1.0);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal fillOpacity_;
};

// How much of a state colour tints the badge or pill that shows its text in that colour: little
// enough that small text in the colour still reads at 4.5:1 on a light page.
inline constexpr qreal kContainerTintAlpha = 0.10;

// A label in the page's fonts and an adaptive colour, repainted in the current theme.
QLabel* makeContainerLabel(const QString& text, qreal size, QFont::Weight weight, AdaptiveColor color,
                           QWidget* parent = nullptr, bool monospaced = false);
void setLabelColor(QLabel* label, AdaptiveColor color);

// The platform's symbols for the names the page uses; symbols the painter lacks fall back to
// one it has that reads the same.
QString containerSymbol(const QString& name);

// A byte count as the desktop writes it ("2.0 MB").
QString containerByteCount(qint64 bytes);

// The page's "Starting…" text: the "containers.system.starting" key when translated.
QString containerStartingText();

// The home folder written as "~".
QString abbreviatedHomePath(const QString& path);

// One shell command, selectable, with a button that copies it exactly.
class ContainerCommandLine : public QWidget {
    Q_OBJECT

public:
    explicit ContainerCommandLine(const QString& command, QWidget* parent = nullptr);
    const QString& command() const { return command_; }

private:
    QString command_;
};

}  // namespace brimvale
