#pragma once

#include <QByteArray>

#include <memory>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

// The frame every bridge entry point shares: a document is opened from bytes held in memory,
// changed through qpdf's object model and written back as new bytes. Failures are exceptions
// inside the bridge (qpdf's own, or std::runtime_error with a short phrase) and become an empty
// result at the entry point; nothing is logged. No state outlives a call, so calls on different
// documents may run on any threads at once.
namespace brimvale::bv {

// An open document. qpdf reads the caller's bytes in place; the handle keeps them alive for as
// long as the document lives.
using Document = std::shared_ptr<QPDF>;

// Opens `bytes` with warnings suppressed; a damaged cross-reference table is rebuilt silently.
// Throws std::runtime_error("encrypted document") for every encrypted file, also one that opens
// without a password; qpdf's exceptions pass through.
Document read(const QByteArray& bytes);

// Reads every object of the file once. Reading an object whose cross-reference entry is wrong
// makes qpdf rebuild the table there and then, and objects read after that (the page tree, say)
// can differ from what they were before: done first, every later step of a call, and every call
// on the same bytes, sees one document. `read` does it; so does the editor's facts reader.
void resolveAllObjects(QPDF& document);

// The document as written by qpdf's writer at its defaults.
QByteArray write(QPDF& document);

// `object`, an indirect object of another document, copied into `target` (qpdf's
// copyForeignObject). A page tree node (/Type /Pages) comes back as null: qpdf 11.3 never copies
// one and hands back an empty handle instead, which ends up in whatever holds it and brings the
// document down when it is destroyed. A damaged file can name its page tree as a field or an
// annotation.
QPDFObjectHandle copyForeign(QPDF& target, QPDFObjectHandle object);

// `object` of `source` as an object of `target`. Direct objects are made indirect in their own
// document first, as qpdf copies only indirect ones; repeated imports of one object give one copy.
// A page tree node becomes null (see copyForeign).
QPDFObjectHandle import(QPDF& target, QPDF& source, QPDFObjectHandle object);

// Runs `work` and turns every exception into an empty result: the convention of every entry point.
template <typename Result, typename Work>
Result guarded(Work&& work) {
    try {
        return work();
    } catch (const std::exception&) {
        return Result{};
    }
}

}  // namespace brimvale::bv
