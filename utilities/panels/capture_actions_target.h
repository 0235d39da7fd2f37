#pragma once

#include "utilities/model/utility_capture_item.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

class QWidget;

namespace brimvale {

// The coordinator's actions on saved captures, and the capture history they act on, as the
// floating preview and the recent captures strip use them. Each action checks the owner and the
// file itself and reports its failure in the coordinator's message ("File unavailable").
class CaptureActionsTarget : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The history's entries in the order the strip shows them, and whose history it is.
    virtual std::vector<UtilityCaptureItem> captureItems() const = 0;
    virtual std::optional<QString> captureOwner() const = 0;

    virtual void openCapture(const UtilityCaptureItem& item) = 0;
    virtual void copyCapture(const UtilityCaptureItem& item) = 0;
    // True when the annotation editor opened.
    virtual bool annotateCapture(const UtilityCaptureItem& item) = 0;
    virtual void saveCaptureAs(const UtilityCaptureItem& item) = 0;
    virtual void revealCapture(const UtilityCaptureItem& item) = 0;
    virtual void removeMissingRecord(const UtilityCaptureItem& item) = 0;
    // True when the file went to the trash.
    virtual QCoro::Task<bool> moveCaptureToTrash(UtilityCaptureItem item) = 0;

    // The full history list of one kind, for the strip's "View all" sheet.
    virtual QWidget* makeHistoryList(UtilityMediaKind kind, QWidget* parent) = 0;

Q_SIGNALS:
    // The entries or their owner changed.
    void capturesChanged();
};

}  // namespace brimvale
