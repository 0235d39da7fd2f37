/*
 * Holds two editors for parts of a session's request: one for authorization, one for timeout,
 * redirects, TLS and other options. Both show a set of rows that depends on a kind, and both build
 * a new set and swap it in when that kind changes. While the kind stays the same they keep the
 * widgets, because requestChanged also arrives after each of their own edits and a rebuild would
 * take the focus from the field being typed in. Edits copy the session's current request, change
 * one field and set it again.
 */
#include "apidebugger/workspace/api_auth_editor.h"

#include "apidebugger/controls/api_notice.h"
#include "apidebugger/controls/api_secret_field.h"
#include "apidebugger/engine/session/request_session.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// Plain text keeps characters such as < in a translation from being read as markup. The colour is
// resolved once, when the label is made.
QLabel* mutedText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
    label->setPalette(colors);
    return label;
}

}  // namespace

// Lays out the parts that stay for the editor's lifetime: the kind selector and the caption. The
// fields between them belong to rows_, which rebuild() replaces.
ApiAuthEditor::ApiAuthEditor(ApiRequestSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("apiAuthEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(new QLabel(Localizer::tr("Auth type"), this));
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("apiAuthKind"));
    kind_->setAccessibleName(Localizer::tr("Auth type"));
    // The items must keep the order of ApiAuthKind's values, because the index is cast to the enum
    // below and the enum back to an index in rebuild().
    kind_->addItems({Localizer::tr("No Auth"), Localizer::tr("Bearer Token"), Localizer::tr("Basic Auth"),
                     Localizer::tr("API Key")});
    // Sent for the user's choice and not for setCurrentIndex(), so rebuild() can follow the
    // session without writing to it.
    connect(kind_, &QComboBox::activated, this, [this](int index) {
        ApiRequest request = session_.request();
        request.auth.kind = static_cast<ApiAuthKind>(index);
        session_.setRequest(request);
    });
    kindRow->addWidget(kind_);
    kindRow->addStretch(1);
    column->addLayout(kindRow);
    // An empty widget that holds the place in the layout, so rebuild() has something to replace
    // the first time too.
    rows_ = new QWidget(this);
    rows_->setMaximumWidth(560);
    column->addWidget(rows_);
    caption_ = mutedText(Localizer::tr("Values can use {{variables}}. Saved requests keep them unencrypted in a file on "
                                       "this Mac that only your account can read. History leaves them out."),
                         this);
    caption_->setObjectName(QStringLiteral("apiAuthCaption"));
    column->addWidget(caption_);
    // Takes up the spare height and keeps the rows at the top.
    column->addStretch(1);
    connect(&session, &ApiRequestSession::requestChanged, this, &ApiAuthEditor::rebuild);
    rebuild();
}

// The selector and the caption follow each change of the request. The fields are built again only
// for another kind: typing a token changes the request and leads back here, but bearer is already
// shown, so it returns early and the field keeps its focus and cursor.
void ApiAuthEditor::rebuild() {
    const ApiAuth& auth = session_.request().auth;
    kind_->setCurrentIndex(static_cast<int>(auth.kind));
    caption_->setVisible(auth.kind != ApiAuthKind::none);
    if (shownKind_ == static_cast<int>(auth.kind)) {
        return;
    }
    // shownKind_ holds the kind as an int, to be compared on the next change.
    shownKind_ = static_cast<int>(auth.kind);
    // A kind shown anew gets fresh fields, so its secrets start masked.
    auto* fresh = new QWidget(this);
    fresh->setMaximumWidth(560);
    auto* grid = new QGridLayout(fresh);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    // A fixed width lines up the fields of all rows, whatever the length of the label.
    auto label = [fresh](const QString& text) {
        QLabel* shown = mutedText(text, fresh);
        shown->setFixedWidth(80);
        return shown;
    };
    // Builds a masked field bound to one member of ApiAuth. The pointer to member lets one handler
    // serve token, password and key value. The handler reads the session's request at the time of
    // the edit, so it does not write back old values of other fields.
    auto secret = [this, fresh](const QString& placeholder, const QString& identifier, const QString& value,
                                QString ApiAuth::*field) {
        auto* edit = new ApiSecretField(placeholder, identifier, fresh);
        edit->setText(value);
        connect(edit, &ApiSecretField::textEdited, this, [this, field](const QString& text) {
            ApiRequest request = session_.request();
            request.auth.*field = text;
            session_.setRequest(request);
        });
        return edit;
    };
    // The same binding for values that need no masking, the username and the key name. The text is
    // passed to the constructor and textEdited reports typing alone, so filling the field does not
    // change the request.
    auto plain = [this, fresh](const QString& placeholder, const QString& value, QString ApiAuth::*field) {
        auto* edit = new QLineEdit(value, fresh);
        edit->setPlaceholderText(placeholder);
        edit->setAccessibleName(placeholder);
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            ApiRequest request = session_.request();
            request.auth.*field = text;
            session_.setRequest(request);
        });
        return edit;
    };
    // Labels go in column 0 and fields in column 1, one row for each value.
    switch (auth.kind) {
        case ApiAuthKind::none:
            // Spans both columns, since there is no field beside it.
            grid->addWidget(mutedText(Localizer::tr("This request doesn't use authorization."), fresh), 0, 0, 1, 2);
            break;
        case ApiAuthKind::bearer:
            grid->addWidget(label(Localizer::tr("Token")), 0, 0);
            grid->addWidget(secret(Localizer::tr("Token"), QStringLiteral("apiBearerToken"), auth.token, &ApiAuth::token),
                            0, 1);
            break;
        case ApiAuthKind::basic:
            grid->addWidget(label(Localizer::tr("Username")), 0, 0);
            grid->addWidget(plain(Localizer::tr("Username"), auth.username, &ApiAuth::username), 0, 1);
            grid->addWidget(label(Localizer::tr("Password")), 1, 0);
            grid->addWidget(
                secret(Localizer::tr("Password"), QStringLiteral("apiBasicPassword"), auth.password, &ApiAuth::password),
                1, 1);
            break;
        case ApiAuthKind::apiKey: {
            grid->addWidget(label(Localizer::tr("Key name")), 0, 0);
            grid->addWidget(plain(Localizer::tr("Key name"), auth.apiKeyName, &ApiAuth::apiKeyName), 0, 1);
            grid->addWidget(label(Localizer::tr("Value")), 1, 0);
            grid->addWidget(
                secret(Localizer::tr("Value"), QStringLiteral("apiKeyValue"), auth.apiKeyValue, &ApiAuth::apiKeyValue), 1,
                1);
            grid->addWidget(label(Localizer::tr("Add to")), 2, 0);
            auto* placement = new QComboBox(fresh);
            placement->setObjectName(QStringLiteral("apiKeyPlacement"));
            placement->setAccessibleName(Localizer::tr("Add to"));
            // Header and Query Parameter must keep the order of ApiKeyPlacement's values, as the
            // index is cast in both directions.
            placement->addItems({Localizer::tr("Header"), Localizer::tr("Query Parameter")});
            placement->setCurrentIndex(static_cast<int>(auth.apiKeyPlacement));
            connect(placement, &QComboBox::activated, this, [this](int index) {
                ApiRequest request = session_.request();
                request.auth.apiKeyPlacement = static_cast<ApiKeyPlacement>(index);
                session_.setRequest(request);
            });
            grid->addWidget(placement, 2, 1, Qt::AlignLeft);
            break;
        }
    }
    // The layout hands back the old item, which is ours to delete.
    delete layout()->replaceWidget(rows_, fresh);
    // Deletion waits for the event loop, and the old rows are no longer in the layout. Hidden now,
    // they are not drawn over the new ones in the meantime.
    rows_->hide();
    rows_->deleteLater();
    // The next rebuild looks for rows_ in the layout, so it has to point to the widget that is
    // there now.
    rows_ = fresh;
}

// Starts with an empty holder_, which the first refresh() replaces with the rows for the session's
// protocol.
ApiOptionsEditor::ApiOptionsEditor(ApiRequestSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("apiOptionsEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    holder_ = new QWidget(this);
    column->addWidget(holder_);
    column->addStretch(1);
    connect(&session, &ApiRequestSession::requestChanged, this, &ApiOptionsEditor::refresh);
    refresh();
}

// Works in two ways: for the same protocol it updates the check boxes and the warning in place,
// for another it builds all rows anew. A change from HTTP to GraphQL rebuilds too, although both
// have the same rows, because only the kind is compared.
void ApiOptionsEditor::refresh() {
    const ApiRequest& request = session_.request();
    if (shownKind_ == static_cast<int>(request.kind)) {
        // Values follow; the rows stay, so a field being typed in keeps its focus.
        if (auto* redirects = holder_->findChild<QCheckBox*>(QStringLiteral("apiFollowRedirects"))) {
            // setChecked() does send toggled when the value differs. The handler then stores the
            // value just read from the session, and the next pass finds no difference, so it ends
            // there.
            redirects->setChecked(request.options.followRedirects);
        }
        if (auto* insecure = holder_->findChild<QCheckBox*>(QStringLiteral("apiInsecureTLS"))) {
            insecure->setChecked(request.options.allowInsecureTLS);
        }
        if (auto* warning = holder_->findChild<ApiNotice*>(QStringLiteral("apiInsecureTLSWarning"))) {
            // This is how the warning follows a click: the box changes the request, requestChanged
            // leads here, and the notice is shown or hidden.
            warning->setVisible(request.options.allowInsecureTLS);
        }
        return;
    }
    // Set before the rows are built, so later changes for this protocol take the short way above.
    shownKind_ = static_cast<int>(request.kind);
    auto* fresh = new QWidget(this);
    auto* rows = new QVBoxLayout(fresh);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(14);

    auto* timeoutRow = new QHBoxLayout;
    timeoutRow->setSpacing(8);
    auto* timeoutLabel = new QLabel(Localizer::tr("Timeout"), fresh);
    timeoutLabel->setFixedWidth(110);
    // Written with the same locale that reads it back below. Where the decimal sign is a comma,
    // 1.5 is shown as 1,5 and typing 1,5 gives 1.5 again.
    auto* timeout = new QLineEdit(QLocale().toString(request.options.timeout), fresh);
    timeout->setObjectName(QStringLiteral("apiTimeout"));
    timeout->setAccessibleName(Localizer::tr("Timeout"));
    timeout->setAlignment(Qt::AlignRight);
    timeout->setFixedWidth(80);
    connect(timeout, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const double seconds = QLocale().toDouble(text, &ok);
        // Text that is not a number, such as an emptied field, leaves the last valid timeout in
        // the request while the user goes on typing.
        if (!ok) {
            return;
        }
        ApiRequest changed = session_.request();
        changed.options.timeout = seconds;
        session_.setRequest(changed);
    });
    timeoutRow->addWidget(timeoutLabel);
    timeoutRow->addWidget(timeout);
    timeoutRow->addWidget(mutedText(Localizer::tr("seconds"), fresh));
    timeoutRow->addStretch(1);
    rows->addLayout(timeoutRow);
    // The timeout has a narrower meaning for gRPC, where it does not end a running call, so the
    // hint depends on the protocol.
    rows->addWidget(mutedText(request.kind == ApiProtocolKind::grpc
                                  ? Localizer::tr("Limits connecting and loading services. Calls run until they finish "
                                                  "or you cancel.")
                                  : Localizer::tr("0 waits indefinitely."),
                              fresh));

    // Subprotocols exist only for WebSocket requests. The text is stored as typed; splitting it
    // into names is not done here.
    if (request.kind == ApiProtocolKind::webSocket) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(Localizer::tr("Subprotocols"), fresh);
        label->setFixedWidth(110);
        auto* subprotocols = new QLineEdit(request.webSocket.subprotocols, fresh);
        subprotocols->setObjectName(QStringLiteral("apiSubprotocols"));
        subprotocols->setPlaceholderText(Localizer::tr("For example graphql-transport-ws, chat"));
        subprotocols->setMaximumWidth(360);
        connect(subprotocols, &QLineEdit::textEdited, this, [this](const QString& text) {
            ApiRequest changed = session_.request();
            changed.webSocket.subprotocols = text;
            session_.setRequest(changed);
        });
        row->addWidget(label);
        row->addWidget(subprotocols, 1);
        rows->addLayout(row);
    }
    // Only the two kinds that run as plain HTTP requests offer redirects.
    if (request.kind == ApiProtocolKind::http || request.kind == ApiProtocolKind::graphQL) {
        auto* redirects = new QCheckBox(Localizer::tr("Follow redirects"), fresh);
        redirects->setObjectName(QStringLiteral("apiFollowRedirects"));
        redirects->setChecked(request.options.followRedirects);
        // Connected after the first setChecked(), so building the row does not write to the
        // session.
        connect(redirects, &QCheckBox::toggled, this, [this](bool on) {
            ApiRequest changed = session_.request();
            changed.options.followRedirects = on;
            session_.setRequest(changed);
        });
        rows->addWidget(redirects);
    }
    if (request.kind == ApiProtocolKind::grpc) {
        auto* defaults = new QCheckBox(Localizer::tr("Show fields with default values"), fresh);
        // Not connected yet at this point, so setting the stored value does not count as an edit.
        defaults->setChecked(request.grpc.emitDefaults);
        connect(defaults, &QCheckBox::toggled, this, [this](bool on) {
            ApiRequest changed = session_.request();
            changed.grpc.emitDefaults = on;
            session_.setRequest(changed);
        });
        rows->addWidget(defaults);
        // gRPC picks its transport security in the address bar and stores it in its own field, so
        // the box for insecure TLS is left out and this line points to the other place.
        rows->addWidget(mutedText(Localizer::tr("TLS settings are next to the target address."), fresh));
    } else {
        auto* insecure = new QCheckBox(Localizer::tr("Allow insecure TLS (accept self-signed certificates)"), fresh);
        insecure->setObjectName(QStringLiteral("apiInsecureTLS"));
        insecure->setChecked(request.options.allowInsecureTLS);
        connect(insecure, &QCheckBox::toggled, this, [this](bool on) {
            ApiRequest changed = session_.request();
            changed.options.allowInsecureTLS = on;
            session_.setRequest(changed);
        });
        rows->addWidget(insecure);
        // Built even while the option is off and just hidden, so that turning it on needs no
        // rebuild; refresh() finds it by its object name.
        auto* warning = new ApiNotice(ApiNotice::Tone::warning, fresh);
        warning->setObjectName(QStringLiteral("apiInsecureTLSWarning"));
        warning->setMessage(Localizer::tr("Certificate checks are skipped for this request only. Use this only with "
                                          "servers you trust."));
        warning->setVisible(request.options.allowInsecureTLS);
        rows->addWidget(warning);
    }
    // replaceWidget() returns the layout item of the old widget, which the caller owns; the widget
    // itself is not deleted with it.
    delete layout()->replaceWidget(holder_, fresh);
    holder_->hide();
    // refresh() can be reached from a signal of a widget inside the old rows, so they are deleted
    // later from the event loop and not in the middle of that call.
    holder_->deleteLater();
    // Both the lookups by name and the next swap go through holder_, so it must name the rows now
    // in the layout.
    holder_ = fresh;
}

}  // namespace brimvale
