#include "pdf/bridge/document_io.h"

#include <qpdf/QPDFWriter.hh>

#include <stdexcept>

namespace brimvale::bv {

Document read(const QByteArray& bytes) {
    // The copy of the QByteArray shares its data: the deleter holds it until qpdf is gone.
    Document document(new QPDF, [held = bytes](QPDF* pdf) mutable {
        delete pdf;
        held.clear();
    });
    document->setSuppressWarnings(true);
    document->processMemoryFile("PDF", bytes.constData(), static_cast<size_t>(bytes.size()), nullptr);
    if (document->isEncrypted()) {
        throw std::runtime_error("encrypted document");
    }
    resolveAllObjects(*document);
    return document;
}

void resolveAllObjects(QPDF& document) {
    for (auto& object : document.getAllObjects()) {
        (void)object.getTypeCode();
    }
}

QByteArray write(QPDF& document) {
    // The writer puts the real count under /Size only when the trailer has the key. A damaged
    // file's rebuilt trailer may lack it, and its copy without one is read as damaged again and
    // rebuilt from the objects' text, which a stream's raw bytes can fake (another catalog).
    if (auto trailer = document.getTrailer(); trailer.isDictionary() && !trailer.hasKey("/Size")) {
        trailer.replaceKey("/Size", QPDFObjectHandle::newInteger(0));
    }
    QPDFWriter writer(document);
    writer.setOutputMemory();
    writer.write();
    const auto buffer = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), static_cast<qsizetype>(buffer->getSize()));
}

QPDFObjectHandle copyForeign(QPDF& target, QPDFObjectHandle object) {
    if (object.isDictionary() && object.getKey("/Type").isNameAndEquals("/Pages")) {
        return QPDFObjectHandle::newNull();
    }
    return target.copyForeignObject(object);
}

QPDFObjectHandle import(QPDF& target, QPDF& source, QPDFObjectHandle object) {
    if (object.isNull()) {
        return object;
    }
    if (object.isIndirect()) {
        return copyForeign(target, object);
    }
    return copyForeign(target, source.makeIndirectObject(object));
}

}  // namespace brimvale::bv
