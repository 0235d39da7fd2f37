/*
 * Shows a status line with a check mark above a list of labels that explain why nothing is marked
 * as changed. setResult clears the inner layout, gets untranslated keys from the static messages,
 * and translates each one as it builds a label. The labels are the only record of what is on show,
 * so shownMessages reads the text back from them.
 */
#include "diff/text_diff_no_differences.h"

#include "diff/text_diff_status_label.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_font.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace brimvale {

TextDiffNoDifferences::TextDiffNoDifferences(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("textDiffNoDifferences"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(4);
    layout->addWidget(new TextDiffStatusLabel(QStringLiteral("checkmark.circle.fill"),
                                              Localizer::tr("No differences"), tasksGreen, 15, this),
                      0, Qt::AlignLeft);
    // Kept apart from the outer layout so that setResult can empty it without touching the status
    // label.
    messages_ = new QVBoxLayout();
    messages_->setSpacing(4);
    layout->addLayout(messages_);
}

QStringList TextDiffNoDifferences::messages(const TextDiffResult& result) {
    // An empty list is read as identical texts. A result with hunks has an empty list too, so this
    // is meant only for results without hunks.
    if (result.ignoredDifferences.empty()) {
        return {QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "The two texts are identical."))};
    }
    QStringList keys;
    for (const auto difference : result.ignoredDifferences) {
        switch (difference) {
            case TextDiffIgnoredDifference::options:
                keys << QStringLiteral(
                    QT_TRANSLATE_NOOP("Localizable", "Some differences are hidden by the current options."));
                break;
            case TextDiffIgnoredDifference::lineEndings:
                keys << QStringLiteral(QT_TRANSLATE_NOOP("Localizable", "Only the line endings differ."));
                break;
            case TextDiffIgnoredDifference::finalNewline:
                keys << QStringLiteral(
                    QT_TRANSLATE_NOOP("Localizable", "Only the line break at the end differs."));
                break;
        }
    }
    return keys;
}

void TextDiffNoDifferences::setResult(const TextDiffResult& result) {
    // takeAt gives up the layout item, but its widget is still a child of this one, so both are
    // deleted. It returns null once the layout is empty, which ends the loop.
    while (QLayoutItem* item = messages_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QStringList names;
    for (const QString& key : messages(result)) {
        auto* label = new QLabel(localizedStringForAppLanguage(key), this);
        label->setFont(tasksFont(13));
        label->setWordWrap(true);
        QPalette colors = label->palette();
        colors.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
        label->setPalette(colors);
        messages_->addWidget(label);
        names << label->text();
    }
    setAccessibleName(Localizer::tr("No differences") + QStringLiteral(". ") + names.join(QLatin1Char(' ')));
}

QStringList TextDiffNoDifferences::shownMessages() const {
    QStringList shown;
    for (int i = 0; i < messages_->count(); ++i) {
        if (auto* label = qobject_cast<QLabel*>(messages_->itemAt(i)->widget())) {
            shown << label->text();
        }
    }
    return shown;
}

}  // namespace brimvale
