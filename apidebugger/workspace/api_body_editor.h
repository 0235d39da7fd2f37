#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QStackedWidget;

namespace brimvale {

class ApiCodeEditor;
class ApiFileField;
class ApiKeyValueTable;
class ApiRequestSession;
class ApiSegmentedPicker;
class TasksButton;

// The Body pane of an HTTP request: how the body is made (none, raw text in one of five formats,
// URL-encoded or multipart fields, a file) and its data. The fields of every mode stay in the
// request whatever mode is chosen, so switching back finds them again.
class ApiBodyEditor : public QWidget {
    Q_OBJECT

public:
    explicit ApiBodyEditor(ApiRequestSession& session, QWidget* parent = nullptr);

    // Re-indents JSON text in one write; beeps and changes nothing when the text is not JSON.
    void beautify();

private:
    void refresh();

    ApiRequestSession& session_;
    ApiSegmentedPicker* mode_;
    QComboBox* format_;
    TasksButton* beautify_;
    QStackedWidget* pages_;
    ApiCodeEditor* raw_;
    QLabel* contentType_;
    ApiKeyValueTable* urlEncoded_;
    ApiKeyValueTable* multipart_;
    ApiFileField* file_;
};

}  // namespace brimvale
