// The gateway's two SOAP operations: the requests we send and the answers we read.
// No transport here; efiling/net carries the bytes.
#pragma once

#include <string>
#include <string_view>

#include "engine/Errors.h"

namespace zeznik::efiling {

// The addresses of the gateway's service (see efiling/README.md for the sources).
inline constexpr std::string_view kTestGateway = "https://test-bramka.edeklaracje.gov.pl/uslugi/dokumenty/";
inline constexpr std::string_view kProductionGateway = "https://bramka.e-deklaracje.mf.gov.pl/uslugi/dokumenty/";
inline constexpr std::string_view kProductionHost = "bramka.e-deklaracje.mf.gov.pl";

// The namespace of the operations' elements.
inline constexpr std::string_view kGatewayNamespace = "https://bramka.e-deklaracje.mf.gov.pl/xsd";

// An answer that is no answer of the operation: not XML, a SOAP fault, no status.
// what() is technical (it never holds the request).
class GatewayProtocolError : public EngineError {
public:
    using EngineError::EngineError;
};

// A SOAP 1.2 request: its body and the action for the Content-Type header.
struct SoapRequest {
    std::string action;  // "urn:sendUnsignDocument"
    std::string body;    // UTF-8 envelope
    // The gateway acts on it (a return filed): it goes out once at most, and a failure
    // after the whole of it went out leaves the outcome unknown.
    bool actsOnce = false;
};

// sendUnsignDocument: the document (UTF-8 bytes) in base64, language "pl", signature
// type "PIT" (authorisation data).
SoapRequest SendUnsignDocumentRequest(std::string_view document);
// requestUPO: the reference number, language "pl".
SoapRequest RequestUpoRequest(std::string_view referenceNumber);

// What either operation answered. upo is the receipt's XML (unescaped), empty
// until the gateway has one; referenceNumber is empty in an answer to requestUPO
// and when the gateway did not take the document.
struct GatewayAnswer {
    std::string referenceNumber;
    int status = 0;
    std::string statusText;  // the gateway's own, UTF-8
    std::string upo;
};

// Reads an answer of either operation; GatewayProtocolError when it is none.
GatewayAnswer ParseGatewayAnswer(std::string_view body);

}  // namespace zeznik::efiling
