#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace brimvale {

// The sheet that puts files in order before a merge (merge mode) or an append to the open
// document (append mode). It only edits the list: the work is the creator's `complete`, which
// throws on failure; the failure's message then shows in red under the list and the sheet stays
// open with its list unchanged. Window-modal over its parent; main thread.
class PDFFileOrderSheet : public QDialog {
    Q_OBJECT

public:
    // One row; the same file may stand in the list more than once, each time with its own id.
    struct Entry {
        QUuid id;
        QString path;
    };

    struct Actions {
        // The creator's work with the files in list order; throws Error on failure.
        std::function<void(const QStringList& paths)> complete;
        // The file panel, always with several files allowed; empty when cancelled.
        std::function<QStringList()> chooseFiles;
    };

    PDFFileOrderSheet(const QStringList& paths, bool merging, Actions actions, QWidget* parent = nullptr);

    const std::vector<Entry>& entries() const { return entries_; }
    QStringList paths() const;
    // The message of the last failed action; empty when there is none.
    QString error() const;
    bool merging() const { return merging_; }

    // Each path becomes a new entry at the end; nothing is filtered.
    void add(const QStringList& paths);
    void moveEarlier(int index);
    void moveLater(int index);
    void remove(int index);
    // The action button: runs `complete` and closes on success.
    void runAction();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuildRows();
    void retranslate();
    int minimumEntries() const { return merging_ ? 2 : 1; }

    std::vector<Entry> entries_;
    const bool merging_;
    Actions actions_;
    QLabel* title_ = nullptr;
    QLabel* note_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* actionButton_ = nullptr;
};

}  // namespace brimvale
