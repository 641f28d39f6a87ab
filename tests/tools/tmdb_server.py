#!/usr/bin/env python3
"""A stand-in for TMDb's web API on 127.0.0.1, answering from the test
fixtures. Prints its port on the first line, then serves until killed.
Key "wrong" is refused; the title "Busy" is refused once with a 429.
Posters are served here too."""
import json
import os
import sys
from http.server import BaseHTTPRequestHandler, HTTPServer
from urllib.parse import parse_qs, urlparse

FIXTURES = sys.argv[1]
busy_seen = set()


def fixture(name):
    with open(os.path.join(FIXTURES, name), encoding="utf-8") as f:
        return f.read()


class Handler(BaseHTTPRequestHandler):
    def answer(self, status, body, headers=()):
        data = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json;charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        url = urlparse(self.path)
        query = parse_qs(url.query)
        if query.get("api_key") == ["wrong"]:
            return self.answer(401, '{"status_code":7,"status_message":"Invalid API key: You must be granted a valid key.","success":false}')
        path = url.path
        if path == "/3/search/movie":
            title = query.get("query", [""])[0]
            if title == "Busy" and title not in busy_seen:
                busy_seen.add(title)
                return self.answer(429, '{"status_code":25}', [("Retry-After", "0")])
            if title in ("Fight Club", "Busy"):
                return self.answer(200, fixture("search_one.json"))
            if title == "Empire":
                return self.answer(200, fixture("search_many.json"))
            return self.answer(200, '{"page":1,"results":[],"total_pages":0,"total_results":0}')
        if path == "/3/movie/550":
            return self.answer(200, fixture("movie_550.json"))
        if path == "/3/movie/4921":
            movie = json.loads(fixture("movie_550.json"))
            movie.update(id=4921, title="Das Imperium", original_title="Das Imperium schlägt zurück")
            return self.answer(200, json.dumps(movie))
        if path == "/3/configuration":
            config = json.loads(fixture("configuration.json"))
            config["images"]["secure_base_url"] = "http://127.0.0.1:%d/img/" % self.server.server_address[1]
            return self.answer(200, json.dumps(config))
        if path.startswith("/img/w500/"):
            return self.answer(200, "poster of " + path)
        return self.answer(404, '{"status_code":34,"status_message":"The resource you requested could not be found."}')

    def log_message(self, *args):
        pass


server = HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
