#pragma once

#include <QPlainTextEdit>
#include <QString>

#include <functional>
#include <optional>

class QMimeData;

namespace brimvale {

class JSONLineNumberRuler;
class TasksFindBar;

// The text view of the JSON editor and of the formatted output: monospaced JSON font, wrapped at
// the view's width, no rich text, transparent on its pane. An editable view takes a dropped local
// file (not a folder) and hands it to `onDropFile` instead of inserting anything.
class JSONSourceTextView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit JSONSourceTextView(QWidget* parent = nullptr);

    std::function<void(const QString& path)> onDropFile;
    // Offered every text the user pastes or drops before it goes in; true takes it away.
    std::function<bool(const QString& inserted)> takeInsert;

    // The first dropped local file that is not a folder, if any.
    static std::optional<QString> firstDroppedFile(const QMimeData* data);
    // Room around the text: 6 points at the sides (the ruler's width on the left), 10 above and
    // below, and the find bar's height above while it shows.
    void setLeftMargin(int left);
    int findBarHeight() const;
    // The find bar along the top edge (Ctrl+F); its widgets are named after `namePrefix`.
    TasksFindBar* installFindBar(const QString& namePrefix);
    TasksFindBar* findBar() const { return findBar_; }

Q_SIGNALS:
    // The text moved under or out from under the find bar.
    void marginsChanged();

protected:
    friend class JSONLineNumberRuler;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void refreshColors();
    void updateMargins();

    TasksFindBar* findBar_ = nullptr;
    int leftMargin_ = 6;
};

// Builds the configured text view both JSON text panes use.
JSONSourceTextView* makeJSONTextView(QWidget* parent = nullptr);

// The line numbers beside the editor: the logical lines of the text (a wrapped line is numbered
// once), the error's line in the error colour, as wide as the largest number needs.
class JSONLineNumberRuler : public QWidget {
    Q_OBJECT

public:
    explicit JSONLineNumberRuler(JSONSourceTextView* view);

    // The 1-based line of a block; by default its number plus one.
    std::function<int(int block)> lineOfBlock;
    // The line drawn in the error colour.
    std::optional<int> errorLine() const { return errorLine_; }
    void setErrorLine(std::optional<int> line);
    // max(8 × digits + 18, 34) for the number of lines.
    int thickness() const;
    // Sets the view's margin to the thickness and places the ruler; call after the text changed.
    void refresh();
    // The numbers drawn now, top to bottom.
    QList<int> visibleNumbers() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int lineOf(int block) const { return lineOfBlock ? lineOfBlock(block) : block + 1; }

    JSONSourceTextView* view_;
    std::optional<int> errorLine_;
};

}  // namespace brimvale
