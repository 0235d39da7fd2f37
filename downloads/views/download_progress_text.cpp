/*
 * Turns an entry and its live figures into the words and the bar of a queue row. text() picks the
 * pieces by status and takes the figures from sizePiece(), rate() and duration(); byte counts go
 * through bytes(), so sizes are written one way throughout. Stored sentences take another path:
 * detail() recovers a sentence from plain text where it has to, and sentence() translates it and
 * rewrites the sizes englishDataSize() recognises. No result is kept between calls, so a new call
 * follows a change of language.
 */
#include "downloads/views/download_progress_text.h"

#include "core/sentence_format.h"
#include "downloads/errors/download_error.h"
#include "downloads/links/download_link.h"
#include "foundation/localization/app_language.h"
#include "foundation/localization/localized_data_size.h"
#include "foundation/localization/localized_sentence.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_palette.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace brimvale::DownloadProgressText {

namespace {

QString statusTitleText(DownloadStatus status) {
    return localizedStringForAppLanguage(statusTitle(status));
}

// With a known total the piece is "received of total", or the total alone once the entry is
// finished; without one it is what has arrived so far. It is empty when neither figure reaches 1,
// and the callers then leave the piece out.
std::optional<QString> sizePiece(const DownloadItem& item) {
    const bool finished = item.status == DownloadStatus::seeding || item.status == DownloadStatus::completed;
    std::optional<QString> piece;
    if (item.totalBytes && *item.totalBytes >= 1) {
        piece = finished ? bytes(*item.totalBytes)
                         : Localizer::tr("%@ of %@", bytes(item.receivedBytes), bytes(*item.totalBytes));
    } else if (item.receivedBytes >= 1) {
        piece = bytes(item.receivedBytes);
    }
    // Replaces a "0 of total" from above by the plain total, so a queued entry of 5 MB says just
    // its size. While downloading, the zero stays, as it shows that nothing has arrived yet.
    if (item.receivedBytes == 0 && item.totalBytes && *item.totalBytes >= 1 &&
        item.status != DownloadStatus::downloading) {
        piece = bytes(*item.totalBytes);
    }
    return piece;
}

QString rate(double bytesPerSecond) {
    // Fractions of a byte are cut off, not rounded: 1999.9 counts as 1999 bytes.
    return Localizer::tr("%@/s", bytes(std::int64_t(std::trunc(bytesPerSecond))));
}

}  // namespace

QString bytes(std::int64_t count) {
    return localizedDataSize(count);
}

QString sentence(const DownloadSentence& stored) {
    QStringList values;
    for (const DownloadSentenceValue& value : stored.values) {
        // A size an earlier version kept as English text ("216 bytes") is said as a size too.
        const std::optional<std::int64_t> size = value.bytes ? value.bytes : englishDataSize(value.text);
        values << (size ? bytes(*size) : value.text);
    }
    return localizedSentence(stored.format, values);
}

QString detail(const DownloadFailure& failure) {
    if (failure.detailSentence) {
        return sentence(*failure.detailSentence);
    }
    const QString text = failure.detail.value_or(QString());
    const std::optional<MatchedSentence> matched = matchSentence(text, downloadDetailFormats());
    if (!matched) {
        return text;
    }
    DownloadSentence found{matched->format, {}};
    for (const QString& value : matched->values) {
        // Only text survives here, so the byte count stays empty and sentence() tries to read a
        // size out of each value.
        found.values.push_back({value, std::nullopt});
    }
    return sentence(found);
}

QString name(const DownloadItem& item) {
    // The placeholder is stored in the entry as a fixed key, so it can be recognised and
    // translated anew at each call.
    if (item.name == QLatin1String(DownloadLink::kUnnamedMagnetName)) {
        return localizedStringForAppLanguage(item.name);
    }
    return item.name;
}

std::optional<std::int64_t> englishDataSize(const QString& text) {
    // What QLocale::c().formattedDataSize writes in SI units with one decimal: the same figure
    // comes back, written in another language.
    static const QRegularExpression kSize(QStringLiteral("^(\\d+(?:\\.\\d)?) (bytes?|kB|MB|GB|TB|PB|EB)$"));
    const QRegularExpressionMatch match = kSize.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    static const QStringList kUnits{QStringLiteral("bytes"), QStringLiteral("kB"), QStringLiteral("MB"),
                                    QStringLiteral("GB"),    QStringLiteral("TB"), QStringLiteral("PB"),
                                    QStringLiteral("EB")};
    // The index in kUnits is the power of 1000: "kB" is 1, "MB" is 2. The list has no singular, so
    // "byte" is set to 0 by hand. The pattern admits only these units, so indexOf() finds each of
    // them.
    const qsizetype power = match.captured(2) == QLatin1String("byte") ? 0 : kUnits.indexOf(match.captured(2));
    const bool whole = !match.captured(1).contains(u'.');
    // A byte cannot be split, so "1.5 bytes" is taken as ordinary text.
    if (power == 0 && !whole) {
        return std::nullopt;
    }
    // "32.8 kB" is 32.8 times 1000, so 32800. Rounding is needed because 32.8 has no exact binary
    // form and a plain cast could end one too low.
    return std::int64_t(std::llround(match.captured(1).toDouble() * std::pow(1000.0, double(power))));
}

QString duration(double seconds) {
    const bool hours = seconds >= 3600;
    // At least one second, so that 0.3 seconds left reads as 1 sec and not as 0.
    const qint64 whole = std::max<qint64>(1, qint64(std::llround(seconds)));
    QStringList parts;
    if (hours) {
        const qint64 h = whole / 3600;
        const qint64 m = (whole % 3600) / 60;
        parts << Localizer::tr("%lld hr", h);
        // 3725 seconds are 1 hr 2 min, the 5 seconds being dropped; 7200 are 2 hr alone.
        if (m > 0) {
            parts << Localizer::tr("%lld min", m);
        }
    } else {
        const qint64 m = whole / 60;
        const qint64 s = whole % 60;
        if (m > 0) {
            parts << Localizer::tr("%lld min", m);
        }
        // 75 seconds give 1 min 15 sec, and 60 give 1 min without a zero behind it.
        if (s > 0 || m == 0) {
            parts << Localizer::tr("%lld sec", s);
        }
    }
    return parts.join(QLatin1Char(' '));
}

QString text(const DownloadItem& item, const std::optional<DownloadLiveStats>& live) {
    QStringList pieces;
    const std::optional<QString> size = sizePiece(item);
    switch (item.status) {
    case DownloadStatus::needsInput:
        pieces << (item.kind == DownloadKind::webpage
                       ? Localizer::tr("Choose the files to download from this page.")
                       : Localizer::tr("Choose a format to download."));
        break;
    case DownloadStatus::downloading:
        // A retry takes the place of speed, time left, connections and peers; only the size is
        // kept beside it.
        if (live && live->retryingTry) {
            pieces << Localizer::tr("Retrying: try %d of %d", *live->retryingTry, live->maxTries.value_or(0));
            if (size) {
                pieces << *size;
            }
            break;
        }
        if (live && live->detail) {
            pieces << localizedStringForAppLanguage(*live->detail);
        }
        if (size) {
            pieces << *size;
        }
        // A speed below 1 would be cut to zero by rate(), so it is not shown.
        if (live && live->speed && *live->speed >= 1) {
            pieces << rate(*live->speed);
        }
        if (live && live->eta && *live->eta > 0) {
            pieces << Localizer::tr("%@ left", duration(*live->eta));
        }
        if (live && live->connections && *live->connections >= 2) {
            pieces << Localizer::tr("%d connections", *live->connections);
        }
        if (item.kind == DownloadKind::torrent && live && live->peers) {
            pieces << Localizer::tr("Peers: %d", *live->peers);
        }
        // Reached when neither a size nor a live figure is known, as at the very start of a
        // transfer.
        if (pieces.isEmpty()) {
            pieces << Localizer::tr("Starting…");
        }
        break;
    case DownloadStatus::processing:
        pieces << (live && live->detail ? localizedStringForAppLanguage(*live->detail) : Localizer::tr("Processing…"));
        if (size) {
            pieces << *size;
        }
        break;
    case DownloadStatus::seeding:
        pieces << Localizer::tr("Seeding");
        if (size) {
            pieces << *size;
        }
        if (live && live->uploadSpeed && *live->uploadSpeed >= 1) {
            pieces << Localizer::tr("Uploading %@/s",
                                    bytes(std::int64_t(std::trunc(*live->uploadSpeed))));
        }
        if (live && live->peers) {
            pieces << Localizer::tr("Peers: %d", *live->peers);
        }
        break;
    // No size here: the line has the title alone, even when part of the file has arrived.
    case DownloadStatus::failed:
        pieces << statusTitleText(item.status);
        break;
    // Queued, probing, paused, completed and cancelled entries end up here.
    default:
        pieces << statusTitleText(item.status);
        if (size) {
            pieces << *size;
        }
        break;
    }
    return pieces.join(QStringLiteral(" · "));
}

Bar bar(const DownloadItem& item) {
    // Tested before the byte counts, which tell nothing about how far the processing is; a full
    // bar would look finished.
    if (item.status == DownloadStatus::processing) {
        return {std::nullopt, tasksAccent};
    }
    std::optional<double> fraction;
    if (item.totalBytes && *item.totalBytes > 0) {
        const double value = double(item.receivedBytes) / double(*item.totalBytes);
        // More bytes than the stated total can arrive: 120 of 100 would be 1.2 and is held at 1.
        // Without a total the fraction stays empty, so the bar is indeterminate.
        fraction = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    }
    const bool waiting = item.status == DownloadStatus::queued || item.status == DownloadStatus::paused;
    return {fraction, waiting ? tasksAmber : tasksAccent};
}

bool showsBar(const DownloadItem& item) {
    if (item.status == DownloadStatus::downloading || item.status == DownloadStatus::processing) {
        return true;
    }
    // A waiting entry needs both figures: paused at 50 of 200 it keeps its bar at a quarter, while
    // one that has received nothing has no bar.
    return (item.status == DownloadStatus::queued || item.status == DownloadStatus::paused) &&
           item.receivedBytes >= 1 && item.totalBytes && *item.totalBytes >= 1;
}

}  // namespace brimvale::DownloadProgressText
