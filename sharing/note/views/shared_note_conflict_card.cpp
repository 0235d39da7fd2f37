#include "sharing/note/views/shared_note_conflict_card.h"

#include "foundation/controls/tolm_button_style.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/app_theme.h"

#include <QClipboard>
#include <QDateTime>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brimvale {

QString SharedNoteConflictCard::details(const SharedNoteDocument& document, const QDateTime& now) {
    const double kilobytes = static_cast<double>(document.text.toUtf8().size()) / 1024.0;
    QString line = QString::asprintf("%.1f", kilobytes) + QStringLiteral(" KB");
    if (document.savedAt >= 1) {
        QDateTime saved = QDateTime::fromMSecsSinceEpoch(document.savedAt);
        if (saved > now) {
            saved = now;  // a clock ahead of ours shows as now
        }
        const QLocale locale;
        const QString time = saved.date() == now.date() ? locale.toString(saved.time(), QLocale::ShortFormat)
                                                        : locale.toString(saved, QLocale::ShortFormat);
        line += QStringLiteral(" · ") + time;
    }
    return line;
}

SharedNoteConflictCard::SharedNoteConflictCard(Side side, const SharedNoteDocument& document,
                                               const QString& peerName, QWidget* parent)
    : QFrame(parent) {
    const bool local = side == Side::local;
    setObjectName(local ? QStringLiteral("sharedNoteLocalCard") : QStringLiteral("sharedNoteRemoteCard"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AppTheme::cardBackground.resolved());
    setPalette(palette);
    setFrameShape(QFrame::StyledPanel);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new QLabel(local ? localizedStringForAppLanguage(QStringLiteral("This device")) : peerName);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    titles->addWidget(title);
    auto* detail = new QLabel(details(document, QDateTime::currentDateTime()));
    QPalette secondary = detail->palette();
    secondary.setColor(QPalette::WindowText, AppTheme::secondaryText.resolved());
    detail->setPalette(secondary);
    titles->addWidget(detail);
    header->addLayout(titles);
    header->addStretch(1);
    auto* copy = new QPushButton(Localizer::tr("Copy"));
    copy->setObjectName(local ? QStringLiteral("sharedNoteCopyLocal")
                              : QStringLiteral("sharedNoteCopyRemote"));
    copy->setFlat(true);
    const QString text = document.text;
    connect(copy, &QPushButton::clicked, this, [text] { QGuiApplication::clipboard()->setText(text); });
    header->addWidget(copy);
    column->addLayout(header);

    text_ = new QPlainTextEdit(document.text);
    text_->setReadOnly(true);
    text_->setObjectName(local ? QStringLiteral("sharedNoteLocalText")
                               : QStringLiteral("sharedNoteRemoteText"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSize(10);
    text_->setFont(mono);
    column->addWidget(text_, 1);

    const QString keepTitle = local ? Localizer::tr("Keep this device") : Localizer::tr("Keep %@", peerName);
    auto* keep = new TolmButton(keepTitle, true);
    keep->setObjectName(local ? QStringLiteral("sharedNoteKeepLocal")
                              : QStringLiteral("sharedNoteKeepRemote"));
    keep->setMinimumHeight(30);
    keep->setToolTip(keepTitle);
    connect(keep, &QPushButton::clicked, this, &SharedNoteConflictCard::keep);
    column->addWidget(keep);
}

void SharedNoteConflictCard::setTextHeightRange(int minimum, int maximum) {
    text_->setMinimumHeight(minimum);
    text_->setMaximumHeight(maximum);
}

}  // namespace brimvale
