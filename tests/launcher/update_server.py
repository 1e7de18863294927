#!/usr/bin/env python3
"""A local HTTP server for the launcher's tests.

Serves ROOT on 127.0.0.1 at a free port (printed on the first line of standard
output), answers HTTP/1.0, and appends every request path to LOG. Special paths:
/status/NNN answers status NNN with a small body; /redirect/N/REST redirects N
times, then to /REST; /badlength answers with a Content-Length that is no number;
a path with a part starting "drip" sends one byte every 100 ms without end (until the
client leaves); a path with a part starting "short" announces 1000 bytes, sends 10
and closes the connection.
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

    def do_GET(self):
        with open(self.server.log_path, "a", encoding="utf-8") as log:
            log.write(self.path + "\n")
        parts = self.path.split("/")
        if len(parts) >= 3 and parts[1] == "status":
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
