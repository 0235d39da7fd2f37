/*
 * Builds the two views around a deletion: the sheet that asks for confirmation and lists the
 * planned files, and the summary of what was removed and what failed. Both use the same file row
 * and the same disclosure helper. Unlike the results list, long lists are created at once and
 * hidden, and their arrows show them in place without a rebuild. The sheet reads the review while
 * it is constructed and afterwards keeps only the `confirm` callback, which runs from the delete
 * button alone.
 */
#include "disk/views/disk_cleanup_review.h"

#include "disk/views/cleanup_widgets.h"
#include "disk/views/disk_byte_text.h"
#include "disk/views/disk_cleanup_results_list.h"
#include "foundation/controls/reveal_in_file_manager.h"
#include "foundation/localization/localizer.h"
#include "foundation/theme/tool_palette.h"
#include "platform/files/item_revealer.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brimvale {

namespace {

QLabel* pathLabel(const QString& path, QWidget* parent) {
    return new ElidedPathLabel(path, parent);
}

// A collapsed group whose arrow shows and hides `content`.
QWidget* disclosure(QWidget* label, QWidget* content, QWidget* parent) {
    // Takes over both widgets. `label` may come with another parent, because adding its row to the
    // column moves it into `group`, while `content` is reparented explicitly below.
    auto* group = new QWidget(parent);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    auto* arrow = new DisclosureArrow(false, QString(), group);
    row->addWidget(arrow, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    column->addLayout(row);
    content->setParent(group);
    // An explicit hide() is needed for the collapsed start: Qt shows children along with their
    // parent unless they were hidden by a call.
    content->hide();
    column->addWidget(content);
    // The widgets stay in place here, so the arrow has to be told its new state as well as the
    // content. Hiding the content keeps its rows, and opening it again costs nothing new.
    QObject::connect(arrow, &DisclosureArrow::toggled, group, [arrow, content](bool open) {
        arrow->setOpen(open);
        content->setVisible(open);
    });
    return group;
}

}  // namespace

QWidget* makeCleanupFileRow(const DiskCleanupScannedFile& file, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("diskCleanupFileRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // Stretch 1 gives the path all the width that the size leaves over.
    layout->addWidget(pathLabel(file.path, row), 1);
    layout->addSpacing(8);
    layout->addWidget(cleanupLabel(cleanupSizeText(file.bytes), ToolPalette::secondaryText, 0.85, row), 0, Qt::AlignTop);
    return row;
}

// Shows the path, one reason and, if the file was kept somewhere, where it is now. The handler
// captures the revealer by reference, so it must outlive the row.
QWidget* makeCleanupFailureRow(const DiskCleanupFailure& failure, ItemRevealer& revealer, QWidget* parent) {
    auto* block = new QWidget(parent);
    block->setObjectName(QStringLiteral("diskCleanupFailureRow"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(pathLabel(failure.url, block));
    QString reason;
    // The system's own text comes first. After that only an overlap with protected data has its
    // own wording; every other kind of rejection is described as a change since the scan.
    if (failure.reason == DiskCleanupFailure::Reason::system) {
        reason = failure.systemText;
    } else if (failure.rejection == DiskCleanupRejection::Kind::containsProtectedItem) {
        reason = Localizer::tr("The item overlaps protected or unselected data.");
    } else {
        reason = Localizer::tr("The item changed since the scan.");
    }
    auto* reasonLabel = cleanupLabel(reason, 1.0, block);
    reasonLabel->setWordWrap(true);
    column->addWidget(reasonLabel);
    // The recovery path is optional, and both the extra lines and the button depend on it.
    if (failure.recoveryURL) {
        column->addWidget(cleanupLabel(Localizer::tr("File preserved at:"), 1.0, block));
        column->addWidget(pathLabel(*failure.recoveryURL, block));
        auto* show = new QPushButton(Localizer::tr("Show in Finder"), block);
        // Copied for the click handler, since `failure` is a reference that may have ended by the
        // time the button is pressed.
        const QString path = *failure.recoveryURL;
        QObject::connect(show, &QPushButton::clicked, show, [&revealer, path, show] {
            revealShowingFailure(revealer, {path}, show->window());
        });
        column->addWidget(show, 0, Qt::AlignLeft);
    }
    return block;
}

QWidget* makeCleanupSummary(const DiskCleanupReport& report, ItemRevealer& revealer, QWidget* parent) {
    auto* summary = new QWidget(parent);
    auto* column = new QVBoxLayout(summary);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // A single failure turns the headline into a warning, even when other files were removed. The
    // totals below still count only the removed files.
    const bool failed = !report.failures.empty();
    auto* headline = cleanupLabel((failed ? QStringLiteral("⚠ ") : QStringLiteral("✓ ")) + Localizer::tr("Cleanup finished"),
                                  failed ? ToolPalette::warning : ToolPalette::success, 1.05, summary);
    setWeight(headline, QFont::DemiBold);
    column->addWidget(headline);
    std::int64_t bytes = 0;
    for (const auto& file : report.removed) {
        bytes = saturatingAdd(bytes, file.bytes);
    }
    // The count is cast because %lld stands for a signed 64-bit number while size() returns an
    // unsigned type. With nothing removed, this line still appears with a count of 0.
    auto* totals = cleanupLabel(Localizer::tr("Removed files · %lld · %@", static_cast<qint64>(report.removed.size()),
                                              cleanupSizeText(bytes)),
                                ToolPalette::secondaryText, 1.0, summary);
    totals->setObjectName(QStringLiteral("diskCleanupRemovedTotals"));
    column->addWidget(totals);
    if (!report.removed.empty()) {
        // Created without a parent; disclosure() adopts it further down, so it must be passed on
        // once created.
        auto* files = new QWidget;
        auto* list = new QVBoxLayout(files);
        list->setContentsMargins(0, 8, 0, 0);
        list->setSpacing(6);
        for (const auto& file : report.removed) {
            list->addWidget(makeCleanupFileRow(file, files));
        }
        column->addWidget(disclosure(cleanupLabel(Localizer::tr("Show removed files"), 1.0, summary), files, summary));
    }
    // The number of failures is in the label itself, so it can be read while the list is still
    // closed.
    if (failed) {
        auto* failures = new QWidget;
        auto* list = new QVBoxLayout(failures);
        list->setContentsMargins(0, 8, 0, 0);
        list->setSpacing(8);
        for (const auto& failure : report.failures) {
            list->addWidget(makeCleanupFailureRow(failure, revealer, failures));
        }
        auto* label = cleanupLabel(Localizer::tr("Could not remove · %lld", static_cast<qint64>(report.failures.size())),
                                   ToolPalette::warning, 1.0, summary);
        label->setObjectName(QStringLiteral("diskCleanupFailureCount"));
        column->addWidget(disclosure(label, failures, summary));
    }
    return summary;
}

// `review` has to live only as long as this constructor, as the labels hold their own text.
// `confirm` must hold a callable: calling an empty std::function throws.
DiskCleanupReviewSheet::DiskCleanupReviewSheet(const DiskCleanupModel::CleanupReview& review,
                                               std::function<void()> confirm, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("diskCleanupReviewSheet"));
    setWindowTitle(Localizer::tr("Delete Files Permanently"));
    setFixedWidth(600);
    const auto& plan = review.plan;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    auto* title = cleanupLabel(Localizer::tr("Permanently delete selected files?"), 1.35, this);
    setWeight(title, QFont::DemiBold);
    column->addWidget(title);
    column->addWidget(makeVolumeHeading(review.request.volume, this));
    // Count and bytes are taken from the plan as they are and not added up again from the rows
    // below.
    auto* totals = cleanupLabel(Localizer::tr("Files to delete · %lld · %@", static_cast<qint64>(plan.fileCount),
                                              cleanupSizeText(plan.bytes)),
                                1.05, this);
    totals->setObjectName(QStringLiteral("diskCleanupReviewTotals"));
    setWeight(totals, QFont::DemiBold);
    column->addWidget(totals);
    // Failures in the plan are announced with one sentence and are not listed one by one.
    if (!plan.failures.empty()) {
        column->addWidget(
            cleanupLabel(Localizer::tr("The list contains only eligible selected files."), ToolPalette::secondaryText, 1.0, this));
    }
    // An empty plan gets a sentence in place of the list and, further down, a disabled delete
    // button. Both depend on the same count and have to stay in step.
    if (plan.fileCount != 0) {
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("diskCleanupReviewContent"));
        auto* list = new QVBoxLayout(content);
        list->setContentsMargins(12, 12, 12, 12);
        list->setSpacing(12);
        // A group with one file is shown directly, because an arrow would only hide a single row.
        // With three files it becomes a collapsed entry with the finding's path and "Files · 3".
        for (const auto& group : plan.groups) {
            if (group.files.size() == 1) {
                list->addWidget(makeCleanupFileRow(group.files.front(), content));
                continue;
            }
            auto* label = new QWidget;
            auto* labelColumn = new QVBoxLayout(label);
            labelColumn->setContentsMargins(0, 0, 0, 0);
            labelColumn->setSpacing(3);
            labelColumn->addWidget(pathLabel(group.finding.url, label));
            labelColumn->addWidget(cleanupLabel(Localizer::tr("Files · %lld", static_cast<qint64>(group.files.size())),
                                                ToolPalette::secondaryText, 0.85, label));
            auto* files = new QWidget;
            auto* fileList = new QVBoxLayout(files);
            fileList->setContentsMargins(0, 6, 0, 0);
            fileList->setSpacing(6);
            for (const auto& file : group.files) {
                fileList->addWidget(makeCleanupFileRow(file, files));
            }
            list->addWidget(disclosure(label, files, content));
        }
        // The scroll area stretches its content to the height of the viewport; the stretch takes
        // up the extra space so that a few rows stay at the top.
        list->addStretch(1);
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("diskCleanupReviewFiles"));
        // Content follows the width of the viewport, and with the horizontal bar off there is no
        // way to scroll sideways. Rows therefore have to fit by shortening their paths.
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Only the scroll area paints the raised colour. Viewport and content are kept unfilled so
        // that it shows through them.
        QPalette surface = scroll->palette();
        surface.setColor(QPalette::Window, ToolPalette::raisedBackground.resolved());
        scroll->setPalette(surface);
        scroll->setAutoFillBackground(true);
        scroll->viewport()->setAutoFillBackground(false);
        content->setAutoFillBackground(false);
        scroll->setWidget(content);
        // Has to be repeated after setWidget(), which turns automatic filling on for the widget it
        // receives.
        content->setAutoFillBackground(false);
        // An upper limit, not a fixed height: one file gets a low box of 76, and longer lists
        // scroll once they pass 300.
        scroll->setMaximumHeight(plan.fileCount == 1 ? 76 : 300);
        column->addWidget(scroll);
        column->addWidget(cleanupLabel(Localizer::tr("This cannot be undone."), ToolPalette::secondaryText, 1.0, this));
    } else {
        column->addWidget(cleanupLabel(Localizer::tr("No selected files are eligible for cleanup."),
                                       ToolPalette::secondaryText, 1.0, this));
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(Localizer::tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("diskCleanupCancelButton"));
    auto* remove = new QPushButton(Localizer::tr("Delete Permanently"), this);
    remove->setObjectName(QStringLiteral("diskCleanupConfirmButton"));
    remove->setEnabled(plan.fileCount != 0);
    // Return must never confirm a deletion.
    remove->setAutoDefault(false);
    // Push buttons in a QDialog are auto-default from the start, so Cancel needs this too. With
    // both off, Return has no default button to press, while Escape still rejects the dialog.
    cancel->setAutoDefault(false);
    QPalette danger = remove->palette();
    danger.setColor(QPalette::Button, ToolPalette::danger.resolved());
    danger.setColor(QPalette::ButtonText, Qt::white);
    remove->setPalette(danger);
    buttons->addWidget(cancel);
    buttons->addWidget(remove);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The callback runs before accept(), so the sheet is still open while it works. Cancel and
    // Escape go through reject() and never reach it.
    connect(remove, &QPushButton::clicked, this, [this, confirm = std::move(confirm)] {
        confirm();
        accept();
    });
}

}  // namespace brimvale
