#include "foundation/localization/peer_texts.h"

#include "foundation/localization/localized_string.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <vector>

namespace brimvale {
namespace {

struct Template {
    QString key;
    QRegularExpression pattern;
};

const std::vector<Template>& templates() {
    static const std::vector<Template> made = [] {
        std::vector<Template> list;
        for (const QString& key : peerTextTemplates()) {
            const qsizetype at = key.indexOf(QLatin1String("%1"));
            const QString pattern = QLatin1Char('^') + QRegularExpression::escape(key.left(at)) +
                                    QStringLiteral("(.+)") + QRegularExpression::escape(key.mid(at + 2)) +
                                    QLatin1Char('$');
            list.push_back(
                {key, QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption)});
        }
        return list;
    }();
    return made;
}

}  // namespace

QStringList peerTextTemplates() {
    static const char* const kTemplates[] = {
        QT_TRANSLATE_NOOP(
            "Localizable",
            "Could not open TCP port %1 for audio on the controlled Mac. Check the port and reconnect."),
        QT_TRANSLATE_NOOP(
            "Localizable",
            "“%1” could not be placed: a folder on its way on the receiving computer was replaced by a "
            "link or removed. Send the item again to receive it anew."),
        QT_TRANSLATE_NOOP(
            "Localizable",
            "Could not start remote control: another program is using port %1 on this computer. Quit "
            "that program, then turn remote control off and on again."),
        // The controller's own note when the host ends what it showed, with the host's name.
        QT_TRANSLATE_NOOP("Localizable", "%1 stopped sharing this content."),
        // The controller's own sentence when the host's user turns remote control off.
        QT_TRANSLATE_NOOP("Localizable", "%1 turned remote control off."),
        // A source the sender could not read, by its path in the batch.
        QT_TRANSLATE_NOOP("Localizable", "“%1” could not be sent: it could not be read on this computer."),
        QT_TRANSLATE_NOOP("Localizable", "“%1” could not be sent: it was moved or deleted on this computer."),
        QT_TRANSLATE_NOOP("Localizable", "“%1” could not be sent: this computer is not allowed to read it."),
    };
    QStringList keys;
    for (const char* key : kTemplates) {
        keys.push_back(QString::fromUtf8(key));
    }
    return keys;
}

QString localizedPeerText(const QString& text, const LocalizationBundle& bundle) {
    for (const Template& candidate : templates()) {
        const QRegularExpressionMatch match = candidate.pattern.match(text);
        if (match.hasMatch()) {
            // The value goes in as it is: never looked up, never read as a format.
            QString shown = localizedStringForAppLanguage(candidate.key, bundle);
            return shown.replace(QLatin1String("%1"), match.captured(1));
        }
    }
    return localizedStringForAppLanguage(text, bundle);
}

}  // namespace brimvale
