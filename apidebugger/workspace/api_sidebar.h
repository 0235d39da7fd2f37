#pragma once

#include "apidebugger/engine/model/api_history.h"
#include "apidebugger/engine/model/api_request.h"

#include <QDateTime>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QTimer;
class QVBoxLayout;

namespace brimvale {

class ApiDebuggerModel;

// The left column: title and plus-menu, one filter for both lists, the saved requests (open,
// rename, duplicate, delete after asking) and the history (open in a new tab, delete, clear
// after asking).
class ApiSidebar : public QWidget {
    Q_OBJECT

public:
    ApiSidebar(ApiDebuggerModel& model, std::function<void()> importCurl, QWidget* parent = nullptr);

    void setFilter(const QString& filter);
    void beginRename(const QUuid& requestID);
    void askDelete(const QUuid& requestID);
    void askClearHistory();
    // Says each history row's date again as of `now`; a clock calls it while the sidebar shows, so
    // "3 min ago" does not stay as first drawn.
    void refreshDates(const QDateTime& now);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    QWidget* savedRow(const ApiRequest& request);
    QWidget* historyRow(const ApiHistoryEntry& entry);

    ApiDebuggerModel& model_;
    QLineEdit* filter_;
    QWidget* list_;
    QVBoxLayout* rows_;
    std::optional<QUuid> renaming_;
    QTimer* dateClock_;
};

}  // namespace brimvale
