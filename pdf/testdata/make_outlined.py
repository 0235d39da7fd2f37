#!/usr/bin/python3
"""Writes a three-page PDF with an outline and links with reportlab: make_outlined.py OUT [PREFIX].

Outline: "Chapter 1" (page 1, open) holding "Section 1.1" (page 2), then "Chapter 2" (page 3).
Named destinations "p1", "p2", "p3" lead to the pages; page 1 carries a link to "p2" and page 3
one to "p1"."""
import sys

from reportlab.pdfgen import canvas


def main():
    out = sys.argv[1]
    prefix = sys.argv[2] if len(sys.argv) > 2 else "Part"
    c = canvas.Canvas(out, pagesize=(612, 792))
    for number in range(1, 4):
        c.bookmarkPage(f"p{number}")
        c.setFont("Helvetica", 24)
        c.drawString(72, 700, f"{prefix} page {number}")
        if number == 1:
            c.addOutlineEntry("Chapter 1", "p1", level=0, closed=False)
            c.drawString(72, 600, "Go to page 2")
            c.linkAbsolute("to p2", "p2", Rect=(72, 595, 300, 625))
        elif number == 2:
            c.addOutlineEntry("Section 1.1", "p2", level=1)
        else:
            c.addOutlineEntry("Chapter 2", "p3", level=0)
            c.drawString(72, 600, "Back to page 1")
            c.linkAbsolute("to p1", "p1", Rect=(72, 595, 300, 625))
        c.showPage()
    c.save()


if __name__ == "__main__":
    main()
