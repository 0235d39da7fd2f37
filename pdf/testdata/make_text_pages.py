#!/usr/bin/python3
"""Writes a PDF of text pages with cairo: make_text_pages.py OUT PAGES [WIDTH HEIGHT].

Each page holds a title line "Page N" and three lines of body text, in a standard font."""
import sys

import cairo


def main():
    out = sys.argv[1]
    pages = int(sys.argv[2])
    width = float(sys.argv[3]) if len(sys.argv) > 3 else 612.0
    height = float(sys.argv[4]) if len(sys.argv) > 4 else 792.0
    surface = cairo.PDFSurface(out, width, height)
    context = cairo.Context(surface)
    for number in range(1, pages + 1):
        context.set_source_rgb(0, 0, 0)
        context.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        context.set_font_size(24)
        context.move_to(72, 100)
        context.show_text(f"Page {number}")
        context.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
        context.set_font_size(12)
        for line, text in enumerate(["The quick brown fox jumps over the lazy dog.",
                                     "Pack my box with five dozen liquor jugs.",
                                     "Sphinx of black quartz, judge my vow."]):
            context.move_to(72, 150 + 18 * line)
            context.show_text(text)
        context.show_page()
    surface.finish()


if __name__ == "__main__":
    main()
