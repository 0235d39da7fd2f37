#pragma once

#include <QLocale>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;
class QProgressBar;
class QVBoxLayout;

namespace brimvale {

class GitFileEditorModel;
class GitFileEditorSurface;
class TolmIcon;

// The open working-tree file: a header with its name, where it lives and the Pop Out (or Return)
// and Save buttons; the text, or a "File information" panel saying why it cannot be edited; and a
// footer with the model's message, the conflict actions and the status line. It holds no file
// state: it shows the model and calls its operations. The text view is shared with the separate
// window and is taken into this pane with setParent whenever the pane shows the text.
class GitFileEditorPane : public QWidget {
    Q_OBJECT

public:
    GitFileEditorPane(GitFileEditorModel& editor, GitFileEditorSurface& surface, bool detached,
                      QWidget* parent = nullptr);

    // Takes the text view into this pane's text area (it may have been in the other pane).
    void adoptSurface();
    // The reason text shown for a document's issue code.
    static QString reasonKey(const QString& issue);
    // The encoding label: "UTF-8" or "UTF-8 BOM", then " · CRLF" or " · LF".
    static QString encodingLabel(bool bom, bool crlf);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString lookup(const char* key) const;
    void update();
    void confirmReload();

    GitFileEditorModel& editor_;
    GitFileEditorSurface& surface_;
    bool detached_;
    QLocale locale_;
    QStackedWidget* top_ = nullptr;
    QLabel* chooseTitle_ = nullptr;
    QLabel* chooseDescription_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* dirtyDot_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QPushButton* toggle_ = nullptr;
    QPushButton* save_ = nullptr;
    QStackedWidget* content_ = nullptr;
    QWidget* textHolder_ = nullptr;
    QVBoxLayout* textLayout_ = nullptr;
    QLabel* infoTitle_ = nullptr;
    QLabel* infoReason_ = nullptr;
    QLabel* issue_ = nullptr;
    QWidget* conflictRow_ = nullptr;
    QPushButton* copyDraft_ = nullptr;
    QPushButton* reload_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* encoding_ = nullptr;
    QPushButton* viewChanges_ = nullptr;
};

}  // namespace brimvale
