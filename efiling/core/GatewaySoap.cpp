// SOAP envelopes of sendUnsignDocument and requestUPO, and reading their answers.
#include "efiling/core/GatewaySoap.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include "efiling/core/DeclarationXml.h"

namespace zeznik::efiling {

namespace {

// The SOAP 1.2 envelope namespace, bound to the prefix soap; the prefix bra is bound to
// kGatewayNamespace.
constexpr std::string_view kEnvelopeNamespace = "http://www.w3.org/2003/05/soap-envelope";

// Builds the request by string concatenation: operation names the element under bra that wraps
// children, and children is pasted unescaped, so callers must pass markup whose text is already
// escaped or encoded. For requestUPO the body ends </bra:requestUPO></soap:Body></soap:Envelope>.
std::string Envelope(std::string_view operation, const std::string& children) {
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    body += "<soap:Envelope xmlns:soap=\"" + std::string(kEnvelopeNamespace) + "\" xmlns:bra=\"" +
            std::string(kGatewayNamespace) + "\">";
    body += "<soap:Header/><soap:Body><bra:" + std::string(operation) + ">" + children +
            "</bra:" + std::string(operation) + "></soap:Body></soap:Envelope>";
    return body;
}

}  // namespace

// The document goes in as base64 of its bytes, so nothing in it needs escaping: the four bytes
// <a/> become PGEvPg==.
SoapRequest SendUnsignDocumentRequest(std::string_view document) {
    const QByteArray base64 =
        QByteArray(document.data(), static_cast<qsizetype>(document.size())).toBase64(QByteArray::Base64Encoding);
    std::string children = "<bra:document>" + base64.toStdString() + "</bra:document>";
    children += "<bra:language>pl</bra:language><bra:signatureType>PIT</bra:signatureType>";
    // actsOnce is true because this request files the return; requestUPO below only asks about an
    // earlier filing, so it stays false.
    return {"urn:sendUnsignDocument", Envelope("sendUnsignDocument", children), true};
}

SoapRequest RequestUpoRequest(std::string_view referenceNumber) {
    // The reference number goes in as element text, so it passes through EscapeXml.
    std::string children = "<bra:refId>" + EscapeXml(referenceNumber) + "</bra:refId>";
    children += "<bra:language>pl</bra:language>";
    return {"urn:requestUPO", Envelope("requestUPO", children), false};
}

// Matches elements by local name only, so prefixes do not matter. Fields count only once a
// response element has started, a Fault anywhere throws at once, and a repeated field overwrites
// the earlier one.
GatewayAnswer ParseGatewayAnswer(std::string_view body) {
    QXmlStreamReader reader(QByteArray(body.data(), static_cast<qsizetype>(body.size())));
    GatewayAnswer answer;
    bool inAnswer = false;
    bool haveStatus = false;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        const QString name = reader.name().toString();
        if (name == QLatin1String("Fault")) throw GatewayProtocolError("the gateway answered with a SOAP fault");
        if (name == QLatin1String("sendUnsignDocumentResponse") || name == QLatin1String("requestUPOResponse")) {
            inAnswer = true;
            continue;
        }
        if (!inAnswer) continue;
        // Consumes the element up to its end tag, skipping child elements and unescaping entities,
        // which is how upo comes out as the receipt's XML.
        const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements);
        if (name == QLatin1String("refId")) {
            answer.referenceNumber = text.trimmed().toStdString();
        } else if (name == QLatin1String("status")) {
            bool ok = false;
            // Example: " 301 " gives 301; an empty or non-numeric status leaves ok false and
            // throws.
            answer.status = text.trimmed().toInt(&ok);
            if (!ok) throw GatewayProtocolError("the gateway's status is no number");
            haveStatus = true;
        } else if (name == QLatin1String("statusOpis")) {
            answer.statusText = text.trimmed().toStdString();
        } else if (name == QLatin1String("upo")) {
            answer.upo = text.toStdString();
        }
    }
    // atEnd() also turns true on a parse error, so malformed XML leaves the loop and is reported
    // here.
    if (reader.hasError()) throw GatewayProtocolError("the gateway's answer is no XML");
    if (!inAnswer || !haveStatus) throw GatewayProtocolError("the gateway's answer holds no status");
    return answer;
}

}  // namespace zeznik::efiling
