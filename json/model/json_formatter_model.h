#pragma once

#include "core/cancellation_token.h"
#include "json/engine/json_document.h"
#include "json/engine/json_formatted_output.h"
#include "json/model/json_debounce_timer.h"
#include "json/model/json_file_reader.h"
#include "json/model/json_tree_rows.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QClipboard;

namespace brimvale {

// The model of the JSON formatter page: the source text, when it is parsed, and the result in
// the form the views need (status, summary, formatted output, tree rows and expansion). Lives on
// the main thread. Parsing, formatting and file reading run on the thread pool; every job carries
// a generation number and its result is applied only while that generation is still current, so
// only the newest result is ever shown.
class JSONFormatterModel : public QObject {
    Q_OBJECT

public:
    enum class Mode { tree, text };

    struct Status {
        enum class Case { empty, valid, invalid };
        Case state = Case::empty;
        std::optional<JSONParseError> error;

        bool isValid() const { return state == Case::valid; }
        friend bool operator==(const Status&, const Status&) = default;
    };

    // Texts above this many UTF-16 units wait twice the debounce before their parse.
    static constexpr qsizetype kLongTextUnits = 1'000'000;

    explicit JSONFormatterModel(std::chrono::milliseconds debounce, QObject* parent = nullptr);
    // For tests: the debounce waits on `timer`.
    JSONFormatterModel(std::chrono::milliseconds debounce, std::unique_ptr<JSONDebounceTimer> timer,
                       QObject* parent = nullptr);
    ~JSONFormatterModel() override;

    // ---- Published state ----
    const QString& text() const { return text_; }
    int textRevision() const { return textRevision_; }
    const Status& status() const { return status_; }
    int resultRevision() const { return resultRevision_; }
    bool isValidating() const { return isValidating_; }
    bool isLoadingFile() const { return isLoadingFile_; }
    const std::optional<JSONDocumentSummary>& summary() const { return summary_; }
    const std::shared_ptr<const JSONFormattedOutput>& output() const { return output_; }
    const std::vector<int>& rows() const { return rows_; }
    const JSONExpansion& expanded() const { return expanded_; }
    int treeRevision() const { return treeRevision_; }
    const std::optional<QString>& fileName() const { return fileName_; }
    // An English sentence about the last action; the page shows it in the app language.
    const std::optional<QString>& notice() const { return notice_; }
    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    const JSONFormatOptions& options() const { return options_; }
    void setOptions(const JSONFormatOptions& options);

    // ---- Plain state ----
    // The last valid document, kept while the text is blank or invalid.
    const std::shared_ptr<const JSONDocument>& document() const { return document_; }
    int documentRevision() const { return documentRevision_; }
    int expansionRevision() const { return expansionRevision_; }
    int parseGeneration() const { return parseGeneration_; }
    // Parses applied with a document or an error since the model was made; for tests.
    int parsesStarted() const { return parsesStarted_; }

    // ---- Text ----
    // The editor's change.
    void updateText(const QString& text);
    // A text from outside the editor (paste, file, "Clear").
    void replaceText(const QString& text, const std::optional<QString>& fileName = std::nullopt);

    // ---- Tree ----
    void setExpanded(const JSONExpansion& expanded);
    void toggleExpansion(int node, bool recursive);
    void expandNode(int node, bool recursive);
    void expandAll();
    void collapseAll();
    void copyValue(int node, QClipboard* clipboard) const;
    void copyKey(int node, QClipboard* clipboard) const;
    // The text "Copy Value" puts on the clipboard; none beyond the table.
    std::optional<QString> valueText(int node) const;

    // ---- Files and clipboard ----
    void pasteText(QClipboard* clipboard);
    void loadFile(const QString& path);
    // Something that is no file was dropped (a folder): the notice says what the page takes.
    void refuseDrop();
    // After pending work has settled: the formatted text to the clipboard, or a notice. `done`
    // runs once the action has been taken.
    void copyFormatted(QClipboard* clipboard, std::function<void()> done = {});
    // After pending work has settled: the formatted text written to `path` atomically, or a notice.
    void save(const QString& path, std::function<void()> done = {});
    QString suggestedFileName() const;
    // Runs `settled` once no file read, debounce, parse or format is pending.
    void waitForPendingWork(std::function<void()> settled);

Q_SIGNALS:
    void textChanged();
    void textRevisionChanged();
    // status, resultRevision, summary, isValidating
    void statusChanged();
    void outputChanged();
    // rows, expanded, document
    void treeChanged();
    // fileName, isLoadingFile
    void fileChanged();
    void noticeChanged();
    void modeChanged();
    void optionsChanged();

private:
    struct ParseOutcome;

    void setNotice(const std::optional<QString>& notice);
    void setIsLoadingFile(bool loading);
    void scheduleParse();
    void startParse(QString text, int generation, int expansionRevision);
    void applyParseOutcome(std::shared_ptr<ParseOutcome> outcome, const JSONFormatOptions& options,
                           int expansionRevision);
    void scheduleFormat();
    void finishLoad(int request, const QString& path, std::variant<QString, JSONFileFailure> result);
    bool hasPendingWork() const;
    void settleIfIdle();

    std::chrono::milliseconds debounce_;
    std::unique_ptr<JSONDebounceTimer> timer_;

    QString text_;
    int textRevision_ = 0;
    Status status_;
    int resultRevision_ = 0;
    bool isValidating_ = false;
    bool isLoadingFile_ = false;
    std::optional<JSONDocumentSummary> summary_;
    std::shared_ptr<const JSONFormattedOutput> output_;
    std::vector<int> rows_;
    JSONExpansion expanded_;
    int treeRevision_ = 0;
    std::optional<QString> fileName_;
    std::optional<QString> notice_;
    Mode mode_ = Mode::tree;
    JSONFormatOptions options_;

    std::shared_ptr<const JSONDocument> document_;
    int documentRevision_ = 0;
    int expansionRevision_ = 0;
    int parseGeneration_ = 0;
    int formatGeneration_ = 0;
    int loadRequest_ = 0;
    int parsesStarted_ = 0;
    // The running jobs of the current generations.
    std::optional<CancellationSource> parseJob_;
    std::optional<CancellationSource> formatJob_;
    bool loading_ = false;
    std::vector<std::function<void()>> settledWaiters_;
};

}  // namespace brimvale
