#pragma once

#include "diff/text_diff_model.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVariantAnimation;
class QVBoxLayout;

namespace brimvale {

class TasksButton;
class TasksIconButton;
class TextDiffEditors;
class TextDiffOverview;
class TextDiffResultList;
class TextDiffSideHeader;
class TextDiffStatusLabel;
class TextDiffTypingHold;

// The text compare page. The app shell creates it with the model it keeps for the window
// (created with a typing delay of 0.18 seconds), so texts, options and results survive while the
// page is hidden:
//
//   auto* model = new TextDiffModel(std::chrono::milliseconds(180), window);
//   auto* page = new TextDiffWorkspaceView(model, stack);
//
// The page owns its editors, the drop-target highlight and the flash of a focused change.
class TextDiffWorkspaceView : public QWidget {
    Q_OBJECT

public:
    using Side = TextDiffModel::Side;
    static constexpr int kOverviewWidth = 12;
    static constexpr auto kFlashDuration = std::chrono::milliseconds(700);

    explicit TextDiffWorkspaceView(TextDiffModel* model, QWidget* parent = nullptr);
    ~TextDiffWorkspaceView() override;

    TextDiffModel* model() const { return model_; }
    TextDiffEditors* editors() const { return editors_; }
    TextDiffResultList* resultList() const { return resultList_; }
    std::optional<Side> dropTarget() const { return dropTarget_; }
    std::optional<int> flashedHunk() const { return flashedHunk_; }
    // The hunk whose flash is fading out after its 0.7 seconds.
    std::optional<int> fadingHunk() const { return fadingHunk_; }

    // Page actions, as the controls call them.
    void pasteClipboard(Side side);
    void clearSide(Side side);
    void showOpenPanel(Side side);
    // Local files of a drop go to the model; false (and nothing happens) when there are none.
    bool handleDrop(const QList<QUrl>& urls, Side side);
    // The overview strip's click: focuses the hunk nearest the row.
    void selectHunk(int row);
    void setDropTarget(Side side, bool targeted);
    void commitMarkedText();
    void copyLine(const QString& text);
    void editLine(int line, Side side);

    // What the page shows now.
    QString summaryText() const;
    QString changeIndicatorText() const;
    QString subtitle(Side side) const;
    QString noteText() const;
    bool shortcutHintShown() const;
    QStringList bannerLines() const;
    bool bannerShown() const;
    int columnSpacing() const;
    int columnMargin() const;
    bool toolbarStacked() const;
    int optionsBadge() const;

    // Width of the line-number columns: digits of the longer side's line count (at least 10)
    // times 7, plus 10.
    static int numberWidth(const TextDiffResult* result);
    static QString changeIndicator(int hunkCount, std::optional<int> current);
    static QString sideSubtitle(const QString& text, const std::optional<QString>& name,
                                const TextDiffDocument* document);
    // The note under the card for a result.
    static QString comparisonNote(const TextDiffResult* result);
    static QString lineEndingName(TextDiffLineEnding ending);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildToolbar();
    QWidget* buildCard();
    QWidget* buildBottomLine();
    QWidget* buildEditorPane(Side side);
    QWidget* buildEmptyState();
    void refresh();
    void refreshList();
    void onFocus();
    void arrangeForWidth();
    void modeSwitched();
    // The comparison is shown: the model's mode, unless the editors are held open for typing or
    // for a loaded text still to be compared.
    bool showsCompare() const;
    // The result as far as it is true of the texts shown; null while it is not.
    const TextDiffResult* shownResult() const;
    // Whether a loaded text is not compared yet, or not yet whole in its editor.
    bool loadUnsettled() const;

    QPointer<TextDiffModel> model_;
    TextDiffEditors* editors_;
    std::optional<Side> dropTarget_;
    std::optional<int> flashedHunk_;
    QTimer flashTimer_;
    std::optional<int> fadingHunk_;
    QVariantAnimation* flashFade_ = nullptr;
    TextDiffModel::Mode shownMode_;
    TextDiffTypingHold* typingHold_ = nullptr;
    bool choosingMode_ = false;

    QVBoxLayout* column_ = nullptr;
    QBoxLayout* toolbarLayout_ = nullptr;
    QWidget* actionGroup_ = nullptr;
    QWidget* statusGroup_ = nullptr;
    QPushButton* editSegment_ = nullptr;
    QPushButton* compareSegment_ = nullptr;
    QPushButton* optionsButton_ = nullptr;
    TasksButton* swapButton_ = nullptr;
    TasksButton* clearButton_ = nullptr;
    QProgressBar* comparing_ = nullptr;
    QWidget* summary_ = nullptr;
    TextDiffStatusLabel* added_ = nullptr;
    TextDiffStatusLabel* removed_ = nullptr;
    TextDiffStatusLabel* modified_ = nullptr;
    TextDiffStatusLabel* noDifferences_ = nullptr;
    QWidget* navigator_ = nullptr;
    TasksIconButton* previous_ = nullptr;
    TasksIconButton* next_ = nullptr;
    QLabel* indicator_ = nullptr;
    TextDiffSideHeader* originalHeader_ = nullptr;
    TextDiffSideHeader* changedHeader_ = nullptr;
    QWidget* overviewSpacer_ = nullptr;
    QStackedWidget* content_ = nullptr;
    QWidget* editPage_ = nullptr;
    QWidget* comparePage_ = nullptr;
    QWidget* emptyPage_ = nullptr;
    QLabel* originalPlaceholder_ = nullptr;
    QLabel* changedPlaceholder_ = nullptr;
    QWidget* originalPaneOverlay_ = nullptr;
    QWidget* changedPaneOverlay_ = nullptr;
    QWidget* compareOverlay_ = nullptr;
    TextDiffResultList* resultList_ = nullptr;
    TextDiffOverview* overview_ = nullptr;
    QWidget* banner_ = nullptr;
    QVBoxLayout* bannerLines_ = nullptr;
    QWidget* noteLine_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* hint_ = nullptr;
};

}  // namespace brimvale
