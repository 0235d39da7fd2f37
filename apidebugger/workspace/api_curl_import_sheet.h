#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace brimvale {

class ApiDebuggerModel;
class ApiNotice;

// The sheet that turns a pasted curl command into a new, unsaved tab. A command that would read
// local files lists them and asks first; a command that does not read shows why and stays.
class ApiCurlImportSheet : public QDialog {
    Q_OBJECT

public:
    ApiCurlImportSheet(ApiDebuggerModel& model, QWidget* parent = nullptr);

    void setCommand(const QString& command);
    void import();

private:
    void finishImport(const QString& command);

    ApiDebuggerModel& model_;
    QPlainTextEdit* command_;
    QPushButton* import_;
    ApiNotice* failure_;
};

}  // namespace brimvale
