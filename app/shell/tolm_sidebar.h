#pragma once

#include "app/shell/tolm_sidebar_model.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace brimvale {

// Where Up, Down, Home and End take the keyboard among the sidebar's entries.
enum class TolmSidebarStep { previous, next, first, last };

// One entry of the sidebar (or the title half of a group header): icon, title and attention
// dot, on the highlight while highlighted. Found by its object name, the identifier followed by
// "Navigation".
class TolmSidebarRow : public QAbstractButton {
    Q_OBJECT

public:
    // `withBackground` false for the title half of a regular group header, whose container
    // draws the shared highlight.
    TolmSidebarRow(TolmSidebarModel* model, TolmSidebarModel::Row row, bool withBackground,
                   QWidget* parent = nullptr);

    const TolmSidebarModel::Row& row() const { return row_; }
    // Whether the row shows its title (the regular sidebar) or only its icon (the compact rail).
    bool showsTitle() const { return !model_->isCompact(); }
    // The title the row shows; the entry's whole name, its tooltip and accessible name, where
    // that title is a shortening ("Keyboard & Mouse").
    QString title() const;
    QString name() const;
    // The title as the row draws it, cut with an ellipsis where the row is too narrow; empty in
    // the compact rail.
    QString shownTitle() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Refreshes what the row tells assistive technology: selected, and "Choose version" while
    // it needs attention.
    void refreshState();

Q_SIGNALS:
    // The row was chosen from the keyboard (Space, Return or Enter while it had the focus).
    void chosenWithKeyboard();
    // The row is being chosen with the mouse, before its page shows.
    void aboutToBeChosenWithMouse();
    // Up, Down, Home or End was pressed on the row.
    void stepRequested(TolmSidebarStep step);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Its name and tooltip follow a change of language, as its painted title does.
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Return and Enter choose the row as Space does; Up, Down, Home and End ask the sidebar for
    // another entry.
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool nestedLayout() const { return row_.nested(); }
    QRectF contentBox() const;
    QFont titleFont() const;
    QRectF titleBox() const;
    void dropStaleFocus();

    TolmSidebarModel* model_;
    TolmSidebarModel::Row row_;
    bool withBackground_;
    // Whether the press being answered is the mouse's: a click on the row that has the keyboard
    // is still a click.
    bool pressedWithMouse_ = false;
};

// The chevron beside a group header's title in the regular sidebar.
class TolmSidebarDisclosure : public QAbstractButton {
    Q_OBJECT

public:
    TolmSidebarDisclosure(TolmSidebarModel* model, ToolGroup group, QWidget* parent = nullptr);

    ToolGroup group() const { return group_; }
    void refreshState();
    QSize sizeHint() const override { return {32, 44}; }

Q_SIGNALS:
    // Up, Down, Home or End was pressed on the chevron.
    void stepRequested(TolmSidebarStep step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TolmSidebarModel* model_;
    ToolGroup group_;
};

// The sidebar: the fixed entries, the Office and Utilities groups in a scrolling column and the
// Account entry below it; titles and disclosure buttons in the regular mode, icons only with a
// floating label on hover in the compact rail.
class TolmSidebar : public QWidget {
    Q_OBJECT

public:
    // The floating label of the compact rail is a child of `overlayHost` (the content beside the
    // rail), so it can stand over the page.
    TolmSidebar(TolmSidebarModel* model, QWidget* overlayHost = nullptr, QWidget* parent = nullptr);

    TolmSidebarModel* model() const { return model_; }
    // The row of an identifier, when it is listed now.
    TolmSidebarRow* rowFor(const QString& id) const;
    TolmSidebarDisclosure* disclosureFor(ToolGroup group) const;
    // The floating label while it shows, else null.
    QWidget* hoverLabel() const;
    // The hint at the foot of the list that more entries lie below; shown only while they do.
    QWidget* moreBelowHint() const { return moreBelow_; }
    // The row that stands for the selection: its own, else its group's header, else the first.
    TolmSidebarRow* selectedRow() const;

Q_SIGNALS:
    // A row was chosen from the keyboard: the page it opened takes the focus.
    void pageChosenWithKeyboard();
    // A row is being chosen with the mouse, before the page it opens shows.
    void pageAboutToBeChosenWithMouse();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildRows();
    // Puts the rows, each group's chevron after its title, and Account last together in the
    // window's Tab order, where Account stands: before the pages.
    void orderTabStops();
    void refreshRows();
    // Connects what a row or a chevron asks of the sidebar from the keyboard.
    void watch(TolmSidebarRow* row);
    void watch(TolmSidebarDisclosure* disclosure);
    // Gives the keyboard to the entry `step` leads to from `from` (a row or a group's chevron):
    // the one above or below it, or the first or last; the ends go no further.
    void stepFrom(QWidget* from, TolmSidebarStep step);
    void updateMoreBelow();
    void updateHoverLabel();
    QWidget* makeGroupHeader(const TolmSidebarModel::Row& row, QWidget* parent);

    TolmSidebarModel* model_;
    QPointer<QWidget> overlayHost_;
    QWidget* list_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    TolmSidebarRow* accountRow_ = nullptr;
    std::vector<QPointer<TolmSidebarRow>> rows_;
    std::vector<QPointer<TolmSidebarDisclosure>> disclosures_;
    QPointer<QWidget> hoverLabel_;
    QScrollArea* scroll_ = nullptr;
    QWidget* moreBelow_ = nullptr;
    // The selection whose entry was last brought into view.
    QString shownSelection_;
};

}  // namespace brimvale
