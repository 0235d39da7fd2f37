// The messages that wait: each page message as its own task, and the two that wait on a panel.
// Apart from the rest of the dispatcher, whose plain functions the fuzz build can count.
#include "canvas/canvas_message_dispatcher.h"

#include "canvas/canvas_message_fields.h"
#include "platform/crypto/base64.h"

namespace brimvale {

using namespace canvas_message_fields;

// The body is taken by value, so the coroutine's own frame holds it while a panel is open. A
// refusal thrown here or in a handler reaches the caller when it awaits the task.
QCoro::Task<json> CanvasMessageDispatcher::handle(json body) {
    if (!body.is_object()) {
        refuseRequest();
    }
    const QString type = requiredString(body, "type");
    // The two prefix tests pass the full type on, so an unknown name such as "store.x" is left to
    // store() to judge; the types below must match exactly.
    if (type.startsWith(QLatin1String("store."))) {
        co_return store(type, body);
    }
    if (type.startsWith(QLatin1String("office."))) {
        json reply = co_await office(type, std::move(body));
        co_return reply;
    }
    if (type == QLatin1String("file.open")) {
        json reply = co_await openFile(std::move(body));
        co_return reply;
    }
    if (type == QLatin1String("file.save")) {
        json reply = co_await saveFile(std::move(body));
        co_return reply;
    }
    if (type == QLatin1String("file.confirmDelete")) {
        json reply = co_await confirmDelete(std::move(body));
        co_return reply;
    }
    if (type == QLatin1String("file.consumeExternal")) {
        json reply = co_await consumeExternal();
        co_return reply;
    }
    if (type == QLatin1String("clipboard.read")) {
        co_return clipboardSnapshot();
    }
    if (type == QLatin1String("clipboard.write")) {
        co_return writeClipboardText(body);
    }
    if (type == QLatin1String("clipboard.image")) {
        co_return writeClipboardImage(body);
    }
    if (type == QLatin1String("link.open")) {
        co_return openLink(body);
    }
    // Any type no branch took ends here. The call never returns, so no reply is needed after it.
    refuseRequest();
}

QCoro::Task<json> CanvasMessageDispatcher::openFile(json body) {
    CanvasOpenRequest request;
    request.folder = panelFolder();
    // A missing or non-array list is not refused and leaves the request without extensions. Unfit
    // items are skipped one by one: ["docx", "DOCX", 7] gives only docx.
    if (const auto extensions = body.find("extensions"); extensions != body.end() && extensions->is_array()) {
        for (const auto& item : *extensions) {
            if (item.is_string() && validExtension(QString::fromStdString(item.get<std::string>()))) {
                request.extensions << QString::fromStdString(item.get<std::string>());
            }
        }
    }
    // Both are copied before the wait, because the user may change pages, or the dispatcher may
    // go, while the panel is open.
    const QUrl page = activePage_;
    const std::weak_ptr<bool> alive = alive_;
    QCoro::Task<QStringList> choosing = services_.panels->chooseFiles(request);
    const QStringList chosen = co_await choosing;
    // The order matters: activePage_ is a member, so it may be read only once alive is known to
    // hold. A cancelled panel and a changed page both answer null.
    if (alive.expired() || activePage_ != page || chosen.isEmpty()) {
        co_return json(nullptr);
    }
    json reply = co_await openExternalFile(chosen.constFirst());
    co_return reply;
}

// The page asks its own question, in its language, before its document goes to the Trash.
QCoro::Task<json> CanvasMessageDispatcher::confirmDelete(json body) {
    const QString question = requiredString(body, "text");
    // The size counts UTF-16 units: 200 pass, 201 are refused, and an emoji outside the basic
    // plane takes two.
    if (question.isEmpty() || question.size() > 200) {
        refuseRequest();
    }
    const QUrl page = activePage_;
    const std::weak_ptr<bool> alive = alive_;
    QCoro::Task<bool> asking = services_.panels->confirmMoveToTrash(question);
    const bool moveToTrash = co_await std::move(asking);
    // Nothing is moved here; the reply is only the answer. A yes given after the page changed
    // counts as no.
    co_return json(moveToTrash && !alive.expired() && activePage_ == page);
}

QCoro::Task<json> CanvasMessageDispatcher::saveFile(json body) {
    const QString name = requiredString(body, "name");
    const QString extension = requiredString(body, "extension");
    const QString encoded = requiredString(body, "base64");
    const std::optional<QString> activeFile = optionalString(body, "activeFile");
    const std::optional<QString> protectedFile = optionalString(body, "protectedFile");
    const std::optional<QString> protectedSourceToken = optionalString(body, "protectedSourceToken");
    const auto newFile = body.find("newFileOnly");
    // Only a JSON true sets this; 1 or "true" counts as false.
    const bool newFileOnly = newFile != body.end() && newFile->is_boolean() && newFile->get<bool>();
    const std::optional<QByteArray> bytes = Base64::decode(QStringView(encoded));
    // Checked before the panel opens, so nobody picks a target for bytes that cannot be decoded.
    // "docx" passes; ".docx" does not.
    if (!validExtension(extension) || !bytes) {
        refuseRequest();
    }
    CanvasSaveRequest request;
    request.folder = panelFolder();
    request.suggestedName = suggestedName(name);
    request.extension = extension;
    request.newFileOnly = newFileOnly;
    const QUrl page = activePage_;
    const std::weak_ptr<bool> alive = alive_;
    QCoro::Task<std::optional<QString>> choosing = services_.panels->chooseSaveTarget(request);
    const std::optional<QString> target = co_await choosing;
    if (alive.expired() || activePage_ != page || !target) {
        co_return json(nullptr);
    }
    // Both optionals were tested above, so dereferencing them is valid. newFileOnly goes to the
    // write as well as to the panel.
    co_return saveExportedFile(*bytes, *target, extension, activeFile, protectedFile, protectedSourceToken,
                               newFileOnly);
}

}  // namespace brimvale
