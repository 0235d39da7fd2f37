/*
 * Edits the body of the session's request through a row of controls above a stack of pages, one
 * page per body mode. The request in the session is the one source of truth: a control's handler
 * copies it, changes one body field and hands the whole copy back with setRequest. The session's
 * requestChanged signal runs refresh, which carries the request back into the widgets. The mode
 * table, the picker's segments and the stacked pages share one index, so their orders must agree.
 */
#include "apidebugger/workspace/api_body_editor.h"

#include "apidebugger/controls/api_code_view.h"
#include "apidebugger/controls/api_editor_frame.h"
#include "apidebugger/controls/api_file_field.h"
#include "apidebugger/controls/api_key_value_table.h"
#include "apidebugger/controls/api_notice.h"
#include "apidebugger/controls/api_segmented_picker.h"
#include "apidebugger/engine/http/response_presentation.h"
#include "apidebugger/engine/session/request_session.h"
#include "foundation/localization/localizer.h"
#include "tasks/tasks_button_style.h"
#include "tasks/tasks_font.h"
#include "tasks/tasks_palette.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brimvale {

namespace {

// The position in this table is also the picker's segment index and the page index. Index 3, for
// example, is multipart: the fourth segment reads form-data and the fourth page added is the
// multipart table. A new mode needs a segment and a page at the same position.
constexpr ApiBodyMode kBodyModes[] = {ApiBodyMode::none, ApiBodyMode::raw, ApiBodyMode::urlEncoded,
                                      ApiBodyMode::multipart, ApiBodyMode::binary};

// Ties a raw format to its name in the combo box, the Content-Type shown under the editor and the
// language given to the code editor. An empty language is a valid value, used for plain text.
struct RawFormatRow {
    ApiRawFormat format;
    const char* label;
    const char* contentType;
    std::optional<GitSyntaxHighlighter::Language> language;
};

// Row order is the combo box's item order, and the first row is the fallback of rawFormatRow.
const RawFormatRow kRawFormats[] = {
    {ApiRawFormat::json, "JSON", "application/json", GitSyntaxHighlighter::Language::json},
    {ApiRawFormat::text, "Text", "text/plain", std::nullopt},
    {ApiRawFormat::xml, "XML", "application/xml", GitSyntaxHighlighter::Language::markup},
    {ApiRawFormat::html, "HTML", "text/html", GitSyntaxHighlighter::Language::markup},
    {ApiRawFormat::javascript, "JavaScript", "application/javascript", GitSyntaxHighlighter::Language::javascript},
};

// Returns a reference into kRawFormats, not a copy, because refresh works out the row's index from
// its address. A format without a row falls back to the first one, JSON.
const RawFormatRow& rawFormatRow(ApiRawFormat format) {
    for (const RawFormatRow& row : kRawFormats) {
        if (row.format == format) {
            return row;
        }
    }
    return kRawFormats[0];
}

QLabel* mutedCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(tasksFont(11.5));
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, tasksSecondaryText.resolved());
    label->setPalette(colors);
    return label;
}


}  // namespace

ApiBodyEditor::ApiBodyEditor(ApiRequestSession& session, QWidget* parent) : QWidget(parent), session_(session) {
    setObjectName(QStringLiteral("apiBodyEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    mode_ = new ApiSegmentedPicker({Localizer::tr("None"), Localizer::tr("Raw"), QStringLiteral("x-www-form-urlencoded"),
                                    QStringLiteral("form-data"), Localizer::tr("Binary File")},
                                   this);
    mode_->setObjectName(QStringLiteral("apiBodyMode"));
    mode_->setAccessibleName(Localizer::tr("Body type"));
    // The index comes from the picker, so it must stay within kBodyModes. Only the mode changes
    // here; the data of the other modes travels along untouched in the copied request.
    connect(mode_, &ApiSegmentedPicker::activated, this, [this](int index) {
        ApiRequest request = session_.request();
        request.body.mode = kBodyModes[index];
        session_.setRequest(request);
    });
    format_ = new QComboBox(this);
    format_->setObjectName(QStringLiteral("apiRawFormat"));
    format_->setAccessibleName(Localizer::tr("Format"));
    for (const RawFormatRow& row : kRawFormats) {
        // "Text" is an ordinary word and is translated; the other labels are names of formats and
        // are shown as they stand.
        format_->addItem(row.format == ApiRawFormat::text ? Localizer::tr("Text") : QString::fromLatin1(row.label));
    }
    // QComboBox emits activated for a choice by the user, not for setCurrentIndex, so refresh can
    // set the index without writing to the request again.
    connect(format_, &QComboBox::activated, this, [this](int index) {
        ApiRequest request = session_.request();
        request.body.rawFormat = kRawFormats[index].format;
        session_.setRequest(request);
    });
    beautify_ = new TasksButton(Localizer::tr("Beautify"), {}, this);
    beautify_->setObjectName(QStringLiteral("apiBeautify"));
    connect(beautify_, &QPushButton::clicked, this, &ApiBodyEditor::beautify);
    header->addWidget(mode_, 0);
    header->addWidget(format_);
    header->addWidget(beautify_);
    header->addStretch(1);
    column->addLayout(header);

    pages_ = new QStackedWidget(this);
    auto* none = mutedCaption(Localizer::tr("This request doesn't send a body."), pages_);
    none->setObjectName(QStringLiteral("apiNoBody"));
    none->setFont(tasksFont(13));
    none->setAlignment(Qt::AlignCenter);

    auto* rawPage = new QWidget(pages_);
    auto* rawColumn = new QVBoxLayout(rawPage);
    rawColumn->setContentsMargins(0, 0, 0, 0);
    rawColumn->setSpacing(6);
    raw_ = new ApiCodeEditor(rawPage);
    raw_->setObjectName(QStringLiteral("apiRawBody"));
    raw_->setAccessibleName(Localizer::tr("Request body"));
    connect(raw_, &ApiCodeEditor::textEdited, this, [this](const QString& text) {
        // Text the request already holds is not written back, which ends the round trip between
        // the editor and refresh.
        if (text == session_.request().body.raw) {
            return;
        }
        ApiRequest request = session_.request();
        request.body.raw = text;
        session_.setRequest(request);
    });
    contentType_ = mutedCaption(QString(), rawPage);
    contentType_->setObjectName(QStringLiteral("apiRawContentType"));
    rawColumn->addWidget(new ApiEditorFrame(raw_, ApiEditorFrame::Fill::editor, rawPage), 1);
    rawColumn->addWidget(contentType_);

    // Builds both field tables. The files flag decides whether rows may hold files and which list
    // of the body the edits go to; the handler captures it by value because it outlives this
    // constructor.
    const auto formTable = [this](bool files, const QString& identifier) {
        auto* table = new ApiKeyValueTable(Localizer::tr("Name"), Localizer::tr("Value"),
                                           {.allowsFiles = files,
                                            .addTitle = Localizer::tr("Add Field"),
                                            .identifier = identifier,
                                            .accessibleName = Localizer::tr("Body"),
                                            .removeTitle = QT_TRANSLATE_NOOP("Localizable", "Remove field %@")},
                                           pages_);
        connect(table, &ApiKeyValueTable::rowsEdited, this, [this, files](const std::vector<ApiKeyValue>& rows) {
            ApiRequest request = session_.request();
            (files ? request.body.multipart : request.body.urlEncoded) = rows;
            session_.setRequest(request);
        });
        return table;
    };
    urlEncoded_ = formTable(false, QStringLiteral("apiFormTable"));
    multipart_ = formTable(true, QStringLiteral("apiMultipartTable"));

    auto* filePage = new QWidget(pages_);
    auto* fileColumn = new QVBoxLayout(filePage);
    fileColumn->setContentsMargins(0, 0, 0, 0);
    fileColumn->setSpacing(6);
    auto* fileFrame = new QWidget(filePage);
    auto* fileInset = new QVBoxLayout(fileFrame);
    fileInset->setContentsMargins(10, 10, 10, 10);
    file_ = new ApiFileField(false, fileFrame);
    file_->setObjectName(QStringLiteral("apiBinaryFile"));
    connect(file_, &ApiFileField::pathChosen, this, [this](const QString& path) {
        ApiRequest request = session_.request();
        request.body.binaryPath = path;
        session_.setRequest(request);
    });
    fileInset->addWidget(file_);
    fileColumn->addWidget(new ApiEditorFrame(fileFrame, ApiEditorFrame::Fill::editor, filePage));
    fileColumn->addWidget(mutedCaption(Localizer::tr("The file is sent as the request body."), filePage));
    fileColumn->addStretch(1);

    // The pages must be added in the order of kBodyModes, since refresh selects them by that
    // index.
    pages_->addWidget(none);
    pages_->addWidget(rawPage);
    pages_->addWidget(urlEncoded_);
    pages_->addWidget(multipart_);
    pages_->addWidget(filePage);
    column->addWidget(pages_, 1);

    // The first refresh comes last because it touches nearly all the widgets made above, and their
    // pointers have no value before that.
    connect(&session, &ApiRequestSession::requestChanged, this, &ApiBodyEditor::refresh);
    refresh();
}

// Works on the text in the request rather than the editor's. The result reaches the editor when
// refresh runs for the changed request.
void ApiBodyEditor::beautify() {
    const std::optional<QString> pretty = prettyPrintedJSON(session_.request().body.raw);
    if (!pretty) {
        QApplication::beep();
        return;
    }
    ApiRequest request = session_.request();
    request.body.raw = *pretty;
    session_.setRequest(request);
}

void ApiBodyEditor::refresh() {
    const ApiBody& body = session_.request().body;
    // A mode missing from the table would show as index 0, the page for no body.
    int modeIndex = 0;
    for (int index = 0; index < static_cast<int>(std::size(kBodyModes)); ++index) {
        if (kBodyModes[index] == body.mode) {
            modeIndex = index;
        }
    }
    mode_->setCurrentIndex(modeIndex);
    pages_->setCurrentIndex(modeIndex);
    const bool raw = body.mode == ApiBodyMode::raw;
    const RawFormatRow& format = rawFormatRow(body.rawFormat);
    format_->setVisible(raw);
    // The distance from the start of the array is the row's index: the XML row lies two places in,
    // so the combo box shows item 2.
    format_->setCurrentIndex(static_cast<int>(&format - kRawFormats));
    // Beautify can only handle JSON, so it is hidden for the other raw formats and disabled while
    // the text is empty.
    beautify_->setVisible(raw && body.rawFormat == ApiRawFormat::json);
    beautify_->setEnabled(!body.raw.isEmpty());
    // The data of every mode is filled in, including that of hidden pages, so a page is up to date
    // whenever its index is selected.
    raw_->setText(body.raw);
    raw_->setLanguage(format.language);
    contentType_->setText(QStringLiteral("Content-Type: ") + QString::fromLatin1(format.contentType));
    urlEncoded_->setRows(body.urlEncoded);
    multipart_->setRows(body.multipart);
    file_->setPath(body.binaryPath);
}

}  // namespace brimvale
