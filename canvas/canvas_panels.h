#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace brimvale {

// What a web tool page asks the user to choose: files to open, or where to save a copy.
struct CanvasOpenRequest {
    QString folder;
    // Lower-case extensions the panel offers; empty offers every file.
    QStringList extensions;
    bool multiple = false;
    bool folders = false;
};

struct CanvasSaveRequest {
    QString folder;
    QString suggestedName;
    QString extension;
    // The copy never replaces a file: the panel refuses an existing name itself, and asks
    // nothing about replacing it.
    bool newFileOnly = false;
};

// The open and save panels of the web tools. Each call shows one panel and ends when the user
// answered; a cancelled panel gives nothing. Main thread.
class CanvasPanels {
public:
    virtual ~CanvasPanels() = default;
    virtual QCoro::Task<QStringList> chooseFiles(CanvasOpenRequest request) = 0;
    virtual QCoro::Task<std::optional<QString>> chooseSaveTarget(CanvasSaveRequest request) = 0;
    // Asks the page's `question` before the shown document goes to the Trash, opening on Cancel so
    // that a key typed ahead moves nothing; true once the person chose to move it.
    virtual QCoro::Task<bool> confirmMoveToTrash(QString question) = 0;
};

// Panels over QFileDialog, as sheets of the window that shows the tool when there is one.
class DialogCanvasPanels : public CanvasPanels {
public:
    explicit DialogCanvasPanels(std::function<QWidget*()> window = {}) : window_(std::move(window)) {}
    QCoro::Task<QStringList> chooseFiles(CanvasOpenRequest request) override;
    QCoro::Task<std::optional<QString>> chooseSaveTarget(CanvasSaveRequest request) override;
    QCoro::Task<bool> confirmMoveToTrash(QString question) override;

private:
    std::function<QWidget*()> window_;
};

// Panels for tests: they answer what the test set, and keep what they were asked.
class FakeCanvasPanels : public CanvasPanels {
public:
    QCoro::Task<QStringList> chooseFiles(CanvasOpenRequest request) override {
        opened.push_back(request);
        if (beforeAnswer) {
            beforeAnswer();
        }
        // A copy: QCoro would move a member named in co_return.
        const QStringList chosen = files;
        co_return chosen;
    }
    QCoro::Task<std::optional<QString>> chooseSaveTarget(CanvasSaveRequest request) override {
        saved.push_back(request);
        if (beforeAnswer) {
            beforeAnswer();
        }
        const std::optional<QString> chosen = target;
        co_return chosen;
    }

    QCoro::Task<bool> confirmMoveToTrash(QString question) override {
        asked.push_back(question);
        const bool answer = moveToTrash;
        co_return answer;
    }

    QStringList files;
    std::optional<QString> target;
    bool moveToTrash = true;
    std::vector<QString> asked;
    std::function<void()> beforeAnswer;
    std::vector<CanvasOpenRequest> opened;
    std::vector<CanvasSaveRequest> saved;
};

}  // namespace brimvale
