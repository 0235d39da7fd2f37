/*
 * Turns Markdown into preview HTML by parsing it into a cmark-gfm tree, rewriting the image nodes
 * in that tree and rendering the result. The image pass has to sit between parsing and rendering,
 * because it changes addresses on nodes, not in text. Nothing is kept between calls except cmark's
 * process-wide extension registry, which is filled once.
 */
#include "notes/markdown/note_markdown.h"

#include <QUrl>

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>
#include <cmark-gfm.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace brimvale {

namespace {

struct ParserFree {
    void operator()(cmark_parser* parser) const { cmark_parser_free(parser); }
};
struct NodeFree {
    void operator()(cmark_node* node) const { cmark_node_free(node); }
};
// cmark_render_html hands over a C-allocated buffer, so it must go to free, not delete.
struct TextFree {
    void operator()(char* text) const { std::free(text); }
};

constexpr const char* kExtensions[] = {"table", "strikethrough", "autolink", "tasklist"};

// An address such as "//host/x.png" has no scheme and QUrl calls it relative, yet it names another
// host; the second test catches it.
bool hasScheme(const QString& url) {
    return QUrl(url).isRelative() == false || url.startsWith(QLatin1String("//"));
}

// Images naming a vault file become data: addresses; every other image keeps only its text.
void inlineImages(cmark_node* document, const NoteMarkdown::ImageLookup& images) {
    // Nodes are gathered first and changed after the walk, so the iterator does not run over a
    // tree that is being edited.
    std::vector<cmark_node*> found;
    cmark_iter* iterator = cmark_iter_new(document);
    for (cmark_event_type event; (event = cmark_iter_next(iterator)) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iterator);
        if (event == CMARK_EVENT_ENTER && cmark_node_get_type(node) == CMARK_NODE_IMAGE) {
            found.push_back(node);
        }
    }
    cmark_iter_free(iterator);
    for (cmark_node* image : found) {
        const QString url = QString::fromUtf8(cmark_node_get_url(image));
        std::optional<NoteMarkdown::Image> inlined;
        if (images && !url.isEmpty() && !hasScheme(url)) {
            // The lookup gets a decoded path: "pics/a%20b.png" in the note arrives as "pics/a
            // b.png".
            inlined = images(QUrl::fromPercentEncoding(url.toUtf8()));
        }
        // The limit counts raw bytes, and exactly 4 MiB still passes; base64 then makes the
        // address about a third longer.
        if (inlined && inlined->bytes.size() <= NoteMarkdown::kMaxInlineImage && !inlined->mimeType.isEmpty()) {
            const QByteArray data = "data:" + inlined->mimeType.toLatin1() + ";base64," + inlined->bytes.toBase64();
            cmark_node_set_url(image, data.constData());
        } else {
            cmark_node_set_url(image, "");
        }
    }
}

}  // namespace

QString NoteMarkdown::imageTypeForName(const QString& name) {
    const QString lower = name.toLower();
    if (lower.endsWith(QLatin1String(".png"))) {
        return QStringLiteral("image/png");
    }
    if (lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg"))) {
        return QStringLiteral("image/jpeg");
    }
    if (lower.endsWith(QLatin1String(".gif"))) {
        return QStringLiteral("image/gif");
    }
    if (lower.endsWith(QLatin1String(".webp"))) {
        return QStringLiteral("image/webp");
    }
    return {};
}

QString NoteMarkdown::toHtml(const QString& markdown, const ImageLookup& images) {
    static std::once_flag registered;
    std::call_once(registered, [] { cmark_gfm_core_extensions_ensure_registered(); });

    // Without CMARK_OPT_UNSAFE the renderer leaves out raw HTML; adding that flag would let it
    // through.
    constexpr int kOptions = CMARK_OPT_SOURCEPOS | CMARK_OPT_VALIDATE_UTF8 | CMARK_OPT_FOOTNOTES;
    const std::unique_ptr<cmark_parser, ParserFree> parser(cmark_parser_new(kOptions));
    for (const char* name : kExtensions) {
        if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name)) {
            cmark_parser_attach_syntax_extension(parser.get(), extension);
        }
    }
    const QByteArray source = markdown.toUtf8();
    cmark_parser_feed(parser.get(), source.constData(), static_cast<size_t>(source.size()));
    const std::unique_ptr<cmark_node, NodeFree> document(cmark_parser_finish(parser.get()));
    inlineImages(document.get(), images);
    // The extension list belongs to the parser, so the parser must still be alive here.
    const std::unique_ptr<char, TextFree> html(
        cmark_render_html(document.get(), kOptions, cmark_parser_get_syntax_extensions(parser.get())));
    return QString::fromUtf8(html.get());
}

}  // namespace brimvale
