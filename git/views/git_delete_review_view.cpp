/*
 * Builds the delete review as widgets and runs its two asynchronous steps. When the view is first
 * shown it asks the model to inspect the targets; the reports that come back fill the rows, and
 * update() derives the buttons and visibility from the stored state. Confirming hands the reviewed
 * pairs to the model for deletion, provided the workspace scope is still the one inspected.
 * closed_ marks a review that has ended, so that it reports a cancel at most once. The sheet wraps
 * the view in a dialog and closes itself through the view's callbacks.
 */
#include "git/views/git_delete_review_view.h"

#include "core/launch.h"
#include "foundation/controls/safe_answer.h"
#include "foundation/localization/localized_string.h"
#include "foundation/theme/app_theme.h"
#include "git/views/git_symbol_icon.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brimvale {
namespace {

using Tone = GitReportLine::Tone;

// The palette matters only for the normal tone; red, orange and green are fixed values that do not
// follow the theme.
QColor reportToneColor(Tone tone, const QPalette& palette) {
    // Deeper than the platform's system colours, so the caption text reads on white.
    switch (tone) {
    case Tone::normal:
        return palette.color(QPalette::WindowText);
    case Tone::secondary:
        return AppTheme::secondaryText.resolved();
    case Tone::red:
        return QColor(0xC4, 0x14, 0x1B);
    case Tone::orange:
        return QColor(0xA6, 0x4B, 0x00);
    case Tone::green:
        return QColor(0x1F, 0x7A, 0x35);
    }
    // Reached only by a value outside the enumerators; it gives the function a result on that path
    // too.
    return palette.color(QPalette::WindowText);
}

// Changes a copy of the widget's palette and sets it back, so the other colour roles stay as they
// were. Labels draw their text in WindowText.
void reportTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

QFont reportFont(const QFont& base, int pixels, QFont::Weight weight = QFont::Normal) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// A line's symbol and text side by side.
QWidget* reportLabel(const GitReportLine& line, const QFont& font, const QColor& color, bool wrap) {
    // Made without a parent: the caller's layout takes ownership when the row is added to it. The
    // labels go to this row through its own layout.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* icon = new QLabel;
    icon->setPixmap(gitSymbolIcon(line.symbol, color, 14).pixmap(14, 14));
    // Wider than the 14 pixel symbol and the same for each line, so the texts start in one column.
    icon->setFixedWidth(18);
    icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QLabel(line.text);
    // Paths, branch names and messages may hold characters that look like markup; without this the
    // label could detect them as rich text and drop or restyle parts of them.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(wrap);
    text->setFont(font);
    reportTextColor(text, color);
    layout->addWidget(text, 1);
    return row;
}

// A list entry kept on one line, cut at its end when too long.
class ElidedLine : public QLabel {
public:
    // The tooltip reads full_ because the parameter has already been moved from. The label itself
    // has no text until its first resize.
    explicit ElidedLine(QString text) : full_(std::move(text)) { setToolTip(full_); }

protected:
    // Elides from the full text, not from what the label shows now, so characters come back when
    // the line gets wider.
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
    }
    // A label that does not wrap asks for the width of its text as its minimum. Zero lets the
    // layout make it narrower, which is what gives the eliding something to do.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

private:
    QString full_;
};

}  // namespace

// Lays the lines out once, in the order given. Nothing refreshes a row later; the view builds new
// rows instead.
GitDeleteReportRow::GitDeleteReportRow(const GitDeleteTarget& target, const GitDeleteReport& report, const QLocale& locale,
                                       QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("gitDeleteReportRow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(5);
    const QFont callout = reportFont(font(), 12);
    const QFont caption = reportFont(font(), 11);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(11);
    bool first = true;
    for (const GitReportLine& line : gitReportLines(target, report, locale)) {
        const QColor color = reportToneColor(line.tone, palette());
        switch (line.kind) {
        case GitReportLine::Kind::item: {
            // The branch's own line is a little heavier than the folder's.
            const bool branch = line.symbol == QLatin1String("arrow.triangle.branch");
            // The branch line is known by its symbol, so the name compared above has to match the
            // one gitReportLines() uses. It wraps only when it comes first: under a folder line it
            // stays on one line, while a branch deleted alone may wrap. Other item lines wrap in
            // either place.
            column->addWidget(reportLabel(line, branch ? reportFont(font(), 12, QFont::Medium) : callout, color, !branch || first));
            break;
        }
        case GitReportLine::Kind::warning:
            column->addWidget(reportLabel(line, caption, color, true));
            break;
        case GitReportLine::Kind::list: {
            auto* list = new QWidget;
            auto* entries = new QVBoxLayout(list);
            // The indent equals the symbol's 18 pixels plus the spacing of 6 in reportLabel(), so
            // entries line up with the text of the warning above them.
            entries->setContentsMargins(24, 0, 0, 0);
            entries->setSpacing(2);
            for (const QString& entry : line.entries) {
                auto* text = new ElidedLine(entry);
                text->setTextFormat(Qt::PlainText);
                text->setFont(mono);
                reportTextColor(text, color);
                entries->addWidget(text);
            }
            column->addWidget(list);
            break;
        }
        case GitReportLine::Kind::more: {
            auto* more = new QLabel(line.text);
            more->setObjectName(QStringLiteral("gitReportMore"));
            more->setFont(caption);
            more->setContentsMargins(24, 0, 0, 0);
            reportTextColor(more, color);
            column->addWidget(more);
            break;
        }
        }
        first = false;
    }
}

// watchedScope_ is taken here, before the signals are connected, so later changes are measured
// against the scope at construction. Nothing is asked of the model's inspection yet; that waits
// for the first show.
GitDeleteReviewView::GitDeleteReviewView(GitWorkspaceModel& model, std::vector<GitDeleteTarget> targets, bool embedded,
                                         std::function<void()> onCancel, std::function<void()> onDone,
                                         const QLocale& locale, QWidget* parent)
    : QWidget(parent), model_(model), targets_(std::move(targets)), embedded_(embedded), onCancel_(std::move(onCancel)),
      onDone_(std::move(onDone)), locale_(locale), watchedScope_(model.scopeKey()) {
    setObjectName(QStringLiteral("gitDeleteReview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (!embedded_) {
        // The title function returns a key, so it is looked up here. The temporary UTF-8 bytes
        // live until the end of the full expression, long enough for the lookup to read them.
        auto* title = new QLabel(lookup(gitReviewTitle(targets_).toUtf8().constData()));
        title->setObjectName(QStringLiteral("gitDeleteReviewTitle"));
        title->setFont(reportFont(font(), 13, QFont::DemiBold));
        column->addWidget(title);
        // With no repository selected, the part after the dot is left empty.
        auto* subtitle = new QLabel(model_.computerName() + QStringLiteral(" \u00b7 ") +
                                    (model_.repository() ? model_.repository()->name : QString()));
        subtitle->setTextFormat(Qt::PlainText);
        subtitle->setFont(reportFont(font(), 11));
        reportTextColor(subtitle, AppTheme::secondaryText.resolved());
        column->addWidget(subtitle);
    }

    progress_ = new QWidget;
    progress_->setMinimumHeight(80);
    auto* progressLine = new QVBoxLayout(progress_);
    auto* bar = new QProgressBar;
    // A range of 0 to 0 makes the bar a busy indicator with no percentage; the spinner below uses
    // the same setting.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumWidth(200);
    progressLine->addStretch(1);
    progressLine->addWidget(bar, 0, Qt::AlignHCenter);
    auto* checking = new QLabel(lookup(QT_TRANSLATE_NOOP("Localizable", "Checking what will be deleted\u2026")));
    progressLine->addWidget(checking, 0, Qt::AlignHCenter);
    progressLine->addStretch(1);
    column->addWidget(progress_, 1);

    list_ = new QScrollArea;
    list_->setObjectName(QStringLiteral("gitDeleteReviewList"));
    // The content follows the viewport's width. Together with the hidden horizontal bar this makes
    // long texts wrap or elide instead of running out of sight.
    list_->setWidgetResizable(true);
    list_->setMinimumHeight(120);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(list_, 1);
    note_ = new QLabel(lookup(QT_TRANSLATE_NOOP("Localizable", "Branches on origin are kept.")));
    note_->setFont(reportFont(font(), 11));
    reportTextColor(note_, AppTheme::secondaryText.resolved());
    column->addWidget(note_);

    // When embedded, error_ and errorArea_ stay null, and update() tests for that before using
    // them.
    if (!embedded_) {
        errorArea_ = new QScrollArea;
        errorArea_->setWidgetResizable(true);
        errorArea_->setFrameShape(QFrame::NoFrame);
        // A long message scrolls within this height instead of pushing the rows out of the view.
        errorArea_->setMaximumHeight(72);
        error_ = new QLabel;
        error_->setObjectName(QStringLiteral("gitDeleteReviewError"));
        error_->setTextFormat(Qt::PlainText);
        error_->setWordWrap(true);
        error_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        error_->setFont(reportFont(font(), 11));
        reportTextColor(error_, reportToneColor(Tone::red, palette()));
        errorArea_->setWidget(error_);
        column->addWidget(errorArea_);
    }

    auto* buttons = new QHBoxLayout;
    cancel_ = new QPushButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Cancel")));
    cancel_->setObjectName(QStringLiteral("gitDeleteReviewCancel"));
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, [this] { cancel(); });
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    spinner_ = new QProgressBar;
    spinner_->setRange(0, 0);
    spinner_->setTextVisible(false);
    spinner_->setFixedWidth(60);
    buttons->addWidget(spinner_);
    confirm_ = new QPushButton;
    confirm_->setObjectName(QStringLiteral("gitDeleteReviewConfirm"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // the delete button.
    confirm_->setAutoDefault(false);
    connect(confirm_, &QPushButton::clicked, this, [this] { confirm(); });
    buttons->addWidget(confirm_);
    column->addLayout(buttons);
    if (!embedded) {
        makeSafeAnswerTheDefault(*this, cancel_);
    }

    // Does not go through cancel(), which refuses while a delete runs; a scope change ends the
    // review even then, and the running delete goes on by itself. closed_ is set before the
    // callback, so signals raised during it cannot call onCancel_ a second time.
    const auto scopeWatch = [this] {
        // Another repository or a new generation of the target: the review no longer applies.
        if (!closed_ && model_.scopeKey() != watchedScope_) {
            closed_ = true;
            inspection_.cancel();
            if (onCancel_) {
                onCancel_();
            }
        }
    };
    // The list takes one pointer type, so a signal added here needs the same signature as the
    // others. A signal that leaves the scope key unchanged has no effect.
    for (auto signal : {&GitWorkspaceModel::repositoryChanged, &GitWorkspaceModel::remoteChanged,
                        &GitWorkspaceModel::repositoriesChanged, &GitWorkspaceModel::snapshotChanged}) {
        connect(&model_, signal, this, scopeWatch);
    }
    // The busy state decides whether confirming is allowed, and the error feeds the message area,
    // so either change has to refresh the controls.
    connect(&model_, &GitWorkspaceModel::busyChanged, this, [this] { update(); });
    connect(&model_, &GitWorkspaceModel::errorChanged, this, [this] { update(); });
    update();
}

// Tells a running inspection to stop. Its coroutine holds a QPointer, which is null by the time it
// resumes, so it will not write to this object.
GitDeleteReviewView::~GitDeleteReviewView() {
    inspection_.cancel();
}

QString GitDeleteReviewView::lookup(const char* key) const {
    return localizedStringForLocale(QString::fromUtf8(key), locale_);
}

// A widget can be hidden and shown again; started_ keeps that from starting a second inspection.
void GitDeleteReviewView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!started_) {
        started_ = true;
        inspect();
    }
}

// Remembers the scope the reports will belong to, which confirm() compares before deleting. The
// coroutine lambda captures nothing: captures live in the temporary closure and would be gone
// after the first suspension, while parameters are kept in the coroutine's frame. The model is
// passed by reference and has to outlive the task.
void GitDeleteReviewView::inspect() {
    context_ = model_.scopeKey();
    launch(
        [](QPointer<GitDeleteReviewView> view, GitWorkspaceModel& model, std::vector<GitDeleteTarget> targets,
           CancellationToken cancel) -> QCoro::Task<> {
            QCoro::Task<std::optional<std::vector<GitDeleteReport>>> inspecting =
                model.inspectDelete(std::move(targets), cancel);
            std::optional<std::vector<GitDeleteReport>> reports = co_await std::move(inspecting);
            // The view may have been destroyed or the review cancelled during the wait. Either way
            // the result is dropped and no member is touched.
            if (!view || cancel.isCancelled()) {
                co_return;
            }
            // The reports have to be stored before fillRows() and update() read them. They may be
            // absent: the list and note then stay hidden and confirming stays disabled, although
            // loading has ended.
            view->reports_ = std::move(reports);
            view->loading_ = false;
            view->fillRows();
            view->update();
        }(QPointer<GitDeleteReviewView>(this), model_, targets_, inspection_.token()),
        [](std::exception_ptr) {});
}

// Builds the whole content anew. If the reports do not match the targets there are no pairs, and
// the content holds nothing but the stretch.
void GitDeleteReviewView::fillRows() {
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(8, 4, 8, 4);
    rows->setSpacing(6);
    bool first = true;
    for (const auto& [target, report] : gitReviewPairs(targets_, reports_)) {
        // Dividers go between rows only: 3 rows get 2.
        if (!first) {
            auto* divider = new QFrame;
            divider->setFrameShape(QFrame::HLine);
            divider->setFrameShadow(QFrame::Sunken);
            rows->addWidget(divider);
        }
        rows->addWidget(new GitDeleteReportRow(target, report, locale_));
        first = false;
    }
    // Takes up spare height, so a few short rows stay at the top instead of spreading out.
    rows->addStretch(1);
    // takeWidget() hands ownership of the previous content back, so it is deleted here. On the
    // first fill it returns null, and deleting null does nothing.
    delete list_->takeWidget();
    list_->setWidget(content);
}

// Sets the controls from loading_, deleting_, reports_ and the model, so code that changes one of
// these has to call it afterwards. It hides QWidget::update(): inside this class the name does not
// mean a repaint.
void GitDeleteReviewView::update() {
    const std::vector<GitReviewedPair> pairs = gitReviewPairs(targets_, reports_);
    progress_->setVisible(loading_);
    list_->setVisible(!loading_ && reports_.has_value());
    note_->setVisible(!loading_ && reports_.has_value());
    if (error_) {
        const std::optional<QString>& error = model_.error();
        errorArea_->setVisible(error.has_value());
        error_->setText(model_.errorText(
            [this](const QString& line) { return localizedStringForLocale(line, locale_); }));
    }
    cancel_->setEnabled(!deleting_);
    spinner_->setVisible(deleting_);
    // confirm() relies on this state as its only check, so a new condition for deleting belongs
    // here. No pairs, or only blocked ones, leave the button disabled.
    confirm_->setEnabled(!loading_ && !deleting_ && gitReviewHasDeletableItem(pairs) && !model_.busy());
    // A running delete decides the text first, then the risk. One unblocked branch with 2 unmerged
    // commits gives "Delete anyway"; if that branch is blocked and alone, the text is "Delete" on
    // a disabled button.
    confirm_->setText(deleting_                   ? lookup(QT_TRANSLATE_NOOP("Localizable", "Deleting\u2026"))
                      : gitReviewRisksWork(pairs) ? lookup(QT_TRANSLATE_NOOP("Localizable", "Delete anyway"))
                                                  : lookup(QT_TRANSLATE_NOOP("Localizable", "Delete")));
}

// Works once: a second call, or one after a finished delete, finds closed_ set and returns. The
// callback comes last, because it may close the window that holds this view.
void GitDeleteReviewView::cancel() {
    if (deleting_ || closed_) {
        return;
    }
    closed_ = true;
    inspection_.cancel();
    if (onCancel_) {
        onCancel_();
    }
}

void GitDeleteReviewView::confirm() {
    if (!confirm_->isEnabled()) {
        return;
    }
    // The reports travel with their targets, so the model receives the state that was shown.
    // Blocked pairs are not filtered out here.
    std::vector<GitReviewedPair> pairs = gitReviewPairs(targets_, reports_);
    // Set before the launch, so both buttons are disabled and a second click cannot start another
    // delete.
    deleting_ = true;
    update();
    // The delete runs on if the review goes away; it checks first that the scope is the one reviewed.
    launch(
        [](QPointer<GitDeleteReviewView> view, GitWorkspaceModel& model, QString context,
           std::vector<GitReviewedPair> reviewed, std::function<void()> done) -> QCoro::Task<> {
            // The scope has moved on since the inspection: nothing is deleted, and a view that
            // still exists gets its buttons back.
            if (model.scopeKey() != context) {
                if (view) {
                    view->deleting_ = false;
                    view->update();
                }
                co_return;
            }
            QCoro::Task<bool> deleting = model.deleteSelected(std::move(reviewed));
            const bool deleted = co_await std::move(deleting);
            // An error ends the review just as success does, and the host is told in both cases.
            // Only a false result without an error falls through and leaves the review open for
            // another try.
            if (deleted || model.error()) {
                // closed_ is set before done(), so a scope change during the callback cannot also
                // report a cancel. done() itself does not depend on the view: it is a copy and
                // runs even if the view is gone or was closed by a scope change, so a host can get
                // onCancel_ first and done() later.
                if (view && !view->closed_) {
                    view->closed_ = true;
                    view->deleting_ = false;
                }
                if (done) {
                    done();
                }
                co_return;
            }
            if (view) {
                view->deleting_ = false;
                view->update();
            }
        }(QPointer<GitDeleteReviewView>(this), model_, context_, std::move(pairs), onDone_),
        [](std::exception_ptr) {});
}

GitDeleteReviewSheet::GitDeleteReviewSheet(GitWorkspaceModel& model, std::vector<GitDeleteTarget> targets,
                                           std::function<void()> onDone, const QLocale& locale, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("gitDeleteReviewSheet"));
    setWindowModality(Qt::WindowModal);
    // Reads the targets before they are moved into the view below.
    setWindowTitle(localizedStringForLocale(gitReviewTitle(targets), locale));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(20, 20, 20, 20);
    // A delete can finish after the sheet is destroyed, so the callbacks check this pointer before
    // closing it.
    QPointer<GitDeleteReviewSheet> self(this);
    review_ = new GitDeleteReviewView(
        model, std::move(targets), false,
        [self] {
            if (self) {
                self->done(QDialog::Rejected);
            }
        },
        [self, onDone = std::move(onDone)] {
            // The sheet closes first if it still exists; onDone then runs in either case, so the
            // page hears of a delete that outlived its sheet.
            if (self) {
                self->done(QDialog::Accepted);
            }
            if (onDone) {
                onDone();
            }
        },
        locale, this);
    frame->addWidget(review_);
    resize(560, 500);
}

// The base class is not called, as it would close the sheet even during a delete. When the view
// accepts the cancel, its callback closes the sheet through done(), which does not come back here.
void GitDeleteReviewSheet::reject() {
    // Escape and the window's close button: the review decides (not while it deletes).
    review_->cancel();
}

}  // namespace brimvale
