// Fuzzes what comes back from the e-filing gateway: the SOAP answer of either
// operation, its status and the receipt (UPO) inside it. An answer is read or refused
// with the protocol error, never more; every status has a Polish meaning.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "efiling/core/FilingRecords.h"
#include "efiling/core/GatewaySoap.h"
#include "efiling/core/GatewayStatus.h"
#include "engine/Errors.h"
#include "fuzz/FuzzCheck.h"

namespace zeznik::fuzz {

namespace {

void FuzzGatewayAnswer(std::string_view bytes) {
    // The receipt is read on its own too: the filings window shows a stored one.
    for (const auto& [name, text] : efiling::ReceiptFields(bytes))
        Check(!name.empty(), "every receipt field has a name");
    try {
        const efiling::GatewayAnswer answer = efiling::ParseGatewayAnswer(bytes);
        Check(!efiling::StatusMeaning(answer.status).empty(), "every status has a meaning");
        efiling::KindOfStatus(answer.status);
        Check(answer.upo.size() <= bytes.size(), "the receipt comes from the answer");
        for (const auto& [name, text] : efiling::ReceiptFields(answer.upo))
            Check(!name.empty(), "every receipt field has a name");
    } catch (const EngineError&) {
        // refused as no answer
    }
}

}  // namespace

}  // namespace zeznik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zeznik::fuzz::FuzzGatewayAnswer(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
