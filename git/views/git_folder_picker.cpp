/*
 * Builds the folder sheet and runs its listings. Go, Return, a row, Up, Home and the first show
 * all pass through start() to load(), which asks the model to browse and, on success, replaces
 * path, parent, folders and note together. choose() either lists the current path again and hands
 * the result to the callback, or asks the model to add it. update() derives what is enabled and
 * shown from the sheet's flags and the model, so it has to run after either changes. The
 * coroutines can outlast the sheet and must check their copy of alive_ after each wait before
 * touching a member.
 */
#include "git/views/git_folder_picker.h"

#include "core/error.h"
#include "core/launch.h"
#include "foundation/controls/tolm_button_style.h"
#include "foundation/localization/localized_string.h"
#include "foundation/theme/app_theme.h"
#include "git/views/git_symbol_icon.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

namespace brimvale {
namespace {

QFont pickerFont(const QFont& base, int pixels, QFont::Weight weight = QFont::Normal) {
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// A message line: red (deeper than the platform's, so it reads on white), selectable.
QLabel* pickerMessageLine(const QString& name, const QFont& font) {
    auto* label = new QLabel;
    label->setObjectName(name);
    // Messages can come from the other computer; as plain text, any markup in them is shown as
    // characters and not rendered.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0xC4, 0x14, 0x1B));
    label->setPalette(palette);
    return label;
}

// One folder of the list: the whole row opens it.
class FolderPickerRow : public QAbstractButton {
public:
    // The object name carries the folder's name, as in "gitFolderRow:alpha", so a row can be found
    // by it. WA_Hover repaints the row when the pointer enters or leaves, which paintEvent()
    // relies on for its fill.
    FolderPickerRow(const GitFolder& folder, QWidget* parent = nullptr) : QAbstractButton(parent) {
        setText(folder.name);
        setToolTip(folder.path);
        setObjectName(QStringLiteral("gitFolderRow:") + folder.name);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return {200, fontMetrics().height() + 10}; }

protected:
    // QAbstractButton draws nothing itself, so the fill, icon and text are all painted here.
    // Keyboard focus gives the stronger tint and wins over hover; a disabled row gets no tint.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if ((underMouse() || hasFocus()) && isEnabled()) {
            QColor fill = AppTheme::accent.resolved();
            fill.setAlphaF(hasFocus() ? 0.14 : 0.07);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 0, -1, 0), 5, 5);
        }
        const QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
        const int icon = 16;
        const QRect iconArea(6, (height() - icon) / 2, icon, icon);
        painter.drawPixmap(iconArea, gitSymbolIcon(QStringLiteral("folder"), AppTheme::accent.resolved(), icon).pixmap(icon, icon));
        painter.setPen(ink);
        // The text begins 30 pixels in (6 + 16 + 8) and stops 6 before the right edge, so a row
        // 200 wide leaves it 164. Eliding in the middle keeps both ends of a long name readable.
        const QRect textArea = rect().adjusted(6 + icon + 8, 0, -6, 0);
        painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, textArea.width()));
    }
};

}  // namespace

// Whether selectFolder_ is set decides the title, the confirm button's text and what choose()
// does. The body has to test the member, because the parameter was moved from in the initializer
// list. No listing starts here; that waits for showEvent().
GitFolderPicker::GitFolderPicker(GitWorkspaceModel& model, QString initialPath, std::function<void(QString)> selectFolder,
                                 const QLocale& locale, QWidget* parent)
    : QDialog(parent), model_(model), initialPath_(std::move(initialPath)), selectFolder_(std::move(selectFolder)),
      locale_(locale), wasRemote_(model.remote()) {
    setObjectName(QStringLiteral("gitFolderPicker"));
    setWindowModality(Qt::WindowModal);
    const QString title = selectFolder_ ? lookup(QT_TRANSLATE_NOOP("Localizable", "Choose a remote parent folder"))
                                        : lookup(QT_TRANSLATE_NOOP("Localizable", "Add a remote repository folder"));
    setWindowTitle(title);
    setFixedWidth(560);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    auto* heading = new QLabel(title);
    heading->setObjectName(QStringLiteral("gitFolderPickerTitle"));
    heading->setFont(pickerFont(font(), 17, QFont::Bold));
    column->addWidget(heading);

    auto* targetLine = new QHBoxLayout;
    targetLine->setSpacing(6);
    auto* targetIcon = new QLabel;
    targetIcon->setPixmap(gitSymbolIcon(QStringLiteral("desktopcomputer"), AppTheme::secondaryText.resolved(), 14).pixmap(14, 14));
    targetLine->addWidget(targetIcon);
    target_ = new QLabel;
    target_->setObjectName(QStringLiteral("gitFolderPickerTarget"));
    target_->setTextFormat(Qt::PlainText);
    QPalette secondary = target_->palette();
    secondary.setColor(QPalette::WindowText, AppTheme::secondaryText.resolved());
    target_->setPalette(secondary);
    targetLine->addWidget(target_, 1);
    column->addLayout(targetLine);

    auto* pathRow = new QHBoxLayout;
    field_ = new QLineEdit(path_);
    field_->setObjectName(QStringLiteral("gitFolderPickerPath"));
    field_->setPlaceholderText(lookup(QT_TRANSLATE_NOOP("Localizable", "Full path or ~")));
    // textEdited comes from the user's typing and not from setText(), so load() can write the
    // field without coming back here. After typing, path_ holds text that has not been listed yet.
    connect(field_, &QLineEdit::textEdited, this, [this](const QString& text) { path_ = text; });
    connect(field_, &QLineEdit::returnPressed, this, [this] { start(path_); });
    pathRow->addWidget(field_, 1);
    go_ = new QPushButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Go")));
    go_->setObjectName(QStringLiteral("gitFolderPickerGo"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return in the path
    // field would then also click one of them.
    go_->setAutoDefault(false);
    connect(go_, &QPushButton::clicked, this, [this] { start(path_); });
    pathRow->addWidget(go_);
    column->addLayout(pathRow);

    auto* navigation = new QHBoxLayout;
    up_ = new QPushButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Up")));
    up_->setObjectName(QStringLiteral("gitFolderPickerUp"));
    up_->setAutoDefault(false);
    // parent_ is read at the click, so it is the parent from the latest successful listing.
    connect(up_, &QPushButton::clicked, this, [this] { start(parent_); });
    navigation->addWidget(up_);
    home_ = new QPushButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Home")));
    home_->setObjectName(QStringLiteral("gitFolderPickerHome"));
    home_->setAutoDefault(false);
    connect(home_, &QPushButton::clicked, this, [this] { start(QStringLiteral("~")); });
    navigation->addWidget(home_);
    navigation->addStretch(1);
    spinner_ = new QProgressBar;
    // An empty range turns the bar into a busy indicator with no percentage.
    spinner_->setRange(0, 0);
    spinner_->setTextVisible(false);
    spinner_->setFixedSize(48, 10);
    navigation->addWidget(spinner_);
    column->addLayout(navigation);

    list_ = new QScrollArea;
    list_->setObjectName(QStringLiteral("gitFolderPickerList"));
    list_->setWidgetResizable(true);
    list_->setFixedHeight(280);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(list_);

    message_ = pickerMessageLine(QStringLiteral("gitFolderPickerMessage"), pickerFont(font(), 12));
    column->addWidget(message_);
    modelMessage_ = pickerMessageLine(QStringLiteral("gitFolderPickerModelMessage"), pickerFont(font(), 12));
    column->addWidget(modelMessage_);

    auto* buttons = new QHBoxLayout;
    cancel_ = new QPushButton(lookup(QT_TRANSLATE_NOOP("Localizable", "Cancel")));
    cancel_->setObjectName(QStringLiteral("gitFolderPickerCancel"));
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    confirm_ = new QPushButton(selectFolder_ ? lookup(QT_TRANSLATE_NOOP("Localizable", "Choose this folder"))
                                             : lookup(QT_TRANSLATE_NOOP("Localizable", "Add this folder")));
    confirm_->setObjectName(QStringLiteral("gitFolderPickerConfirm"));
    confirm_->setAutoDefault(false);
    applyTolmButtonStyle(confirm_, true);
    connect(confirm_, &QPushButton::clicked, this, [this] { launch(choose(), [](std::exception_ptr) {}); });
    buttons->addWidget(confirm_);
    column->addLayout(buttons);

    connect(&model_, &GitWorkspaceModel::remoteChanged, this, [this] {
        // Only a switch to this computer closes it, not the state it opened in.
        const bool remote = model_.remote();
        // A sheet opened for this computer sees false then false and stays; one opened for the
        // remote computer sees true then false and closes. The base class's reject() is called
        // directly because the override would refuse while a listing runs.
        if (wasRemote_ && !remote) {
            QDialog::reject();
        }
        wasRemote_ = remote;
        update();
    });
    // The model being busy changes which controls are enabled, and its error has a line of its
    // own, so both signals need a refresh.
    for (auto signal : {&GitWorkspaceModel::busyChanged, &GitWorkspaceModel::errorChanged}) {
        connect(&model_, signal, this, [this] { update(); });
    }
    fillFolders();
    update();
}

// A waiting coroutine shares ownership of this flag, so it can still read it after the sheet is
// gone and stop there.
GitFolderPicker::~GitFolderPicker() {
    *alive_ = false;
}

QString GitFolderPicker::lookup(const char* key) const {
    return localizedStringForLocale(QString::fromUtf8(key), locale_);
}

// A listing, an add, another operation of the model or an unavailable remote each lock the whole
// sheet, which keeps a second request from being started by its controls.
bool GitFolderPicker::interactive() const {
    return !busy_ && !choosing_ && !model_.busy() && model_.remoteAvailable();
}

// started_ limits the initial listing to the first show; hiding and showing the sheet again keeps
// the folder the user had reached.
void GitFolderPicker::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!started_) {
        started_ = true;
        start(initialPath_);
    }
}

void GitFolderPicker::reject() {
    // Escape and the close button are Cancel, which waits like every control while a listing runs.
    if (interactive()) {
        QDialog::reject();
    }
}

// load() turns standard exceptions into error_, so the handler here has nothing to report.
void GitFolderPicker::start(QString path) {
    launch(load(std::move(path)), [](std::exception_ptr) {});
}

// A failure leaves path_, parent_ and folders_ as they were, so the old rows and Up still work
// under the message. Callers get false both for a failed listing and for a sheet destroyed
// meanwhile.
QCoro::Task<bool> GitFolderPicker::load(QString path) {
    // Copied before the first wait, since alive_ itself cannot be read once the sheet is
    // destroyed.
    const std::shared_ptr<bool> alive = alive_;
    busy_ = true;
    error_.reset();
    update();
    std::optional<GitWire> reply;
    // The handlers below write to this local and not to error_, because the sheet may be gone by
    // the time the failure arrives.
    QString failure;
    try {
        QCoro::Task<GitWire> browsing = model_.browse(path);
        reply = co_await std::move(browsing);
    } catch (const Error& refused) {
        failure = refused.message();
    } catch (const std::exception& refused) {
        failure = QString::fromUtf8(refused.what());
    }
    if (!*alive) {
        co_return false;
    }
    busy_ = false;
    if (!reply) {
        error_ = failure;
        update();
        co_return false;
    }
    // The host's spelling replaces the typed one, so "~" becomes an absolute path. A reply without
    // a path keeps the requested one, and one without a parent sends Up to "~".
    path_ = reply->path.value_or(path);
    parent_ = reply->parent.value_or(QStringLiteral("~"));
    folders_ = reply->folders.value_or(std::vector<GitFolder>{});
    // A successful reply may carry a note, such as that a long list was cut, and it is shown on
    // the failure line. A reply without one clears that line.
    error_ = reply->text;
    field_->setText(path_);
    fillFolders();
    update();
    co_return true;
}

QCoro::Task<> GitFolderPicker::choose() {
    if (!interactive()) {
        co_return;
    }
    const std::shared_ptr<bool> alive = alive_;
    if (selectFolder_) {
        // Listing again gives the callback the host's resolved path in place of the typed text. If
        // it fails, load() has already shown why and the sheet stays open.
        QCoro::Task<bool> listing = load(path_);
        const bool listed = co_await std::move(listing);
        if (*alive && listed) {
            // The callback runs before accept(), so the caller has the path before the dialog's
            // finished signal goes out.
            selectFolder_(path_);
            accept();
        }
        co_return;
    }
    // Locks the controls while the add is pending; the flag must be cleared on failure, or the
    // sheet would stay locked.
    choosing_ = true;
    update();
    GitWorkspaceModel::Operation add{QStringLiteral("add")};
    // Unlike the callback case, the path is sent without a listing first, so a typed one goes to
    // the host unchanged.
    add.path = path_;
    QCoro::Task<bool> adding = model_.perform(std::move(add));
    const bool added = co_await std::move(adding);
    if (!*alive) {
        co_return;
    }
    choosing_ = false;
    if (added) {
        accept();
        co_return;
    }
    update();
}

void GitFolderPicker::fillFolders() {
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(4, 4, 4, 4);
    rows->setSpacing(0);
    for (const GitFolder& folder : folders_) {
        auto* row = new FolderPickerRow(folder);
        // The path is copied into the handler because the load started by the click replaces
        // folders_, and with it the folder this loop refers to.
        connect(row, &QAbstractButton::clicked, this, [this, target = folder.path] { start(target); });
        rows->addWidget(row);
    }
    // The page is stretched to the height of the list, and this keeps a few rows together at the
    // top.
    rows->addStretch(1);
    // The old rows may hold the click that asked for this listing.
    if (QWidget* old = list_->takeWidget()) {
        // takeWidget() passes ownership to this code. Left in place, the old page would be deleted
        // at once by setWidget(), possibly inside its own row's click; deleteLater() waits for the
        // event loop.
        old->hide();
        old->deleteLater();
    }
    list_->setWidget(content);
    // A new page starts out enabled, so it has to take on the sheet's present state.
    content->setEnabled(interactive());
}

// Hides QWidget::update(): inside this class the name refreshes the controls and does not schedule
// a repaint.
void GitFolderPicker::update() {
    const QString kind = model_.remote() ? lookup(QT_TRANSLATE_NOOP("Localizable", "Remote computer"))
                                         : lookup(QT_TRANSLATE_NOOP("Localizable", "This computer"));
    target_->setText(kind + QStringLiteral(" \u00b7 ") + model_.computerName());
    const bool enabled = interactive();
    for (QWidget* control : {static_cast<QWidget*>(field_), static_cast<QWidget*>(go_), static_cast<QWidget*>(up_),
                             static_cast<QWidget*>(home_), static_cast<QWidget*>(cancel_), static_cast<QWidget*>(confirm_)}) {
        control->setEnabled(enabled);
    }
    if (QWidget* rows = list_->widget()) {
        rows->setEnabled(enabled);
    }
    spinner_->setVisible(busy_);
    message_->setVisible(error_.has_value());
    message_->setText(error_ ? GitWorkspaceModel::localizedMessage(
                                   *error_, [this](const QString& line) { return localizedStringForLocale(line, locale_); })
                             : QString());
    // The model's error is kept apart from the listing's, so a failed add and a listing note can
    // be shown at the same time.
    const std::optional<QString>& modelError = model_.error();
    modelMessage_->setVisible(modelError.has_value());
    modelMessage_->setText(
        model_.errorText([this](const QString& line) { return localizedStringForLocale(line, locale_); }));
}

}  // namespace brimvale
