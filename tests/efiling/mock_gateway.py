#!/usr/bin/env python3
"""A local stand-in for the e-filing gateway, for the filing tests.

Usage: mock_gateway.py SCENARIO DIR

Makes a self-signed certificate for 127.0.0.1 in DIR (DIR/ca.pem is what a client
must trust), listens with TLS on 127.0.0.1 at a free port (printed on the first line
of standard output) and answers the SOAP operations sendUnsignDocument and
requestUPO the way the gateway's published interface describes. Every request that
arrives is logged to DIR/requests.log (the operation's name, one a line); the
document of each sendUnsignDocument is written, decoded, to DIR/sent-N.xml.

Scenarios:
  accepted  send: 301 with a reference number; UPO: 301, 302, then 200 with a receipt
  late      send: 301; UPO: 301 to the first six questions, then 200 with a receipt
  bulky     as accepted, the receipt padded to about 300 KB (a disk that fills)
  authdata  send: 301; UPO: 412 (authorisation data do not match)
  schema    send: 301; UPO: 401 (not valid against the schema)
  silent    reads the request and never answers
  reset     reads the whole document, keeps it, then resets the connection without an answer
  flood     answers the first request without a length and without end
  redirect  answers the first request with a redirect to another path
"""
import base64
import http.server
import os
import re
import socket
import struct
import ssl
import subprocess
import sys
import threading
import time
from xml.sax.saxutils import escape

NS = "https://bramka.e-deklaracje.mf.gov.pl/xsd"
REFERENCE = "a1b2c3d4e5f60718293a4b5c6d7e8f90"
RECEIPT = ('<?xml version="1.0" encoding="UTF-8"?>\n'
           '<Potwierdzenie><NazwaPodmiotuPrzyjmujacego>Ministerstwo Finansów (test)</NazwaPodmiotuPrzyjmujacego>'
           '<NumerReferencyjny>' + REFERENCE + '</NumerReferencyjny>'
           '<SkrotDokumentu>QUJD</SkrotDokumentu><DataWplyniecia>2017-03-01T10:15:00</DataWplyniecia>'
           '<KodFormularza>PIT-37</KodFormularza></Potwierdzenie>')

UPO_ANSWERS = {
    "accepted": [(301, "Dokument w trakcie przetwarzania"), (302, "Dokument wstępnie przetworzony"),
                 (200, "Przetwarzanie dokumentu zakończone poprawnie, pobierz UPO")],
    "late": [(301, "Dokument w trakcie przetwarzania")] * 6 + [
        (200, "Przetwarzanie dokumentu zakończone poprawnie, pobierz UPO")],
    "bulky": [(200, "Przetwarzanie dokumentu zakończone poprawnie, pobierz UPO")],
    "authdata": [(412, "Weryfikacja negatywna - niezgodność danych autoryzujących")],
    "schema": [(401, "Weryfikacja negatywna - dokument niezgodny ze schematem xsd")],
}


def envelope(operation, children):
    return ('<?xml version="1.0" encoding="UTF-8"?>'
            '<soapenv:Envelope xmlns:soapenv="http://www.w3.org/2003/05/soap-envelope">'
            '<soapenv:Body><ns2:%sResponse xmlns:ns2="%s">%s</ns2:%sResponse></soapenv:Body>'
            '</soapenv:Envelope>' % (operation, NS, children, operation)).encode("utf-8")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8")
        state = self.server.state
        operation = "sendUnsignDocument" if "sendUnsignDocument" in body else (
            "requestUPO" if "requestUPO" in body else "unknown")
        with state["lock"]:
            with open(os.path.join(state["dir"], "requests.log"), "a", encoding="utf-8") as log:
                log.write(operation + "\n")
            if state["scenario"] == "silent":
                pass
            elif operation == "sendUnsignDocument":
                state["sent"] += 1
                document = re.search(r"<[^>]*document>([^<]*)</", body).group(1)
                with open(os.path.join(state["dir"], "sent-%d.xml" % state["sent"]), "wb") as out:
                    out.write(base64.b64decode(document))
                answer = envelope("sendUnsignDocument", "<ns2:refId>%s</ns2:refId><ns2:status>301</ns2:status>"
                                  "<ns2:statusOpis>Dokument w trakcie przetwarzania</ns2:statusOpis>" % REFERENCE)
            elif operation == "requestUPO":
                answers = UPO_ANSWERS[state["scenario"]]
                status, text = answers[min(state["asked"], len(answers) - 1)]
                state["asked"] += 1
                receipt = RECEIPT + ("<!--%s-->" % ("x" * 300000) if state["scenario"] == "bulky" else "")
                upo = "<ns2:upo>%s</ns2:upo>" % escape(receipt) if status == 200 else ""
                answer = envelope("requestUPO", "%s<ns2:status>%d</ns2:status><ns2:statusOpis>%s</ns2:statusOpis>"
                                  % (upo, status, text))
            else:
                answer = None
        if state["scenario"] == "silent":
            time.sleep(3600)
            return
        if state["scenario"] == "reset":
            # An RST, not an orderly close: the client has the whole request out and no answer.
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.connection.close()
            self.close_connection = True
            return
        if state["scenario"] == "flood":
            self.send_response(200)
            self.send_header("Content-Type", "application/soap+xml; charset=utf-8")
            self.send_header("Connection", "close")
            self.end_headers()
            try:
                while True:
                    self.wfile.write(b"<a>" * 20000)
            except OSError:
                return
        if state["scenario"] == "redirect":
            self.send_response(307)
            self.send_header("Location", "/elsewhere/")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if answer is None:
            self.send_error(400)
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/soap+xml; charset=utf-8")
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)


def main():
    scenario, folder = sys.argv[1], sys.argv[2]
    key, cert = os.path.join(folder, "key.pem"), os.path.join(folder, "ca.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key, "-out", cert,
                    "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                    "-addext", "basicConstraints=critical,CA:TRUE"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.state = {"scenario": scenario, "dir": folder, "sent": 0, "asked": 0, "lock": threading.Lock()}
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    open(os.path.join(folder, "requests.log"), "w").close()
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
