/*
 * Reduces a failed run of the container tool to one line fit for display, and builds the errors
 * for runs that gave no result at all.
 */
#include "containers/tool/container_command_result.h"

#include "containers/tool/container_command_text.h"
#include "foundation/localization/localizer.h"

#include <QRegularExpression>

namespace brimvale {

using namespace container_cli;

namespace {

bool startsWithErrorPrefix(const QString& line) {
    return line.startsWith(QLatin1String("error:"), Qt::CaseInsensitive);
}


}  // namespace

QString ContainerCommandResult::failureText() const {
    QString text = standardError.trimmed();
    if (text.isEmpty()) {
        text = standardOutput.trimmed();
    }
    // Escapes must go before the lines are examined: a colour sequence in front of "error:" would
    // hide the prefix from the test.
    if (text.contains(QChar(0x1b))) {
        text = stripTerminalEscapes(text);
    }
    QStringList lines;
    // A carriage return alone also ends a line: progress output redraws with it.
    for (const QString& raw : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const QString line = trimmedBlanks(raw);
        if (!line.isEmpty()) {
            lines.append(line);
        }
    }
    if (lines.isEmpty()) {
        return {};
    }
    QString chosen = lines.last();
    // Searched from the end, so "error: a", "error: b", "see help" gives "b"; without a prefixed
    // line the last line stands.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (startsWithErrorPrefix(*it)) {
            chosen = *it;
            break;
        }
    }
    if (startsWithErrorPrefix(chosen)) {
        // Six is the length of "error:". Removing it before the cut leaves all 600 characters for
        // the message.
        chosen = trimmedBlanks(chosen.mid(6));
    }
    return chosen.left(600);
}

// Private in the class, so the two factories below are the way to make one and each kind keeps its
// own message.
ContainerCLIError::ContainerCLIError(Kind kind, QString message) : Error(std::move(message)), kind_(kind) {}

ContainerCLIError ContainerCLIError::launch(const QString& reason) {
    return {Kind::launch, Localizer::tr("Could not run the container tool: %@", reason)};
}

ContainerCLIError ContainerCLIError::timedOut() {
    return {Kind::timedOut, Localizer::tr("The container tool did not answer in time.")};
}

}  // namespace brimvale
