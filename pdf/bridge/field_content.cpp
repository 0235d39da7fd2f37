#include "pdf/bridge/field_content.h"

#include <qpdf/Buffer.hh>

#include <string>

namespace brimvale::bv {

namespace {

class Collector : public QPDFObjectHandle::ParserCallbacks {
public:
    void handleObject(QPDFObjectHandle object, size_t offset, size_t length) override {
        if (object.isOperator()) {
            FieldInstruction instruction;
            instruction.operatorName = object.getOperatorValue();
            instruction.operands = std::move(pending_);
            instruction.begin = pendingBegin_.value_or(offset);
            instruction.end = offset + length;
            instructions.push_back(std::move(instruction));
            pending_.clear();
            pendingBegin_.reset();
            return;
        }
        if (!pendingBegin_) {
            pendingBegin_ = offset;
        }
        pending_.push_back(object);
    }
    void handleEOF() override {}

    std::vector<FieldInstruction> instructions;

private:
    std::vector<QPDFObjectHandle> pending_;
    std::optional<size_t> pendingBegin_;
};

}  // namespace

std::string streamText(QPDFObjectHandle stream) {
    const auto data = stream.getStreamData(qpdf_dl_generalized);
    return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

std::vector<FieldInstruction> fieldInstructions(QPDF& pdf, const std::string& content) {
    // The parser reads streams only; the stream is referenced by nothing and never written.
    auto stream = QPDFObjectHandle::newStream(&pdf, content);
    Collector collector;
    QPDFObjectHandle::parseContentStream(stream, &collector);
    return std::move(collector.instructions);
}

std::pair<size_t, size_t> findFieldTextSpan(std::vector<FieldInstruction> instructions) {
    for (size_t i = 0; i < instructions.size(); ++i) {
        auto& open = instructions[i];
        if ((open.operatorName != "BMC" && open.operatorName != "BDC") || open.operands.empty() ||
            !open.operands[0].isNameAndEquals("/Tx")) {
            continue;
        }
        int depth = 0;
        for (size_t j = i + 1; j < instructions.size(); ++j) {
            const auto& name = instructions[j].operatorName;
            if (name == "BMC" || name == "BDC") {
                ++depth;
            } else if (name == "EMC") {
                if (depth == 0) {
                    return {open.begin, instructions[j].end - open.begin};
                }
                --depth;
            }
        }
        break;
    }
    return {std::string::npos, 0};
}

}  // namespace brimvale::bv
