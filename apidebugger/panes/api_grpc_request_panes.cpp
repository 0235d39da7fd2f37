/*
 * Builds the widgets for editing a gRPC request: the message with its method, the metadata table,
 * the source of the service definitions, and the notice shown in place of a missing grpcurl. The
 * widgets hold references to one ApiRequestSession or its gRPC session, which must outlive them.
 * An edit copies the whole request, changes one field and hands the copy back through setRequest.
 * Data returns the other way: requestChanged, the gRPC session's changed and panesChanged lead to
 * refresh methods that read the session again and update the controls. Refreshing must therefore
 * not look like a user's edit, or the two directions would feed each other.
 */
#include "apidebugger/panes/api_grpc_request_panes.h"

#include "apidebugger/controls/api_code_view.h"
#include "apidebugger/controls/api_editor_frame.h"
#include "apidebugger/controls/api_key_value_table.h"
#include "apidebugger/controls/api_notice.h"
#include "apidebugger/controls/api_pane_scroller.h"
#include "apidebugger/controls/api_tab_strip.h"
#include "apidebugger/engine/grpc/grpc_session.h"
#include "apidebugger/engine/http/response_presentation.h"
#include "apidebugger/engine/session/request_session.h"
#include "apidebugger/panes/api_grpc_response_view.h"
#include "apidebugger/workspace/api_auth_editor.h"
#include "foundation/controls/file_dialog_folder.h"
#include "foundation/localization/localizer.h"
#include "tasks/symbol_painter.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace brimvale {

namespace {

// Sets both text roles, because Qt widgets differ in which one they draw with: a label uses
// WindowText, an input field uses Text.
void setGrpcTextColor(QWidget* widget, AdaptiveColor color) {
    QPalette colors = widget->palette();
    colors.setColor(QPalette::WindowText, color.resolved());
    colors.setColor(QPalette::Text, color.resolved());
    widget->setPalette(colors);
}

QLabel* grpcLabel(const QString& text, const QFont& font, AdaptiveColor color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Labels here show paths, type names and proto definitions. QLabel's default is to guess the
    // format, so text that resembles HTML could be rendered as markup; plain text shows it
    // literally.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setGrpcTextColor(label, color);
    return label;
}

QLabel* grpcCaption(const QString& text, QWidget* parent) {
    QLabel* label = grpcLabel(text, tasksFont(11), tasksSecondaryText, parent);
    label->setWordWrap(true);
    return label;
}

// A small indeterminate bar standing in for a spinner.
QProgressBar* grpcBusyIndicator(const QString& name, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    // An equal minimum and maximum of 0 is Qt's way to ask for the moving, indeterminate bar. No
    // value is ever set on it; callers only show and hide it.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(48, 6);
    bar->setAccessibleName(Localizer::tr("Loading…"));
    return bar;
}

// A symbol drawn to the left of its text, for headings and icons in rows.
class GrpcSymbol : public QWidget {
public:
    GrpcSymbol(QString symbol, AdaptiveColor color, qreal size, QWidget* parent)
        : QWidget(parent), symbol_(std::move(symbol)), color_(color), size_(size) {
        // Leaves 3 pixels around the symbol on each side. A size of 13 gives a 19 by 19 widget,
        // and a fractional sum is cut down to whole pixels by the cast.
        setFixedSize(static_cast<int>(size + 6), static_cast<int>(size + 6));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The adaptive color is resolved at each paint rather than stored as a plain color, so a
        // repaint picks up whatever it resolves to then.
        paintSymbol(painter, symbol_, QRectF(rect()), color_.resolved(), size_);
    }

private:
    QString symbol_;
    AdaptiveColor color_;
    qreal size_;
};

// A row of the service list: the method's short name, and a checkmark on a blue tint when it is
// the tab's method. The whole rectangle takes the click.
class GrpcMethodRow : public QAbstractButton {
public:
    GrpcMethodRow(QString method, QWidget* parent) : QAbstractButton(parent), method_(std::move(method)) {
        // ApiGrpcDefinitionView::refresh finds the rows by this object name, so a change here has
        // to be made there too.
        setObjectName(QStringLiteral("apiGrpcMethodRow"));
        setText(apiGrpcShortMethodName(method_));
        // The short name can be the same in two services, so the tooltip and the accessible name
        // carry the full one, which is also what a click selects.
        setAccessibleName(method_);
        setToolTip(method_);
        setFont(tasksMonospacedFont(12.5));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

    const QString& method() const { return method_; }
    bool isCurrent() const { return current_; }
    // The row doesn't mark itself when clicked. The definition view calls this for every row on
    // each refresh, so the early exit for an unchanged state avoids needless repaints.
    void setCurrent(bool current) {
        if (current != current_) {
            current_ = current;
            setProperty("current", current);
            update();
        }
    }
    // The extra 44 pixels cover the 10 on the left and 30 on the right that paintEvent keeps clear
    // of text, with 4 to spare, so a row at its hinted width shows the name without eliding. The
    // extra 10 in height matches the 5 above and below the text. Change these numbers together.
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text()) + 20 + 24, metrics.height() + 10};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = current_ ? paletteColor(u"blue").resolved() : tasksCardBackground.resolved();
        if (current_) {
            fill.setAlphaF(0.10F);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 5, 5);
        if (hasFocus()) {
            painter.setPen(QPen(tasksAccent.resolved(), 1.5));
            painter.setBrush(Qt::NoBrush);
            // Drawn one pixel inside the widget's edge, since a 1.5-pixel pen centered on the edge
            // itself would be clipped.
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
        }
        painter.setPen(tasksPrimaryText.resolved());
        painter.setFont(font());
        // The right margin of 30 is kept whether or not the row is current, so the text doesn't
        // shift when the checkmark appears. The mark takes the 18 pixels that start 28 from the
        // right edge.
        const QRect textBox = rect().adjusted(10, 5, -30, -5);
        painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                         QFontMetrics(font()).elidedText(text(), Qt::ElideMiddle, textBox.width()));
        if (current_) {
            paintSymbol(painter, u"checkmark", QRectF(width() - 28, 0, 18, height()), paletteColor(u"blue").resolved(),
                        12, true);
        }
    }

private:
    QString method_;
    bool current_ = false;
};

// A proto file or import path: icon, the path with "~" (full in the tooltip), and Remove.
class GrpcPathRow : public QFrame {
public:
    // The row knows only the path it shows, not the list it came from or its place in it. Whoever
    // creates it connects removeButton() and does the removal.
    GrpcPathRow(const QString& path, bool file, QWidget* parent) : QFrame(parent) {
        setObjectName(QStringLiteral("apiGrpcPathRow"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 5, 10, 5);
        row->addWidget(new GrpcSymbol(file ? QStringLiteral("doc") : QStringLiteral("folder"), tasksSecondaryText, 12, this));
        auto* text = grpcLabel(QString(), tasksMonospacedFont(12), tasksPrimaryText, this);
        text->setObjectName(QStringLiteral("apiGrpcPath"));
        text->setToolTip(path);
        text->setMinimumWidth(40);
        // Ignored makes the layout disregard the label's preferred width. Otherwise a long path
        // would push the row, and the pane with it, wider; now the label takes what is left, down
        // to its minimum of 40 pixels, and the text is elided to fit.
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        shown_ = apiAbbreviatedPath(path, QDir::homePath());
        label_ = text;
        row->addWidget(text, 1);
        remove_ = new QPushButton(this);
        remove_->setObjectName(QStringLiteral("apiGrpcRemovePath"));
        remove_->setFlat(true);
        remove_->setAccessibleName(Localizer::tr("Remove"));
        remove_->setToolTip(Localizer::tr("Remove"));
        remove_->setFixedSize(22, 22);
        row->addWidget(remove_);
        auto* glyph = new GrpcSymbol(QStringLiteral("xmark"), tasksSecondaryText, 10, remove_);
        // Centers the glyph in the button: size 10 makes a 16-pixel widget, and 3 + 16 + 3 is the
        // button's 22.
        glyph->move(3, 3);
        // The glyph is a child lying over the button, so mouse events have to pass through it for
        // the button to get its hover and clicks.
        glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
        label_->setText(shown_);
    }

    QPushButton* removeButton() const { return remove_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tasksCardBackground.resolved());
        painter.drawRoundedRect(QRectF(rect()), 5, 5);
    }
    void resizeEvent(QResizeEvent* event) override {
        QFrame::resizeEvent(event);
        // Elides from shown_, not from the label's current text, which may already be cut. Working
        // from the label would lose characters for good, and widening the row could not bring them
        // back. The floor of 40 is the label's minimum width.
        label_->setText(QFontMetrics(label_->font()).elidedText(shown_, Qt::ElideMiddle, std::max(label_->width(), 40)));
    }

private:
    // The whole abbreviated path, kept because the label holds only the part that fits.
    QString shown_;
    QLabel* label_;
    QPushButton* remove_;
};

// Empties a layout of its widgets and of the widgets one layout further down, which is as deep as
// the rows and service groups here go. takeAt hands over the item and returns null when none is
// left, which ends the loop.
void clearGrpcLayout(QVBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater acts only once control is back in the event loop. Until then the old
            // widget would still be drawn among the new rows, so it is hidden at once.
            widget->hide();
            // A row may be the sender of the click that rebuilt it.
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            while (QLayoutItem* nested = inner->takeAt(0)) {
                if (nested->widget() != nullptr) {
                    nested->widget()->hide();
                    nested->widget()->deleteLater();
                }
                delete nested;
            }
        }
        // For a widget this frees only the layout item, as the widget has its own deferred
        // deletion. For a nested layout the item is the layout itself.
        delete item;
    }
}

// Keeps the order of the list and adds new paths at the end. Each path is checked against the
// growing list, so a repeat within added is dropped too: [a] with [b, a, b] gives [a, b]. Repeats
// already in the list stay.
QStringList appendedOnce(QStringList list, const QStringList& added) {
    for (const QString& path : added) {
        if (!list.contains(path)) {
            list << path;
        }
    }
    return list;
}

}  // namespace

// Writes the call's shape on one line, with "stream" before each side that streams. Request type
// A, response type B and only server streaming give "A → stream B".
QString apiGrpcSignatureLine(const ApiGrpcMethodInfo& info) {
    QString line;
    if (info.clientStreaming) {
        line += QStringLiteral("stream ");
    }
    line += info.requestType + QStringLiteral(" → ");
    if (info.serverStreaming) {
        line += QStringLiteral("stream ");
    }
    return line + info.responseType;
}

// Takes the last non-empty piece between slashes: "shop.Cart/Add" gives "Add", and a name without
// a slash comes back whole. Text with no pieces, such as "" or "/", is returned unchanged, so
// last() is never called on an empty list.
QString apiGrpcShortMethodName(const QString& method) {
    const QStringList pieces = method.split(u'/', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? method : pieces.last();
}

// For display only; the stored path stays full. With the home folder /home/ann,
// /home/ann/api/a.proto becomes ~/api/a.proto.
QString apiAbbreviatedPath(const QString& path, const QString& homeFolder) {
    // With no known home, or with the root as home, "~" would say nothing useful, so the path is
    // left alone.
    if (homeFolder.isEmpty() || homeFolder == QStringLiteral("/")) {
        return path;
    }
    if (path == homeFolder) {
        return QStringLiteral("~");
    }
    // The added slash makes the match end at a folder boundary. Without it /home/anna would match
    // the home /home/ann and come out as "~a".
    if (path.startsWith(homeFolder + u'/')) {
        return QStringLiteral("~") + path.mid(homeFolder.size());
    }
    return path;
}

// The one route for choosing a method, used by the menu and by the service list. It stores the
// name and then asks grpcurl to describe it, which supplies the signature, template and definition
// that the views show.
void selectApiGrpcMethod(ApiRequestSession& session, const QString& method) {
    ApiRequest request = session.request();
    request.grpc.method = method;
    session.setRequest(request);
    // The request has to be stored first: the command is built from the session's request, which
    // by now holds the new method.
    session.grpc().describe(method, ApiGrpcurlCommand::make(session.request(), session.resolver()));
}

ApiGrpcurlMissing::ApiGrpcurlMissing(ApiGrpcSession& grpc, QWidget* parent) : QFrame(parent), grpc_(grpc) {
    setObjectName(QStringLiteral("apiGrpcurlMissing"));
    setMaximumWidth(620);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(9);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addWidget(new GrpcSymbol(QStringLiteral("exclamationmark.triangle"), paletteColor(u"yellow"), 13, this));
    auto* title = grpcLabel(Localizer::tr("grpcurl isn't installed"), tasksFont(13, QFont::DemiBold), tasksPrimaryText, this);
    title->setObjectName(QStringLiteral("apiGrpcurlMissingTitle"));
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);

    auto* explanation = grpcLabel(Localizer::tr("gRPC requests run through the grpcurl command-line tool. Install it with "
                                                "Homebrew, then check again."),
                                  tasksFont(13), tasksPrimaryText, this);
    explanation->setWordWrap(true);
    column->addWidget(explanation);

    auto* commandRow = new QHBoxLayout;
    commandRow->setSpacing(8);
    // The install command differs by platform; the string tables give this desktop's.
    command_ = grpcLabel(Localizer::tr("brew install grpcurl"), tasksMonospacedFont(12.5), tasksPrimaryText, this);
    command_->setObjectName(QStringLiteral("apiGrpcurlInstallCommand"));
    command_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    command_->setContentsMargins(8, 4, 8, 4);
    command_->setAutoFillBackground(true);
    // Starts from the label's own palette so that the text color set by grpcLabel survives. Only
    // the Window role changes, which is the one that auto-fill paints with.
    QPalette chip = command_->palette();
    chip.setColor(QPalette::Window, tasksControlBackground.resolved());
    command_->setPalette(chip);
    auto* copy = new QPushButton(Localizer::tr("Copy"), this);
    copy->setObjectName(QStringLiteral("apiGrpcurlCopy"));
    connect(copy, &QPushButton::clicked, this, [this] {
        QApplication::clipboard()->clear();
        // Copies what the label shows, so the clipboard gets the translated, platform-specific
        // command and not the source string.
        QApplication::clipboard()->setText(command_->text());
    });
    auto* recheck = new QPushButton(Localizer::tr("Check Again"), this);
    recheck->setObjectName(QStringLiteral("apiGrpcurlRecheck"));
    // Searches for the tool again and passes the result straight to the session. The rest of the
    // gRPC controls read the outcome from the session's executable(), so this widget keeps no
    // state of its own about it.
    connect(recheck, &QPushButton::clicked, this, [this] { grpc_.setExecutable(grpc_.locator().locate()); });
    // Here the command is a long "go install" line, so the buttons go below it.
    commandRow->addWidget(command_);
    commandRow->addStretch(1);
    column->addLayout(commandRow);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(8);
    buttonRow->addWidget(copy);
    buttonRow->addWidget(recheck);
    buttonRow->addStretch(1);
    column->addLayout(buttonRow);

    auto* folders = grpcLabel(Localizer::tr("Brimvale looks in /opt/homebrew/bin, /usr/local/bin, ~/go/bin and your PATH."),
                              tasksFont(11), tasksSecondaryText, this);
    folders->setObjectName(QStringLiteral("apiGrpcurlFolders"));
    folders->setWordWrap(true);
    column->addWidget(folders);
    setAccessibleName(title->text());
}

void ApiGrpcurlMissing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = tasksAmber.resolved();
    fill.setAlphaF(0.12F);
    QColor border = paletteColor(u"yellow").resolved();
    border.setAlphaF(0.35F);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    // The half-pixel inset puts the middle of the 1-pixel pen on pixel centers, which keeps the
    // straight edges sharp and inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

// A button whose whole surface opens a menu of methods. Its label and enabled state follow the
// session's changes, while its items are refreshed separately, on opening.
ApiGrpcMethodMenu::ApiGrpcMethodMenu(ApiRequestSession& session, QWidget* parent)
    : QToolButton(parent), session_(session) {
    setObjectName(QStringLiteral("apiGrpcMethods"));
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setMenu(new QMenu(this));
    // The menu is made when it opens, from the services as they then stand: rebuilding it on
    // every change would delete the item whose choice caused the change.
    connect(menu(), &QMenu::aboutToShow, this, &ApiGrpcMethodMenu::rebuildMenu);
    connect(&session.grpc(), &ApiGrpcSession::changed, this, &ApiGrpcMethodMenu::refresh);
    rebuildMenu();
    refresh();
}

// Updates only the button itself. It is disabled without an executable, since nothing could be
// loaded, and during a load, when the list is about to be replaced.
void ApiGrpcMethodMenu::refresh() {
    const ApiGrpcSession& grpc = session_.grpc();
    setText(grpc.isLoadingServices() ? Localizer::tr("Loading…") : Localizer::tr("Methods"));
    setEnabled(grpc.executable().has_value() && !grpc.isLoadingServices());
    // Room for the menu arrow beside the longer of the two labels.
    setMinimumWidth(std::max(fontMetrics().horizontalAdvance(Localizer::tr("Methods")),
                             fontMetrics().horizontalAdvance(Localizer::tr("Loading…"))) + 28);
}

void ApiGrpcMethodMenu::rebuildMenu() {
    QMenu* items = menu();
    // QMenu deletes the actions it owns when cleared, and their connections go with them, so
    // repeated openings don't pile up handlers.
    items->clear();
    const std::vector<ApiGrpcService>& services = session_.grpc().services();
    // With no services the menu offers just a way to load them. This covers both a list never
    // loaded and a load that found nothing.
    if (services.empty()) {
        QAction* load = items->addAction(Localizer::tr("Load Services"));
        load->setObjectName(QStringLiteral("apiGrpcMenuLoad"));
        connect(load, &QAction::triggered, this, [this] { session_.loadGrpcServices(); });
        return;
    }
    for (const ApiGrpcService& service : services) {
        items->addSection(service.name);
        for (const QString& method : service.methods) {
            QAction* action = items->addAction(method);
            action->setData(method);
            // The lambda keeps its own copy of the name. The loop variable refers into the
            // session's list, which may have been replaced by the time the item is chosen.
            connect(action, &QAction::triggered, this, [this, method] { selectApiGrpcMethod(session_, method); });
        }
    }
    items->addSeparator();
    QAction* reload = items->addAction(Localizer::tr("Reload Services"));
    reload->setObjectName(QStringLiteral("apiGrpcMenuReload"));
    connect(reload, &QAction::triggered, this, [this] { session_.loadGrpcServices(); });
}

// Edits the method and the JSON message, and shows what grpcurl reported about the method. The
// connections to the session and the first refresh come last, because refresh touches every
// control made above.
ApiGrpcMessageEditor::ApiGrpcMessageEditor(ApiRequestSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("apiGrpcMessageEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* methodRow = new QHBoxLayout;
    methodRow->setSpacing(8);
    methodRow->addWidget(grpcLabel(Localizer::tr("Method"), tasksFont(13), tasksSecondaryText, this));
    method_ = new QLineEdit(this);
    method_->setObjectName(QStringLiteral("apiGrpcMethod"));
    method_->setPlaceholderText(Localizer::tr("package.Service/Method"));
    method_->setAccessibleName(Localizer::tr("Method"));
    method_->setFont(tasksMonospacedFont(12.5));
    // Typing only sets the method; describing waits for a choice from the menu or the list.
    connect(method_, &QLineEdit::textEdited, this, [this](const QString& text) {
        ApiRequest request = session_.request();
        request.grpc.method = text;
        session_.setRequest(request);
    });
    methodRow->addWidget(method_, 1);
    methodRow->addWidget(new ApiGrpcMethodMenu(session, this));
    column->addLayout(methodRow);

    auto* infoRow = new QHBoxLayout;
    infoRow->setSpacing(10);
    signature_ = grpcLabel(QString(), tasksMonospacedFont(11.5), tasksSecondaryText, this);
    signature_->setObjectName(QStringLiteral("apiGrpcSignature"));
    // Lets a long signature be cut off instead of widening the pane. The tooltip set in refresh
    // holds the whole line.
    signature_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    describing_ = grpcBusyIndicator(QStringLiteral("apiGrpcDescribing"), this);
    useTemplate_ = new QPushButton(Localizer::tr("Use Template"), this);
    useTemplate_->setObjectName(QStringLiteral("apiGrpcUseTemplate"));
    connect(useTemplate_, &QPushButton::clicked, this, [this] {
        if (const std::optional<QString>& shape = session_.grpc().messageTemplate()) {
            ApiRequest request = session_.request();
            // Replaces the whole message with the template; nothing already typed is merged in.
            request.grpc.message = *shape;
            session_.setRequest(request);
        }
    });
    beautify_ = new QPushButton(Localizer::tr("Beautify"), this);
    beautify_->setObjectName(QStringLiteral("apiGrpcBeautify"));
    connect(beautify_, &QPushButton::clicked, this, &ApiGrpcMessageEditor::beautify);
    infoRow->addWidget(signature_, 1);
    infoRow->addWidget(describing_);
    infoRow->addStretch(0);
    infoRow->addWidget(useTemplate_);
    infoRow->addWidget(beautify_);
    column->addLayout(infoRow);

    describeFailure_ = new ApiNotice(ApiNotice::Tone::error, this);
    describeFailure_->setObjectName(QStringLiteral("apiGrpcDescribeFailure"));
    column->addWidget(describeFailure_);

    message_ = new ApiCodeEditor(this);
    message_->setObjectName(QStringLiteral("apiGrpcMessage"));
    message_->setAccessibleName(Localizer::tr("Request message"));
    message_->setLanguage(GitSyntaxHighlighter::Language::json);
    connect(message_, &ApiCodeEditor::textEdited, this, [this](const QString& text) {
        // Stops the loop between editor and session: text that equals the stored message came from
        // refresh or changes nothing, so the request isn't set again.
        if (text == session_.request().grpc.message) {
            return;
        }
        ApiRequest request = session_.request();
        request.grpc.message = text;
        session_.setRequest(request);
    });
    column->addWidget(new ApiEditorFrame(message_, ApiEditorFrame::Fill::panel, this), 1);
    column->addWidget(grpcCaption(
        Localizer::tr("The request message is JSON. For client streaming, enter one JSON object per message."), this));

    connect(&session, &ApiRequestSession::requestChanged, this, &ApiGrpcMessageEditor::refresh);
    connect(&session.grpc(), &ApiGrpcSession::changed, this, &ApiGrpcMessageEditor::refresh);
    refresh();
}

// Formats the message stored in the request, and the editor picks up the result through refresh.
// When the formatter returns nothing, the user hears a beep and the message stays as typed.
void ApiGrpcMessageEditor::beautify() {
    const std::optional<QString> pretty = prettyPrintedJSON(session_.request().grpc.message);
    if (!pretty) {
        QApplication::beep();
        return;
    }
    ApiRequest request = session_.request();
    request.grpc.message = *pretty;
    session_.setRequest(request);
}

void ApiGrpcMessageEditor::refresh() {
    const ApiRequest& request = session_.request();
    const ApiGrpcSession& grpc = session_.grpc();
    // setText moves the cursor to the end of a line edit. Each keystroke changes the request and
    // leads back here, so without this check typing in the middle of the name would throw the
    // cursor to the end.
    if (method_->text() != request.grpc.method) {
        method_->setText(request.grpc.method);
    }
    message_->setText(request.grpc.message);
    const std::optional<ApiGrpcMethodInfo>& info = grpc.methodInfo();
    signature_->setVisible(info.has_value());
    if (info) {
        const QString line = apiGrpcSignatureLine(*info);
        signature_->setText(line);
        signature_->setToolTip(line);
    }
    // The bar shows only while there is no method info yet. If a method is described again with
    // info still at hand, the signature stays in view instead.
    describing_->setVisible(!info && grpc.isDescribing());
    useTemplate_->setVisible(grpc.messageTemplate().has_value());
    beautify_->setEnabled(!request.grpc.message.isEmpty());
    // The notice is hidden when there is no error, so its last message can stay in it unseen; it
    // is replaced before the next failure is shown.
    describeFailure_->setVisible(grpc.describeError().has_value());
    if (grpc.describeError()) {
        describeFailure_->setMessage(Localizer::tr("grpcurl couldn't describe the method."),
                                     apiGrpcShownFailure(*grpc.describeError()));
    }
}

// Lets the user choose where service definitions come from, load the services and pick a method.
// The controls are built once; only the path rows and the service list are rebuilt as data
// changes, into layouts that stay in place.
ApiGrpcDefinitionView::ApiGrpcDefinitionView(ApiRequestSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("apiGrpcDefinition"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(12);
    scroll->setWidget(content);

    source_ = new QComboBox(content);
    source_->setObjectName(QStringLiteral("apiGrpcSource"));
    source_->setAccessibleName(Localizer::tr("Source"));
    source_->addItem(Localizer::tr("Server Reflection"));
    source_->addItem(Localizer::tr("Proto Files"));
    // activated reports only a choice made by the user, unlike currentIndexChanged, so the
    // setCurrentIndex call in refresh doesn't write to the request. Index 0 is reflection and 1 is
    // proto files, in the order the items were added; refresh uses the same mapping.
    connect(source_, &QComboBox::activated, this, [this](int index) {
        ApiRequest request = session_.request();
        request.grpc.source = index == 1 ? ApiGrpcSource::protoFiles : ApiGrpcSource::reflection;
        session_.setRequest(request);
    });
    column->addWidget(source_, 0, Qt::AlignLeft);

    protoGroup_ = new QWidget(content);
    auto* protoColumn = new QVBoxLayout(protoGroup_);
    protoColumn->setContentsMargins(0, 0, 0, 0);
    protoColumn->setSpacing(12);
    // Builds the two path lists with the same code, proto files first and import paths second.
    // Each pass ends by storing its empty rows layout in protoRows_ or importRows_, which
    // rebuildPaths fills later.
    for (const bool files : {true, false}) {
        auto* group = new QVBoxLayout;
        group->setSpacing(6);
        group->addWidget(grpcLabel(files ? Localizer::tr("Proto files") : Localizer::tr("Import paths"),
                                   tasksFont(12, QFont::DemiBold), tasksSecondaryText, protoGroup_));
        auto* rows = new QVBoxLayout;
        rows->setSpacing(4);
        group->addLayout(rows);
        auto* add = new QPushButton(files ? Localizer::tr("Add Proto Files…") : Localizer::tr("Add Import Path…"), protoGroup_);
        add->setObjectName(files ? QStringLiteral("apiGrpcAddProtoFiles") : QStringLiteral("apiGrpcAddImportPath"));
        connect(add, &QPushButton::clicked, this, [this, files] { choosePaths(files); });
        group->addWidget(add, 0, Qt::AlignLeft);
        protoColumn->addLayout(group);
        (files ? protoRows_ : importRows_) = rows;
    }
    protoColumn->addWidget(grpcCaption(Localizer::tr("Proto files are resolved against the import paths. Listing "
                                                     "services doesn't need a server."),
                                       protoGroup_));
    column->addWidget(protoGroup_);
    reflectionCaption_ = grpcCaption(Localizer::tr("Services are discovered from the server's reflection API."), content);
    column->addWidget(reflectionCaption_);

    auto* loadRow = new QHBoxLayout;
    loadRow->setSpacing(10);
    load_ = new QPushButton(content);
    load_->setObjectName(QStringLiteral("apiGrpcLoadServices"));
    connect(load_, &QPushButton::clicked, this, [this] { session_.loadGrpcServices(); });
    loading_ = grpcBusyIndicator(QStringLiteral("apiGrpcLoadingServices"), content);
    loadRow->addWidget(load_);
    loadRow->addWidget(loading_);
    loadRow->addStretch(1);
    column->addLayout(loadRow);

    servicesFailure_ = new ApiNotice(ApiNotice::Tone::error, content);
    servicesFailure_->setObjectName(QStringLiteral("apiGrpcServicesFailure"));
    column->addWidget(servicesFailure_);
    describeFailure_ = new ApiNotice(ApiNotice::Tone::error, content);
    describeFailure_->setObjectName(QStringLiteral("apiGrpcDescribeFailure"));
    column->addWidget(describeFailure_);

    // Stays empty until rebuildServices fills it. Adding it here fixes its place between the
    // notices and the definition panel.
    services_ = new QVBoxLayout;
    services_->setSpacing(12);
    column->addLayout(services_);

    definitionPanel_ = new ApiPanel(content);
    auto* panelLayout = new QVBoxLayout(definitionPanel_);
    panelLayout->setContentsMargins(10, 10, 10, 10);
    definition_ = grpcLabel(QString(), tasksMonospacedFont(12.5), tasksPrimaryText, definitionPanel_);
    definition_->setObjectName(QStringLiteral("apiGrpcDefinitionText"));
    definition_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    definition_->setWordWrap(true);
    panelLayout->addWidget(definition_);
    column->addWidget(definitionPanel_);
    column->addStretch(1);

    connect(&session, &ApiRequestSession::requestChanged, this, &ApiGrpcDefinitionView::refresh);
    connect(&session.grpc(), &ApiGrpcSession::changed, this, &ApiGrpcDefinitionView::refresh);
    refresh();
}

// Adds the files, then makes each file's own folder an import path, since proto files are resolved
// against those. Choosing /p/a.proto and /p/b.proto adds two files but /p just once. The folder is
// checked for every chosen path, even a file already listed, so choosing a file again restores an
// import path that had been removed.
void ApiGrpcDefinitionView::addProtoFiles(const QStringList& paths) {
    if (paths.isEmpty()) {
        return;
    }
    ApiRequest request = session_.request();
    request.grpc.protoFiles = appendedOnce(request.grpc.protoFiles, paths);
    session_.setRequest(request);
    for (const QString& path : paths) {
        const QString folder = QFileInfo(path).absolutePath();
        // Reads the session's request afresh in each round, so a folder added for the previous
        // file is already seen here.
        if (!session_.request().grpc.importPaths.contains(folder)) {
            ApiRequest withFolder = session_.request();
            withFolder.grpc.importPaths << folder;
            session_.setRequest(withFolder);
        }
    }
}

void ApiGrpcDefinitionView::addImportPaths(const QStringList& paths) {
    if (paths.isEmpty()) {
        return;
    }
    ApiRequest request = session_.request();
    request.grpc.importPaths = appendedOnce(request.grpc.importPaths, paths);
    session_.setRequest(request);
}

// Opens the dialog without blocking and returns at once; the paths arrive later through
// filesSelected, which is sent only if the user accepts. The dialog therefore lives on the heap
// and deletes itself on closing.
void ApiGrpcDefinitionView::choosePaths(bool files) {
    auto* dialog = new QFileDialog(this);
    dialog->setObjectName(files ? QStringLiteral("apiGrpcProtoFilesPanel") : QStringLiteral("apiGrpcImportPathPanel"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(files ? QFileDialog::ExistingFiles : QFileDialog::Directory);
    if (files) {
        dialog->setNameFilter(Localizer::tr("Proto files") + QStringLiteral(" (*.proto)"));
    } else {
        dialog->setOption(QFileDialog::ShowDirsOnly);
    }
    dialog->setLabelText(QFileDialog::Accept, Localizer::tr("Choose"));
    startInLastFolder(*dialog, files ? QStringLiteral("apiDebugger.protoFiles") : QStringLiteral("apiDebugger.importPath"));
    connect(dialog, &QFileDialog::filesSelected, this, [this, files](const QStringList& chosen) {
        if (files) {
            addProtoFiles(chosen);
        } else {
            addImportPaths(chosen);
        }
    });
    dialog->open();
}

// Replaces all the rows of one list. files says which list it is, and so picks both the icon and
// the list that Remove changes.
void ApiGrpcDefinitionView::rebuildPaths(QVBoxLayout* rows, const QStringList& paths, bool files) {
    clearGrpcLayout(rows);
    for (int i = 0; i < paths.size(); ++i) {
        auto* row = new GrpcPathRow(paths[i], files, protoGroup_);
        // The handler keeps the row's position, not its path, so the clicked entry is removed even
        // if the same path occurs twice. Positions stay right because refresh rebuilds the rows
        // when the list changes: after removing b from [a, b, c], the new row for c holds 1
        // instead of 2.
        connect(row->removeButton(), &QPushButton::clicked, this, [this, files, i] {
            ApiRequest request = session_.request();
            QStringList& list = files ? request.grpc.protoFiles : request.grpc.importPaths;
            // Guards against a position past the end, in case the list has become shorter than
            // when this row was made.
            if (i < list.size()) {
                list.removeAt(i);
                session_.setRequest(request);
            }
        });
        rows->addWidget(row);
        // A child created after its parent is already on screen starts out hidden in Qt, so new
        // rows are shown explicitly.
        row->show();
    }
}

// Makes one nested layout per service, with its name above its methods. That is the single level
// of nesting that clearGrpcLayout takes apart, so deeper layouts here would need a change there.
void ApiGrpcDefinitionView::rebuildServices() {
    clearGrpcLayout(services_);
    // The new labels and rows share the definition panel's parent, the scrolled content widget,
    // whose column holds the services_ layout.
    QWidget* content = definitionPanel_->parentWidget();
    for (const ApiGrpcService& service : session_.grpc().services()) {
        auto* group = new QVBoxLayout;
        group->setSpacing(4);
        auto* name = grpcLabel(service.name, tasksMonospacedFont(12.5, QFont::DemiBold), tasksPrimaryText, content);
        name->setObjectName(QStringLiteral("apiGrpcServiceName"));
        group->addWidget(name);
        name->show();
        for (const QString& method : service.methods) {
            auto* row = new GrpcMethodRow(method, content);
            connect(row, &QAbstractButton::clicked, this, [this, method] { selectApiGrpcMethod(session_, method); });
            group->addWidget(row);
            row->show();
        }
        services_->addLayout(group);
    }
}

// Runs on every change to the request or the gRPC session, including each keystroke in the
// message. Cheap properties are simply set again, while rows are rebuilt only when the data behind
// them differs from the copy last shown. Rebuilding them each time would drop keyboard focus from
// a row and create widgets for nothing.
void ApiGrpcDefinitionView::refresh() {
    const ApiRequest& request = session_.request();
    const ApiGrpcSession& grpc = session_.grpc();
    const bool files = request.grpc.source == ApiGrpcSource::protoFiles;
    source_->setCurrentIndex(files ? 1 : 0);
    protoGroup_->setVisible(files);
    reflectionCaption_->setVisible(!files);
    // pathsShown_ is false only during the first refresh, when the saved copies don't yet describe
    // anything on screen. Both lists are then built whatever they hold.
    if (!pathsShown_ || shownProtoFiles_ != request.grpc.protoFiles) {
        rebuildPaths(protoRows_, request.grpc.protoFiles, true);
        shownProtoFiles_ = request.grpc.protoFiles;
    }
    if (!pathsShown_ || shownImportPaths_ != request.grpc.importPaths) {
        rebuildPaths(importRows_, request.grpc.importPaths, false);
        shownImportPaths_ = request.grpc.importPaths;
    }
    pathsShown_ = true;

    load_->setText(grpc.isLoadingServices() ? Localizer::tr("Loading…") : Localizer::tr("Load Services"));
    load_->setEnabled(grpc.executable().has_value() && !grpc.isLoadingServices());
    loading_->setVisible(grpc.isLoadingServices());
    servicesFailure_->setVisible(grpc.servicesError().has_value());
    if (grpc.servicesError()) {
        servicesFailure_->setMessage(Localizer::tr("grpcurl couldn't list the services."),
                                     apiGrpcShownFailure(*grpc.servicesError()));
    }
    describeFailure_->setVisible(grpc.describeError().has_value());
    if (grpc.describeError()) {
        describeFailure_->setMessage(Localizer::tr("grpcurl couldn't describe the method."),
                                     apiGrpcShownFailure(*grpc.describeError()));
    }

    // Selecting a method leaves the services as they were, so the clicked row survives and only
    // its mark changes below.
    if (!servicesShown_ || shownServices_ != grpc.services()) {
        rebuildServices();
        shownServices_ = grpc.services();
        servicesShown_ = true;
        shownMethod_.clear();
    }
    // The rows have no meta-object of their own, so findChildren cannot tell them by type.
    for (QAbstractButton* button : findChildren<QAbstractButton*>(QStringLiteral("apiGrpcMethodRow"))) {
        if (auto* row = dynamic_cast<GrpcMethodRow*>(button)) {
            // Compares full names, so a name typed in the message pane marks its row as soon as it
            // matches exactly. With no match, no row is marked.
            row->setCurrent(row->method() == request.grpc.method);
        }
    }
    shownMethod_ = request.grpc.method;

    const std::optional<ApiGrpcMethodInfo>& info = grpc.methodInfo();
    definitionPanel_->setVisible(info.has_value());
    // Clears the text along with hiding the panel, so the definition of an earlier method isn't
    // kept.
    definition_->setText(info ? info->definition : QString());
}

// Puts the four gRPC panes behind a tab strip. The tabs, the stacked pages and the list from
// editorPanesFor are matched by position alone, so all three need the same order: Message,
// Metadata, Definition, Options.
ApiGrpcEditorPanes::ApiGrpcEditorPanes(ApiRequestSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("apiGrpcEditorPanes"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 4, 16, 12);
    column->setSpacing(8);
    panes_ = new ApiTabStrip(this);
    panes_->setObjectName(QStringLiteral("apiEditorPanes"));
    // QT_TRANSLATE_NOOP only marks the titles for the translation tools and leaves them as they
    // are; the lookup happens in the loop through Localizer::tr.
    for (const char* title : {QT_TRANSLATE_NOOP("Localizable", "Message"), QT_TRANSLATE_NOOP("Localizable", "Metadata"),
                              QT_TRANSLATE_NOOP("Localizable", "Definition"), QT_TRANSLATE_NOOP("Localizable", "Options")}) {
        panes_->addTab(Localizer::tr(title));
    }
    // A click only records the pane in the session. The strip and the pages are then set together
    // by refresh, which also handles a pane changed from elsewhere.
    connect(panes_, &QTabBar::tabBarClicked, this, [this](int index) {
        const std::vector<ApiEditorPane> panes = editorPanesFor(ApiProtocolKind::grpc);
        // Qt sends -1 for a click on the strip beside the tabs, which must not be used as an
        // index.
        if (index >= 0 && index < static_cast<int>(panes.size())) {
            session_.setEditorPane(panes[static_cast<std::size_t>(index)]);
        }
    });
    column->addWidget(panes_);

    pages_ = new QStackedWidget(this);
    pages_->addWidget(new ApiGrpcMessageEditor(session, pages_));
    metadata_ = new ApiKeyValueTable(Localizer::tr("Key"), Localizer::tr("Value"),
                                     {.accessibleName = Localizer::tr("Metadata"),
                                      .removeTitle = QT_TRANSLATE_NOOP("Localizable", "Remove key %@")},
                                     pages_);
    metadata_->setObjectName(QStringLiteral("apiGrpcMetadata"));
    // grpcurl sends the tab's headers as the call's metadata.
    connect(metadata_, &ApiKeyValueTable::rowsEdited, this, [this](const std::vector<ApiKeyValue>& rows) {
        ApiRequest request = session_.request();
        request.headers = rows;
        session_.setRequest(request);
    });
    pages_->addWidget(metadata_);
    pages_->addWidget(new ApiGrpcDefinitionView(session, pages_));
    pages_->addWidget(new ApiOptionsEditor(session, pages_));
    // As in the other kinds' editors, the panes scroll when the editor is short, so the message
    // editor's rows and the Options pane do not hold a window of 880 x 620 taller.
    column->addWidget(new ApiPaneScroller(pages_, QStringLiteral("apiEditorPaneScroller"), this), 1);

    connect(&session, &ApiRequestSession::requestChanged, this, &ApiGrpcEditorPanes::refresh);
    connect(&session, &ApiRequestSession::panesChanged, this, &ApiGrpcEditorPanes::refresh);
    refresh();
}

// Brings the table, the badge and the visible pane in line with the session. It is connected to
// both the request and the pane signals, as either can change what is shown.
void ApiGrpcEditorPanes::refresh() {
    metadata_->setRows(session_.request().headers);
    // The metadata tab counts the rows that will be sent.
    const std::vector<ApiKeyValue>& rows = session_.request().headers;
    // Badge 1 belongs to the Metadata tab, the second one added. Disabled rows and rows with
    // neither key nor value don't count: an enabled "id: 7", a disabled "x: 1" and an enabled
    // blank row give 1. A row with only a key or only a value does count.
    panes_->setBadge(1, static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const ApiKeyValue& row) {
                         return row.enabled && (!row.key.isEmpty() || !row.value.isEmpty());
                     })));
    const std::vector<ApiEditorPane> panes = editorPanesFor(ApiProtocolKind::grpc);
    // Starts at 0, so if the session's pane isn't among the gRPC panes, the Message pane is shown.
    int index = 0;
    for (std::size_t i = 0; i < panes.size(); ++i) {
        if (panes[i] == session_.editorPane()) {
            index = static_cast<int>(i);
        }
    }
    panes_->setCurrentIndex(index);
    pages_->setCurrentIndex(index);
}

}  // namespace brimvale
