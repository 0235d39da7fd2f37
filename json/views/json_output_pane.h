#pragma once

#include "json/model/json_formatter_model.h"

#include <QStackedWidget>
#include <QWidget>

class QGraphicsOpacityEffect;

namespace brimvale {

class JSONCardFrame;
class JSONColoredLabel;
class JSONEditorActions;
class JSONOutputView;
class JSONTreeTable;
class TasksButton;

// The result of the last valid parse, as a tree or as formatted text, with a message layer over
// it: the placeholder while the source is blank, the error banner while it is invalid. Under the
// banner the last result stays, dimmed and inert, until a new result replaces it.
class JSONOutputPane : public QWidget {
    Q_OBJECT

public:
    JSONOutputPane(JSONFormatterModel* model, JSONEditorActions* actions, QWidget* parent = nullptr);

    void refresh();

    JSONTreeTable* tree() const { return tree_; }
    JSONOutputView* textOutput() const { return text_; }
    QWidget* result() const { return result_; }
    QWidget* placeholder() const { return placeholder_; }
    QWidget* banner() const { return banner_; }
    // The banner stands on a card only while a result is behind it.
    bool bannerHasCard() const;
    QWidget* bannerCard() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    JSONFormatterModel* model_;
    JSONEditorActions* actions_;
    QStackedWidget* result_;
    QGraphicsOpacityEffect* dimming_;
    JSONTreeTable* tree_;
    JSONOutputView* text_;
    QWidget* empty_;
    QWidget* placeholder_;
    QWidget* banner_;
    JSONCardFrame* bannerCard_;
    JSONColoredLabel* bannerPosition_;
    JSONColoredLabel* bannerMessage_;
};

// The foot of the page: the validation state with the summary or the error, "Validating…" while a
// parse takes longer than a moment, and the model's notice.
class JSONStatusLine : public QWidget {
    Q_OBJECT

public:
    JSONStatusLine(JSONFormatterModel* model, JSONEditorActions* actions, QWidget* parent = nullptr);

    void refresh();
    void setShowsProgress(bool shows);
    bool showsProgress() const { return showsProgress_; }

    // What the line reads, for tests: its visible texts in order.
    QStringList visibleTexts() const;

private:
    JSONFormatterModel* model_;
    JSONEditorActions* actions_;
    class TasksSymbolView* icon_;
    JSONColoredLabel* state_;
    JSONColoredLabel* detail_;
    class TasksElidedLabel* message_;
    QWidget* goToError_;
    QWidget* progress_;
    QWidget* notice_;
    JSONColoredLabel* noticeText_;
    bool showsProgress_ = false;
};

}  // namespace brimvale
