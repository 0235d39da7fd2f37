/*
 * Builds a popover that offers a new terminal, a folder choice and a searchable list of Git
 * repositories, and reports each choice as a signal. Showing it clears the search, enters the
 * loading state and starts load with a new generation number. When that load ends and is still
 * current, it stores a sorted list or a failure and calls updateSection. That method derives the
 * whole lower section from catalog_, repositories_ and the search text, so a change to one of
 * these has to be followed by a call to it.
 */
#include "terminal/workspace/terminal_add_project_view.h"

#include "core/launch.h"
#include "foundation/localization/localizer.h"
#include "platform/text/text_folding.h"

#include <QAbstractButton>
#include <QCollator>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace {

enum class RowIcon { terminal, folder, branch };

// One choice of the popover: an icon, a title over an optional subtitle, an optional trailing
// text; the accent colour shows through while it is pressed.
class AddProjectRow : public QAbstractButton {
public:
    AddProjectRow(RowIcon icon, QString title, QString subtitle, QString trailing, int verticalPadding,
                  QWidget* parent)
        : QAbstractButton(parent),
          icon_(icon),
          title_(std::move(title)),
          subtitle_(std::move(subtitle)),
          trailing_(std::move(trailing)),
          verticalPadding_(verticalPadding) {
        // paintEvent draws title_ itself; the button's text and accessible name carry the same
        // title to code and screen readers that ask the widget.
        setText(title_);
        setAccessibleName(title_);
        setCursor(Qt::PointingHandCursor);
        // Rows take focus by Tab and not by click, so pressing one leaves the keyboard focus where
        // it was.
        setFocusPolicy(Qt::TabFocus);
    }

    // The 24 taken from the width matches the view's left and right margins of 12. Repository rows
    // get a fixed height from updateSection, so the height worked out here matters for the two top
    // rows.
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        int height = metrics.height();
        if (!subtitle_.isEmpty()) {
            height += 3 + captionMetrics().height();
        }
        return {TerminalAddProjectView::kWidth - 24, height + 2 * verticalPadding_};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Pressed wins over focused: a row that is both gets the stronger tint of 0.18.
        if (isDown() || hasFocus()) {
            QColor accent = palette().color(QPalette::Highlight);
            accent.setAlphaF(isDown() ? 0.18F : 0.1F);
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect()), 6, 6);
            painter.fillPath(shape, accent);
        }
        const QRect inner = rect().adjusted(8, verticalPadding_, -8, -verticalPadding_);
        const QColor secondary = palette().color(QPalette::PlaceholderText);
        paintIcon(painter, QRect(inner.left(), inner.center().y() - 8, 20, 16), secondary);
        int right = inner.right();
        if (!trailing_.isEmpty()) {
            painter.setPen(secondary);
            // The trailing text gets its full width first, and the title is shortened to fit what
            // is left after a gap of 8.
            const int width = painter.fontMetrics().horizontalAdvance(trailing_);
            painter.drawText(QRect(right - width, inner.top(), width, inner.height()), Qt::AlignVCenter, trailing_);
            right -= width + 8;
        }
        // The icon takes 20 and the gap 10, so with the inner margin of 8 the text starts 38 from
        // the row's left edge.
        const int left = inner.left() + 20 + 10;
        const QRect text(left, inner.top(), right - left, inner.height());
        painter.setPen(palette().color(QPalette::WindowText));
        if (subtitle_.isEmpty()) {
            painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                             painter.fontMetrics().elidedText(title_, Qt::ElideMiddle, text.width()));
            return;
        }
        const int titleHeight = painter.fontMetrics().height();
        const int total = titleHeight + 3 + captionMetrics().height();
        // Centres title, gap and subtitle as one block. With an inner height of 40, a title of 17
        // and a caption of 14, the total is 34 and the block starts 3 below the top.
        const int top = text.top() + (text.height() - total) / 2;
        painter.drawText(QRect(left, top, text.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(title_, Qt::ElideMiddle, text.width()));
        // The font changes only after the title is drawn, because the title's height and
        // shortening use the painter's current metrics. Shortening in the middle keeps both the
        // start and the last part of a path readable.
        painter.setFont(captionFont());
        painter.setPen(secondary);
        painter.drawText(QRect(left, top + titleHeight + 3, text.width(), captionMetrics().height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         captionMetrics().elidedText(subtitle_, Qt::ElideMiddle, text.width()));
    }

private:
    // Derived from the widget's font on each call, so it follows font changes: 10 points give 8.5.
    QFont captionFont() const {
        QFont caption = font();
        caption.setPointSizeF(caption.pointSizeF() * 0.85);
        return caption;
    }
    QFontMetrics captionMetrics() const { return QFontMetrics(captionFont()); }

    void paintIcon(QPainter& painter, const QRect& box, const QColor& color) const {
        painter.save();
        painter.setPen(QPen(color, 1.4));
        painter.setBrush(Qt::NoBrush);
        // The box of 20 by 16 becomes 16 by 14, which leaves room for the pen's width; the shapes
        // below are placed relative to this rectangle.
        const QRectF r = QRectF(box).adjusted(2, 1, -2, -1);
        switch (icon_) {
            case RowIcon::terminal:
                painter.drawRoundedRect(r, 2, 2);
                painter.drawPolyline(QPolygonF{{r.left() + 3, r.top() + 4}, {r.left() + 6, r.center().y()},
                                               {r.left() + 3, r.bottom() - 4}});
                painter.drawLine(QPointF(r.left() + 8, r.bottom() - 4), QPointF(r.right() - 3, r.bottom() - 4));
                break;
            case RowIcon::folder: {
                QPainterPath folder;
                folder.moveTo(r.left(), r.bottom());
                folder.lineTo(r.left(), r.top() + 1);
                folder.lineTo(r.left() + 5, r.top() + 1);
                folder.lineTo(r.left() + 7, r.top() + 3);
                folder.lineTo(r.right(), r.top() + 3);
                folder.lineTo(r.right(), r.bottom());
                folder.closeSubpath();
                painter.drawPath(folder);
                // The plus sign sits 1.5 below the centre, because the folder's tab takes up the
                // top of the shape.
                const QPointF c(r.center().x(), r.center().y() + 1.5);
                painter.drawLine(c + QPointF(-3, 0), c + QPointF(3, 0));
                painter.drawLine(c + QPointF(0, -3), c + QPointF(0, 3));
                break;
            }
            case RowIcon::branch:
                painter.drawEllipse(QPointF(r.left() + 3, r.top() + 2.5), 2, 2);
                painter.drawEllipse(QPointF(r.left() + 3, r.bottom() - 2.5), 2, 2);
                painter.drawEllipse(QPointF(r.right() - 3, r.top() + 5), 2, 2);
                painter.drawLine(QPointF(r.left() + 3, r.top() + 4.5), QPointF(r.left() + 3, r.bottom() - 4.5));
                painter.drawLine(QPointF(r.right() - 3, r.top() + 7), QPointF(r.left() + 4.5, r.bottom() - 4));
                break;
        }
        painter.restore();
    }

    RowIcon icon_;
    QString title_;
    QString subtitle_;
    QString trailing_;
    int verticalPadding_;
};

// The minimum height of 48 equals that of the spinner's box, so the section does not fall below it
// when a message replaces the spinner.
QLabel* secondaryMessage(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setMinimumHeight(48);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

}  // namespace

TerminalAddProjectView::TerminalAddProjectView(RepositoryLoader loader, QWidget* parent)
    : QWidget(parent), loader_(std::move(loader)) {
    setObjectName(QStringLiteral("terminalAddProject"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    auto* topRows = new QVBoxLayout;
    topRows->setSpacing(2);
    auto* home = new AddProjectRow(RowIcon::terminal, Localizer::tr("New Terminal"), Localizer::tr("Home Folder"),
                                   QStringLiteral("Ctrl+Shift+N"), 7, this);
    home->setObjectName(QStringLiteral("terminalNewHome"));
    connect(home, &QAbstractButton::clicked, this, &TerminalAddProjectView::newTerminalChosen);
    topRows->addWidget(home);
    auto* folder = new AddProjectRow(RowIcon::folder, Localizer::tr("Choose Folder…"), {}, {}, 7, this);
    folder->setObjectName(QStringLiteral("terminalChooseFolder"));
    connect(folder, &QAbstractButton::clicked, this, &TerminalAddProjectView::chooseFolderChosen);
    topRows->addWidget(folder);
    column->addLayout(topRows);

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Plain);
    separator->setForegroundRole(QPalette::Mid);
    column->addWidget(separator);

    auto* heading = new QLabel(Localizer::tr("Git repositories"), this);
    QFont headline = heading->font();
    headline.setBold(true);
    heading->setFont(headline);
    heading->setAccessibleName(heading->text());
    column->addWidget(heading);

    auto* spinner = new QProgressBar(this);
    // An equal minimum and maximum turn the bar into a busy indicator with no percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setMaximumHeight(6);
    // The bar is at most 6 high, so it is centred in a taller box, and updateSection shows or
    // hides the box as a whole.
    spinner_ = new QWidget(this);
    spinner_->setMinimumHeight(48);
    auto* spinnerLayout = new QVBoxLayout(spinner_);
    spinnerLayout->setContentsMargins(0, 0, 0, 0);
    spinnerLayout->addWidget(spinner, 0, Qt::AlignVCenter);
    column->addWidget(spinner_);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("terminalRepositorySearch"));
    search_->setPlaceholderText(Localizer::tr("Search repositories"));
    // Its hint goes once a letter is typed; a reader keeps hearing what the field is for.
    search_->setAccessibleName(search_->placeholderText());
    search_->setClearButtonEnabled(true);
    // Each edit rebuilds the rows from the stored list; the loader is not asked again.
    connect(search_, &QLineEdit::textChanged, this, &TerminalAddProjectView::updateSection);
    connect(search_, &QLineEdit::returnPressed, this, &TerminalAddProjectView::chooseOnlyMatch);
    column->addWidget(search_);

    list_ = new QScrollArea(this);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setWidgetResizable(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listContent_ = new QWidget(list_);
    listLayout_ = new QVBoxLayout(listContent_);
    listLayout_->setContentsMargins(0, 0, 0, 0);
    listLayout_->setSpacing(0);
    // The content's layout has to be in place before the scroll area takes the widget, or the
    // content may not show.
    list_->setWidget(listContent_);
    column->addWidget(list_);

    message_ = secondaryMessage(this);
    column->addWidget(message_);
    column->addStretch();

    // Comes last because it uses the spinner, search field, list and message created above.
    updateSection();
}

// Every showing loads afresh. Clearing the search can itself trigger updateSection with the
// earlier state, so the call after the change to loading settles what is seen. The earlier
// repositories_ stay stored meanwhile, but are hidden until the state is loaded again.
void TerminalAddProjectView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    search_->clear();
    catalog_ = Catalog::loading;
    updateSection();
    // The generation is raised before the load starts, so the result of an earlier load no longer
    // matches and is dropped. load turns a std::exception into the failed state itself, so the
    // handler here has nothing to add for those.
    launch(load(++generation_), [](std::exception_ptr) {});
}

void TerminalAddProjectView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    ++generation_;  // a load still under way finds itself cancelled
}

// The view may be hidden, shown again or destroyed while the loader is awaited. After the wait,
// members are therefore reached only through the guarded pointer.
QCoro::Task<> TerminalAddProjectView::load(int generation) {
    QPointer<TerminalAddProjectView> self = this;
    std::vector<TerminalRepository> list;
    bool failed = false;
    try {
        // Without a loader the list stays empty and ends as loaded, which shows the message for no
        // repositories and not the one for failure.
        if (loader_) {
            // Kept apart from any other expression: GCC 12 miscompiles co_await inside ?:.
            auto loaded = co_await loader_();
            list = std::move(loaded);
        }
    } catch (const std::exception&) {
        failed = true;
    }
    // The pointer is tested before the generation, since a destroyed view has no generation to
    // read. The check comes before both outcomes, so an outdated failure cannot replace a newer
    // result either.
    if (!self || self->generation_ != generation) {
        co_return;
    }
    if (failed) {
        self->catalog_ = Catalog::failed;
        self->repositories_.clear();
    } else {
        sortRepositories(list, QLocale());
        self->repositories_ = std::move(list);
        self->catalog_ = Catalog::loaded;
    }
    self->updateSection();
}

// Orders by name, then by path where names compare equal. Numeric mode compares runs of digits as
// numbers, so "repo2" comes before "repo10", and case makes no difference. Entries equal in both
// keep the loader's order.
void TerminalAddProjectView::sortRepositories(std::vector<TerminalRepository>& repositories, const QLocale& locale) {
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(repositories.begin(), repositories.end(),
                     [&](const TerminalRepository& a, const TerminalRepository& b) {
                         const int byName = collator.compare(a.name, b.name);
                         return byName != 0 ? byName < 0 : collator.compare(a.path, b.path) < 0;
                     });
}

// The query, names and paths go through the same folding, so they are compared in one form. A
// blank query returns the whole list, and matches keep their sorted order. The path counts too:
// "src" finds a repository named "web" in /home/src/web.
std::vector<TerminalRepository> TerminalAddProjectView::filterRepositories(
    const std::vector<TerminalRepository>& repositories, const QString& query) {
    const QString wanted = foldedIgnoringMarks(query.trimmed());
    if (wanted.isEmpty()) {
        return repositories;
    }
    std::vector<TerminalRepository> result;
    for (const TerminalRepository& repository : repositories) {
        if (foldedIgnoringMarks(repository.name).contains(wanted) ||
            foldedIgnoringMarks(repository.path).contains(wanted)) {
            result.push_back(repository);
        }
    }
    return result;
}

std::vector<TerminalRepository> TerminalAddProjectView::matches() const {
    return filterRepositories(repositories_, search_->text());
}

// Return chooses only when exactly one repository matches; with none or several it does nothing.
// The state check matters because an earlier list may still be stored during a new load.
void TerminalAddProjectView::chooseOnlyMatch() {
    if (catalog_ != Catalog::loaded) {
        return;
    }
    const auto found = matches();
    if (found.size() == 1) {
        Q_EMIT repositoryChosen(found.front());
    }
}

void TerminalAddProjectView::updateSection() {
    const bool loaded = catalog_ == Catalog::loaded;
    const bool hasRepositories = loaded && !repositories_.empty();
    // Stays empty while loading, after a failure and when there are no repositories; the
    // conditions below rely on that.
    const auto found = hasRepositories ? matches() : std::vector<TerminalRepository>{};
    spinner_->setVisible(catalog_ == Catalog::loading);
    search_->setVisible(hasRepositories);
    list_->setVisible(hasRepositories && !found.empty());
    if (catalog_ == Catalog::failed) {
        message_->setText(Localizer::tr("Couldn’t load Git repositories."));
    } else if (loaded && repositories_.empty()) {
        message_->setText(Localizer::tr("No local Git repositories added."));
    } else if (hasRepositories && found.empty()) {
        message_->setText(Localizer::tr("No matching repositories."));
    }
    // An empty result in the loaded state covers both an empty catalogue and a search without
    // matches, and the branches above have set the text for each.
    message_->setVisible(catalog_ == Catalog::failed || (loaded && found.empty()));

    // Taking an item out of a layout hands it to the caller and leaves its widget alive under the
    // parent, so both are deleted here.
    while (QLayoutItem* item = listLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const TerminalRepository& repository : found) {
        auto* row = new AddProjectRow(RowIcon::branch, repository.name, repository.path, {}, 0, listContent_);
        row->setFixedHeight(kRowHeight);
        row->setObjectName(QStringLiteral("terminalRepository-") + repository.id);
        row->setToolTip(repository.path);
        // The repository is captured by value, because the local list ends with this call and
        // repositories_ may be replaced by a later load.
        connect(row, &QAbstractButton::clicked, this, [this, repository] { Q_EMIT repositoryChosen(repository); });
        listLayout_->addWidget(row);
    }
    // The list grows row by row up to kListHeight and scrolls beyond that.
    list_->setFixedHeight(std::min(static_cast<int>(found.size()) * kRowHeight, kListHeight));
    // Lets the user type as soon as the repositories arrive. The visibility test skips calls made
    // while the view is hidden, such as the constructor's, and the focus test leaves a field in
    // use alone.
    if (hasRepositories && isVisible() && !search_->hasFocus()) {
        search_->setFocus();
    }
    // Fits the popover to whichever parts are now visible, after their heights have been set.
    adjustSize();
}

}  // namespace brimvale
