#pragma once

#include "media/stream_statistics.h"

#include <QColor>
#include <QWidget>

class QLabel;

namespace brimvale {

// The strip above the session's picture: the computer's name and the stream's figures, with the
// round trip graded by its latency band (green, yellow, orange, red; grey without a sample).
class SessionHeader : public QWidget {
    Q_OBJECT

public:
    explicit SessionHeader(QWidget* parent = nullptr);

    void setComputerName(const QString& name);
    void setStatistics(const StreamStatistics& statistics);

    QString roundTripShown() const;
    QColor roundTripColor() const;
    QString figuresShown() const;
    // The colour of a latency band (0 to 4).
    static QColor bandColor(int band);

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* name_;
    QLabel* figures_;
    QLabel* roundTrip_;
    QLabel* warning_;
    QColor roundTripColor_;
    // The figures shown, said again when the language changes.
    StreamStatistics statistics_;
};

}  // namespace brimvale
