/*
 * Turns the session's account deletion state into texts and shows them in a rounded card with one
 * button. Choosing the texts is kept apart from the widgets: make works from plain values, and
 * refresh feeds it the session's current state and applies the result. Session signals and
 * language changes lead to refresh, so the constructor only creates empty widgets and connects
 * them. The session is held by reference and must outlive the view.
 */
#include "account/views/pages/account_deletion_status_view.h"

#include "account/session/account_session.h"
#include "account/views/style/account_font.h"
#include "core/launch.h"
#include "foundation/controls/tolm_button_style.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_format.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/app_theme.h"

#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace brimvale {
namespace {

QLabel* wrapping(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

// Locale and time zone are parameters, so the formatted date does not depend on the machine's
// settings unless the caller passes those. The title, body, message and button are each chosen
// from their own argument, with no check that the arguments agree.
AccountDeletionStatusTexts AccountDeletionStatusTexts::make(
    bool awaitingConfirmation, const std::optional<AccountDeletionReceipt>& receipt,
    const std::optional<QString>& deletionMessage, bool acceptedDeletion, const QLocale& locale,
    const QTimeZone& zone) {
    AccountDeletionStatusTexts texts;
    texts.title = awaitingConfirmation ? Localizer::tr("Awaiting confirmation")
                                       : Localizer::tr("Account deletion accepted");
    // A receipt gives two body lines, the second depending on whether the data is already gone; no
    // receipt gives a single line.
    if (receipt) {
        texts.body << Localizer::tr("Account access and device permissions have been revoked.");
        if (receipt->personalDataRemoved) {
            texts.body << Localizer::tr("Personal account and device data have been removed.");
        } else {
            // The receipt counts seconds since the epoch while Qt wants milliseconds: 86400
            // becomes 86400000, which is midnight one day after the epoch in UTC. Multiplying
            // before the conversion keeps any fraction of a second.
            const QDateTime when =
                QDateTime::fromMSecsSinceEpoch(qint64(receipt->personalDataDeleteBy * 1000), zone);
            texts.body << Localizer::tr("Personal account and device data are scheduled for removal by %@.",
                                        locale.toString(when, QLocale::ShortFormat));
        }
    } else {
        texts.body << Localizer::tr(
            "Connections on this device are closed. The service has not yet confirmed the deletion result.");
    }
    if (deletionMessage) {
        texts.message = localizedStringForAppLanguage(*deletionMessage);
    }
    // Only the wording differs; a click makes the same session call under either label.
    texts.button =
        acceptedDeletion ? Localizer::tr("Finish local cleanup") : Localizer::tr("Check deletion status");
    return texts;
}

AccountDeletionStatusView::AccountDeletionStatusView(AccountSession& account, QWidget* parent)
    : QWidget(parent), account_(account) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    title_ = wrapping(this);
    title_->setObjectName(QStringLiteral("account-deletion-status"));
    title_->setFont(accountFont(13, QFont::DemiBold));
    layout->addWidget(title_);
    body_ = new QVBoxLayout;
    body_->setSpacing(12);
    layout->addLayout(body_);
    message_ = wrapping(this);
    message_->setStyleSheet(QStringLiteral("color: #FF3B30;"));
    layout->addWidget(message_);
    button_ = new TolmButton(QString(), false, this);
    layout->addWidget(button_, 0, Qt::AlignLeft);
    // The click handler changes no widget and drops exceptions. What the user sees afterwards
    // comes from the two signals connected below.
    connect(button_, &QPushButton::clicked, this,
            [this] { launch(account_.refreshDeletionStatus(), [](std::exception_ptr) {}); });
    connect(&account_, &AccountSession::deletionStateChanged, this, &AccountDeletionStatusView::refresh);
    connect(&account_, &AccountSession::busyChanged, this, &AccountDeletionStatusView::refresh);
    refresh();
}

void AccountDeletionStatusView::refresh() {
    texts_ = AccountDeletionStatusTexts::make(
        account_.deletionAwaitingConfirmation(), account_.deletionReceipt(), account_.deletionMessage(),
        account_.deletionAccepted(), QLocale::system(), QTimeZone::systemTimeZone());
    title_->setText(texts_.title);
    // Taking an item hands over the layout item, and deleting that does not delete its label, so
    // both are deleted. The labels are children of this view and would otherwise stay on screen
    // under the new ones. The loop ends when takeAt returns null, which also covers the empty
    // layout of the first run.
    while (QLayoutItem* item = body_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& line : texts_.body) {
        auto* label = wrapping(this);
        label->setText(line);
        body_->addWidget(label);
    }
    message_->setText(texts_.message.value_or(QString()));
    // Hidden when there is no message, so that the empty label takes no room in the layout.
    message_->setVisible(texts_.message.has_value());
    button_->setText(texts_.button);
    // Disabled while the session is busy; the busyChanged connection brings control back here to
    // enable it again.
    button_->setEnabled(!account_.busy());
}

void AccountDeletionStatusView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // A pen of width 1 is centred on its path, so the half-pixel inset keeps the whole border
    // inside the widget: at width 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to
    // 100.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    // Filled before the outline is drawn, otherwise the fill would cover the inner half of the
    // border.
    painter.fillPath(shape, AppTheme::cardBackground.resolved());
    QColor stroke = palette().color(QPalette::WindowText);
    stroke.setAlphaF(0.1F);
    painter.setPen(QPen(stroke, 1));
    painter.drawPath(shape);
}

void AccountDeletionStatusView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A refresh is enough here, because every text in the view is set there and none in the
    // constructor.
    if (event->type() == QEvent::LanguageChange) {
        refresh();
    }
}

}  // namespace brimvale
