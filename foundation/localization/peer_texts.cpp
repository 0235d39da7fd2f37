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
    // The number of each value in the order the values stand in the English sentence.
    std::vector<int> order;
};

const QRegularExpression& valueMarker() {
    static const QRegularExpression marker(QStringLiteral("%([1-9])"));
    return marker;
}

const std::vector<Template>& templates() {
    static const std::vector<Template> made = [] {
        std::vector<Template> list;
        for (const QString& key : peerTextTemplates()) {
            Template parsed{key, {}, {}};
            QString pattern = QStringLiteral("^");
            qsizetype from = 0;
            QRegularExpressionMatchIterator markers = valueMarker().globalMatch(key);
            while (markers.hasNext()) {
                const QRegularExpressionMatch marker = markers.next();
                pattern += QRegularExpression::escape(key.mid(from, marker.capturedStart() - from)) +
                           QStringLiteral("(.+)");
                parsed.order.push_back(marker.captured(1).toInt());
                from = marker.capturedEnd();
            }
            pattern += QRegularExpression::escape(key.mid(from)) + QLatin1Char('$');
            parsed.pattern = QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption);
            list.push_back(std::move(parsed));
        }
        return list;
    }();
    return made;
}

// `shown` with each "%n" replaced by the n-th value, in one pass: a value is never read again.
QString filledIn(const QString& shown, const std::vector<QString>& values) {
    QString filled;
    qsizetype from = 0;
    QRegularExpressionMatchIterator markers = valueMarker().globalMatch(shown);
    while (markers.hasNext()) {
        const QRegularExpressionMatch marker = markers.next();
        const auto number = static_cast<size_t>(marker.captured(1).toInt());
        filled += shown.mid(from, marker.capturedStart() - from);
        filled += number <= values.size() ? values[number - 1] : marker.captured();
        from = marker.capturedEnd();
    }
    return filled + shown.mid(from);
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
        // A batch refused before it starts, by the path of the item that cannot go.
        QT_TRANSLATE_NOOP("Localizable", "Cannot send links or app packages: %1"),
        QT_TRANSLATE_NOOP("Localizable", "Files cannot exceed 2 GB: %1"),
        // A step of a transfer that failed, by the item's path in the transfer; the system's reason
        // after it. The forms with a reason come first: the shorter form would take it in its item.
        QT_TRANSLATE_NOOP("Localizable", "This computer has no space left for \"%1\"."),
        QT_TRANSLATE_NOOP("Localizable", "The other device has no space left for \"%1\"."),
        QT_TRANSLATE_NOOP("Localizable", "The other device could not save \"%1\" (%2)."),
        QT_TRANSLATE_NOOP("Localizable", "The other device could not read \"%1\" (%2)."),
        QT_TRANSLATE_NOOP("Localizable", "The other device could not save \"%1\"."),
        QT_TRANSLATE_NOOP("Localizable", "The other device could not read \"%1\"."),
        QT_TRANSLATE_NOOP("Localizable", "The other device could not save the transfer (%1)."),
        QT_TRANSLATE_NOOP("Localizable", "The other device could not read the transfer (%1)."),
        // A file-system step of the transfer engine the system refused, by the item's path and
        // the system's reason; both computers show it, as the engine sends its refusals on.
        QT_TRANSLATE_NOOP("Localizable", "The file \"%1\" could not be read (%2)."),
        QT_TRANSLATE_NOOP("Localizable", "The file \"%1\" could not be written (%2)."),
        QT_TRANSLATE_NOOP("Localizable", "The file \"%1\" could not be removed (%2)."),
        QT_TRANSLATE_NOOP("Localizable", "The file \"%1\" could not be moved into place (%2)."),
        QT_TRANSLATE_NOOP("Localizable", "The folder of the file \"%1\" could not be synced (%2)."),
        QT_TRANSLATE_NOOP("Localizable", "The folder \"%1\" could not be created (%2)."),
        QT_TRANSLATE_NOOP("Localizable", "The folder \"%1\" could not be read (%2)."),
        QT_TRANSLATE_NOOP("Localizable", "The folder \"%1\" could not be removed (%2)."),
        QT_TRANSLATE_NOOP("Localizable", "The item \"%1\" could not be deleted (%2)."),
        QT_TRANSLATE_NOOP("Localizable", "The item \"%1\" could not be read (%2)."),
        QT_TRANSLATE_NOOP("Localizable", "The item \"%1\" could not be written (%2)."),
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
            // The values go in as they are: never looked up, never read as a format.
            std::vector<QString> values(candidate.order.size());
            for (size_t i = 0; i < candidate.order.size(); ++i) {
                const auto number = static_cast<size_t>(candidate.order[i]);
                if (number <= values.size()) {
                    values[number - 1] = match.captured(static_cast<int>(i) + 1);
                }
            }
            return filledIn(localizedStringForAppLanguage(candidate.key, bundle), values);
        }
    }
    return localizedStringForAppLanguage(text, bundle);
}

}  // namespace brimvale
