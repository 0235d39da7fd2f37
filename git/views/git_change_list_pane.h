#pragma once

#include "git/views/git_workspace_rules.h"

#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace brimvale {

// A change's path as the button that previews it: cut to its width, on one line when it fits,
// else on two (broken after a "/", "." "-", "_" or space where one is near, the second line cut
// in the middle). Bytes of a name that are not UTF-8 read as "\xE9", so two such names never
// look alike.
class GitChangePathButton : public QPushButton {
public:
    GitChangePathButton(const QString& path, QWidget* parent);

    // The lines the button shows at its width.
    QStringList shownLines() const { return linesFor(textWidth(width())); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The button is as tall as its lines at the width the row gives it.
    void resizeEvent(QResizeEvent* event) override;

private:
    int textWidth(int width) const;
    QStringList linesFor(int width) const;
    int heightFor(int width) const;

    QString path_;
};

// What the change lists show; the view fills it from the model on every change.
struct GitChangeListState {
    GitChangeLists lists;
    std::optional<QString> selectedPath;
    bool selectedStaged = false;
    bool busy = false;
    bool supportsDiscard = false;
    // Discard is offered now: supported, a working-tree head is known and the editor is idle.
    bool fileDiscardOffered = false;

    friend bool operator==(const GitChangeListState&, const GitChangeListState&) = default;
};

class GitChangeRowWidget;

// The "Staged" and "Unstaged" sections of the Git workspace's changes tab. A row previews its
// file on click and stages or unstages it with its button; an unstaged row under the pointer
// offers "Discard", and so does its context menu.
class GitChangeListPane : public QScrollArea {
    Q_OBJECT

public:
    explicit GitChangeListPane(QWidget* parent = nullptr);

    void setState(const GitChangeListState& state);
    const GitChangeListState& state() const { return state_; }
    // The unstaged row under the pointer, as the window system reports it entered and left; it
    // shows "Discard" while discarding is offered.
    const std::optional<QString>& hoveredUnstagedPath() const { return hovered_; }
    void retranslate();

Q_SIGNALS:
    void selectRequested(const QString& path, bool staged);
    // Stage (`stage` true) or unstage these paths.
    void stageRequested(const std::vector<QString>& paths, bool stage);
    // Discard one file's unstaged changes, or every unstaged change without a path.
    void discardRequested(const std::optional<QString>& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Header {
        QBoxLayout* box;
        QWidget* title;
        QWidget* actions;
        QPushButton* all;
        QPushButton* discardAll;  // the unstaged section's only
        bool staged;
    };
    struct Row {
        GitChangeRowWidget* widget;
        QString path;
        bool staged;
        QWidget* discard;  // unstaged rows only
    };
    void rebuild();
    void updateRows();
    void setHovered(const std::optional<QString>& path);
    void arrangeHeaders();
    QWidget* makeSection(bool staged);
    QWidget* makeRow(const GitChange& change, bool staged);

    GitChangeListState state_;
    bool built_ = false;
    std::optional<QString> hovered_;
    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    std::vector<Header> headers_;
    std::vector<Row> rows_;
};

}  // namespace brimvale
