/*
 * Runs ffprobe and ffmpeg as child processes and turns what they print into values a test can
 * compare; the order of the boxes is read from the file's bytes directly. Failures are recorded as
 * test failures with EXPECT, and the helpers still return a value, so a caller goes on with
 * whatever could be read.
 */
#pragma once

// What the recording tests read back from a movie, through FFmpeg's own tools. Included by test
// files only.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace brimvale::movie_probe {

// Runs one of FFmpeg's tools and gives its output (standard output, else standard error).
inline QString runTool(const QString& program, const QStringList& arguments, bool wantErrors = false) {
    // Blocks until the tool ends, for at most 120 seconds.
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
    // The text after << is evaluated only when the check fails, so after a success the standard
    // error is still there for the return below.
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": "
                                     << process.readAllStandardError().toStdString();
    return QString::fromUtf8(wantErrors ? process.readAllStandardError() : process.readAllStandardOutput());
}

inline QJsonArray streamsOf(const QString& path) {
    const QString json =
        runTool(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_streams"),
                 QStringLiteral("-show_format"), QStringLiteral("-of"), QStringLiteral("json"), path});
    // Output that is no JSON ends as an empty array, not as an error.
    return QJsonDocument::fromJson(json.toUtf8()).object().value(QStringLiteral("streams")).toArray();
}

inline QStringList codecsOf(const QString& path) {
    QStringList codecs;
    for (const QJsonValue stream : streamsOf(path)) {
        codecs << stream.toObject().value(QStringLiteral("codec_name")).toString();
    }
    return codecs;
}

// The top-level boxes of an MPEG-4 file, in file order.
inline QStringList topLevelBoxes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QStringList boxes;
    qint64 at = 0;
    // A header takes 8 bytes: a big-endian size, which counts the header too, and a four-letter
    // type. The bytes 00 00 00 20 mean 32, so the next box starts 32 bytes further on.
    while (at + 8 <= bytes.size()) {
        const auto* header = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
        quint64 size =
            (quint64(header[0]) << 24) | (quint64(header[1]) << 16) | (quint64(header[2]) << 8) | header[3];
        // Size 1 says that the real size follows the type as 64 bits.
        if (size == 1 && at + 16 <= bytes.size()) {
            size = 0;
            for (int index = 8; index < 16; ++index) {
                size = (size << 8) | header[index];
            }
        }
        boxes << QString::fromLatin1(bytes.mid(at + 4, 4));
        // Size 0 marks a box that reaches to the end of the file, and no box is smaller than its
        // header. Stopping here also keeps the loop from standing still; the box's name is already
        // in the list.
        if (size < 8) {
            break;
        }
        at += static_cast<qint64>(size);
    }
    return boxes;
}

// The loudest sample of the first audio track between `from` and `to` seconds, in dBFS.
inline double maxVolume(const QString& path, double from, double to,
                        const QString& track = QStringLiteral("0:a:0")) {
    // volumedetect reports through ffmpeg's log, which goes to standard error, hence the final
    // `true`. The null output decodes the sound without writing a file. From 0.2 to 2.9 the filter
    // reads "atrim=0.2:2.9,volumedetect".
    const QString log =
        runTool(QStringLiteral("ffmpeg"),
                {QStringLiteral("-nostats"), QStringLiteral("-i"), path, QStringLiteral("-map"), track,
                 QStringLiteral("-af"), QStringLiteral("atrim=%1:%2,volumedetect").arg(from).arg(to),
                 QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")},
                true);
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("max_volume: (-?[0-9.]+|-inf) dB")).match(log);
    EXPECT_TRUE(match.hasMatch()) << log.toStdString();
    // Total silence becomes -200, a plain number below the limits the tests use. Without a match
    // the result is 0, but the check above has then already failed the test.
    return match.captured(1) == QStringLiteral("-inf") ? -200 : match.captured(1).toDouble();
}

}  // namespace brimvale::movie_probe
