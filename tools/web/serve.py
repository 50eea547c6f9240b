#!/usr/bin/env python3
"""Serves the browser build on loopback with the headers it needs.

The game runs its decoding workers on threads, which browsers allow only on a cross-origin
isolated page: every response carries Cross-Origin-Opener-Policy: same-origin and
Cross-Origin-Embedder-Policy: require-corp. Responses are gzip-compressed when the browser
accepts it, as a real host would do.

Usage: serve.py [--dir build-web] [--port 8080]
"""
import argparse
import functools
import gzip
import http.server
import io
import os

COMPRESS = {".js", ".wasm", ".json", ".html", ".pack"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".pack": "application/octet-stream", ".json": "application/json"}

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if (os.path.isfile(path) and os.path.splitext(path)[1] in COMPRESS
                and "gzip" in self.headers.get("Accept-Encoding", "")):
            with open(path, "rb") as f:
                body = gzip.compress(f.read(), compresslevel=6)
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            return io.BytesIO(body)
        return super().send_head()

    def log_message(self, fmt, *args):
        pass


def main():
    p = argparse.ArgumentParser(description="Serve the browser build on loopback.")
    p.add_argument("--dir", default="build-web")
    p.add_argument("--port", type=int, default=8080)
    a = p.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), functools.partial(Handler, directory=a.dir))
    print(f"serving {a.dir} on http://127.0.0.1:{server.server_address[1]}/", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
