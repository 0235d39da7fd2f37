/*
 * Lets panel tests run against targets that record what they are asked to do and carry none of it
 * out. A test sets the public fields or calls a publishing method, which stores the new state and
 * then emits the matching signal, and the panel reads that state back through the overridden
 * getters. Requests from the panel end up in `calls` or a counter for the test to compare. The
 * free helpers make capture records, image files and optional pictures of a widget.
 */
#pragma once

// Stand-ins for the utilities coordinator as the panels see it. Included by test files only.

#include "utilities/panels/capture_actions_target.h"
#include "utilities/panels/recording_controls_target.h"
#include "utilities/panels/utilities_settings_target.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QStringList>
#include <QUuid>

#include <vector>

namespace brimvale::panel_test {

// Requests leave `items` untouched: a capture that was trashed or removed stays listed until the
// test publishes a list without it.
class FakeCaptures : public CaptureActionsTarget {
public:
    std::vector<UtilityCaptureItem> captureItems() const override { return items; }
    std::optional<QString> captureOwner() const override { return owner; }
    // Each entry is a verb, a space and the id as QUuid::toString() writes it, braces included, so
    // tests build the expected text with the same call.
    void openCapture(const UtilityCaptureItem& item) override { calls << QStringLiteral("open ") + item.id.toString(); }
    void copyCapture(const UtilityCaptureItem& item) override { calls << QStringLiteral("copy ") + item.id.toString(); }
    bool annotateCapture(const UtilityCaptureItem& item) override {
        calls << QStringLiteral("annotate ") + item.id.toString();
        return annotateOpens;
    }
    void saveCaptureAs(const UtilityCaptureItem& item) override { calls << QStringLiteral("saveAs ") + item.id.toString(); }
    void revealCapture(const UtilityCaptureItem& item) override { calls << QStringLiteral("reveal ") + item.id.toString(); }
    void removeMissingRecord(const UtilityCaptureItem& item) override {
        calls << QStringLiteral("removeMissing ") + item.id.toString();
    }
    // The item is taken by value so that the coroutine keeps its own copy. A QCoro task starts at
    // the call, so the entry is logged even if nobody awaits the result.
    QCoro::Task<bool> moveCaptureToTrash(UtilityCaptureItem item) override {
        calls << QStringLiteral("trash ") + item.id.toString();
        const bool moved = trashSucceeds;
        co_return moved;
    }
    // The label belongs to `parent`, and its object name lets a test find it inside the sheet. The
    // kind is ignored.
    QWidget* makeHistoryList(UtilityMediaKind, QWidget* parent) override {
        auto* list = new QLabel(QStringLiteral("history"), parent);
        list->setObjectName(QStringLiteral("fakeHistoryList"));
        return list;
    }

    // Items and owner are both replaced before the signal, because slots read them back while it
    // is being emitted. Leaving out `newOwner` keeps the usual owner; another value or nullopt
    // plays a change of account.
    void publish(std::vector<UtilityCaptureItem> entries, std::optional<QString> newOwner = QStringLiteral("owner")) {
        items = std::move(entries);
        owner = std::move(newOwner);
        Q_EMIT capturesChanged();
    }

    std::vector<UtilityCaptureItem> items;
    std::optional<QString> owner = QStringLiteral("owner");
    QStringList calls;
    bool annotateOpens = true;
    bool trashSucceeds = true;
};

class FakeRecording : public RecordingControlsTarget {
public:
    RecordingPhase recordingPhase() const override { return phase; }
    double recordingElapsed() const override { return elapsed; }
    void pauseOrResumeRecording() override { calls << QStringLiteral("pauseOrResume"); }
    void finishRecording(bool discard) override { calls << (discard ? QStringLiteral("discard") : QStringLiteral("stop")); }

    // Phase and time change together before the single signal, so a slot never sees the new phase
    // with the old time. The pause and finish requests above change neither.
    void set(RecordingPhase newPhase, double seconds) {
        phase = newPhase;
        elapsed = seconds;
        Q_EMIT recordingStateChanged();
    }

    RecordingPhase phase = RecordingPhase::idle;
    double elapsed = 0;
    QStringList calls;
};

class FakeSettingsTarget : public UtilitiesSettingsTarget {
public:
    void chooseStorageFolder() override { ++chooserOpened; }
    QStringList shortcutErrors() const override { return errors; }
    void setErrors(QStringList messages) {
        errors = std::move(messages);
        Q_EMIT shortcutErrorsChanged();
    }
    int chooserOpened = 0;
    QStringList errors;
};

// A capture whose file is `path` (which may not exist).
inline UtilityCaptureItem captureAt(const QString& path, UtilityMediaKind kind = UtilityMediaKind::screenshot,
                                    std::optional<double> duration = std::nullopt) {
    UtilityCaptureItem item;
    // A new id each time keeps two captures of the same path distinct.
    item.id = QUuid::createUuid();
    item.kind = kind;
    item.url = QUrl::fromLocalFile(path);
    item.duration = duration;
    item.createdAt = QDateTime::currentDateTimeUtc();
    return item;
}

// A PNG of `size` in one colour, written to `path`.
inline void writeImage(const QString& path, QSize size, QColor color = QColor(0x2F, 0x80, 0xED)) {
    // A new QImage holds undefined pixels until it is filled. save() takes the format from the
    // suffix, so `path` has to end in .png.
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    image.save(path);
}

// With BRIMVALE_SCREENSHOT_DIR set, the widget is saved there for a person to look at.
inline void saveScreenshot(QWidget& widget, const char* name) {
    // An unset or empty variable makes this a no-op. Otherwise the name "dock" ends up as dock.png
    // in that folder, replacing an earlier picture.
    if (const QByteArray folder = qgetenv("BRIMVALE_SCREENSHOT_DIR"); !folder.isEmpty()) {
        // Layouts settle on posted events: take the picture once they have.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        widget.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    }
}

}  // namespace brimvale::panel_test
