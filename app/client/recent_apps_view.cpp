/*
 * Shows one Arguments value as a page: a scrolling column with the computer, the question, the
 * apps or an empty notice, progress and a message, above a bar with two buttons that stays in
 * place while the column scrolls. New arguments, a height that crosses the compact limit and a
 * language change all end in rebuild(), which makes both parts anew from arguments_ and compact_
 * instead of updating widgets. Those two fields must therefore be set before it runs. Clicks leave
 * as signals and change nothing here. A pointer to a control inside the page is good only until
 * the next rebuild.
 */
#include "app/client/recent_apps_view.h"

#include "app/client/recent_apps_controls.h"
#include "foundation/controls/tolm_icon.h"
#include "foundation/keyboard/focus_hand_back.h"
#include "foundation/localization/localized_string.h"
#include "foundation/localization/localizer.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// Plain text is forced because computer names, app names and messages pass through here: left to
// detect the format itself, QLabel would render a name such as "<b>Mail</b>" as bold markup.
QLabel* makeLabel(const QString& text, int pixelSize, bool bold, QWidget* parent, bool secondary = false) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    if (secondary) {
        // A palette role instead of a fixed colour, so the label follows a change of palette
        // without being made again.
        label->setForegroundRole(QPalette::PlaceholderText);
    }
    return label;
}

// The rounded card behind the app list and the empty notice.
class Card : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The tint is the text colour at 5 percent: it darkens a light page slightly and lightens
        // a dark one, so no second colour is needed.
        QColor fill = palette().color(QPalette::Text);
        fill.setAlphaF(0.05F);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 16, 16);
        painter.fillPath(path, fill);
    }
};

QFrame* makeDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // A plain HLine is drawn in the frame's foreground role, so this role is what colours the
    // line.
    line->setForegroundRole(QPalette::Mid);
    return line;
}

// A column at most 680 wide, centred in the full width.
QWidget* centred(QWidget* column, QWidget* parent) {
    // The column may come without a parent, since adding it to the layout gives it to the holder.
    // The stretches share the width 1:100:1 until the maximum is reached: 408 gives the column
    // about 400 and each side about 4, while 1000 stops it at 680 and leaves about 160 on each
    // side.
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    column->setMaximumWidth(RecentAppsView::kMaxColumnWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->addWidget(column, 100);
    layout->addStretch(1);
    return holder;
}

}  // namespace

RecentAppsView::RecentAppsView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("recentApps"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, which lets long labels wrap and the column centre
    // itself. With the horizontal bar switched off, text that did not wrap would be cut.
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area around the page's buttons is no stop of its own: the keyboard's ring scrolls the
    // control it reaches into view.
    scroll_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(scroll_, 1);
    // Comes last because rebuild() needs scroll_ and appends the bar to the layout, where it has
    // to follow the scroll area. The first build uses empty arguments and the roomy sizes, until a
    // resize says otherwise.
    rebuild();
}

QString RecentAppsView::shownMessage(const QString& message) {
    return localizedStringForAppLanguage(message);
}

QColor RecentAppsView::disconnectColor() {
    // The fractions are 217/255, 45/255 and 62/255.
    return QColor::fromRgbF(0.8509803921568627F, 0.17647058823529413F, 0.24313725490196078F);
}

// Equal arguments are not filtered out: they too replace the widgets. A caller that wants to spare
// that work can compare with arguments() first.
void RecentAppsView::setArguments(Arguments arguments) {
    arguments_ = std::move(arguments);
    rebuild();
}

void RecentAppsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Measures the page itself, not its content, so the sizes a rebuild picks cannot flip the
    // answer back. Going from 700 to 650 rebuilds nothing; going from 600 to 599 does.
    const bool compact = event->size().height() < kCompactHeight;
    if (compact != compact_) {
        compact_ = compact;
        rebuild();
    }
}

void RecentAppsView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Texts are looked up while the widgets are being made, so a new language needs new widgets.
    if (event->type() == QEvent::LanguageChange) {
        rebuild();
    }
}

void RecentAppsView::rebuild() {
    // The page is rebuilt as the session's state comes in: the keyboard stays on its control, made
    // anew (hidden with the old part, Qt would pass it to whatever comes next). Old widgets go
    // later: a click that led here may still be on the stack.
    QWidget* content = centred(makeColumn(nullptr), nullptr);
    content->setAutoFillBackground(false);
    if (content_ != nullptr) {
        const FocusHandBack place(content_);
        // Taken out before the new content goes in: setWidget() deletes the widget it replaces at
        // once, and that one may hold the row whose click is still being handled.
        QWidget* old = scroll_->takeWidget();
        scroll_->setWidget(content);
        place.handOver(content);
        old->hide();
        old->deleteLater();
    } else {
        scroll_->setWidget(content);
    }
    content_ = content;
    QWidget* bottom = makeBottomBar(this);
    if (bottom_ != nullptr) {
        // Only the first bar is appended to the layout. Later ones go in through this call, and
        // bottom_ has to name the new bar afterwards, or the next rebuild would start from one
        // already replaced.
        replaceKeepingKeyboard(bottom_, bottom);
    } else {
        layout()->addWidget(bottom);
    }
    bottom_ = bottom;
}

QWidget* RecentAppsView::makeColumn(QWidget* parent) {
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(28, compact_ ? 20 : 32, 28, 24);
    layout->setSpacing(compact_ ? 20 : 28);

    // Header: the computer and that it is connected.
    auto* header = new QHBoxLayout;
    header->setSpacing(16);
    auto* tile = new Card(column);
    const int tileSize = compact_ ? 48 : 64;
    tile->setFixedSize(tileSize, tileSize);
    auto* tileLayout = new QHBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    // The icon leaves an even border in its tile: (48 - 28) / 2 = 10 when compact, (64 - 36) / 2 =
    // 14 otherwise.
    auto* desktop = new TolmIcon(QStringLiteral("desktop"), compact_ ? 28 : 36, tile);
    desktop->setForegroundRole(QPalette::PlaceholderText);
    tileLayout->addWidget(desktop, 0, Qt::AlignCenter);
    header->addWidget(tile);
    auto* identity = new QVBoxLayout;
    identity->setSpacing(6);
    auto* name = makeLabel(arguments_.computerName, 22, true, column);
    name->setObjectName(QStringLiteral("connectedComputerName"));
    // Selectable by mouse only: the name can be copied, yet it is no stop for the Tab key.
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    identity->addWidget(name);
    auto* status = new QHBoxLayout;
    status->setSpacing(6);
    auto* dot = new QLabel(column);
    dot->setFixedSize(7, 7);
    // A style sheet radius may be at most half the side, here 3.5; beyond that Qt drops the
    // rounding and the dot turns square.
    dot->setStyleSheet(QStringLiteral("background: #34C759; border-radius: 3px;"));
    status->addWidget(dot, 0, Qt::AlignVCenter);
    status->addWidget(makeLabel(Localizer::tr("Connected"), 13, false, column, true));
    status->addStretch(1);
    identity->addLayout(status);
    header->addLayout(identity, 1);
    layout->addLayout(header);

    // The question.
    auto* prompt = new QVBoxLayout;
    prompt->setSpacing(10);
    prompt->addWidget(
        makeLabel(Localizer::tr("What would you like to view?"), compact_ ? 26 : 32, true, column));
    prompt->addWidget(
        makeLabel(Localizer::tr("Use Git repositories or transfer files without opening a remote screen."),
                  compact_ ? 12 : 15, false, column, true));
    layout->addLayout(prompt);

    // Recent apps.
    auto* recent = new QVBoxLayout;
    recent->setSpacing(14);
    recent->addWidget(makeLabel(Localizer::tr("Recent apps"), 15, true, column));
    const bool busy = arguments_.busy();
    // This test also guards the other branch, where back() needs at least one app.
    if (arguments_.apps.empty()) {
        auto* empty = new Card(column);
        empty->setObjectName(QStringLiteral("noRecentApps"));
        auto* emptyLayout = new QVBoxLayout(empty);
        emptyLayout->setContentsMargins(24, 24, 24, 24);
        emptyLayout->setSpacing(8);
        emptyLayout->addWidget(makeLabel(Localizer::tr("No recent apps yet"), 13, true, empty));
        emptyLayout->addWidget(makeLabel(
            Localizer::tr("Apps you open appear here with their saved display and quality settings."), 13,
            false, empty, true));
        recent->addWidget(empty);
    } else {
        auto* list = new Card(column);
        list->setObjectName(QStringLiteral("recentAppList"));
        auto* listLayout = new QVBoxLayout(list);
        listLayout->setContentsMargins(0, 0, 0, 0);
        listLayout->setSpacing(0);
        // The last row is recognised by id, not by position, so ids have to be unique in the list.
        // With a, b and c, a divider follows a and b.
        const QString lastID = arguments_.apps.back().id;
        for (const auto& app : arguments_.apps) {
            // An openingID that is not set equals no id, so no row is marked as opening then.
            auto* row = new RecentAppRow(app.name, app.subtitle, app.icon, arguments_.openingID == app.id,
                                         compact_, list);
            row->setObjectName(QStringLiteral("recentTask-") + app.id);
            // While one app opens or the desktop starts, no row takes a click, so a second request
            // cannot overtake the first.
            row->setEnabled(!busy);
            row->setToolTip(Localizer::tr("Open %@ using its last display and quality settings", app.name));
            // The id is copied into the handler because app refers into arguments_.apps, which
            // setArguments() may replace while the signal is still being delivered.
            connect(row, &QAbstractButton::clicked, this, [this, id = app.id] { Q_EMIT openRequested(id); });
            listLayout->addWidget(row);
            if (app.id != lastID) {
                auto* indent = new QHBoxLayout;
                // The inset belongs to this small layout, so the line starts 80 in from the card's
                // left edge and still runs to its right edge.
                indent->setContentsMargins(80, 0, 0, 0);
                auto* divider = makeDivider(list);
                divider->setObjectName(QStringLiteral("recentAppDivider"));
                indent->addWidget(divider);
                listLayout->addLayout(indent);
            }
        }
        recent->addWidget(list);
    }
    layout->addLayout(recent);

    if (busy) {
        auto* progress = new QWidget(column);
        progress->setObjectName(QStringLiteral("preparingApp"));
        auto* progressLayout = new QHBoxLayout(progress);
        progressLayout->setContentsMargins(0, 0, 0, 0);
        progressLayout->setSpacing(10);
        progressLayout->addWidget(new BusyIndicator(16, progress));
        auto* text = makeLabel(
            arguments_.isStarting ? Localizer::tr("Preparing desktop…") : Localizer::tr("Opening app…"), 13,
            false, progress, true);
        text->setObjectName(QStringLiteral("preparingAppText"));
        progressLayout->addWidget(text, 1);
        layout->addWidget(progress);
    }

    // Without a message no label is made at all, so the column spends no spacing on it.
    if (arguments_.message) {
        auto* message = makeLabel(shownMessage(*arguments_.message), 13, false, column, !arguments_.isError);
        message->setObjectName(QStringLiteral("connectionMessage"));
        message->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (arguments_.isError) {
            QPalette palette = message->palette();
            // WindowText colours this label only because an error is made with secondary false; a
            // secondary label draws with PlaceholderText and would ignore the red.
            palette.setColor(QPalette::WindowText, QColor(255, 59, 48));
            message->setPalette(palette);
        }
        layout->addWidget(message);
    }
    layout->addStretch(1);
    return column;
}

QWidget* RecentAppsView::makeBottomBar(QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("landingBottomBar"));
    auto* outer = new QVBoxLayout(bar);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Goes straight into the bar, outside the centred column, so the line spans the whole page.
    outer->addWidget(makeDivider(bar));

    auto* column = new QWidget(bar);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(28, compact_ ? 12 : 16, 28, compact_ ? 16 : 24);
    layout->setSpacing(12);
    auto* choose = new TolmPrimaryButton(QStringLiteral("window"), Localizer::tr("Choose content"),
                                         std::nullopt, column);
    choose->setObjectName(QStringLiteral("chooseContent"));
    choose->setEnabled(!arguments_.busy());
    connect(choose, &QAbstractButton::clicked, this, &RecentAppsView::chooseRequested);
    // Stays enabled while busy, unlike the button above, so the user can leave during a
    // preparation that takes long. The local name hides QObject::disconnect() for the rest of this
    // method.
    auto* disconnect = new TolmPrimaryButton(QStringLiteral("disconnect"), Localizer::tr("Disconnect"),
                                             disconnectColor(), column);
    disconnect->setObjectName(QStringLiteral("landingDisconnect"));
    connect(disconnect, &QAbstractButton::clicked, this, &RecentAppsView::disconnectRequested);
    auto* note = makeLabel(Localizer::tr("Closing a remote screen keeps this computer connected."), 11, false,
                           column, true);
    note->setObjectName(QStringLiteral("landingNote"));
    note->setAlignment(Qt::AlignCenter);
    note->setContentsMargins(0, 4, 0, 0);
    layout->addWidget(choose);
    layout->addWidget(disconnect);
    layout->addWidget(note);
    // The same centring and side margins of 28 as the scrolling column keep the buttons in line
    // with the list.
    outer->addWidget(centred(column, bar));
    return bar;
}

}  // namespace brimvale
