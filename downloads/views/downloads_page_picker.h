#pragma once

#include "downloads/web/web_page_resource.h"
#include "tasks/board/tasks_sheet.h"

#include <QSet>
#include <QUrl>
#include <QUuid>

#include <set>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QHBoxLayout;

namespace brimvale {

class DownloadsModel;
class TasksButton;
class TasksSearchField;

// The question of a scanned page: which of the files it links to to download. Kind chips and a
// filter narrow the list; only ticked files that are shown count. The page's own HTML can be
// saved, or the link handed to the video extractor. The kinds shown, the filter and the ticks are
// the sheet's own; everything else is read from the model on every change.
class DownloadsPagePicker : public TasksSheet {
    Q_OBJECT

public:
    DownloadsPagePicker(DownloadsModel& model, const QUuid& id, QWidget* parent = nullptr);

    const QUuid& entry() const { return id_; }
    // Whether a found file passes the filter text: words must all occur in its name, link text
    // or address; tokens starting with "." are alternative extensions of its address path.
    static bool matches(const WebPageResource& resource, const QString& query);

    std::vector<WebPageResource> visibleResources() const;
    std::vector<WebPageResource> chosenResources() const;
    void toggleKind(WebPageResourceKind kind);
    void selectAll();
    void selectNone();
    void setTicked(const QUrl& url, bool ticked);
    void setQuery(const QString& query);
    void download();

private:
    void refresh();
    void rebuildList();
    void refreshCounters();

    DownloadsModel& model_;
    QUuid id_;
    std::set<WebPageResourceKind> kinds_;
    QString query_;
    QSet<QUrl> selected_;
    bool filling_ = false;
    QLabel* pageTitle_;
    QLabel* pageAddress_;
    QWidget* chooser_;
    QHBoxLayout* chips_;
    TasksSearchField* filter_;
    QLabel* counter_;
    QTreeWidget* list_;
    QLabel* empty_;
    TasksButton* save_;
    TasksButton* download_;
};

}  // namespace brimvale
