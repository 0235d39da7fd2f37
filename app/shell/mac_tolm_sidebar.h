#pragma once

#include "app/shell/mac_tolm_sidebar_model.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace brimvale {

// One entry of the sidebar (or the title half of a group header): icon, title and attention
// dot, on the highlight while highlighted. Found by its object name, the identifier followed by
// "Navigation".
class MacTolmSidebarRow : public QAbstractButton {
    Q_OBJECT

public:
    // `withBackground` false for the title half of a regular group header, whose container
    // draws the shared highlight.
    MacTolmSidebarRow(MacTolmSidebarModel* model, MacTolmSidebarModel::Row row, bool withBackground,
                      QWidget* parent = nullptr);

    const MacTolmSidebarModel::Row& row() const { return row_; }
    // Whether the row shows its title (the regular sidebar) or only its icon (the compact rail).
    bool showsTitle() const { return !model_->isCompact(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Refreshes what the row tells assistive technology: selected, and "Choose version" while
    // it needs attention.
    void refreshState();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool nestedLayout() const { return row_.nested(); }

    MacTolmSidebarModel* model_;
    MacTolmSidebarModel::Row row_;
    bool withBackground_;
};

// The chevron beside a group header's title in the regular sidebar.
class MacTolmSidebarDisclosure : public QAbstractButton {
    Q_OBJECT

public:
    MacTolmSidebarDisclosure(MacTolmSidebarModel* model, MacToolGroup group, QWidget* parent = nullptr);

    MacToolGroup group() const { return group_; }
    void refreshState();
    QSize sizeHint() const override { return {32, 44}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MacTolmSidebarModel* model_;
    MacToolGroup group_;
};

// The sidebar: the fixed entries, the Office and Utilities groups in a scrolling column and the
// Account entry below it; titles and disclosure buttons in the regular mode, icons only with a
// floating label on hover in the compact rail.
class MacTolmSidebar : public QWidget {
    Q_OBJECT

public:
    // The floating label of the compact rail is a child of `overlayHost` (the content beside the
    // rail), so it can stand over the page.
    MacTolmSidebar(MacTolmSidebarModel* model, QWidget* overlayHost = nullptr, QWidget* parent = nullptr);

    MacTolmSidebarModel* model() const { return model_; }
    // The row of an identifier, when it is listed now.
    MacTolmSidebarRow* rowFor(const QString& id) const;
    MacTolmSidebarDisclosure* disclosureFor(MacToolGroup group) const;
    // The floating label while it shows, else null.
    QWidget* hoverLabel() const;

private:
    void rebuildRows();
    void refreshRows();
    void updateHoverLabel();
    QWidget* makeGroupHeader(const MacTolmSidebarModel::Row& row, QWidget* parent);

    MacTolmSidebarModel* model_;
    QPointer<QWidget> overlayHost_;
    QWidget* list_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    MacTolmSidebarRow* accountRow_ = nullptr;
    std::vector<QPointer<MacTolmSidebarRow>> rows_;
    std::vector<QPointer<MacTolmSidebarDisclosure>> disclosures_;
    QPointer<QWidget> hoverLabel_;
};

}  // namespace brimvale
