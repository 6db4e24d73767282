#!/usr/bin/env python3
"""A promotion feed on another loopback origin than the game's, as a real feed host is: it lets any
page read its files (CORS) and embed them in a cross-origin isolated page (CORP).
Usage: feed_server.py FOLDER PORT"""
import functools
import http.server
import sys


class FeedHandler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header("Access-Control-Allow-Origin", "*")
        self.send_header("Cross-Origin-Resource-Policy", "cross-origin")
        super().end_headers()

    def log_message(self, format, *args):
        sys.stderr.write("feed: " + (format % args) + "\n")


if __name__ == "__main__":
    handler = functools.partial(FeedHandler, directory=sys.argv[1])
    with http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])), handler) as server:
        server.serve_forever()
