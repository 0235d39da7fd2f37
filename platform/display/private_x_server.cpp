/*
 * Starts an X server as a child process, learns its display number from its standard output, and
 * ends it with the object. The constructor returns only once that number has arrived and, for the
 * dummy driver, the screen has been given its size through xrandr. Logs go to a temporary folder,
 * from which log() reads them back for error messages. The xrandr method depends on displayName_,
 * so it is usable only after the number is known.
 */
#include "platform/display/private_x_server.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <stdexcept>

namespace brimvale {

namespace {

// The mode DUMMY0 shows the screen in, as `xrandr --newmode` takes it: 60 pictures a second with
// short blanking.
QStringList modeLine(const QString& name, QSize size) {
    const int width = size.width();
    const int height = size.height();
    // Blanking is 2.84 % of the height rounded up, and at least 14 lines. For 1920x1080 that is 31
    // lines, so 1111 in total; with 2080 pixels a line and 60 pictures a second the clock is
    // 138.653 MHz.
    const int vtotal = height + std::max(14, (height * 284 + 9999) / 10000);
    const int htotal = width + 160;
    const double clockMHz = htotal * static_cast<double>(vtotal) * 60 / 1e6;
    // Horizontal sync starts 48 pixels after the picture and lasts 32; vertical sync starts 3
    // lines after it and lasts 5.
    return {QStringLiteral("--newmode"),       name,
            QString::number(clockMHz, 'f', 3), QString::number(width),
            QString::number(width + 48),       QString::number(width + 80),
            QString::number(htotal),           QString::number(height),
            QString::number(height + 3),       QString::number(height + 8),
            QString::number(vtotal),           QStringLiteral("+hsync"),
            QStringLiteral("-vsync")};
}

}  // namespace

PrivateXServer::PrivateXServer(Kind kind, QSize size) : kind_(kind) {
    const QString sizeText = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    QStringList arguments;
    if (kind == Kind::xvfb) {
        process_.setProgram(QStandardPaths::findExecutable(QStringLiteral("Xvfb")));
        arguments = {QStringLiteral("-screen"), QStringLiteral("0"), sizeText + QStringLiteral("x24")};
    } else {
        process_.setProgram(QStandardPaths::findExecutable(QStringLiteral("Xorg")));
        arguments = {QStringLiteral("-config"), QStringLiteral(BRIMVALE_DUMMY_XORG_CONFIG),
                     QStringLiteral("-logfile"), folder_.filePath(QStringLiteral("xorg.log"))};
    }
    // findExecutable gives an empty path when the program is not in PATH.
    if (process_.program().isEmpty() || !folder_.isValid()) {
        throw std::runtime_error("the X server is not installed");
    }
    // The server writes its display number to standard output once it takes connections.
    process_.setArguments(arguments + QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                  QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                  QStringLiteral("-noreset")});
    // Standard output must carry nothing but the display number, or the parse below fails;
    // messages go to a file that log() can read.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.setStandardErrorFile(folder_.filePath(QStringLiteral("stderr.log")));
    process_.start();
    QByteArray output;
    const QDeadlineTimer deadline(std::chrono::seconds(60));
    // The number may arrive in pieces, so only the newline proves it whole: "1" could be the start
    // of "12". The 60 seconds cover all rounds together, and the wait also ends when the server
    // exits.
    while (!output.contains('\n') && !deadline.hasExpired() &&
           process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
        output += process_.readAllStandardOutput();
    }
    bool isNumber = false;
    const int display = output.trimmed().toInt(&isNumber);
    if (!isNumber) {
        // The destructor does not run after a throw here. The process_ member ends the child
        // itself, and it goes before folder_, which was declared earlier.
        throw std::runtime_error("the X server did not start: " + log().right(2000).toStdString());
    }
    displayName_ = ":" + QByteArray::number(display);
    // Xvfb took its size on the command line. Here the mode must exist before it can be added to
    // the output, and be added before the output can use it; the first failure stops the chain and
    // leaves its text in error.
    if (kind == Kind::dummyXorg) {
        const QString mode = QStringLiteral("screen-") + sizeText;
        QString error;
        if (!xrandr(modeLine(mode, size), nullptr, &error) ||
            !xrandr({QStringLiteral("--addmode"), QStringLiteral("DUMMY0"), mode}, nullptr, &error) ||
            !xrandr({QStringLiteral("--output"), QStringLiteral("DUMMY0"), QStringLiteral("--mode"), mode,
                     QStringLiteral("--pos"), QStringLiteral("0x0"), QStringLiteral("--fb"), sizeText},
                    nullptr, &error)) {
            throw std::runtime_error("the dummy screen could not be set: " + error.toStdString());
        }
    }
}

PrivateXServer::~PrivateXServer() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        // The server gets ten seconds to leave by itself before it is killed.
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
}

QString PrivateXServer::log() const {
    QString text;
    for (const char* name : {"stderr.log", "xorg.log"}) {
        QFile file(folder_.filePath(QLatin1String(name)));
        // Xvfb is given no log file, so a file that cannot be opened is simply left out.
        if (file.open(QIODevice::ReadOnly)) {
            text += QString::fromUtf8(file.readAll());
        }
    }
    return text;
}

bool PrivateXServer::xrandr(const QStringList& arguments, QString* output, QString* error) const {
    QProcess tool;
    // The rest of the environment is kept, so xrandr is still found through PATH; only DISPLAY is
    // pointed at this server.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(displayName_));
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xrandr"), arguments);
    // waitForFinished is also false when the program could not be started, so a missing xrandr
    // counts as a failure.
    const bool done =
        tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    if (output != nullptr) {
        *output = QString::fromUtf8(tool.readAllStandardOutput());
    }
    // The text is filled in on success too, so the return value alone tells whether the run
    // failed.
    if (error != nullptr) {
        *error = QStringLiteral("xrandr %1: %2")
                     .arg(arguments.join(u' '), QString::fromUtf8(tool.readAllStandardError()));
    }
    return done;
}

}  // namespace brimvale
