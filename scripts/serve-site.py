#!/usr/bin/env python3
"""Serves the built web edition on this machine only, as a static host should:
every file with its own type, a precompressed copy (name.br, name.gz) to a
browser that takes it, and the page's content policy on every answer, so
that the workers run under it too.

    python3 scripts/serve-site.py <site folder> <port>
"""
import http.server
import os
import re
import sys

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.woff2': 'font/woff2',
    '.png': 'image/png',
    '.bmp': 'image/bmp',
    '.jpg': 'image/jpeg',
    '.svg': 'image/svg+xml',
    '.wav': 'audio/wav',
    '.mid': 'audio/midi',
    '.sf2': 'application/octet-stream',
    '.txt': 'text/plain; charset=utf-8',
}
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


def page_policy(site):
    """The policy as index.html's <meta> tag states it."""
    with open(os.path.join(site, 'index.html'), encoding='utf-8') as f:
        found = re.search(r'http-equiv="Content-Security-Policy" content="([^"]*)"', f.read())
    return found.group(1) if found else None


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    policy = None

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        taken = self.headers.get('Accept-Encoding', '')
        if os.path.isfile(path) and 'Range' not in self.headers:
            for encoding, suffix in ENCODINGS:
                if re.search(rf'\b{encoding}\b', taken) and os.path.isfile(path + suffix):
                    return self.send_file(path + suffix, self.guess_type(path), encoding)
        return super().send_head()

    def send_file(self, path, content_type, encoding):
        f = open(path, 'rb')
        self.send_response(200)
        self.send_header('Content-Type', content_type)
        self.send_header('Content-Encoding', encoding)
        self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
        self.end_headers()
        return f

    def end_headers(self):
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Cache-Control', 'no-cache')
        if self.policy:
            self.send_header('Content-Security-Policy', self.policy)
        super().end_headers()


def main(site, port):
    Handler.policy = page_policy(site)
    handler = lambda *args, **kwargs: Handler(*args, directory=site, **kwargs)
    with http.server.ThreadingHTTPServer(('127.0.0.1', int(port)), handler) as server:
        server.serve_forever()


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
