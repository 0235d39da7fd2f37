#!/usr/bin/env python3
"""Reads HTML documents on stdin, separated by NUL bytes. "outline" prints the structural elements in document order, one tag a
line; "hostile" prints every script, event attribute, frame or dangerous address that survived.
Each document's report ends with a line "====="."""
import sys
from html.parser import HTMLParser

OUTLINE = {"h1", "h2", "h3", "h4", "h5", "h6", "p", "ul", "ol", "li", "table", "tr", "th", "td",
           "del", "a", "em", "strong", "code", "pre", "blockquote", "input", "img"}
DANGEROUS_TAGS = {"script", "iframe", "object", "embed", "style", "link", "meta", "base", "form",
                  "svg", "math", "frame", "frameset"}


class Outline(HTMLParser):
    def handle_starttag(self, tag, attrs):
        if tag in OUTLINE:
            print(tag)


class Hostile(HTMLParser):
    def handle_starttag(self, tag, attrs):
        if tag in DANGEROUS_TAGS:
            print("tag", tag)
        for name, value in attrs:
            value = (value or "").strip().lower()
            if name.startswith("on") or name in ("srcdoc", "style", "formaction"):
                print("attribute", name)
            if name in ("href", "src", "action", "xlink:href"):
                if value.startswith(("javascript:", "vbscript:", "file:", "data:text", "data:application")):
                    print("address", value[:40])


for document in sys.stdin.read().split("\0"):
    (Outline if sys.argv[1] == "outline" else Hostile)().feed(document)
    print("=====")
