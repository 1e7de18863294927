#!/usr/bin/env python3
"""A local HTTP server for the launcher's tests.

Serves ROOT on 127.0.0.1 at a free port (printed on the first line of standard
output), answers HTTP/1.0, and appends every request path to LOG. Special paths:
/status/NNN answers status NNN with a small body; /redirect/N/REST redirects N
times, then to /REST; /badlength answers with a Content-Length that is no number;
a path with a part starting "drip" sends one byte every 100 ms without end (until the
client leaves); a path with a part starting "short" announces 1000 bytes, sends 10
and closes the connection; /flood sends 64 KiB pieces as fast as the client takes
them, without a length and without end, and logs "gone /flood N" with the bytes sent
once the client has left; /sized/N sends N bytes with a Content-Length whose name is
written in odd letter case; /unsized/N sends N bytes without a length; /decoy sends 10
bytes with a header that only contains "Content-Length" in its name. A POST is
answered like a GET of its path, except that /echo returns the posted body.
"""
import functools
import http.server
import sys
import time


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, fmt, *args):
        pass

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def _plain(self, status, body, length=None):
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)) if length is None else length)
        self.end_headers()
        self.wfile.write(body)

    def _log(self, line):
        with open(self.server.log_path, "a", encoding="utf-8") as log:
            log.write(line + "\n")

    def _raw(self, body, headers):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        posted = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if self.path == "/echo":
            self._log("POST " + self.path)
            self._plain(200, posted)
        else:
            self.do_GET()

    def do_GET(self):
        self._log(self.path)
        parts = self.path.split("/")
        if self.path == "/flood":
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.end_headers()
            piece = b"f" * 65536
            sent = 0
            try:
                while True:
                    self.wfile.write(piece)
                    sent += len(piece)
            except OSError:
                self._log("gone /flood %d" % sent)
        elif len(parts) == 3 and parts[1] == "sized":
            size = int(parts[2])
            self._raw(b"s" * size, [("cOnTeNt-LeNgTh", str(size))])
        elif len(parts) == 3 and parts[1] == "unsized":
            self._raw(b"u" * int(parts[2]), [])
        elif self.path == "/decoy":
            self._raw(b"0123456789", [("X-Original-Content-Length", "99999999"), ("Content-Length", "10")])
        elif len(parts) >= 3 and parts[1] == "status":
            status = int(parts[2])
            self._plain(status, ("status %d\nline\twith\ttabs-but-status\n" % status).encode())
        elif len(parts) >= 4 and parts[1] == "redirect":
            left = int(parts[2])
            rest = "/".join(parts[3:])
            target = "/redirect/%d/%s" % (left - 1, rest) if left > 1 else "/" + rest
            self.send_response(302)
            self.send_header("Location", target)
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif self.path == "/badlength":
            self._plain(200, b"some bytes", length="abc")
        elif any(part.startswith("drip") for part in parts):
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.end_headers()
            try:
                while True:
                    self.wfile.write(b"x")
                    self.wfile.flush()
                    time.sleep(0.1)
            except OSError:
                pass
        elif any(part.startswith("short") for part in parts):
            self._plain(200, b"0123456789", length="1000")
        else:
            super().do_GET()


def main():
    root, log_path = sys.argv[1], sys.argv[2]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=root))
    server.log_path = log_path
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
