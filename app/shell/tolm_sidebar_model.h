#pragma once

#include "app/shell/tolm_sidebar_entries.h"
#include "utilities/model/utility_tool.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace brimvale {

// The main window's selection: the identifier of the section it shows. The content owns it; the
// sidebars write it and compare against it. `selectionChanged` fires after every real change
// with the old and the new value.
class TolmSelection : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString selection READ selection WRITE setSelection NOTIFY selectionChanged)

public:
    explicit TolmSelection(QObject* parent = nullptr);

    const QString& selection() const { return selection_; }
    void setSelection(const QString& selection);

Q_SIGNALS:
    void selectionChanged(const QString& from, const QString& to);

private:
    QString selection_ = QStringLiteral("control");
};

// What one sidebar shows and does, without widgets: its rows in order, which of them are
// selected, highlighted or need attention, the two group expansions (kept in the settings and
// shared by every sidebar), and the pointer's row in the compact rail.
class TolmSidebarModel : public QObject {
    Q_OBJECT

public:
    enum class RowKind { entry, groupHeader, tool };

    struct Row {
        QString id;
        const char* titleKey;
        WorkspaceGlyph glyph;
        RowKind kind;
        std::optional<ToolGroup> group;  // for headers and tools
        // The entry's whole name, for its tooltip and its accessible name, where the title it
        // shows is a shorter one; none where the two are the same.
        const char* nameKey = nullptr;

        bool nested() const { return kind == RowKind::tool; }
    };

    TolmSidebarModel(TolmSelection* selection, std::function<void()> openFiles, bool isCompact,
                     QObject* parent = nullptr);

    bool isCompact() const { return isCompact_; }
    QString selection() const;

    // The rows of the scrolling part, in order: the fixed entries, then each group's header and,
    // while it is expanded, its tools.
    std::vector<Row> scrollingRows() const;
    // The Account row, which stays below the scrolling part.
    static Row accountRow();

    bool officeExpanded() const;
    bool utilitiesExpanded() const;
    bool isExpanded(ToolGroup group) const;
    void setExpanded(ToolGroup group, bool expanded);
    void toggleExpanded(ToolGroup group);

    const QSet<QString>& attentionIDs() const { return attentionIDs_; }
    void setAttentionIDs(const QSet<QString>& ids);

    // The action of every row: "files" calls the open-files action and leaves the selection
    // alone; any other identifier becomes the selection.
    void activate(const QString& id);
    // Sets the selection unconditionally (the group header's title in the regular sidebar).
    void select(const QString& id);

    bool isSelected(const QString& id) const;
    bool isHighlighted(const QString& id) const;
    bool needsAttention(const QString& id) const { return attentionIDs_.contains(id); }
    // A group's header is highlighted while the group itself is selected, or while one of its
    // tools is and the group is collapsed (so no tool row can show it).
    bool isOfficeHighlighted() const;
    bool isUtilitiesHighlighted() const;

    // Compact rail only: the pointer entered or left a row. A late exit of a row the pointer has
    // already left for another one leaves the newer row alone.
    void hoverEntered(const QString& id);
    void hoverLeft(const QString& id);
    const std::optional<QString>& hoveredItem() const { return hoveredItem_; }

Q_SIGNALS:
    // Anything a row draws changed: selection, expansion, attention.
    void changed();
    // The row already selected was chosen again: its section goes back to its first page.
    void chosenAgain(const QString& id);
    // The set of rows changed (a group was expanded or collapsed).
    void rowsChanged();
    void hoveredItemChanged();

private:
    bool isGroupHighlighted(ToolGroup group) const;

    TolmSelection* selection_;
    std::function<void()> openFiles_;
    const bool isCompact_;
    QSet<QString> attentionIDs_;
    std::optional<QString> hoveredItem_;
};

// Tells every sidebar that a group's expansion setting changed, so that the regular sidebar and
// the compact rail (and any other window) agree.
class TolmSidebarExpansion : public QObject {
    Q_OBJECT

public:
    static TolmSidebarExpansion& shared();

Q_SIGNALS:
    void expansionChanged();
};

}  // namespace brimvale
