/*
 * Draws a WebSocket tab in two halves: a log of the connection's entries and a composer for the
 * next message. Neither keeps a copy of the request or the entries: user actions go to the session
 * or its connection, and their change signals run a refresh that reads everything again. The log
 * adds and removes only the rows that differ, matching them to entries by id, while the composer
 * resets its controls each time. Both hold plain references, so the session has to outlive them.
 */
#include "apidebugger/panes/api_websocket_pane.h"

#include "apidebugger/controls/api_code_view.h"
#include "apidebugger/controls/api_editor_frame.h"
#include "apidebugger/controls/api_notice.h"
#include "apidebugger/engine/http/response_presentation.h"
#include "apidebugger/engine/session/api_failure.h"
#include "apidebugger/engine/session/request_session.h"
#include "core/sentence_format.h"
#include "foundation/localization/localized_data_size.h"
#include "foundation/localization/localizer.h"
#include "tasks/symbol_painter.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"
#include "tasks/tasks_separator.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brimvale {

namespace {

using Connection = ApiWebSocketConnection;

// Limits for display only. Characters are UTF-16 units, and lines are those split by a newline, so
// a word-wrapped message can still take more than ten lines on screen.
constexpr qsizetype kShownMessageCharacters = 4000;
constexpr int kShownMessageLines = 10;

// The colour is resolved at the moment of the call and stored in the palette; the widget keeps it
// until this runs again.
void setColor(QWidget* widget, AdaptiveColor color) {
    QPalette colors = widget->palette();
    colors.setColor(QPalette::WindowText, color.resolved());
    widget->setPalette(colors);
}

// Labels here can carry text sent by the server. Plain text format is set because QLabel by
// default guesses the format and would render a message that looks like HTML as markup.
QLabel* plainLabel(const QString& text, const QFont& font, AdaptiveColor color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setColor(label, color);
    return label;
}

// The glyph column of a log row.
class EntryGlyph : public QWidget {
public:
    // Sent, received and failed entries get a symbol. Other events leave symbol_ empty, which
    // paintEvent takes as the request for a dot.
    EntryGlyph(const Connection::Entry& entry, QWidget* parent) : QWidget(parent) {
        setFixedWidth(16);
        setMinimumHeight(18);
        if (entry.direction == Connection::Direction::sent) {
            symbol_ = QStringLiteral("chevron.up");
            color_ = paletteColor(u"blue");
            size_ = 12;
            setAccessibleName(Localizer::tr("Sent"));
        } else if (entry.direction == Connection::Direction::received) {
            symbol_ = QStringLiteral("chevron.down");
            color_ = paletteColor(u"green");
            size_ = 12;
            setAccessibleName(Localizer::tr("Received"));
        } else if (entry.event && entry.event->kind == Connection::Event::Kind::failed) {
            symbol_ = QStringLiteral("xmark.octagon.fill");
            color_ = paletteColor(u"red");
            size_ = 12;
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (symbol_.isEmpty()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(tasksSecondaryText.resolved());
            // A 6 wide dot starting at 5 has its centre at 8, the middle of the 16 wide column.
            painter.drawEllipse(QRectF(5, 7, 6, 6));
            return;
        }
        paintSymbol(painter, symbol_, QRectF(0, 1, 16, 16), color_.resolved(), size_, true);
    }

private:
    QString symbol_;
    AdaptiveColor color_ = tasksSecondaryText;
    qreal size_ = 6;
};

// A row with the sent tint and, for messages, "Copy Message".
class LogRow : public QWidget {
public:
    // An event row passes no message, and that absence is what turns its context menu off. An
    // empty message is still a message and keeps the menu.
    LogRow(std::optional<QString> message, bool sent, QWidget* parent)
        : QWidget(parent), message_(std::move(message)), sent_(sent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (sent_) {
            QPainter painter(this);
            QColor tint = paletteColor(u"blue").resolved();
            tint.setAlphaF(0.05F);
            painter.fillRect(rect(), tint);
        }
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        if (!message_) {
            return;
        }
        QMenu menu(this);
        // This is the full text of the entry, not the shortened one in the label. The action takes
        // its own copy, so it does not depend on the row's member when it fires.
        const QString text = *message_;
        QObject::connect(menu.addAction(Localizer::tr("Copy Message")), &QAction::triggered, &menu,
                         [text] { QApplication::clipboard()->setText(text); });
        menu.exec(event->globalPos());
    }

private:
    std::optional<QString> message_;
    bool sent_;
};

// Cuts by characters first and by lines second, so splitting never works on more than 4000
// characters. A text of 12 short lines shows its first 10; one line of 5000 characters shows 4000.
QString shownMessage(const QString& text) {
    QString shown = text.left(kShownMessageCharacters);
    // The cut may fall inside a surrogate pair, for instance in an emoji, and half a pair is not a
    // valid character; then 3999 units are shown. The size test comes first and also ensures that
    // back() has something to read.
    if (shown.size() < text.size() && shown.back().isHighSurrogate()) {
        shown.chop(1);
    }
    const QStringList lines = shown.split(QLatin1Char('\n'));
    if (lines.size() > kShownMessageLines) {
        shown = lines.mid(0, kShownMessageLines).join(QLatin1Char('\n'));
    }
    return shown;
}

}  // namespace

ApiConnectionBadge::ApiConnectionBadge(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("apiWebSocketState"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    dot_ = new QLabel(QStringLiteral("●"), this);
    dot_->setFont(tasksFont(9));
    label_ = new QLabel(this);
    label_->setTextFormat(Qt::PlainText);
    label_->setFont(tasksFont(12.5, QFont::DemiBold));
    row->addWidget(dot_);
    row->addWidget(label_);
    // Gives the label its word, colour and accessible name before the owner reports a state.
    setState(Connection::State::disconnected);
}

void ApiConnectionBadge::setState(Connection::State state) {
    AdaptiveColor color = tasksSecondaryText;
    switch (state) {
        case Connection::State::disconnected:
            label_->setText(Localizer::tr("Disconnected"));
            break;
        case Connection::State::connecting:
            label_->setText(Localizer::tr("Connecting…"));
            color = paletteColor(u"yellow");
            break;
        case Connection::State::connected:
            label_->setText(Localizer::tr("Connected"));
            color = paletteColor(u"green");
            break;
    }
    setColor(dot_, color);
    setColor(label_, color);
    // The name comes from the word alone, so a screen reader gets the state without the dot
    // character.
    setAccessibleName(label_->text());
}

QString ApiConnectionBadge::text() const {
    return label_->text();
}

namespace {

// Sentences of ours in the app language of the moment, so that a failure logged before a language
// switch reads in the new language after it; a space between them where the language sets one.
QString saidNow(const std::vector<KeptSentence>& sentences) {
    QString said;
    for (const KeptSentence& sentence : sentences) {
        const QString next = saidInTheAppLanguage(sentence);
        if (!said.isEmpty() && !next.isEmpty() && !spaceGoesBetween(said.back(), next.front())) {
            said += u' ';
        }
        said += next;
    }
    return said;
}

}  // namespace

// The first line is the headline and later lines are details; row() styles them by that position.
// The text is translated when this is called, so a row keeps the language it was built in.
QStringList ApiWebSocketLog::eventLines(const Connection::Event& event) {
    using Kind = Connection::Event::Kind;
    switch (event.kind) {
        case Kind::connecting:
            // A connecting event with a code stands for a redirect: code 302 gives "Redirected
            // (HTTP 302) to" and the new address, while 0 is an ordinary attempt.
            if (event.code != 0) {
                return {Localizer::tr("Redirected (HTTP %@) to %@", QString::number(event.code), event.text)};
            }
            return {Localizer::tr("Connecting to %@", event.text)};
        case Kind::connected:
            return {event.protocol ? Localizer::tr("Connected with subprotocol %@", *event.protocol)
                                   : Localizer::tr("Connected")};
        case Kind::closed: {
            QStringList lines{Localizer::tr("Closed by the server with code %@", QString::number(event.code))};
            if (event.reason) {
                lines << *event.reason;
            }
            return lines;
        }
        case Kind::failed: {
            QStringList lines{Localizer::tr("Connection failed")};
            // Translatable sentences win over the raw text, which is used only when there are
            // none. With neither, the headline stands alone.
            if (!event.sentences.empty()) {
                lines << saidNow(event.sentences);
            } else if (!event.text.isEmpty()) {
                lines << event.text;
            }
            return lines;
        }
        case Kind::pong:
            return {Localizer::tr("Pong received after %@", formatApiDuration(event.seconds))};
        case Kind::disconnected:
            return {Localizer::tr("Disconnected")};
    }
    // Each case above returns, so only a kind without a case gets here, and its row would have no
    // lines.
    return {};
}

QString ApiWebSocketLog::sizeLabel(const Connection::Entry& entry) {
    if (entry.event) {
        return {};
    }
    const QString size = localizedDataSize(entry.bytes);
    return entry.isBinary ? QStringLiteral("bin · ") + size : size;
}

// Builds all widgets, then connects the signals, and refreshes last, because refresh() touches
// nearly every member set here.
ApiWebSocketLog::ApiWebSocketLog(ApiRequestSession& session, QWidget* parent)
    : QWidget(parent), session_(session), connection_(session.webSocket()) {
    setObjectName(QStringLiteral("apiWebSocketLog"));
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, tasksPageBackground.resolved());
    setPalette(colors);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setMinimumHeight(42);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 0, 16, 0);
    headerRow->setSpacing(12);
    badge_ = new ApiConnectionBadge(header);
    protocol_ = plainLabel(QString(), tasksMonospacedFont(12), tasksSecondaryText, header);
    protocol_->setObjectName(QStringLiteral("apiWebSocketProtocol"));
    count_ = plainLabel(QString(), tasksFont(11.5), tasksSecondaryText, header);
    count_->setObjectName(QStringLiteral("apiWebSocketCount"));
    clear_ = new QPushButton(Localizer::tr("Clear"), header);
    clear_->setObjectName(QStringLiteral("apiWebSocketClear"));
    // Touches the connection alone. The rows go when refresh() next compares them with the
    // entries.
    connect(clear_, &QPushButton::clicked, this, [this] { connection_.clearEntries(); });
    headerRow->addWidget(badge_);
    headerRow->addWidget(protocol_);
    headerRow->addStretch(1);
    headerRow->addWidget(count_);
    headerRow->addWidget(clear_);
    column->addWidget(header);
    column->addWidget(new TasksSeparator(this));

    failure_ = new ApiNotice(ApiNotice::Tone::error, this);
    failure_->setObjectName(QStringLiteral("apiWebSocketFailure"));
    failure_->setMaximumWidth(640);
    auto* failureRow = new QHBoxLayout;
    failureRow->setContentsMargins(16, 12, 16, 0);
    failureRow->addWidget(failure_);
    failureRow->addStretch(1);
    column->addLayout(failureRow);

    body_ = new QStackedWidget(this);
    auto* empty = new QLabel(Localizer::tr("Connect to start a message log."), body_);
    empty->setObjectName(QStringLiteral("apiWebSocketEmpty"));
    empty->setTextFormat(Qt::PlainText);
    empty->setAlignment(Qt::AlignCenter);
    setColor(empty, tasksSecondaryText);
    // Added first, so the placeholder is page 0 and the scrolling list page 1; refresh() selects
    // them by these numbers.
    body_->addWidget(empty);
    scroll_ = new QScrollArea(body_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll_);
    rows_ = new QVBoxLayout(list);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    // The stretch takes the spare height so that few rows stay at the top. It must remain the last
    // item, since syncRows() inserts new rows just before it.
    rows_->addStretch(1);
    scroll_->setWidget(list);
    body_->addWidget(scroll_);
    column->addWidget(body_, 1);

    // New rows scroll into view once the list has grown.
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        if (!shown_.empty()) {
            // The scroll bar learns its new maximum only after the layout has run, so scrolling
            // right after inserting a row would stop at the old end. Any other change of range,
            // such as from a resize, also moves the view to the end.
            scroll_->verticalScrollBar()->setValue(maximum);
        }
    });
    // One handler serves all three signals. It reads the whole state afresh, so the order in which
    // they arrive does not matter.
    connect(&connection_, &ApiWebSocketConnection::stateChanged, this, &ApiWebSocketLog::refresh);
    connect(&connection_, &ApiWebSocketConnection::entriesChanged, this, &ApiWebSocketLog::refresh);
    connect(&session, &ApiRequestSession::failureChanged, this, &ApiWebSocketLog::refresh);
    // Shows a connection that already has a state and entries when the pane is created.
    refresh();
}

void ApiWebSocketLog::refresh() {
    badge_->setState(connection_.state());
    const std::optional<QString>& protocol = connection_.negotiatedProtocol();
    protocol_->setVisible(protocol.has_value());
    protocol_->setText(protocol.value_or(QString()));
    const auto& entries = connection_.entries();
    // Events have rows but are not counted: connecting, connected, one sent and two received make
    // five rows and a count of 3.
    const auto messages = std::count_if(entries.begin(), entries.end(), [](const Connection::Entry& entry) {
        return entry.direction != Connection::Direction::event;
    });
    count_->setText(Localizer::count(QT_TRANSLATE_N_NOOP("Localizable", "%lld messages"), messages));
    clear_->setEnabled(!entries.empty());
    const std::optional<ApiFailure>& failure = session_.failure();
    failure_->setVisible(failure.has_value());
    // Without a failure the notice is just hidden and keeps its old text, which is replaced before
    // the next failure can be painted.
    if (failure) {
        failure_->setMessage(failure->message, failure->shownDetail().value_or(QString()));
    }
    syncRows();
    body_->setCurrentIndex(entries.empty() ? 0 : 1);
}

// Brings the rows in line with the entries without rebuilding those that stay. shown_[i] is the
// entry id of the row at position i in rows_, so both must change together. With a, b, c shown and
// entries b, c, d, one row is dropped from the front, the search for c gives a start of 2, and d
// is added.
void ApiWebSocketLog::syncRows() {
    const auto& entries = connection_.entries();
    // Entries are appended at the end and dropped from the front: keep the rows still present.
    std::size_t dropped = 0;
    // Stops at the first id that still exists; as removals happen only at the front, the ones
    // after it need no check. After a clear no id is found and the count reaches the end, so every
    // row goes.
    while (dropped < shown_.size() &&
           std::none_of(entries.begin(), entries.end(),
                        [&](const Connection::Entry& entry) { return entry.id == shown_[dropped]; })) {
        ++dropped;
    }
    if (dropped == shown_.size() && !shown_.empty()) {
        dropped = shown_.size();
    }
    for (std::size_t i = 0; i < dropped; ++i) {
        // Position 0 each time, because the remaining rows move up. takeAt hands over the layout
        // item but not its widget, so the two are disposed of separately.
        QLayoutItem* item = rows_->takeAt(0);
        if (item->widget() != nullptr) {
            // Out of the layout, the widget is still a visible child of the list until the
            // deferred deletion runs; hiding it keeps it from being drawn over the other rows.
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    shown_.erase(shown_.begin(), shown_.begin() + static_cast<std::ptrdiff_t>(dropped));
    std::size_t start = 0;
    // With no rows left, start stays 0 and all entries get a row, as on the first call.
    if (!shown_.empty()) {
        const auto last = std::find_if(entries.begin(), entries.end(),
                                       [&](const Connection::Entry& entry) { return entry.id == shown_.back(); });
        // One past the newest shown entry. If that entry is not found, start is the end and
        // nothing is added, which avoids duplicate rows.
        start = last == entries.end() ? entries.size() : static_cast<std::size_t>(last - entries.begin()) + 1;
    }
    for (std::size_t i = start; i < entries.size(); ++i) {
        rows_->insertWidget(rows_->count() - 1, row(entries[i]));
        shown_.push_back(entries[i].id);
    }
}

// Builds the row for one entry, once: syncRows() never updates a row whose id is already shown, so
// a later change to the same entry would not appear. The caller places the widget in the layout.
QWidget* ApiWebSocketLog::row(const Connection::Entry& entry) {
    const bool message = !entry.event.has_value();
    auto* widget = new LogRow(message ? std::optional<QString>(entry.text) : std::nullopt,
                              entry.direction == Connection::Direction::sent, scroll_->widget());
    widget->setObjectName(QStringLiteral("apiWebSocketEntry"));
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(14, 7, 14, 7);
    layout->setSpacing(10);
    layout->setAlignment(Qt::AlignTop);
    layout->addWidget(new EntryGlyph(entry, widget), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    if (message) {
        auto* text = plainLabel(shownMessage(entry.text), tasksMonospacedFont(12.5), tasksPrimaryText, widget);
        text->setObjectName(QStringLiteral("apiWebSocketMessageText"));
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        texts->addWidget(text);
    } else {
        const QStringList lines = eventLines(*entry.event);
        const bool failed = entry.event->kind == Connection::Event::Kind::failed;
        // Passing steps are written in grey and normal weight so that connects, closes and
        // failures stand out.
        const bool muted = entry.event->kind == Connection::Event::Kind::connecting ||
                           entry.event->kind == Connection::Event::Kind::pong;
        for (int i = 0; i < lines.size(); ++i) {
            QLabel* line = i == 0 ? plainLabel(lines[i], tasksFont(12.5, muted ? QFont::Normal : QFont::Medium),
                                               failed ? paletteColor(u"red") : muted ? tasksSecondaryText
                                                                                     : tasksPrimaryText,
                                               widget)
                                  : plainLabel(lines[i], tasksFont(12), tasksSecondaryText, widget);
            line->setObjectName(QStringLiteral("apiWebSocketEventLine"));
            line->setWordWrap(true);
            // Only the detail lines, such as a close reason or an error text, can be selected for
            // copying.
            if (i > 0) {
                line->setTextInteractionFlags(Qt::TextSelectableByMouse);
            }
            texts->addWidget(line);
        }
    }
    layout->addLayout(texts, 1);
    auto* side = new QVBoxLayout;
    side->setSpacing(2);
    // Converted to local time with a fixed 24-hour pattern; the milliseconds help tell apart
    // messages that arrive close together.
    side->addWidget(plainLabel(QLocale().toString(entry.date.toLocalTime().time(), QStringLiteral("HH:mm:ss.zzz")),
                               tasksMonospacedFont(11), tasksSecondaryText, widget),
                    0, Qt::AlignRight);
    // Events have no size, so the second label is left out rather than added empty.
    if (message) {
        side->addWidget(plainLabel(sizeLabel(entry), tasksMonospacedFont(11), tasksSecondaryText, widget), 0,
                        Qt::AlignRight);
    }
    layout->addLayout(side);
    return widget;
}

// The session's request is the one store for the draft: edits are written to it with setRequest(),
// and refresh() puts its values back into the controls.
ApiWebSocketComposer::ApiWebSocketComposer(ApiRequestSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("apiWebSocketComposer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 4, 16, 12);
    column->setSpacing(8);
    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(10);
    format_ = new QComboBox(this);
    format_->setObjectName(QStringLiteral("apiWebSocketFormat"));
    format_->setAccessibleName(Localizer::tr("Message format"));
    // The position of an item is cast to ApiMessageFormat and back, so the order here must match
    // the values of that enum.
    format_->addItem(Localizer::tr("Text"));
    format_->addItem(QStringLiteral("JSON"));
    format_->addItem(Localizer::tr("Binary (Hex)"));
    format_->addItem(Localizer::tr("Binary (Base64)"));
    // activated fires for the user's choice but not for setCurrentIndex(), so refresh() can set
    // the box without writing to the session again. The request is copied whole and one field
    // changed, which leaves the rest as it was.
    connect(format_, &QComboBox::activated, this, [this](int index) {
        ApiRequest request = session_.request();
        request.webSocket.messageFormat = static_cast<ApiMessageFormat>(index);
        session_.setRequest(request);
    });
    ping_ = new QPushButton(Localizer::tr("Ping"), this);
    ping_->setObjectName(QStringLiteral("apiWebSocketPing"));
    connect(ping_, &QPushButton::clicked, this, [this] { session_.webSocket().ping(); });
    send_ = new TasksButton(QStringLiteral("arrow.right"), Localizer::tr("Send"), {.prominent = true}, this);
    send_->setObjectName(QStringLiteral("apiWebSocketSend"));
    connect(send_, &QPushButton::clicked, this, [this] { session_.sendWebSocketMessage(); });
    toolbar->addWidget(format_);
    toolbar->addStretch(1);
    toolbar->addWidget(ping_);
    toolbar->addWidget(send_);
    column->addLayout(toolbar);

    message_ = new ApiCodeEditor(this);
    message_->setObjectName(QStringLiteral("apiWebSocketMessage"));
    message_->setAccessibleName(Localizer::tr("Message"));
    connect(message_, &ApiCodeEditor::textEdited, this, [this](const QString& text) {
        // Text that the session already holds is not written back, which avoids a needless round
        // of setRequest() and refresh().
        if (text == session_.request().webSocket.message) {
            return;
        }
        ApiRequest request = session_.request();
        request.webSocket.message = text;
        session_.setRequest(request);
    });
    column->addWidget(new ApiEditorFrame(message_, ApiEditorFrame::Fill::panel, this), 1);
    // Ctrl+Enter in the composer sends the message while connected. The composer answers the key
    // itself and claims it before the shortcuts see it: a shortcut here beside the tab's own
    // Ctrl+Enter was ambiguous, and Qt then fired neither.
    message_->installEventFilter(this);

    hint_ = plainLabel(QString(), tasksFont(11.5), tasksSecondaryText, this);
    hint_->setObjectName(QStringLiteral("apiWebSocketHint"));
    failure_ = new ApiNotice(ApiNotice::Tone::error, this);
    failure_->setObjectName(QStringLiteral("apiWebSocketComposerFailure"));
    column->addWidget(hint_);
    column->addWidget(failure_);

    connect(&session, &ApiRequestSession::requestChanged, this, &ApiWebSocketComposer::refresh);
    connect(&session, &ApiRequestSession::failureChanged, this, &ApiWebSocketComposer::refresh);
    connect(&session.webSocket(), &ApiWebSocketConnection::stateChanged, this, &ApiWebSocketComposer::refresh);
    refresh();
}

// The key passes here twice. Accepting ShortcutOverride tells Qt not to treat it as a shortcut,
// and it then arrives as a KeyPress, which does the sending. Other keys go on to the editor.
bool ApiWebSocketComposer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == message_ && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool send = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                          (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
        if (send) {
            event->accept();
            // Sending on KeyPress only gives one message for the two events. While disconnected
            // the key is still consumed, so it neither sends nor reaches the editor.
            if (event->type() == QEvent::KeyPress && send_->isEnabled()) {
                session_.sendWebSocketMessage();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ApiWebSocketComposer::refresh() {
    const ApiRequest& request = session_.request();
    format_->setCurrentIndex(static_cast<int>(request.webSocket.messageFormat));
    message_->setText(request.webSocket.message);
    // Highlighting is used for the JSON format alone; other formats clear the language, so
    // switching away from JSON removes it.
    message_->setLanguage(request.webSocket.messageFormat == ApiMessageFormat::json
                              ? std::optional(GitSyntaxHighlighter::Language::json)
                              : std::nullopt);
    const bool connected = session_.webSocket().state() == Connection::State::connected;
    ping_->setEnabled(connected);
    send_->setEnabled(connected);
    // This is the failure of composing a message, separate from the session's failure() that the
    // log shows.
    const std::optional<ApiFailure>& failure = session_.composerFailure();
    failure_->setVisible(failure.has_value());
    // The hint and the failure notice take turns: exactly one of them is shown.
    hint_->setVisible(!failure.has_value());
    if (failure) {
        failure_->setMessage(failure->message, failure->shownDetail().value_or(QString()));
    }
    hint_->setText(connected ? Localizer::tr("Press ⌘↩ to send.") : Localizer::tr("Connect to send messages."));
}

}  // namespace brimvale
