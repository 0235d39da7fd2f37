#pragma once

#include "terminal/workspace/terminal_layout.h"
#include "terminal/workspace/terminal_suggestion_popup.h"

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <map>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;

namespace brimvale {

class SurfaceContainerView;
class TerminalSession;
class TerminalWorkspaceModel;

// One pane of the canvas: a framed terminal under a one-line header ("Shell <n>", which focuses
// the pane, and a close button), with a banner and a restart button below the terminal once its
// shell has ended or failed; the shell's last output stays visible above the banner.
class TerminalPaneView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeaderHeight = 28;

    TerminalPaneView(TerminalWorkspaceModel& model, QUuid paneID, int number, QWidget* parent = nullptr);
    ~TerminalPaneView() override;

    QUuid paneID() const { return paneID_; }
    void setFocusedPane(bool focused);
    // Takes the session's surface out, so that deleting the pane leaves it to its session.
    void releaseSurface();
    TerminalSuggestionPopup* suggestionPopup() const { return popup_; }
    // The exit banner while it is shown.
    QWidget* exitBanner() const { return banner_->isVisible() ? banner_ : nullptr; }
    // What Tab stops at in the pane, in its order on screen: the shell, then the restart button.
    std::vector<QWidget*> tabStops() const;

Q_SIGNALS:
    // The session's shell came into the pane, at the end of the window's Tab order as Qt puts it.
    void surfaceShown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void attachSession();
    void updateStatus();
    void focusSurface();

    TerminalWorkspaceModel& model_;
    QUuid paneID_;
    QPointer<TerminalSession> session_;
    QPointer<SurfaceContainerView> surface_;
    QPointer<TerminalSuggestionPopup> popup_;
    QPushButton* focusButton_ = nullptr;
    QToolButton* closeButton_ = nullptr;
    QWidget* banner_ = nullptr;
    QLabel* bannerLabel_ = nullptr;
    QPushButton* restartButton_ = nullptr;
    bool focused_ = false;
};

// The selected tab's split tree on screen: panes laid out by their fractions with dividers of
// 7 pixels between them that can be dragged (or moved with the arrow keys) to change the split.
class TerminalCanvas : public QWidget {
    Q_OBJECT

public:
    explicit TerminalCanvas(TerminalWorkspaceModel& model, QWidget* parent = nullptr);
    ~TerminalCanvas() override;

    // Shows the selected tab of the selected project.
    void rebuild();
    // The rectangles panes and dividers take in an area, for a layout: a table the tests check.
    struct Geometry {
        std::map<QUuid, QRect> panes;
        std::vector<std::pair<QUuid, QRect>> dividers;
    };
    static Geometry geometry(const TerminalLayout& layout, const QRect& area);
    TerminalPaneView* paneView(const QUuid& paneID) const;
    // Tab reaches the panes' shells and the dividers right after `before`, where they stand on
    // screen, whenever they change; Qt would put each new one at the end of the window's order.
    void setTabStopsAfter(QWidget* before);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeChildren();
    void orderTabStops();

    TerminalWorkspaceModel& model_;
    std::optional<TerminalLayout> layout_;
    QUuid tabID_;
    std::map<QUuid, TerminalPaneView*> panes_;
    std::vector<QWidget*> dividers_;
    QPointer<QWidget> tabStopsAfter_;
};

}  // namespace brimvale
