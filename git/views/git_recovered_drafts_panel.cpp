/*
 * Builds one row per recovered draft of the editor model and replaces the whole column on each
 * call of update(). Nothing here listens to the model, so the rows show the drafts as they were at
 * the last call, and another call is needed once the list changes. The buttons work on values
 * copied out of the draft: one puts its text on the clipboard, the other hands its id back to the
 * model. Long titles and paths go through a label that shortens what it draws but remembers the
 * full text.
 */
#include "git/views/git_recovered_drafts_panel.h"

#include "core/path_bytes.h"
#include "foundation/localization/localized_format.h"
#include "foundation/localization/localized_string.h"
#include "foundation/theme/app_theme.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace {

// A line kept on one line, cut where `mode` says when it is too long, whole in its tooltip.
class CutLine : public QLabel {
public:
    // The label's own text() may be the shortened form after a resize, so measuring and cutting
    // start from full_, which never changes.
    CutLine(QString text, Qt::TextElideMode mode, QWidget* parent)
        : QLabel(parent), full_(std::move(text)), mode_(mode) {
        setTextFormat(Qt::PlainText);
        setToolTip(full_);
        setText(full_);
    }
    // A minimum width of 0 lets the layout squeeze the label below its text, which a plain label
    // would refuse.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    // Measured from full_, not from the shown text: otherwise a label once cut would ask for its
    // cut width and not grow back.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(full_), QLabel::sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        setText(fontMetrics().elidedText(full_, mode_, width()));
    }

private:
    QString full_;
    Qt::TextElideMode mode_;
};

}  // namespace

// The editor is held by reference and must outlive the panel. rows_ is declared before column_, so
// it exists when the layout is installed on it.
GitRecoveredDraftsPanel::GitRecoveredDraftsPanel(GitFileEditorModel& editor, QWidget* parent)
    : QScrollArea(parent), editor_(editor), rows_(new QWidget(this)), column_(new QVBoxLayout(rows_)) {
    setObjectName(QStringLiteral("gitRecoveredDrafts"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The caption size of the tool pages.
    QFont caption = font();
    caption.setPixelSize(11);
    setFont(caption);
    // Over orange at 8 %, on the page's own background.
    QPalette colours = palette();
    const QColor page = AppTheme::pageBackground.resolved();
    const QColor orange(255, 149, 0);
    // Blends one colour channel: over a white page, green becomes 255 * 0.92 + 149 * 0.08 =
    // 246.52, rounded to 247.
    const auto mix = [](int a, int b) { return static_cast<int>(std::lround(a * 0.92 + b * 0.08)); };
    colours.setColor(QPalette::Window, QColor(mix(page.red(), orange.red()), mix(page.green(), orange.green()),
                                              mix(page.blue(), orange.blue())));
    setPalette(colours);
    setAutoFillBackground(true);
    rows_->setAutoFillBackground(false);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    setWidget(rows_);
    viewport()->setAutoFillBackground(false);
    hide();
}

QString GitRecoveredDraftsPanel::lookup(const char* key) const {
    return localizedStringForLocale(QString::fromUtf8(key), locale_);
}

// Hides QWidget::update(), so a plain repaint needs the base class named. locale_ is stored first
// because lookup() reads it while the rows are built.
void GitRecoveredDraftsPanel::update(const QLocale& locale) {
    locale_ = locale;
    // takeAt() gives up the layout item but not its widget, so both are deleted. The rows go at
    // once, which is why this must not run inside a click of one of their buttons.
    while (QLayoutItem* item = column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::vector<GitFileEditorModel::RecoveredDraft>& drafts = editor_.recoveredDrafts();
    QPalette secondary = palette();
    secondary.setColor(QPalette::WindowText, AppTheme::secondaryText.resolved());
    for (const GitFileEditorModel::RecoveredDraft& draft : drafts) {
        auto* row = new QWidget(rows_);
        row->setObjectName(QStringLiteral("gitRecoveredDraft"));
        row->setFixedHeight(kRowHeight);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(10, 0, 10, 0);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* title = new CutLine(
            draft.disconnected
                ? formatLocalized(lookup(QT_TRANSLATE_NOOP("Localizable",
                                                           "Remote connection ended. Draft for %@ retained.")),
                                  {visiblePath(draft.name)})
                : lookup(QT_TRANSLATE_NOOP("Localizable", "Unsaved changes")),
            Qt::ElideRight, row);
        title->setObjectName(QStringLiteral("gitRecoveredDraftTitle"));
        title->setPalette(secondary);
        texts->addWidget(title);
        auto* location = new CutLine(visiblePath(draft.location), Qt::ElideMiddle, row);
        location->setObjectName(QStringLiteral("gitRecoveredDraftLocation"));
        location->setPalette(secondary);
        texts->addWidget(location);
        line->addLayout(texts, 1);
        auto* copy = new QPushButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Copy Draft")), row);
        // Copied because the click comes later, when the model's list may have changed and `draft`
        // no longer refers to anything.
        const QString text = draft.text;
        connect(copy, &QPushButton::clicked, this, [text] { QApplication::clipboard()->setText(text); });
        line->addWidget(copy);
        auto* discard = new QPushButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Discard Draft")), row);
        const QUuid id = draft.id;
        // After the click has returned: discarding rebuilds the rows, this button among them.
        connect(discard, &QPushButton::clicked, this, [this, id] {
            QTimer::singleShot(0, this, [this, id] { editor_.discardRecoveredDraft(id); });
        });
        line->addWidget(discard);
        column_->addWidget(row);
    }
    // Rows have a fixed height with no spacing, margins or frame, so the product is exact: one
    // draft gives 48, five give 3 * 48 = 144 and scrolling.
    const int shown = std::min(static_cast<int>(drafts.size()), kMostRowsShown);
    setFixedHeight(shown * kRowHeight);
    setVisible(!drafts.empty());
}

}  // namespace brimvale
