#pragma once

#include "link/wire/git_values.h"

#include <QLocale>
#include <QString>
#include <QWidget>

#include <optional>

namespace brimvale {

// What the sync strip says, worked out from the branch's sync state alone, in the given locale.
struct GitSyncStripText {
    QString title;
    // "arrow.triangle.branch" when diverged, else "arrow.up.arrow.down".
    QString symbol;
    bool diverged = false;
    // "<ahead> to push · <behind> to pull"; absent without both counts or while unpublished.
    std::optional<QString> counts;
    // The fetch time, with the tracked upstream in front when there is one.
    QString detail;

    // `remote`: the repository is on another computer, whose app may be too old to tell.
    static GitSyncStripText make(const std::optional<GitSync>& sync, bool needsPublish, const QLocale& locale,
                                 bool remote = true);
};

// The small passive panel of the Git workspace that says how the current branch stands against
// its upstream: published, tracked, ahead, behind or diverged, which upstream, and when the
// repository was last fetched. One row when it fits, else two. Accessible name "gitSyncStatus".
class GitSyncStrip : public QWidget {
    Q_OBJECT

public:
    explicit GitSyncStrip(QWidget* parent = nullptr);

    void setState(const std::optional<GitSync>& sync, bool needsPublish, bool remote = true);
    const GitSyncStripText& text() const { return text_; }
    // Whether the current width shows everything on one row.
    bool singleRow() const { return fitsOneRow(width()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont textFont() const;
    QFont countsFont() const;
    int labelWidth() const;
    int countsWidth() const;
    int detailWidth() const;
    bool fitsOneRow(int width) const;
    void rebuild();

    std::optional<GitSync> sync_;
    bool needsPublish_ = false;
    bool remote_ = true;
    GitSyncStripText text_;
};

}  // namespace brimvale
