#!/usr/bin/python3
"""Writes a PDF of photo-like images with cairo: make_image_pages.py OUT.

Page 1: a 3000 x 2000 colour image; page 2: a 1200 x 800 grey image (cairo stores an image
whose pixels are all grey with one component); page 3: the colour image of page 1 again (one
image object); page 4: a 100 x 100 colour image, too small to be worth re-encoding. Each image
is gradients, discs and fine noise, so that it compresses as poorly as a photograph."""
import random
import sys

import cairo


def photo(width, height, grey, seed):
    rnd = random.Random(seed)
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, width, height)
    context = cairo.Context(surface)

    def colour():
        if grey:
            value = rnd.random()
            return value, value, value
        return rnd.random(), rnd.random(), rnd.random()

    gradient = cairo.LinearGradient(0, 0, width, height)
    gradient.add_color_stop_rgb(0, *colour())
    gradient.add_color_stop_rgb(1, *colour())
    context.set_source(gradient)
    context.paint()
    for _ in range(width * height // 4000):
        context.set_source_rgba(*colour(), 0.5)
        context.arc(rnd.uniform(0, width), rnd.uniform(0, height), rnd.uniform(4, width / 12), 0, 6.2832)
        context.fill()
    # Fine noise: darkens each pixel by its own small amount, which keeps grey pixels grey.
    stride = cairo.ImageSurface.format_stride_for_width(cairo.FORMAT_A8, width)
    noise = cairo.ImageSurface.create_for_data(bytearray(rnd.randbytes(stride * height)), cairo.FORMAT_A8,
                                               width, height, stride)
    context.set_source_rgba(0, 0, 0, 0.25)
    context.mask_surface(noise, 0, 0)
    surface.flush()
    return surface


def main():
    out = sys.argv[1]
    page_width, page_height = 612.0, 792.0
    pdf = cairo.PDFSurface(out, page_width, page_height)
    context = cairo.Context(pdf)
    large = photo(3000, 2000, False, 1)
    for image in (large, photo(1200, 800, True, 2), large, photo(100, 100, False, 3)):
        context.save()
        scale = min(540.0 / image.get_width(), 720.0 / image.get_height())
        context.translate(36, 36)
        context.scale(scale, scale)
        context.set_source_surface(image, 0, 0)
        context.paint()
        context.restore()
        context.show_page()
    pdf.finish()


if __name__ == "__main__":
    main()
