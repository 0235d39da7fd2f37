#pragma once

#include "apidebugger/engine/grpc/grpc_session.h"

#include <QFrame>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace brimvale {

class ApiTabStrip;

class ApiCodeEditor;
class ApiGrpcSession;
class ApiKeyValueTable;
class ApiNotice;
class ApiPanel;
class ApiRequestSession;

// "stream " markers, the request type, " → ", the response type.
QString apiGrpcSignatureLine(const ApiGrpcMethodInfo& info);
// The last non-empty piece of a "package.Service/Method" name; the whole name when none is left.
QString apiGrpcShortMethodName(const QString& method);
// A path with the home folder written as "~".
QString apiAbbreviatedPath(const QString& path, const QString& homeFolder);
// Sets the tab's method and, when the tool is known, asks grpcurl to describe it.
void selectApiGrpcMethod(ApiRequestSession& session, const QString& method);

// The notice shown while no grpcurl is known: how to install it, Copy, Check Again and the
// folders looked in.
class ApiGrpcurlMissing : public QFrame {
    Q_OBJECT

public:
    explicit ApiGrpcurlMissing(ApiGrpcSession& grpc, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ApiGrpcSession& grpc_;
    QLabel* command_;
};

// The pull-down of discovered methods, by service, with Load or Reload Services.
class ApiGrpcMethodMenu : public QToolButton {
    Q_OBJECT

public:
    explicit ApiGrpcMethodMenu(ApiRequestSession& session, QWidget* parent = nullptr);

private:
    void refresh();
    void rebuildMenu();

    ApiRequestSession& session_;
};

// The method field with its menu, the signature and template row, and the JSON message.
class ApiGrpcMessageEditor : public QWidget {
    Q_OBJECT

public:
    explicit ApiGrpcMessageEditor(ApiRequestSession& session, QWidget* parent = nullptr);

    // Replaces the message with its re-indented form; beeps and keeps it when it is not one JSON value.
    void beautify();

private:
    void refresh();

    ApiRequestSession& session_;
    QLineEdit* method_;
    QLabel* signature_;
    QProgressBar* describing_;
    QPushButton* useTemplate_;
    QPushButton* beautify_;
    ApiNotice* describeFailure_;
    ApiCodeEditor* message_;
};

// Where definitions come from (reflection or .proto files with import paths), Load Services, the
// services with their methods and the chosen method's definition.
class ApiGrpcDefinitionView : public QWidget {
    Q_OBJECT

public:
    explicit ApiGrpcDefinitionView(ApiRequestSession& session, QWidget* parent = nullptr);

    // What the open panels hand over: new entries are appended once; a proto file's folder joins
    // the import paths when missing.
    void addProtoFiles(const QStringList& paths);
    void addImportPaths(const QStringList& paths);

private:
    void refresh();
    void rebuildPaths(QVBoxLayout* rows, const QStringList& paths, bool files);
    void rebuildServices();
    void choosePaths(bool files);

    ApiRequestSession& session_;
    QComboBox* source_;
    QWidget* protoGroup_;
    QLabel* reflectionCaption_;
    QVBoxLayout* protoRows_;
    QVBoxLayout* importRows_;
    QPushButton* load_;
    QProgressBar* loading_;
    ApiNotice* servicesFailure_;
    ApiNotice* describeFailure_;
    QVBoxLayout* services_;
    ApiPanel* definitionPanel_;
    QLabel* definition_;
    QStringList shownProtoFiles_;
    QStringList shownImportPaths_;
    bool pathsShown_ = false;
    std::vector<ApiGrpcService> shownServices_;
    bool servicesShown_ = false;
    QString shownMethod_;
};

// The editors of a gRPC tab: message, metadata, definition and options, in the tab's editor pane.
class ApiGrpcEditorPanes : public QWidget {
    Q_OBJECT

public:
    explicit ApiGrpcEditorPanes(ApiRequestSession& session, QWidget* parent = nullptr);

private:
    void refresh();

    ApiRequestSession& session_;
    ApiTabStrip* panes_;
    QStackedWidget* pages_;
    ApiKeyValueTable* metadata_;
};

}  // namespace brimvale
