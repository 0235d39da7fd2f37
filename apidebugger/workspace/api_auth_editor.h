#pragma once

#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;

namespace brimvale {

class ApiRequestSession;

// The Auth pane: the kind of authorization and its values; secrets are typed into masked fields.
// Every value is kept whatever the kind, so switching back finds it again.
class ApiAuthEditor : public QWidget {
    Q_OBJECT

public:
    explicit ApiAuthEditor(ApiRequestSession& session, QWidget* parent = nullptr);

private:
    void rebuild();

    ApiRequestSession& session_;
    QComboBox* kind_;
    QWidget* rows_ = nullptr;
    QLabel* caption_;
    int shownKind_ = -1;
};

// The Options pane: time-out (any number, read in the user's locale), redirects, insecure TLS with
// its warning, WebSocket subprotocols and gRPC defaults, by kind.
class ApiOptionsEditor : public QWidget {
    Q_OBJECT

public:
    explicit ApiOptionsEditor(ApiRequestSession& session, QWidget* parent = nullptr);

private:
    void refresh();

    ApiRequestSession& session_;
    QWidget* holder_;
    int shownKind_ = -1;
};

}  // namespace brimvale
