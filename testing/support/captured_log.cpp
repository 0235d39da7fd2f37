/*
 * Collects log messages in one list shared by the whole process, through a Qt message handler
 * installed for as long as a CapturedLog lives. The constructor empties the list and puts the
 * handler in place; readers get a copy taken under the same mutex that capture() holds while
 * adding.
 */
#include "testing/support/captured_log.h"

#include <QLoggingCategory>

#include <mutex>

namespace brimvale::testing {
namespace {

std::mutex& lock() {
    static std::mutex mutex;
    return mutex;
}

QStringList& captured() {
    static QStringList lines;
    return lines;
}

QtMessageHandler& previous() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

void capture(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    {
        std::scoped_lock guard(lock());
        captured().push_back(QString::fromLatin1(context.category != nullptr ? context.category : "default") +
                             QStringLiteral(": ") + message);
    }
    // Debug lines are caught but not passed on, so switching on the debug categories does not
    // flood the earlier handler's output.
    if (previous() != nullptr && type != QtDebugMsg) {
        previous()(type, context, message);
    }
}

}  // namespace

CapturedLog::CapturedLog() {
    {
        std::scoped_lock guard(lock());
        captured().clear();
    }
    previous() = qInstallMessageHandler(&capture);
    QLoggingCategory::setFilterRules(QStringLiteral("brimvale.*=true"));
}

CapturedLog::~CapturedLog() {
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous());
    // Cleared only after the line above has used it: a null handler there would install Qt's
    // default one.
    previous() = nullptr;
}

QStringList CapturedLog::lines() const {
    std::scoped_lock guard(lock());
    return captured();
}

bool CapturedLog::catchesDebugLines() const {
    static const QLoggingCategory probe("brimvale.CapturedLogProbe");
    qCDebug(probe) << "captured-log probe";
    return !linesWith(QStringLiteral("captured-log probe")).isEmpty();
}

QStringList CapturedLog::linesWith(const QString& needle) const {
    QStringList found;
    for (const QString& line : lines()) {
        if (line.contains(needle)) {
            found.push_back(line);
        }
    }
    return found;
}

}  // namespace brimvale::testing
