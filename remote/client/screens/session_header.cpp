/*
 * Shows the computer's name on the left and the stream's figures on the right, with a warning that
 * appears only under sustained high latency. Everything but the name is written by one method,
 * which also keeps the last statistics. A language change runs that method again on the kept
 * values, so the words change and the numbers stay.
 */
#include "remote/client/screens/session_header.h"

#include "foundation/localization/localizer.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace brimvale {

SessionHeader::SessionHeader(QWidget* parent)
    : QWidget(parent), name_(new QLabel(this)), figures_(new QLabel(this)), roundTrip_(new QLabel(this)),
      warning_(new QLabel(this)) {
    setObjectName(QStringLiteral("sessionHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(12);
    QFont bold = name_->font();
    bold.setBold(true);
    name_->setFont(bold);
    // A name that contains markup is shown as typed, not rendered as rich text.
    name_->setTextFormat(Qt::PlainText);
    row->addWidget(name_);
    row->addStretch(1);
    row->addWidget(warning_);
    row->addWidget(figures_);
    row->addWidget(roundTrip_);
    roundTrip_->setObjectName(QStringLiteral("roundTrip"));
    warning_->setObjectName(QStringLiteral("sessionHighLatency"));
    warning_->hide();
    // Fills the labels before any sample arrives: the round trip reads as a dash in grey.
    setStatistics({});
}

void SessionHeader::setComputerName(const QString& name) { name_->setText(name); }

QColor SessionHeader::bandColor(int band) {
    switch (band) {
    case 1:
        return QColor(0x2E, 0x7D, 0x32);
    case 2:
        return QColor(0xB2, 0x8B, 0x00);
    case 3:
        return QColor(0xE6, 0x6A, 0x00);
    case 4:
        return QColor(0xC6, 0x28, 0x28);
    // Band 0, no sample, lands here, as does any number outside 1 to 4.
    default:
        return QColor(0x75, 0x75, 0x75);
    }
}

void SessionHeader::setStatistics(const StreamStatistics& statistics) {
    statistics_ = statistics;
    // One decimal for the rate and none for the frames: 12.345 and 59.6 read as 12.3 and 60.
    figures_->setText(Localizer::tr("%@ Mbps · %@ fps", QString::number(statistics.videoMbps, 'f', 1),
                                    QString::number(statistics.receivedFPS, 'f', 0)));
    const auto text = roundTripText(statistics.roundTripMilliseconds);
    roundTrip_->setText(Localizer::tr("%@ ms", text.value_or(QStringLiteral("–"))));
    // Graded from the raw milliseconds, not the rounded text, so 99.6 keeps band 1.
    roundTripColor_ = bandColor(latencyBand(statistics.roundTripMilliseconds));
    QPalette palette = roundTrip_->palette();
    palette.setColor(QPalette::WindowText, roundTripColor_);
    roundTrip_->setPalette(palette);
    warning_->setVisible(statistics.sustainedHighLatency);
    // Set even while the label is hidden, so it is in the current language when it next shows.
    warning_->setText(Localizer::tr("High latency"));
    QPalette warningPalette = warning_->palette();
    warningPalette.setColor(QPalette::WindowText, bandColor(4));
    warning_->setPalette(warningPalette);
}

void SessionHeader::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setStatistics(statistics_);
    }
}

QString SessionHeader::roundTripShown() const { return roundTrip_->text(); }

QColor SessionHeader::roundTripColor() const { return roundTripColor_; }

QString SessionHeader::figuresShown() const { return figures_->text(); }

}  // namespace brimvale
