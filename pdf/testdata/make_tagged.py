#!/usr/bin/python3
"""Writes a tagged PDF with LibreOffice: make_tagged.py OUT PROFILE_DIR.

A small flat OpenDocument text (two headings, three paragraphs) is written beside OUT and
converted by `soffice --headless` with tagging on, so the PDF has a structure tree and marked
content. PROFILE_DIR is LibreOffice's user profile for this run: runs side by side must not share
one."""
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile

DOCUMENT = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
    xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
    xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
    xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
    office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:font-face-decls>
  <style:font-face style:name="DejaVu Sans" svg:font-family="'DejaVu Sans'"
      xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"/>
 </office:font-face-decls>
 <office:styles>
  <style:style style:name="Standard" style:family="paragraph">
   <style:text-properties style:font-name="DejaVu Sans" fo:font-size="12pt"/>
  </style:style>
  <style:style style:name="Heading_20_1" style:display-name="Heading 1" style:family="paragraph"
      style:parent-style-name="Standard" style:default-outline-level="1">
   <style:text-properties fo:font-size="18pt" fo:font-weight="bold"/>
  </style:style>
  <style:style style:name="Heading_20_2" style:display-name="Heading 2" style:family="paragraph"
      style:parent-style-name="Standard" style:default-outline-level="2">
   <style:text-properties fo:font-size="14pt" fo:font-weight="bold"/>
  </style:style>
 </office:styles>
 <office:body>
  <office:text>
   <text:h text:style-name="Heading_20_1" text:outline-level="1">Field notes</text:h>
   <text:p text:style-name="Standard">The river rose two feet overnight.</text:p>
   <text:p text:style-name="Standard">Nobody saw the heron today.</text:p>
   <text:h text:style-name="Heading_20_2" text:outline-level="2">Equipment</text:h>
   <text:p text:style-name="Standard">Bring waders, a rope and the blue notebook.</text:p>
  </office:text>
 </office:body>
</office:document>
"""

TIME_LIMIT = 120
EXPORT_FILTER = 'pdf:writer_pdf_Export:{"UseTaggedPDF":{"type":"boolean","value":"true"}}'


def main():
    out = pathlib.Path(sys.argv[1]).resolve()
    profile = pathlib.Path(sys.argv[2]).resolve()
    with tempfile.TemporaryDirectory() as work:
        source = pathlib.Path(work) / (out.stem + ".fodt")
        source.write_text(DOCUMENT, encoding="utf-8")
        # A session of its own, so that a conversion past its time limit takes soffice.bin (which
        # the launcher starts) with it, and says so rather than leaving the test to its own limit.
        office = subprocess.Popen(["soffice", "--headless", "--norestore",
                                   "-env:UserInstallation=" + profile.as_uri(),
                                   "--convert-to", EXPORT_FILTER, "--outdir", work, str(source)],
                                  stdout=subprocess.DEVNULL, start_new_session=True)
        try:
            code = office.wait(timeout=TIME_LIMIT)
        except subprocess.TimeoutExpired:
            os.killpg(office.pid, signal.SIGKILL)
            office.wait()
            sys.exit(f"soffice did not convert within {TIME_LIMIT} s")
        if code != 0:
            sys.exit(f"soffice failed with exit code {code}")
        made = pathlib.Path(work) / (out.stem + ".pdf")
        if not made.exists():
            sys.exit("soffice wrote no PDF")
        out.parent.mkdir(parents=True, exist_ok=True)
        shutil.move(str(made), str(out))


if __name__ == "__main__":
    main()
