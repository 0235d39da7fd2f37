#!/usr/bin/python3
"""Writes a one-page AcroForm with reportlab: make_form.py OUT [TITLE [LABEL_PREFIX]].

Fields: "name" (text), "agree" (check box), "size" (radio: small, large), "colour" (combo box
with export values differing from their labels), "fruits" (multi-select list box of ten,
Banana chosen). With LABEL_PREFIX the page is labelled PREFIX1 (decimal) and the document has
an open outline: TITLE (the page) holding "Fields" (the page)."""
import sys

from reportlab.lib.colors import black, white
from reportlab.pdfbase import pdfdoc
from reportlab.pdfgen import canvas


def main():
    out = sys.argv[1]
    title = sys.argv[2] if len(sys.argv) > 2 else "Order form"
    label_prefix = sys.argv[3] if len(sys.argv) > 3 else None
    c = canvas.Canvas(out, pagesize=(612, 792))
    if label_prefix is not None:
        c.bookmarkPage("form")
        c.bookmarkPage("fields")
        c.addOutlineEntry(title, "form", level=0, closed=False)
        c.addOutlineEntry("Fields", "fields", level=1)
        labels = pdfdoc.PDFPageLabels()
        labels.addPageLabel(0, pdfdoc.PDFPageLabel(style="ARABIC", start=1, prefix=label_prefix))
        c._doc.Catalog.PageLabels = labels
    c.setFont("Helvetica-Bold", 18)
    c.drawString(72, 720, title)
    c.setFont("Helvetica", 12)
    form = c.acroForm
    c.drawString(72, 680, "Name:")
    form.textfield(name="name", x=160, y=672, width=240, height=22, value="",
                   borderColor=black, fillColor=white, textColor=black, fontSize=12)
    c.drawString(72, 640, "Agree:")
    form.checkbox(name="agree", x=160, y=634, size=18, checked=False, buttonStyle="check",
                  borderColor=black, fillColor=white, textColor=black)
    c.drawString(72, 600, "Size:")
    form.radio(name="size", value="small", selected=False, x=160, y=594, size=18,
               borderColor=black, fillColor=white, textColor=black)
    form.radio(name="size", value="large", selected=False, x=200, y=594, size=18,
               borderColor=black, fillColor=white, textColor=black)
    c.drawString(72, 560, "Colour:")
    form.choice(name="colour", x=160, y=552, width=160, height=22, value="r",
                options=[("Red", "r"), ("Green", "g"), ("Blue", "b")], fieldFlags="combo",
                borderColor=black, fillColor=white, textColor=black, fontSize=12)
    c.drawString(72, 520, "Fruits:")
    fruits = ["Apple", "Banana", "Cherry", "Date", "Elderberry", "Fig", "Grape", "Honeydew",
              "Kiwi", "Lemon"]
    form.listbox(name="fruits", x=160, y=420, width=160, height=80, value=["Banana"],
                 options=fruits, fieldFlags="multiSelect",
                 borderColor=black, fillColor=white, textColor=black, fontSize=12)
    c.showPage()
    c.save()


if __name__ == "__main__":
    main()
