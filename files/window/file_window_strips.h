#pragma once

#include "files/window/file_side.h"

#include <QWidget>

#include <functional>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QHBoxLayout;
class QString;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace brimvale {

class FileTransferModel;
class TolmIcon;

// Takes the remote pane's place while no computer is connected; offers the connect action when
// the screen showing the window has one.
QWidget* makeDisconnectedFilePanel(const std::function<void()>& onConnect, QWidget* parent);

// Under the pane of the narrow layout: where the selection goes (a button that opens the other
// side's destination sheet) and the one button that sends or receives it.
class FileDestinationStrip : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        FileSide side = FileSide::local;
        QString peerName;
        QString destinationFolder;
        qsizetype count = 0;
        bool canTransfer = false;
        bool shortHeight = false;
    };

    explicit FileDestinationStrip(QWidget* parent = nullptr);
    void setInputs(const Inputs& inputs);

Q_SIGNALS:
    void destinationRequested();
    void transferRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void arrange();

    Inputs inputs_;
    QPushButton* row_ = nullptr;
    TolmIcon* rowIcon_ = nullptr;
    QLabel* rowCaption_ = nullptr;
    QLabel* rowText_ = nullptr;
    QLabel* rowChange_ = nullptr;
    QPushButton* transfer_ = nullptr;
    QHBoxLayout* sideBySide_ = nullptr;
    QVBoxLayout* stacked_ = nullptr;
    bool inRow_ = false;
};

// The two switches of what the connected device may reach here, each with one sentence on what
// it exposes. Both start off.
class FileServingSwitches : public QWidget {
    Q_OBJECT

public:
    FileServingSwitches(FileTransferModel& model, QWidget* parent = nullptr);

    // Without the sentences under the switches (they become the switches' tooltips), for windows
    // of medium height.
    void setCondensed(bool condensed);
    // One switch under the other, for narrow windows: side by side they need about 580 points.
    void setStacked(bool stacked);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void retranslate();

    FileTransferModel& model_;
    QBoxLayout* row_ = nullptr;
    QCheckBox* share_ = nullptr;
    QCheckBox* deletion_ = nullptr;
    std::vector<QLabel*> sentences_;
};

// The folders the user added, offered beside the shared folders: one chip per folder (its name,
// its path or trouble on hover, a remove button) and "Add Folder…", which asks for a folder.
class FileAddedFolders : public QWidget {
    Q_OBJECT

public:
    FileAddedFolders(FileTransferModel& model, QWidget* parent = nullptr);

    // Where the folder comes from; tests answer it without a dialog. Empty: the user cancelled.
    std::function<QString()> chooseFolder;
    void addChosenFolder();

Q_SIGNALS:
    // An added folder was refused, with the sentence to show.
    void failed(const QString& sentence);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void retranslate();

    FileTransferModel& model_;
    QLabel* caption_ = nullptr;
    QHBoxLayout* chips_ = nullptr;
    QLabel* empty_ = nullptr;
    QPushButton* add_ = nullptr;
};

}  // namespace brimvale
