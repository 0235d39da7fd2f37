#pragma once

#include "translation/translation_editor.h"
#include "translation/translation_model.h"

#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QVBoxLayout;

namespace brimvale {

class TasksButton;
class TasksIconButton;
class TranslationLanguageField;

// The translation page: the two language menus with the swap button, the source editor beside
// the translation, and a footer with the error or a caption. All translation state lives in the
// model the app shell keeps for the window; the page owns the clipboard actions, the "Copied"
// confirmation and the names languages are shown under. Main thread.
class TranslationWorkspaceView : public QWidget {
    Q_OBJECT

public:
    static constexpr auto kCopiedDuration = std::chrono::seconds(2);

    explicit TranslationWorkspaceView(TranslationModel* model, QWidget* parent = nullptr);

    TranslationModel* model() const { return model_; }
    TranslationEditor* editor() const { return editor_; }
    const TranslationEditorActions& editorActions() const { return editorActions_; }
    TranslationLanguageField* sourceField() const { return sourceField_; }
    TranslationLanguageField* targetField() const { return targetField_; }
    bool copied() const { return copied_; }
    int pageMargin() const;
    // The language the page names languages in; the app language unless a test sets one.
    QLocale displayLocale() const;
    void setDisplayLocale(const QLocale& locale);

    // Page actions, as the controls call them.
    void syncEditorText();
    void paste();
    void copyResult();
    void translate();
    void swap();
    void clear();
    void retry();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildPanes();
    QWidget* buildSourcePane();
    QWidget* buildResultPane();
    QWidget* buildFooter();
    void retranslate();
    void refresh();
    void setCopied(bool copied);

    QPointer<TranslationModel> model_;
    std::optional<QLocale> displayLocale_;
    TranslationEditorActions editorActions_;
    int pasteRequest_ = 0;
    bool copied_ = false;
    QString shownTranslation_;
    QTimer copiedReset_;

    QVBoxLayout* layout_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    TranslationLanguageField* sourceField_ = nullptr;
    TranslationLanguageField* targetField_ = nullptr;
    QLabel* originalTitle_ = nullptr;
    TasksButton* pasteButton_ = nullptr;
    TasksIconButton* clearButton_ = nullptr;
    TranslationEditor* editor_ = nullptr;
    QLabel* placeholder_ = nullptr;
    TasksButton* translateButton_ = nullptr;
    QLabel* shortcutHint_ = nullptr;
    QLabel* resultTitle_ = nullptr;
    QWidget* resultScroll_ = nullptr;
    TasksButton* copyButton_ = nullptr;
    QLabel* result_ = nullptr;
    QLabel* resultPlaceholder_ = nullptr;
    QWidget* progressRow_ = nullptr;
    QLabel* progressText_ = nullptr;
    TasksButton* cancelButton_ = nullptr;
    QWidget* errorRow_ = nullptr;
    QLabel* errorText_ = nullptr;
    TasksButton* retryButton_ = nullptr;
    QLabel* caption_ = nullptr;
    QLabel* pairNotice_ = nullptr;
};

}  // namespace brimvale
