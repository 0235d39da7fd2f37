// The office packages the office pages edit, read and written with JSZip: paragraphs with bold and
// italic runs of word-processing documents, cell values and shared strings of workbooks, and the
// text boxes of presentations. Everything else in a package is carried over untouched.
(() => {
  "use strict";
  const NS = {
    w: "http://schemas.openxmlformats.org/wordprocessingml/2006/main",
    s: "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    p: "http://schemas.openxmlformats.org/presentationml/2006/main",
    a: "http://schemas.openxmlformats.org/drawingml/2006/main",
    r: "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    rel: "http://schemas.openxmlformats.org/package/2006/relationships",
    ct: "http://schemas.openxmlformats.org/package/2006/content-types"
  };
  const { Part, readPart, partText, partBytes, knownText, wrote, parseXml, matchSequences, escapeText, escapeAttribute, qualified } = window.OOXMLParts;
  const { ReadText, byteEdit } = window.OOXMLTextEdits;
  const utf8 = new TextEncoder();
  const XML_HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n';
  const REL_TYPE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

  const parse = (text) => {
    const doc = parseXml(text);
    if (doc.getElementsByTagName("parsererror").length) { throw new Error("not XML"); }
    return doc;
  };
  const serialize = (doc) => {
    const text = new XMLSerializer().serializeToString(doc);
    return text.startsWith("<?xml") ? text : XML_HEAD + text;
  };
  const children = (element, ns, name) => Array.from(element.childNodes).filter((node) => node.nodeType === 1 && node.namespaceURI === ns && node.localName === name);
  const child = (element, ns, name) => children(element, ns, name)[0] || null;

  const clean = (text) => String(text).replace(/[\u0000-\u0008\u000B\u000C\u000E-\u001F]/g, "");

  const readXml = async (zip, path) => parse(await partText(zip, path));

  // The targets of a part's relationships, by id, as package paths.
  async function relationships(zip, part) {
    const slash = part.lastIndexOf("/");
    const folder = part.slice(0, slash);
    const relsPath = `${folder}/_rels/${part.slice(slash + 1)}.rels`;
    const result = {};
    if (!zip.file(relsPath)) { return result; }
    const rels = await readXml(zip, relsPath);
    for (const rel of Array.from(rels.getElementsByTagNameNS(NS.rel, "Relationship"))) {
      const target = rel.getAttribute("Target");
      const resolved = target.startsWith("/") ? target.slice(1) : resolvePath(folder, target);
      result[rel.getAttribute("Id")] = { target: resolved, type: rel.getAttribute("Type") };
    }
    return result;
  }
  function resolvePath(folder, target) {
    const parts = folder ? folder.split("/") : [];
    for (const piece of target.split("/")) {
      if (piece === "..") { parts.pop(); } else if (piece !== "." && piece !== "") { parts.push(piece); }
    }
    return parts.join("/");
  }
  async function officeDocumentPath(zip, fallback) {
    const root = zip.file("_rels/.rels");
    if (!root) { return fallback; }
    const rels = await readXml(zip, "_rels/.rels");
    for (const rel of Array.from(rels.getElementsByTagNameNS(NS.rel, "Relationship"))) {
      if (rel.getAttribute("Type").endsWith("/officeDocument")) { return rel.getAttribute("Target").replace(/^\//, ""); }
    }
    return fallback;
  }
  // JSZip encodes a part given as text a slice of 16 K characters at a time, each slice on its
  // own, so a character outside the basic plane (an emoji) that a slice boundary splits was written
  // as two broken halves, at random places of a long document: every part goes to it as UTF-8
  // bytes, encoded whole, and its text is kept as written.
  function encodesWholeParts(zip) {
    const file = zip.file;
    zip.file = function (name, data) {
      if (arguments.length < 2 || typeof data !== "string") { return file.apply(zip, arguments); }
      const bytes = utf8.encode(data);
      const result = file.call(zip, name, bytes, ...Array.prototype.slice.call(arguments, 2));
      wrote(zip, name, bytes);
      wrote(zip, name, data);
      return result;
    };
    return zip;
  }
  // A package whose parts are named outside of it ("../", "/" or a drive) is no office document,
  // however it was made; JSZip quietly shortens such names, so it is refused as it was written.
  const climbsOut = (name) => /^([\\/]|[A-Za-z]:)/.test(name) || name.split(/[\\/]/).includes("..");
  // `changed` (part names to their bytes) stands in for what the package holds of those parts:
  // the edits a draft kept, over the file they were made to.
  async function openPackage(bytes, changed) {
    const zip = encodesWholeParts(await JSZip.loadAsync(bytes));
    for (const file of Object.values(zip.files)) {
      if (climbsOut(file.unsafeOriginalName || file.name)) {
        const error = new Error("names outside the package");
        error.code = "climbing";
        throw error;
      }
    }
    trackChanges(zip);
    for (const [name, data] of Object.entries(changed || {})) {
      if (climbsOut(name)) {
        const error = new Error("names outside the package");
        error.code = "climbing";
        throw error;
      }
      // Bytes made in another realm (the outer page) are copied into this one, whose types JSZip checks.
      zip.file(name, Uint8Array.from(data));
    }
    return zip;
  }
  // Which parts were written since the package was read (or since a file last took them), so
  // that a draft holds those parts alone and not every byte of a large package. Each write is
  // numbered, so a part written again after a package was made stays changed once its file
  // holds that package.
  function trackChanges(zip) {
    const written = new Map();
    // What the file holds of each part written since: its JSZip object as read, or null when the
    // file has no such part (or what it holds is not known here).
    const base = new Map();
    let count = 0;
    const file = zip.file;
    zip.file = function (name, data, options) {
      if (arguments.length > 1 && typeof name === "string" && !written.has(name) && !base.has(name)) { base.set(name, file.call(zip, name) || null); }
      const result = file.apply(zip, arguments);
      if (arguments.length > 1 && typeof name === "string") {
        written.set(name, ++count);
        wrote(zip, name, data);
      }
      return result;
    };
    zip.changes = { written, base, mark: () => count };
    return zip;
  }
  // The parts written since the package was read and no file took yet, or null for a package
  // made here of which no package was made yet, which no file holds at all.
  async function changedParts(zip, leftOut = null) {
    if (!zip.changes) { return null; }
    const parts = {};
    for (const name of zip.changes.written.keys()) {
      if (name === leftOut) { continue; }
      const file = zip.file(name);
      if (file) { parts[name] = await partBytes(file); }
    }
    return parts;
  }
  // A file now holds the package made when the changes stood at `mark`. A package made here is
  // followed from now on, as a file holds it.
  function settleChanges(zip, mark) {
    if (!zip.changes) { trackChanges(zip); return; }
    const marked = zip.changes.marked && zip.changes.marked.mark === mark ? zip.changes.marked.files : null;
    for (const [name, count] of Array.from(zip.changes.written)) {
      if (count <= mark) { zip.changes.written.delete(name); zip.changes.base.delete(name); }
      // Written again since: the file now holds the part as the package made at `mark` had it.
      else { zip.changes.base.set(name, (marked && marked.get(name)) || null); }
    }
  }
  // For each part of a draft (`parts`, names to bytes), the bytes it changed over the part as the
  // file holds it: { at, remove, base (the file's part's length), bytes }, or { bytes } whole when
  // the file's part is not known here. A key typed into a large part sends the key, not the part.
  async function partEdits(zip, parts) {
    const edits = {};
    for (const [name, bytes] of Object.entries(parts)) {
      const from = zip.changes.written.has(name) ? zip.changes.base.get(name) : zip.file(name);
      if (!from) { edits[name] = { bytes }; continue; }
      const was = await partBytes(from);
      const shorter = Math.min(was.length, bytes.length);
      let at = 0;
      while (at < shorter && was[at] === bytes[at]) { at += 1; }
      let tail = 0;
      while (tail < shorter - at && was[was.length - 1 - tail] === bytes[bytes.length - 1 - tail]) { tail += 1; }
      edits[name] = { at, remove: was.length - at - tail, base: was.length, bytes: bytes.subarray(at, bytes.length - tail) };
    }
    return edits;
  }
  // The UTF-8 length of `text`, written into a buffer kept for the next call.
  let scratch = new Uint8Array(0);
  function utf8Length(text) {
    if (scratch.length < text.length * 3) { scratch = new Uint8Array(text.length * 3); }
    return utf8.encodeInto(text, scratch).written;
  }
  // The edit of a part whose text is `text` now, found in the text over the part as its file holds
  // it, as partEdits finds it in the bytes: only the changed middle is encoded, so a key typed into
  // a part of a megabyte encodes the key. Null when the file's text of the part is not at hand.
  async function textEdit(zip, name, text) {
    const from = zip.changes.written.has(name) ? zip.changes.base.get(name) : zip.file(name);
    const was = from ? knownText(from) : null;
    if (was === null) { return null; }
    const shorter = Math.min(was.length, text.length);
    let at = 0;
    while (at < shorter && was.charCodeAt(at) === text.charCodeAt(at)) { at += 1; }
    // Never between the halves of a character outside the basic plane.
    if (at > 0 && isHighSurrogate(was.charCodeAt(at - 1))) { at -= 1; }
    let tail = 0;
    while (tail < shorter - at && was.charCodeAt(was.length - 1 - tail) === text.charCodeAt(text.length - 1 - tail)) { tail += 1; }
    if (tail > 0 && isLowSurrogate(was.charCodeAt(was.length - tail))) { tail -= 1; }
    const atBytes = utf8Length(was.slice(0, at));
    const removed = utf8Length(was.slice(at, was.length - tail));
    const base = (await partBytes(from)).length;
    return { at: atBytes, remove: removed, base, bytes: utf8.encode(text.slice(at, text.length - tail)) };
  }
  const isHighSurrogate = (code) => code >= 0xD800 && code <= 0xDBFF;
  const isLowSurrogate = (code) => code >= 0xDC00 && code <= 0xDFFF;
  const generate = (zip) => zip.generateAsync({ type: "uint8array", compression: "DEFLATE" });
  const rootRels = (target) => XML_HEAD + `<Relationships xmlns="${NS.rel}"><Relationship Id="rId1" Type="${REL_TYPE}/officeDocument" Target="${target}"/></Relationships>`;

  // ---- Word-processing documents -------------------------------------------------------------
  const flagOn = (properties, name) => {
    const flag = properties && child(properties, NS.w, name);
    return Boolean(flag) && !["0", "false", "off"].includes(flag.getAttributeNS(NS.w, "val") || flag.getAttribute("w:val") || "");
  };
  // What the page shows of a paragraph, to tell an untouched one from an edited one: its text
  // with bold and italic, neighbouring runs of one look joined.
  const signature = (runs) => {
    const joined = [];
    for (const run of runs) {
      if (run.kept !== undefined) { joined.push([run.kept]); continue; }
      if (!run.text) { continue; }
      const last = joined[joined.length - 1];
      if (last && last[1] === run.bold && last[2] === run.italic) { last[0] += run.text; }
      else { joined.push([run.text, run.bold, run.italic]); }
    }
    return JSON.stringify(joined);
  };
  // Each row's signature once: the page hands the same runs for a paragraph until it changes.
  const signatures = new WeakMap();
  const signatureOf = (runs) => {
    if (!signatures.has(runs)) { signatures.set(runs, signature(runs)); }
    return signatures.get(runs);
  };
  // The paragraph styles of a document and its list definitions, enough to tell the headings and
  // list items the page shows as plain paragraphs.
  async function paragraphLooks(zip, path) {
    const rels = await relationships(zip, path);
    const partOf = async (type) => {
      const rel = Object.values(rels).find((candidate) => candidate.type.endsWith(`/${type}`));
      return rel && zip.file(rel.target) ? readXml(zip, rel.target) : null;
    };
    const styles = new Map();
    let fallback = null;
    const stylesDoc = await partOf("styles");
    for (const style of stylesDoc ? Array.from(stylesDoc.getElementsByTagNameNS(NS.w, "style")) : []) {
      if (style.getAttributeNS(NS.w, "type") !== "paragraph") { continue; }
      const id = style.getAttributeNS(NS.w, "styleId");
      const value = (element, name) => { const found = element && child(element, NS.w, name); return found ? found.getAttributeNS(NS.w, "val") : null; };
      const properties = child(style, NS.w, "pPr");
      const numPr = properties && child(properties, NS.w, "numPr");
      styles.set(id, {
        basedOn: value(style, "basedOn"), name: value(style, "name") || "", outline: value(properties, "outlineLvl"),
        numId: value(numPr, "numId"), ilvl: value(numPr, "ilvl")
      });
      if (["1", "true", "on"].includes(style.getAttributeNS(NS.w, "default"))) { fallback = id; }
    }
    const formats = new Map();
    const numbering = await partOf("numbering");
    if (numbering) {
      const abstracts = new Map(Array.from(numbering.getElementsByTagNameNS(NS.w, "abstractNum")).map((abstract) => [abstract.getAttributeNS(NS.w, "abstractNumId"), abstract]));
      for (const num of Array.from(numbering.getElementsByTagNameNS(NS.w, "num"))) {
        const abstractId = child(num, NS.w, "abstractNumId");
        const abstract = abstractId && abstracts.get(abstractId.getAttributeNS(NS.w, "val"));
        const levels = new Map();
        for (const level of abstract ? children(abstract, NS.w, "lvl") : []) {
          const format = child(level, NS.w, "numFmt");
          levels.set(level.getAttributeNS(NS.w, "ilvl"), format ? format.getAttributeNS(NS.w, "val") : "decimal");
        }
        formats.set(num.getAttributeNS(NS.w, "numId"), levels);
      }
    }
    // Along the style's chain, the first that says.
    const inherited = (styleId, pick) => {
      const seen = new Set();
      for (let id = styleId; id && styles.has(id) && !seen.has(id); id = styles.get(id).basedOn) {
        seen.add(id);
        const found = pick(styles.get(id));
        if (found !== null && found !== undefined) { return found; }
      }
      return null;
    };
    return (p) => {
      const properties = child(p, NS.w, "pPr");
      const own = (name) => { const found = properties && child(properties, NS.w, name); return found ? found.getAttributeNS(NS.w, "val") : null; };
      const styleId = own("pStyle") || fallback;
      const named = inherited(styleId, (style) => { const match = /^heading ([1-9])$/i.exec(style.name); return match ? String(Number(match[1]) - 1) : null; });
      const outline = own("outlineLvl") ?? inherited(styleId, (style) => style.outline) ?? named;
      if (outline !== null && Number(outline) >= 0 && Number(outline) <= 8) { return { heading: Number(outline) + 1, list: null }; }
      const numPr = properties && child(properties, NS.w, "numPr");
      const ownNumber = numPr && child(numPr, NS.w, "numId");
      const numId = ownNumber ? ownNumber.getAttributeNS(NS.w, "val") : inherited(styleId, (style) => style.numId);
      if (!numId || numId === "0") { return { heading: 0, list: null }; }
      const ownLevel = numPr && child(numPr, NS.w, "ilvl");
      const level = (ownLevel ? ownLevel.getAttributeNS(NS.w, "val") : inherited(styleId, (style) => style.ilvl)) || "0";
      const format = formats.has(numId) ? formats.get(numId).get(level) : undefined;
      if (format === "none") { return { heading: 0, list: null }; }
      return { heading: 0, list: format === "bullet" ? "bullet" : "number" };
    };
  }

  // Which of the paragraphs read (`olds`) the page's paragraphs in their place (`news`) stand
  // for, in order: pairs [old, new], and [old, -1] or [-1, new] for one without the other. A
  // paragraph is paired with the one whose text it shares most of at its start and end, so one
  // typed beside an edited paragraph takes neither its place nor its look.
  function pairGap(olds, news) {
    const texts = (list) => list.map((paragraph) => Array.from(paragraph.runs.map((run) => run.text || "").join("")));
    const a = texts(olds);
    const b = texts(news);
    if (a.length === b.length || a.length * b.length > 1000000) {
      const length = Math.max(a.length, b.length);
      return Array.from({ length }, (_, k) => [k < a.length ? k : -1, k < b.length ? k : -1]);
    }
    const shared = (x, y) => {
      let start = 0;
      while (start < x.length && start < y.length && x[start] === y[start]) { start += 1; }
      let end = 0;
      while (end < x.length - start && end < y.length - start && x[x.length - 1 - end] === y[y.length - 1 - end]) { end += 1; }
      return start + end;
    };
    // Any pair is worth a little, so that paragraphs with nothing in common still pair in order.
    const score = Array.from({ length: a.length + 1 }, () => new Float64Array(b.length + 1));
    for (let i = a.length - 1; i >= 0; i--) {
      for (let j = b.length - 1; j >= 0; j--) {
        score[i][j] = Math.max(score[i + 1][j], score[i][j + 1], score[i + 1][j + 1] + shared(a[i], b[j]) * 1000 + 1);
      }
    }
    const plan = [];
    let i = 0;
    let j = 0;
    while (i < a.length || j < b.length) {
      if (i < a.length && j < b.length && score[i][j] === score[i + 1][j + 1] + shared(a[i], b[j]) * 1000 + 1) { plan.push([i, j]); i += 1; j += 1; }
      else if (i < a.length && (j >= b.length || score[i][j] === score[i + 1][j])) { plan.push([i, -1]); i += 1; }
      else { plan.push([-1, j]); j += 1; }
    }
    return plan;
  }

  const MC = "http://schemas.openxmlformats.org/markup-compatibility/2006";
  // A run's child that the page keeps in its place: a picture (given once for alternate content),
  // an embedded object, a footnote or endnote reference.
  const keptInline = (node) => {
    if (node.namespaceURI === NS.w) {
      return { drawing: "keptPicture", pict: "keptPicture", object: "keptObject", footnoteReference: "keptFootnote", endnoteReference: "keptEndnote" }[node.localName] || null;
    }
    if (node.namespaceURI === MC && node.localName === "AlternateContent") {
      return ["drawing", "pict", "object"].some((name) => node.getElementsByTagNameNS(NS.w, name).length) ? "keptPicture" : null;
    }
    return null;
  };
  const TEXT_OF = { t: null, tab: "\t", br: "\n" };
  // Containers whose runs are the paragraph's text too: links, tracked insertions, fields, smart
  // tags and content controls.
  const TEXT_CONTAINERS = ["hyperlink", "ins", "smartTag", "sdt", "sdtContent", "fldSimple", "customXml"];

  const DocumentModel = {
    async open(bytes, changed) {
      const zip = bytes ? await openPackage(bytes, changed) : DocumentModel.blank();
      const path = await officeDocumentPath(zip, "word/document.xml");
      return DocumentModel.read(zip, path);
    },
    async read(zip, path) {
      const part = await readPart(zip, path);
      const body = part.doc.getElementsByTagNameNS(NS.w, "body")[0];
      if (!body) { throw new Error("no body"); }
      const look = await paragraphLooks(zip, path);
      // Note references are numbered through the document, as a word processor shows them.
      const notes = { keptFootnote: 0, keptEndnote: 0 };
      const paragraphs = children(body, NS.w, "p").map((p) => ({ element: p, runs: DocumentModel.runs(p, notes), ...look(p) }));
      // What the page shows in order: the paragraphs, and in their places the blocks it keeps
      // without showing them (tables, content controls).
      const blocks = [];
      let index = 0;
      for (const node of Array.from(body.childNodes)) {
        if (node.nodeType !== 1 || node.namespaceURI !== NS.w) { continue; }
        if (node.localName === "p") { blocks.push({ paragraph: index }); index += 1; }
        else if (node.localName === "tbl") { blocks.push({ kept: "keptTable", element: node }); }
        else if (node.localName === "sdt") { blocks.push({ kept: "keptContent", element: node }); }
      }
      if (!paragraphs.length) { blocks.push({ paragraph: 0 }); }
      // The package holds the part as read: no edits over it.
      heldEdits.set(zip.file(path), { over: part.text, edits: [] });
      return {
        zip, path, part, doc: part.doc, body, blocks, paragraphs: paragraphs.length ? paragraphs : [{ runs: [] }],
        // The paragraphs each edit is matched against and their signatures, made now so the first
        // draft after a read does not make them all; the same while the document is shown.
        read: paragraphs, readSignatures: paragraphs.map((paragraph) => signatureOf(paragraph.runs)), readText: new ReadText(part.text)
      };
    },
    // The pieces of a paragraph in document order: each text element of a text run (w:t, w:tab,
    // w:br) with the run's emphasis, and the objects the page keeps in their places.
    pieces(p) {
      const pieces = [];
      let kept = 0;
      const visit = (element) => {
        for (const node of Array.from(element.childNodes)) {
          if (node.nodeType !== 1) { continue; }
          if (node.namespaceURI === NS.w && node.localName === "r") {
            const properties = child(node, NS.w, "rPr");
            const bold = flagOn(properties, "b");
            const italic = flagOn(properties, "i");
            for (const part of Array.from(node.childNodes)) {
              if (part.nodeType !== 1) { continue; }
              const keptKey = keptInline(part);
              if (keptKey) { pieces.push({ kept: kept++, key: keptKey, run: node, child: part }); continue; }
              if (part.namespaceURI !== NS.w || !(part.localName in TEXT_OF)) { continue; }
              const text = TEXT_OF[part.localName] ?? part.textContent;
              pieces.push({ text, bold, italic, run: node, child: part });
            }
          } else if (node.namespaceURI === NS.w && TEXT_CONTAINERS.includes(node.localName)) {
            visit(node);
          }
        }
      };
      visit(p);
      return pieces;
    },
    // The paragraph as the page shows it: its pieces of text with their emphasis, and the kept
    // objects where they stand (a note reference with its number).
    runs(p, notes) {
      const runs = [];
      for (const piece of DocumentModel.pieces(p)) {
        if (piece.kept !== undefined) {
          const shown = { kept: piece.kept, key: piece.key };
          if (notes && piece.key in notes) { notes[piece.key] += 1; shown.number = notes[piece.key]; }
          runs.push(shown);
          continue;
        }
        // Each piece of text on its own, as the file holds it; the page joins what it shows alike.
        if (piece.text) { runs.push({ text: piece.text, bold: piece.bold, italic: piece.italic }); }
      }
      return runs;
    },
    blank() {
      const zip = encodesWholeParts(new JSZip());
      zip.file("[Content_Types].xml", XML_HEAD + `<Types xmlns="${NS.ct}"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>`);
      zip.file("_rels/.rels", rootRels("word/document.xml"));
      zip.file("word/document.xml", XML_HEAD + `<w:document xmlns:w="${NS.w}" xmlns:r="${NS.r}"><w:body><w:p/><w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="708" w:footer="708" w:gutter="0"/></w:sectPr></w:body></w:document>`);
      return zip;
    },
    // The run properties for new text: those of the run it came from (`from`), with bold and
    // italic set as the page shows them.
    runProperties(part, from, bold, italic, prefix) {
      const properties = from && child(from, NS.w, "rPr");
      const tag = (name) => `<${qualified(prefix, name)}/>`;
      if (!properties) {
        return bold || italic ? `<${qualified(prefix, "rPr")}>${bold ? tag("b") : ""}${italic ? tag("i") : ""}</${qualified(prefix, "rPr")}>` : "";
      }
      if (flagOn(properties, "b") === bold && flagOn(properties, "i") === italic) { return part.source(properties); }
      const copy = properties.cloneNode(true);
      for (const name of ["b", "bCs", "i", "iCs"]) { children(copy, NS.w, name).forEach((flag) => flag.remove()); }
      // The schema's order: style and fonts come before the emphasis.
      const next = Array.from(copy.childNodes).find((node) => node.nodeType === 1 && !["rStyle", "rFonts"].includes(node.localName)) || null;
      if (bold) { copy.insertBefore(part.doc.createElementNS(NS.w, qualified(prefix, "b")), next); }
      if (italic) { copy.insertBefore(part.doc.createElementNS(NS.w, qualified(prefix, "i")), next); }
      return new XMLSerializer().serializeToString(copy);
    },
    // Characters as the elements of a run: text in w:t (`textTag` when the stretch came from a w:t
    // of its own), tabs and breaks as elements; a tab or break that is the one read keeps its source.
    runContent(part, chars, prefix) {
      const q = (name) => qualified(prefix, name);
      let out = "";
      let text = "";
      let from = null;
      const flush = () => {
        const cleaned = clean(text);
        if (cleaned) {
          const tag = from && from.localName === "t" ? part.startTag(from) : "";
          const keepsSpaces = tag && !tag.endsWith("/>") && (tag.includes('xml:space="preserve"') || cleaned.trim() === cleaned);
          out += `${keepsSpaces ? tag : `<${q("t")} xml:space="preserve">`}${escapeText(cleaned)}</${q("t")}>`;
        }
        text = "";
        from = null;
      };
      for (const item of chars) {
        if (item.c === "\t" || item.c === "\n") {
          flush();
          const element = item.c === "\t" ? "tab" : "br";
          out += item.own && item.from && item.from.localName === element ? part.source(item.from) : `<${q(element)}/>`;
          continue;
        }
        const source = item.from && item.from.localName === "t" ? item.from : null;
        if (text && source !== from) { flush(); }
        from = source;
        text += item.c;
      }
      flush();
      return out;
    },
    // New text in runs of its own, one per stretch of one emphasis.
    newRunsXml(part, chars, prefix) {
      return OOXMLRuns.byEmphasis(chars).map((group) => `<${qualified(prefix, "r")}>${DocumentModel.runProperties(part, null, group.bold, group.italic, prefix)}${DocumentModel.runContent(part, group.chars, prefix)}</${qualified(prefix, "r")}>`).join("");
    },
    // A run the edit touched, with its text as it is now: its properties and every other child
    // (field characters, objects, breaks the page does not show) stay in place; where the page
    // shows parts of it in another emphasis it becomes several runs.
    runXml(part, run, content, prefix) {
      const properties = child(run, NS.w, "rPr");
      const own = { bold: flagOn(properties, "b"), italic: flagOn(properties, "i") };
      const groups = [];
      let current = null;
      for (const node of Array.from(run.childNodes)) {
        if (node.nodeType !== 1 || node === properties) { continue; }
        const chars = content.get(node);
        if (!chars) {
          if (!current) { current = { ...own, items: [], chars: 0 }; groups.push(current); }
          current.items.push({ keep: part.source(node) });
          continue;
        }
        for (const item of chars) {
          if (!current || current.bold !== item.bold || current.italic !== item.italic) {
            if (current && !current.chars) { current.bold = item.bold; current.italic = item.italic; }
            else { current = { bold: item.bold, italic: item.italic, items: [], chars: 0 }; groups.push(current); }
          }
          current.items.push({ ...item, from: node });
          current.chars += 1;
        }
      }
      const start = part.startTag(run);
      return groups.map((group) => {
        let inside = "";
        let chars = [];
        for (const item of group.items) {
          if (item.keep === undefined) { chars.push(item); continue; }
          inside += DocumentModel.runContent(part, chars, prefix) + item.keep;
          chars = [];
        }
        inside += DocumentModel.runContent(part, chars, prefix);
        return `${start}${DocumentModel.runProperties(part, run, group.bold, group.italic, prefix)}${inside}</${run.tagName}>`;
      }).join("");
    },
    // An edited paragraph: only the runs whose text the edit touched are written anew; the
    // paragraph's properties, links, fields, bookmarks, note references, pictures, tracked
    // changes and every untouched run stay byte for byte.
    editParagraph(part, old, paragraph) {
      const pieces = DocumentModel.pieces(old.element);
      const { contents, loose } = OOXMLRuns.assignText(pieces, paragraph.runs);
      const prefix = old.element.prefix;
      for (const stretch of loose) {
        const text = DocumentModel.newRunsXml(part, stretch.chars, prefix);
        if (stretch.after >= 0) { part.insertAfter(pieces[stretch.after].run, text); }
        else if (stretch.before >= 0) { part.insertBefore(pieces[stretch.before].run, text); }
        else { part.append(old.element, text); }
      }
      const touchedRuns = new Map();
      pieces.forEach((piece, index) => {
        if (!OOXMLRuns.touched(piece, contents[index])) { return; }
        if (!touchedRuns.has(piece.run)) { touchedRuns.set(piece.run, new Map()); }
      });
      pieces.forEach((piece, index) => {
        if (piece.kept === undefined && touchedRuns.has(piece.run)) { touchedRuns.get(piece.run).set(piece.child, contents[index]); }
      });
      for (const [run, content] of touchedRuns) { part.replace(run, DocumentModel.runXml(part, run, content, prefix)); }
    },
    // A paragraph typed on the page. After a heading it is body text, as word processors make it;
    // after a list item it continues the list (the properties of `template`).
    paragraphXml(part, paragraph, template) {
      const prefix = template ? template.element.prefix : "w";
      const base = template && !template.heading ? template : null;
      const properties = base && child(base.element, NS.w, "pPr");
      const chars = [];
      for (const run of paragraph.runs) {
        if (run.kept !== undefined) { continue; }
        for (const c of Array.from(run.text)) { chars.push({ c, bold: run.bold, italic: run.italic, own: false }); }
      }
      return `<${qualified(prefix, "p")}>${properties ? part.source(properties) : ""}${DocumentModel.newRunsXml(part, chars, prefix)}</${qualified(prefix, "p")}>`;
    },
    // The edits that make the part's text as read show `paragraphs`, in their order
    // (`Part.orderedEdits`); nothing is written. Only the paragraphs the user changed are written
    // anew; every other byte of the document, and every other part of the package, stays as it
    // was read. The paragraphs are matched to those read when the document was shown, so nothing
    // is read again after an edit, and a key in a document of thousands of paragraphs looks only
    // at the paragraphs between those it left as they were.
    edits(model, paragraphs) {
      const { part, body } = model;
      part.edits = [];
      part.opened = new Map();
      const kept = model.read;
      const before = model.readSignatures;
      const after = paragraphs.map((paragraph) => signatureOf(paragraph.runs));
      // As matchSequences pairs them, with the common start and end set aside first.
      let start = 0;
      while (start < before.length && start < after.length && before[start] === after[start]) { start += 1; }
      let endBefore = before.length;
      let endAfter = after.length;
      while (endBefore > start && endAfter > start && before[endBefore - 1] === after[endAfter - 1]) { endBefore -= 1; endAfter -= 1; }
      const pairs = matchSequences(before.slice(start, endBefore), after.slice(start, endAfter)).map(([o, n]) => [o + start, n + start]);
      pairs.push(endBefore < before.length ? [endBefore, endAfter] : [kept.length, paragraphs.length]);
      const sectPr = child(body, NS.w, "sectPr");
      let previous = start - 1;
      let previousNew = start - 1;
      for (const [oldIndex, newIndex] of pairs) {
        const olds = kept.slice(previous + 1, oldIndex);
        const news = paragraphs.slice(previousNew + 1, newIndex);
        let anchor = kept[previous] || null;
        let template = kept[previous] || null;
        let waiting = 0;
        for (const [o, n] of pairGap(olds, news)) {
          if (o >= 0) { waiting = o + 1; }
          if (o >= 0 && n >= 0) {
            DocumentModel.editParagraph(part, olds[o], news[n]);
          } else if (o >= 0) {
            part.remove(olds[o].element);
          } else {
            const text = DocumentModel.paragraphXml(part, news[n], template);
            const before = olds[waiting] || kept[oldIndex];
            // Typed right after a table the page keeps: it goes after the table, not before it.
            const follows = Number.isInteger(news[n].follows) ? model.blocks.filter((block) => block.kept)[news[n].follows] : null;
            if (follows && follows.element) { part.insertAfter(follows.element, text); }
            else if (anchor) { part.insertAfter(anchor.element, text); }
            else if (before) { part.insertBefore(before.element, text); }
            else if (sectPr) { part.insertBefore(sectPr, text); }
            else { part.append(body, text); }
            continue;
          }
          anchor = olds[o];
          template = olds[o];
        }
        previous = oldIndex;
        previousNew = newIndex;
      }
      const edits = part.orderedEdits();
      part.edits = [];
      part.opened = new Map();
      return edits;
    },
    // What the package's document part `file` holds, as edits over the text the model read; null
    // when that is not known.
    held(model, file) {
      const held = file ? heldEdits.get(file) : null;
      return held && held.over === model.part.text ? held.edits : null;
    },
    // Whether the package's document part must be written for `edits`: they change the text as
    // read, or the package holds other text (a save wrote edits that have all been taken back).
    differs(model, edits) {
      const held = DocumentModel.held(model, model.zip.file(model.path));
      return edits.length > 0 || !held || held.length > 0;
    },
    text: (model, edits) => OOXMLTextEdits.compose(model.readText, edits),
    // With `prospective`, the edits are not written: the changed part's text is given instead
    // ({ path: text }, or {} when nothing changed), for a draft, and the package stays as it was.
    async apply(model, paragraphs, prospective = false) {
      const edits = DocumentModel.edits(model, paragraphs);
      const differs = DocumentModel.differs(model, edits);
      if (prospective) { return differs ? { [model.path]: DocumentModel.text(model, edits) } : {}; }
      // The document stays as it was read: each apply writes every edit since then anew. Reading
      // the written part again (its parse, a quarter of a second on a part of a megabyte) held
      // the page's keys while a save began.
      if (differs) {
        model.zip.file(model.path, DocumentModel.text(model, edits));
        heldEdits.set(model.zip.file(model.path), { over: model.part.text, edits });
      }
      return null;
    }
  };
  // What each JSZip object of a document part holds, as edits over the text it was read as
  // ({ over: that text, edits }): the part as read, and each one a save wrote.
  const heldEdits = new WeakMap();

  // ---- Workbooks -----------------------------------------------------------------------------
  const columnName = (index) => { let name = ""; index += 1; while (index > 0) { const m = (index - 1) % 26; name = String.fromCharCode(65 + m) + name; index = Math.floor((index - 1) / 26); } return name; };
  const splitRef = (ref) => {
    const match = /^([A-Z]+)(\d+)$/.exec(ref || "");
    if (!match) { return null; }
    let column = 0;
    for (const letter of match[1]) { column = column * 26 + letter.charCodeAt(0) - 64; }
    return { column: column - 1, row: Number(match[2]) - 1 };
  };
  const NUMBER = /^-?(\d+\.?\d*|\.\d+)(E[+-]?\d+)?$/i;
  // The codes of the number formats every workbook has without naming them.
  const BUILT_IN_FORMATS = {
    1: "0", 2: "0.00", 3: "#,##0", 4: "#,##0.00", 9: "0%", 10: "0.00%", 11: "0.00E+00", 12: "# ?/?", 13: "# ??/??",
    14: "mm-dd-yy", 15: "d-mmm-yy", 16: "d-mmm", 17: "mmm-yy", 18: "h:mm AM/PM", 19: "h:mm:ss AM/PM", 20: "h:mm",
    21: "h:mm:ss", 22: "m/d/yy h:mm", 37: "#,##0 ;(#,##0)", 38: "#,##0 ;[Red](#,##0)", 39: "#,##0.00;(#,##0.00)",
    40: "#,##0.00;[Red](#,##0.00)", 45: "mm:ss", 46: "[h]:mm:ss", 47: "mmss.0", 48: "##0.0E+0", 49: "@"
  };
  // The cells a formula reads: each reference as a sheet name (or null for its own sheet) and a
  // block of rows and columns; null when it cannot be told (a defined name, a reference made at
  // run time), so the formula counts as reading everything.
  const FUNCTIONS_READING_ANYTHING = /\b(INDIRECT|OFFSET|INDEX|CHOOSE|HYPERLINK)\s*\(/i;
  function formulaReads(text) {
    const bare = text.replace(/"(?:[^"]|"")*"/g, '""');
    if (FUNCTIONS_READING_ANYTHING.test(bare)) { return null; }
    const reads = [];
    const reference = /(?<![\w.$])(?:(?:'((?:[^']|'')+)'|([A-Za-z_][\w.]*))!)?(\$?[A-Z]{1,3}\$?\d+(?::\$?[A-Z]{1,3}\$?\d+)?|\$?[A-Z]{1,3}:\$?[A-Z]{1,3}|\$?\d+:\$?\d+)(?![\w(!])/g;
    const rest = bare.replace(reference, (match, quoted, plain, block) => {
      const sheet = quoted ? quoted.replace(/''/g, "'") : (plain || null);
      const [from, to = from] = block.replace(/\$/g, "").split(":");
      const corner = (text, end) => {
        const cell = splitRef(text);
        if (cell) { return cell; }
        if (/^\d+$/.test(text)) { return { row: Number(text) - 1, column: end ? Infinity : 0 }; }
        const column = splitRef(`${text}1`).column;
        return { row: end ? Infinity : 0, column };
      };
      const a = corner(from, false);
      const b = corner(to, true);
      reads.push({ sheet, top: Math.min(a.row, b.row), bottom: Math.max(a.row, b.row), left: Math.min(a.column, b.column), right: Math.max(a.column, b.column) });
      return " ";
    });
    // Whatever else names something other than a function is a defined name: it could be anything.
    if (/[A-Za-z_][\w.]*(?!\s*\()/.test(rest.replace(/\b(TRUE|FALSE)\b/gi, " ").replace(/[A-Za-z_][\w.]*\s*\(/g, "("))) { return null; }
    return reads;
  }
  // A formula's text moved by rows and columns, as a shared formula reads in another of its
  // cells: a reference moves unless "$" pins it; one moved off the sheet reads "#REF!".
  function shiftFormula(text, rows, columns) {
    const reference = /"(?:[^"]|"")*"|(?<![\w.$])(\$?)([A-Z]{1,3})(\$?)(\d+)(?![\w(!])/g;
    return text.replace(reference, (match, columnPin, column, rowPin, row) => {
      if (column === undefined) { return match; }
      const movedColumn = columnPin ? splitRef(`${column}1`).column : splitRef(`${column}1`).column + columns;
      const movedRow = rowPin ? Number(row) : Number(row) + rows;
      if (movedColumn < 0 || movedRow < 1) { return "#REF!"; }
      return `${columnPin}${columnName(movedColumn)}${rowPin}${movedRow}`;
    });
  }
  const WorkbookModel = {
    columnName, splitRef, formulaReads, shiftFormula,
    async open(bytes, changed) {
      const zip = bytes ? await openPackage(bytes, changed) : WorkbookModel.blank();
      const path = await officeDocumentPath(zip, "xl/workbook.xml");
      const workbook = await readXml(zip, path);
      const rels = await relationships(zip, path);
      let shared = [];
      let sharedPart = null;
      const sharedRel = Object.values(rels).find((rel) => rel.type.endsWith("/sharedStrings"));
      if (sharedRel && zip.file(sharedRel.target)) {
        sharedPart = await readPart(zip, sharedRel.target);
        shared = Array.from(sharedPart.doc.getElementsByTagNameNS(NS.s, "si")).map((si) =>
          Array.from(si.getElementsByTagNameNS(NS.s, "t")).filter((t) => t.parentNode.localName !== "rPh").map((t) => t.textContent).join(""));
      }
      const stylesRel = Object.values(rels).find((rel) => rel.type.endsWith("/styles"));
      const formats = stylesRel && zip.file(stylesRel.target) ? WorkbookModel.numberFormats(await readXml(zip, stylesRel.target)) : [];
      const sheets = [];
      for (const sheet of Array.from(workbook.getElementsByTagNameNS(NS.s, "sheet"))) {
        const rel = rels[sheet.getAttributeNS(NS.r, "id")];
        if (!rel || !zip.file(rel.target)) { continue; }
        const read = WorkbookModel.readSheet(await readPart(zip, rel.target), shared, formats);
        sheets.push({ name: sheet.getAttribute("name"), path: rel.target, ...read });
      }
      return { zip, path, workbook, rels, sharedRel, shared, sharedPart, formats, sheets };
    },
    // The number format of each cell style, by its index: the format's code, or null for the
    // general one, which shows a value as it is stored.
    numberFormats(styles) {
      const codes = new Map(Array.from(styles.getElementsByTagNameNS(NS.s, "numFmt")).map((format) =>
        [format.getAttribute("numFmtId"), format.getAttribute("formatCode")]));
      const xfs = styles.getElementsByTagNameNS(NS.s, "cellXfs")[0];
      return (xfs ? children(xfs, NS.s, "xf") : []).map((xf) => {
        const id = xf.getAttribute("numFmtId") || "0";
        const code = codes.get(id) ?? BUILT_IN_FORMATS[id] ?? (id === "0" ? null : `#${id}`);
        return code && code.toLowerCase() !== "general" ? code : null;
      });
    },
    // The values, number formats and formulas of a sheet's cells. A formula is given as its text
    // (a shared one as it reads in its own cell); the page shows it instead of a value when the
    // cell holds none, as after a save that left its result to be worked out again.
    readSheet(part, shared, numberFormats) {
      const cells = {};
      const originals = {};
      const formats = {};
      const formulas = {};
      const elements = Array.from(part.doc.getElementsByTagNameNS(NS.s, "c"));
      const masters = {};
      for (const c of elements) {
        const f = child(c, NS.s, "f");
        const place = splitRef(c.getAttribute("r"));
        if (f && place && f.getAttribute("t") === "shared" && f.textContent) { masters[f.getAttribute("si")] = { text: f.textContent, place }; }
      }
      for (const c of elements) {
        const ref = c.getAttribute("r");
        const place = splitRef(ref);
        if (!place) { continue; }
        const type = c.getAttribute("t");
        const v = child(c, NS.s, "v");
        let value = v ? v.textContent : "";
        if (type === "s") { value = shared[Number(value)] ?? ""; }
        else if (type === "inlineStr") { const is = child(c, NS.s, "is"); value = is ? Array.from(is.getElementsByTagNameNS(NS.s, "t")).map((t) => t.textContent).join("") : ""; }
        else if (type === "b") { value = value === "1" ? "TRUE" : "FALSE"; }
        if (value !== "") { cells[ref] = value; }
        originals[ref] = { element: c, value };
        const format = (numberFormats || [])[Number(c.getAttribute("s") || "0")];
        if (format) { formats[ref] = format; }
        const f = child(c, NS.s, "f");
        if (f) {
          const master = f.getAttribute("t") === "shared" && !f.textContent ? masters[f.getAttribute("si")] : null;
          formulas[ref] = master ? shiftFormula(master.text, place.row - master.place.row, place.column - master.place.column) : f.textContent;
        }
      }
      return { part, doc: part.doc, cells, originals, formats, formulas };
    },
    blank() {
      const zip = encodesWholeParts(new JSZip());
      zip.file("[Content_Types].xml", XML_HEAD + `<Types xmlns="${NS.ct}"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>`);
      zip.file("_rels/.rels", rootRels("xl/workbook.xml"));
      zip.file("xl/workbook.xml", XML_HEAD + `<workbook xmlns="${NS.s}" xmlns:r="${NS.r}"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>`);
      zip.file("xl/_rels/workbook.xml.rels", XML_HEAD + `<Relationships xmlns="${NS.rel}"><Relationship Id="rId1" Type="${REL_TYPE}/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="${REL_TYPE}/sharedStrings" Target="sharedStrings.xml"/></Relationships>`);
      zip.file("xl/worksheets/sheet1.xml", XML_HEAD + `<worksheet xmlns="${NS.s}" xmlns:r="${NS.r}"><sheetData/></worksheet>`);
      zip.file("xl/sharedStrings.xml", XML_HEAD + `<sst xmlns="${NS.s}" count="0" uniqueCount="0"/>`);
      return zip;
    },
    // A new sheet part, its relationship, its content type and its entry in the workbook.
    async addSheet(model, name) {
      let number = 1;
      while (model.zip.file(`xl/worksheets/sheet${number}.xml`) || model.sheets.some((sheet) => sheet.path === `xl/worksheets/sheet${number}.xml`)) { number += 1; }
      const target = `xl/worksheets/sheet${number}.xml`;
      const part = new Part(target, XML_HEAD + `<worksheet xmlns="${NS.s}" xmlns:r="${NS.r}"><sheetData/></worksheet>`);
      model.sheets.push({ name, path: target, part, doc: part.doc, cells: {}, originals: {}, formats: {}, formulas: {}, added: true });
      return model.sheets[model.sheets.length - 1];
    },
    // The index of `text` among the shared strings: a plain entry that holds it already, or a new
    // one at the end, so the entries other cells point at stay as they were. Null without a table.
    sharedIndex(model, text) {
      const part = model.sharedPart;
      if (!part) { return null; }
      const entries = Array.from(part.doc.getElementsByTagNameNS(NS.s, "si"));
      model.addedStrings = model.addedStrings || [];
      const plain = entries.findIndex((si, index) => model.shared[index] === text &&
        Array.from(si.childNodes).every((node) => node.nodeType !== 1 || node.localName === "t"));
      if (plain >= 0) { return plain; }
      const added = model.addedStrings.indexOf(text);
      if (added >= 0) { return entries.length + added; }
      model.addedStrings.push(text);
      return entries.length + model.addedStrings.length - 1;
    },
    // The shared strings with the new entries at their end, and their counts to match.
    editSharedStrings(model) {
      const part = model.sharedPart;
      if (!part || !model.addedStrings || !model.addedStrings.length) { return null; }
      const root = part.doc.documentElement;
      const prefix = root.prefix;
      const total = Array.from(part.doc.getElementsByTagNameNS(NS.s, "si")).length + model.addedStrings.length;
      const attributes = Array.from(root.attributes).map((attribute) => {
        const value = attribute.name === "uniqueCount" ? String(total)
          : attribute.name === "count" ? String((Number(attribute.value) || 0) + model.addedStrings.length) : attribute.value;
        return ` ${attribute.name}="${escapeAttribute(value)}"`;
      }).join("");
      part.replaceStartTag(root, `<${root.tagName}${attributes}>`);
      for (const text of model.addedStrings) {
        part.append(root, `<${qualified(prefix, "si")}><${qualified(prefix, "t")} xml:space="preserve">${escapeText(text)}</${qualified(prefix, "t")}></${qualified(prefix, "si")}>`);
      }
      return part.result();
    },
    // A cell holding `value`: a number, or text from the shared strings (or in the cell itself
    // when the workbook has no table of them).
    cellXml(model, prefix, ref, value, style) {
      const q = (name) => qualified(prefix, name);
      const styleText = style ? ` s="${escapeAttribute(style)}"` : "";
      if (value === "") { return style ? `<${q("c")} r="${ref}"${styleText}/>` : ""; }
      if (NUMBER.test(value.trim())) { return `<${q("c")} r="${ref}"${styleText}><${q("v")}>${value.trim()}</${q("v")}></${q("c")}>`; }
      const index = WorkbookModel.sharedIndex(model, clean(value));
      if (index !== null) { return `<${q("c")} r="${ref}"${styleText} t="s"><${q("v")}>${index}</${q("v")}></${q("c")}>`; }
      return `<${q("c")} r="${ref}"${styleText} t="inlineStr"><${q("is")}><${q("t")} xml:space="preserve">${escapeText(clean(value))}</${q("t")}></${q("is")}></${q("c")}>`;
    },
    // A formula cell without its last result, so that every reader works it out afresh.
    uncachedXml(part, element) {
      const name = element.tagName;
      const attributes = Array.from(element.attributes).filter((attribute) => attribute.name !== "t")
        .map((attribute) => ` ${attribute.name}="${escapeAttribute(attribute.value)}"`).join("");
      const kept = Array.from(element.childNodes).filter((node) => node.nodeType === 1 && node.localName !== "v").map((node) => part.source(node)).join("");
      return `<${name}${attributes}>${kept}</${name}>`;
    },
    // The cells the user changed, by sheet, and the formula cells whose results they change.
    // Asked on every edit, so that no cell shows a result the edit made wrong: each formula's
    // reads are worked out once, and each changed or stale cell is followed once.
    changes(model) {
      const changed = new Map();
      for (const sheet of model.sheets) {
        const refs = new Set([...Object.keys(sheet.cells), ...Object.keys(sheet.originals)]);
        const mine = new Set();
        for (const ref of refs) {
          const original = sheet.originals[ref];
          const value = sheet.cells[ref] ?? "";
          if (splitRef(ref) && (original ? original.value !== value : value !== "")) { mine.add(ref); }
        }
        changed.set(sheet, mine);
      }
      const stale = new Map(model.sheets.map((sheet) => [sheet, new Set()]));
      const waiting = [];
      for (const [sheet, refs] of changed) { for (const ref of refs) { waiting.push({ sheet, cell: splitRef(ref) }); } }
      if (!waiting.length) { return { changed, stale }; }
      // The formula cells with the blocks they read, each on the sheet it names (null: anything).
      const formulas = [];
      for (const sheet of model.sheets) {
        const masters = {};
        for (const original of Object.values(sheet.originals)) {
          const formula = child(original.element, NS.s, "f");
          if (formula && formula.getAttribute("t") === "shared" && formula.textContent) { masters[formula.getAttribute("si")] = formula; }
        }
        for (const [ref, original] of Object.entries(sheet.originals)) {
          const formula = child(original.element, NS.s, "f");
          if (!formula || changed.get(sheet).has(ref)) { continue; }
          // A shared formula moves with its cell: the reads of the first cell, over the whole block.
          let reads;
          if (formula.getAttribute("t") === "shared") {
            const master = masters[formula.getAttribute("si")];
            const block = master && master.getAttribute("ref") && master.getAttribute("ref").split(":").map(splitRef);
            const base = master && formulaReads(master.textContent);
            reads = base && block && block.every(Boolean)
              ? base.map((read) => ({ ...read, bottom: read.bottom + block[block.length - 1].row - block[0].row, right: read.right + block[block.length - 1].column - block[0].column }))
              : null;
          } else {
            reads = formulaReads(formula.textContent);
          }
          if (reads) {
            reads = reads.map((read) => ({ ...read, target: read.sheet === null ? sheet : model.sheets.find((other) => other.name === read.sheet) }))
              .filter((read) => read.target);
          }
          formulas.push({ sheet, ref, reads, stale: false });
        }
      }
      // A formula may read another formula's result: a formula turned stale is followed in turn.
      while (waiting.length) {
        const { sheet, cell } = waiting.pop();
        for (const formula of formulas) {
          if (formula.stale) { continue; }
          const reads = formula.reads === null || formula.reads.some((read) => read.target === sheet &&
            cell.row >= read.top && cell.row <= read.bottom && cell.column >= read.left && cell.column <= read.right);
          if (!reads) { continue; }
          formula.stale = true;
          stale.get(formula.sheet).add(formula.ref);
          waiting.push({ sheet: formula.sheet, cell: splitRef(formula.ref) });
        }
      }
      return { changed, stale };
    },
    editSheet(model, sheet, changedRefs, staleRefs) {
      const part = sheet.part;
      const sheetData = part.doc.getElementsByTagNameNS(NS.s, "sheetData")[0];
      if (!sheetData) { throw new Error("no sheet data"); }
      const prefix = sheetData.prefix;
      const rows = new Map(children(sheetData, NS.s, "row").map((row) => [Number(row.getAttribute("r")), row]));
      for (const ref of staleRefs) { part.replace(sheet.originals[ref].element, WorkbookModel.uncachedXml(part, sheet.originals[ref].element)); }
      const added = new Map();
      const places = [...changedRefs].map((ref) => ({ ref, ...splitRef(ref) })).sort((a, b) => a.row - b.row || a.column - b.column);
      for (const place of places) {
        const original = sheet.originals[place.ref];
        const value = sheet.cells[place.ref] ?? "";
        if (original) {
          part.replace(original.element, WorkbookModel.cellXml(model, prefix, place.ref, value, original.element.getAttribute("s")));
          continue;
        }
        const text = WorkbookModel.cellXml(model, prefix, place.ref, value, null);
        const row = rows.get(place.row + 1);
        if (!row) { (added.get(place.row + 1) || added.set(place.row + 1, []).get(place.row + 1)).push(text); continue; }
        const next = children(row, NS.s, "c").find((c) => { const cell = splitRef(c.getAttribute("r")); return cell && cell.column > place.column; });
        if (next) { part.insertBefore(next, text); } else { part.append(row, text); }
      }
      for (const [number, cells] of added) {
        const text = `<${qualified(prefix, "row")} r="${number}">${cells.join("")}</${qualified(prefix, "row")}>`;
        const next = [...rows.entries()].filter(([r]) => r > number).sort((a, b) => a[0] - b[0])[0];
        if (next) { part.insertBefore(next[1], text); } else { part.append(sheetData, text); }
      }
      return part.changed() ? part.result() : null;
    },
    // Writes only the cells the user changed, and the formula cells that read them without their
    // last results; every other cell, sheet and part stays as it was read.
    async apply(model) {
      const { zip, workbook } = model;
      const addedSheets = model.sheets.filter((sheet) => sheet.added);
      if (addedSheets.length) {
        const relsPath = model.path.replace(/([^/]+)$/, "_rels/$1.rels");
        const relsDoc = zip.file(relsPath) ? await readXml(zip, relsPath) : parse(XML_HEAD + `<Relationships xmlns="${NS.rel}"/>`);
        const types = await readXml(zip, "[Content_Types].xml");
        const sheetsElement = workbook.getElementsByTagNameNS(NS.s, "sheets")[0];
        for (const sheet of addedSheets) {
          const ids = Array.from(relsDoc.getElementsByTagNameNS(NS.rel, "Relationship")).map((rel) => rel.getAttribute("Id"));
          let n = ids.length + 1;
          while (ids.includes(`rId${n}`)) { n += 1; }
          const rel = relsDoc.createElementNS(NS.rel, "Relationship");
          rel.setAttribute("Id", `rId${n}`);
          rel.setAttribute("Type", `${REL_TYPE}/worksheet`);
          rel.setAttribute("Target", "/" + sheet.path);
          relsDoc.documentElement.append(rel);
          const sheetIds = Array.from(workbook.getElementsByTagNameNS(NS.s, "sheet")).map((s) => Number(s.getAttribute("sheetId")));
          const entry = workbook.createElementNS(NS.s, "sheet");
          entry.setAttribute("name", sheet.name);
          entry.setAttribute("sheetId", String(Math.max(0, ...sheetIds) + 1));
          entry.setAttributeNS(NS.r, "r:id", `rId${n}`);
          sheetsElement.append(entry);
          const override = types.createElementNS(NS.ct, "Override");
          override.setAttribute("PartName", "/" + sheet.path);
          override.setAttribute("ContentType", "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
          types.documentElement.append(override);
          zip.file(sheet.path, sheet.part.text);
          sheet.added = false;
        }
        zip.file(relsPath, serialize(relsDoc));
        zip.file("[Content_Types].xml", serialize(types));
        zip.file(model.path, serialize(workbook));
      }
      const { changed, stale } = WorkbookModel.changes(model);
      const written = [];
      for (const sheet of model.sheets) {
        const text = WorkbookModel.editSheet(model, sheet, changed.get(sheet), stale.get(sheet));
        if (text !== null) { written.push([sheet, text]); }
      }
      const strings = WorkbookModel.editSharedStrings(model);
      if (strings !== null) {
        zip.file(model.sharedPart.path, strings);
        model.shared = model.shared.concat(model.addedStrings);
        model.sharedPart = new Part(model.sharedPart.path, strings);
      }
      model.addedStrings = [];
      for (const [sheet, text] of written) {
        zip.file(sheet.path, text);
        // The sheet now stands for what was written: a formula left without its result shows
        // none until a reader works it out.
        Object.assign(sheet, WorkbookModel.readSheet(new Part(sheet.path, text), model.shared, model.formats));
      }
    }
  };

  // ---- Presentations -------------------------------------------------------------------------
  const EMU = 12700;
  const shapeText = (shape) => {
    const body = child(shape, NS.p, "txBody");
    return children(body, NS.a, "p").map((p) => Array.from(p.getElementsByTagNameNS(NS.a, "t")).map((t) => t.textContent).join("")).join("\n");
  };
  const textShapes = (doc) => Array.from(doc.getElementsByTagNameNS(NS.p, "sp")).filter((shape) => child(shape, NS.p, "txBody"));
  const GRAPHIC_KINDS = { table: "keptTable", chart: "keptChart" };
  // What a slide shows in order: its text boxes (by their index among the boxes), and in their
  // places the pictures, tables, charts and other objects the page keeps without showing them.
  // A picture given twice for older readers (a fallback of alternate content) counts once.
  function slideItems(doc) {
    const items = [];
    let box = 0;
    for (const element of Array.from(doc.getElementsByTagName("*"))) {
      if (element.namespaceURI !== NS.p) { continue; }
      let inFallback = false;
      for (let up = element.parentNode; up && up.nodeType === 1; up = up.parentNode) { if (up.localName === "Fallback") { inFallback = true; } }
      if (element.localName === "sp" && child(element, NS.p, "txBody")) { items.push({ box }); box += 1; continue; }
      if (inFallback) { continue; }
      if (element.localName === "pic") { items.push({ kept: "keptPicture" }); }
      else if (element.localName === "graphicFrame") {
        const data = element.getElementsByTagNameNS(NS.a, "graphicData")[0];
        const kind = data ? (data.getAttribute("uri") || "").split("/").pop() : "";
        items.push({ kept: GRAPHIC_KINDS[kind] || "keptObject" });
      }
    }
    return items;
  }
  // How a box's text looks, as far as one look stands for the box: the size in points and the
  // weight and slant its text has in the file. Each property is taken from the first place that
  // states it: the box's first run, its first line's end mark, its own list style, then for a
  // placeholder the same placeholder on the slide's layout and master, then the master's text
  // styles (title, body or other text) and the presentation's default text style.
  const LOOK_DEFAULT = { size: 18, bold: false, italic: false };
  function runLook(properties) {
    if (!properties) { return {}; }
    const flag = (name) => {
      const value = properties.getAttribute(name);
      return value === null ? undefined : value === "1" || value === "true";
    };
    const size = Number(properties.getAttribute("sz"));
    return { size: size > 0 ? size / 100 : undefined, bold: flag("b"), italic: flag("i") };
  }
  const levelOneLook = (list) => {
    const level = list && child(list, NS.a, "lvl1pPr");
    return runLook(level && child(level, NS.a, "defRPr"));
  };
  function bodyLooks(body) {
    if (!body) { return []; }
    const paragraphs = children(body, NS.a, "p");
    const run = paragraphs.flatMap((p) => children(p, NS.a, "r")).find((r) => child(r, NS.a, "rPr"));
    const end = paragraphs.map((p) => child(p, NS.a, "endParaRPr")).find(Boolean);
    return [runLook(run && child(run, NS.a, "rPr")), runLook(end), levelOneLook(child(body, NS.a, "lstStyle"))];
  }
  function placeholderOf(shape) {
    const properties = child(shape, NS.p, "nvSpPr");
    const nv = properties && child(properties, NS.p, "nvPr");
    const ph = nv && child(nv, NS.p, "ph");
    return ph ? { type: ph.getAttribute("type") || "obj", idx: ph.getAttribute("idx") } : null;
  }
  const TITLE_TYPES = ["title", "ctrTitle"];
  // The placeholder of a layout or master that a slide's placeholder takes its look from.
  function matchingPlaceholder(doc, wanted) {
    const shapes = doc ? textShapes(doc).map((shape) => ({ shape, ph: placeholderOf(shape) })).filter((item) => item.ph) : [];
    const title = TITLE_TYPES.includes(wanted.type);
    const found = (wanted.idx !== null && shapes.find((item) => item.ph.idx === wanted.idx && TITLE_TYPES.includes(item.ph.type) === title)) ||
      shapes.find((item) => item.ph.type === wanted.type) ||
      shapes.find((item) => title ? TITLE_TYPES.includes(item.ph.type) : item.ph.type === "body");
    return found ? found.shape : null;
  }
  function boxLook(shape, context) {
    const ph = shape ? placeholderOf(shape) : null;
    const looks = shape ? bodyLooks(child(shape, NS.p, "txBody")) : [];
    if (ph) {
      for (const doc of [context.layout, context.master]) {
        const other = matchingPlaceholder(doc, ph);
        if (other) { looks.push(...bodyLooks(child(other, NS.p, "txBody"))); }
      }
    }
    const styles = context.master && context.master.getElementsByTagNameNS(NS.p, "txStyles")[0];
    const style = styles && child(styles, NS.p, !ph ? "otherStyle" : TITLE_TYPES.includes(ph.type) ? "titleStyle" : "bodyStyle");
    looks.push(levelOneLook(style), context.defaults || {}, LOOK_DEFAULT);
    const pick = (name) => looks.map((look) => look[name]).find((value) => value !== undefined);
    return { size: pick("size"), bold: pick("bold"), italic: pick("italic"), title: Boolean(ph && TITLE_TYPES.includes(ph.type)) };
  }

  const PresentationModel = {
    boxLook,
    async open(bytes, changed) {
      const zip = bytes ? await openPackage(bytes, changed) : await PresentationModel.blank();
      const path = await officeDocumentPath(zip, "ppt/presentation.xml");
      const presentation = await readXml(zip, path);
      const rels = await relationships(zip, path);
      const sizeElement = presentation.getElementsByTagNameNS(NS.p, "sldSz")[0];
      const size = { cx: Number(sizeElement && sizeElement.getAttribute("cx")) || 12192000, cy: Number(sizeElement && sizeElement.getAttribute("cy")) || 6858000 };
      const defaultStyle = presentation.getElementsByTagNameNS(NS.p, "defaultTextStyle")[0];
      const defaults = levelOneLook(defaultStyle);
      // Layouts and masters are shared by many slides: each is read once, and one that cannot
      // be read only leaves its looks to the next place.
      const parts = new Map();
      const partOf = async (from, kind) => {
        const rel = Object.values(await relationships(zip, from)).find((item) => item.type.endsWith(`/${kind}`));
        if (!rel || !zip.file(rel.target)) { return null; }
        if (!parts.has(rel.target)) { parts.set(rel.target, readXml(zip, rel.target).then((doc) => ({ path: rel.target, doc })).catch(() => null)); }
        return parts.get(rel.target);
      };
      const slides = [];
      for (const id of Array.from(presentation.getElementsByTagNameNS(NS.p, "sldId"))) {
        const rel = rels[id.getAttributeNS(NS.r, "id")];
        if (!rel || !zip.file(rel.target)) { continue; }
        const part = await readPart(zip, rel.target);
        const layout = await partOf(rel.target, "slideLayout");
        const master = layout ? await partOf(layout.path, "slideMaster") : null;
        const context = { layout: layout && layout.doc, master: master && master.doc, defaults };
        const boxes = textShapes(part.doc).map((shape) => ({ shape, text: shapeText(shape), original: shapeText(shape), look: boxLook(shape, context) }));
        slides.push({ path: rel.target, part, doc: part.doc, boxes, items: slideItems(part.doc), context });
      }
      const firstMaster = slides.find((slide) => slide.context.master);
      return { zip, path, presentation, rels, slides, size, context: firstMaster ? firstMaster.context : { layout: null, master: null, defaults } };
    },
    async blank() {
      const zip = encodesWholeParts(new JSZip());
      zip.file("[Content_Types].xml", XML_HEAD + `<Types xmlns="${NS.ct}"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/ppt/presentation.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"/><Override PartName="/ppt/slideMasters/slideMaster1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml"/><Override PartName="/ppt/slideLayouts/slideLayout1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml"/><Override PartName="/ppt/theme/theme1.xml" ContentType="application/vnd.openxmlformats-officedocument.theme+xml"/><Override PartName="/ppt/slides/slide1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slide+xml"/></Types>`);
      zip.file("_rels/.rels", rootRels("ppt/presentation.xml"));
      zip.file("ppt/presentation.xml", XML_HEAD + `<p:presentation xmlns:a="${NS.a}" xmlns:r="${NS.r}" xmlns:p="${NS.p}"><p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rId1"/></p:sldMasterIdLst><p:sldIdLst><p:sldId id="256" r:id="rId2"/></p:sldIdLst><p:sldSz cx="12192000" cy="6858000"/><p:notesSz cx="6858000" cy="9144000"/></p:presentation>`);
      zip.file("ppt/_rels/presentation.xml.rels", XML_HEAD + `<Relationships xmlns="${NS.rel}"><Relationship Id="rId1" Type="${REL_TYPE}/slideMaster" Target="slideMasters/slideMaster1.xml"/><Relationship Id="rId2" Type="${REL_TYPE}/slide" Target="slides/slide1.xml"/><Relationship Id="rId3" Type="${REL_TYPE}/theme" Target="theme/theme1.xml"/></Relationships>`);
      const emptyTree = `<p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>`;
      zip.file("ppt/slideMasters/slideMaster1.xml", XML_HEAD + `<p:sldMaster xmlns:a="${NS.a}" xmlns:r="${NS.r}" xmlns:p="${NS.p}"><p:cSld><p:spTree>${emptyTree}</p:spTree></p:cSld><p:clrMap bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1" accent2="accent2" accent3="accent3" accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"/><p:sldLayoutIdLst><p:sldLayoutId id="2147483649" r:id="rId1"/></p:sldLayoutIdLst></p:sldMaster>`);
      zip.file("ppt/slideMasters/_rels/slideMaster1.xml.rels", XML_HEAD + `<Relationships xmlns="${NS.rel}"><Relationship Id="rId1" Type="${REL_TYPE}/slideLayout" Target="../slideLayouts/slideLayout1.xml"/><Relationship Id="rId2" Type="${REL_TYPE}/theme" Target="../theme/theme1.xml"/></Relationships>`);
      zip.file("ppt/slideLayouts/slideLayout1.xml", XML_HEAD + `<p:sldLayout xmlns:a="${NS.a}" xmlns:r="${NS.r}" xmlns:p="${NS.p}" type="blank"><p:cSld name="Blank"><p:spTree>${emptyTree}</p:spTree></p:cSld></p:sldLayout>`);
      zip.file("ppt/slideLayouts/_rels/slideLayout1.xml.rels", XML_HEAD + `<Relationships xmlns="${NS.rel}"><Relationship Id="rId1" Type="${REL_TYPE}/slideMaster" Target="../slideMasters/slideMaster1.xml"/></Relationships>`);
      const colour = (name, value) => `<a:${name}><a:srgbClr val="${value}"/></a:${name}>`;
      const solid = (scheme) => `<a:solidFill><a:schemeClr val="${scheme}"/></a:solidFill>`;
      zip.file("ppt/theme/theme1.xml", XML_HEAD + `<a:theme xmlns:a="${NS.a}" name="Brimvale"><a:themeElements><a:clrScheme name="Brimvale">${colour("dk1", "000000")}${colour("lt1", "FFFFFF")}${colour("dk2", "142541")}${colour("lt2", "F3F7FD")}${colour("accent1", "0152EA")}${colour("accent2", "137740")}${colour("accent3", "B82829")}${colour("accent4", "805500")}${colour("accent5", "6945AE")}${colour("accent6", "556576")}${colour("hlink", "0152EA")}${colour("folHlink", "6945AE")}</a:clrScheme><a:fontScheme name="Brimvale"><a:majorFont><a:latin typeface="Noto Sans"/><a:ea typeface=""/><a:cs typeface=""/></a:majorFont><a:minorFont><a:latin typeface="Noto Sans"/><a:ea typeface=""/><a:cs typeface=""/></a:minorFont></a:fontScheme><a:fmtScheme name="Brimvale"><a:fillStyleLst>${solid("phClr")}${solid("phClr")}${solid("phClr")}</a:fillStyleLst><a:lnStyleLst><a:ln w="6350">${solid("phClr")}</a:ln><a:ln w="12700">${solid("phClr")}</a:ln><a:ln w="19050">${solid("phClr")}</a:ln></a:lnStyleLst><a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst><a:bgFillStyleLst>${solid("phClr")}${solid("phClr")}${solid("phClr")}</a:bgFillStyleLst></a:fmtScheme></a:themeElements></a:theme>`);
      zip.file("ppt/slides/slide1.xml", PresentationModel.slideXml());
      zip.file("ppt/slides/_rels/slide1.xml.rels", PresentationModel.slideRels());
      return zip;
    },
    slideXml() {
      return XML_HEAD + `<p:sld xmlns:a="${NS.a}" xmlns:r="${NS.r}" xmlns:p="${NS.p}"><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/></p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>`;
    },
    slideRels() {
      return XML_HEAD + `<Relationships xmlns="${NS.rel}"><Relationship Id="rId1" Type="${REL_TYPE}/slideLayout" Target="../slideLayouts/slideLayout1.xml"/></Relationships>`;
    },
    // A text box on a slide, below the ones it holds; written into the slide when it is saved.
    addTextBox(slide, text) {
      const ids = Array.from(slide.doc.getElementsByTagNameNS(NS.p, "cNvPr")).map((element) => Number(element.getAttribute("id")) || 0);
      const added = slide.boxes.filter((box) => box.added).length;
      const box = { shape: null, text, original: "", added: true, id: Math.max(1, ...ids) + 1 + added, top: 40 + slide.boxes.length * 90,
        look: boxLook(null, slide.context || {}) };
      slide.boxes.push(box);
      return box;
    },
    async addSlide(model) {
      let number = 1;
      while (model.zip.file(`ppt/slides/slide${number}.xml`) || model.slides.some((slide) => slide.path === `ppt/slides/slide${number}.xml`)) { number += 1; }
      const path = `ppt/slides/slide${number}.xml`;
      const slide = { path, part: null, doc: parse(PresentationModel.slideXml()), boxes: [], items: [], added: true, context: model.context };
      model.slides.push(slide);
      return slide;
    },
    // One line of a box as a paragraph, with the paragraph and run properties of the line it
    // takes the place of (`old`, in the part), or plain ones.
    lineXml(part, line, old) {
      const prefix = old ? old.prefix : "a";
      const q = (name) => qualified(prefix, name);
      const properties = old && child(old, NS.a, "pPr");
      const run = old && old.getElementsByTagNameNS(NS.a, "rPr")[0];
      const end = old && child(old, NS.a, "endParaRPr");
      const text = line ? `<${q("r")}>${run ? part.source(run) : `<${q("rPr")} lang="en-US"/>`}<${q("t")}>${escapeText(line)}</${q("t")}></${q("r")}>` : "";
      return `<${q("p")}>${properties ? part.source(properties) : ""}${text}${end ? part.source(end) : ""}</${q("p")}>`;
    },
    shapeXml(box) {
      const lines = clean(box.text).split("\n").map((line) => `<a:p>${line ? `<a:r><a:rPr lang="en-US"/><a:t>${escapeText(line)}</a:t></a:r>` : ""}</a:p>`).join("");
      return `<p:sp xmlns:a="${NS.a}" xmlns:p="${NS.p}"><p:nvSpPr><p:cNvPr id="${box.id}" name="Text ${box.id}"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x="${60 * EMU}" y="${box.top * EMU}"/><a:ext cx="${840 * EMU}" cy="${70 * EMU}"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr wrap="square"/><a:lstStyle/>${lines}</p:txBody></p:sp>`;
    },
    // The text pieces of a line: the text element of each run and field, in order.
    pieces(paragraph) {
      const pieces = [];
      for (const node of Array.from(paragraph.childNodes)) {
        if (node.nodeType !== 1 || node.namespaceURI !== NS.a || !["r", "fld"].includes(node.localName)) { continue; }
        const text = child(node, NS.a, "t");
        if (text) { pieces.push({ text: text.textContent, run: node, child: text }); }
      }
      return pieces;
    },
    // A line the user changed, in the place of the line it was: only the runs whose text the edit
    // touched get new text, each keeping its properties; a run whose text is all gone goes.
    editLine(part, paragraph, line) {
      const pieces = PresentationModel.pieces(paragraph);
      const { contents, loose } = OOXMLRuns.assignText(pieces, [{ text: line }]);
      const q = (name) => qualified(paragraph.prefix, name);
      for (const stretch of loose) {
        const text = stretch.chars.map((item) => item.c).join("");
        const properties = PresentationModel.newRunProperties(part, paragraph);
        const run = `<${q("r")}>${properties}<${q("t")}>${escapeText(text)}</${q("t")}></${q("r")}>`;
        const end = child(paragraph, NS.a, "endParaRPr");
        if (end) { part.insertBefore(end, run); } else { part.append(paragraph, run); }
      }
      pieces.forEach((piece, index) => {
        if (!OOXMLRuns.touched(piece, contents[index])) { return; }
        const text = contents[index].map((item) => item.c).join("");
        if (!text && piece.run.localName === "r") { part.remove(piece.run); return; }
        part.replace(piece.child, `<${q("t")}>${escapeText(text)}</${q("t")}>`);
      });
    },
    // The look of text typed into an empty line: the line's own end mark says how it looks.
    newRunProperties(part, paragraph) {
      const q = (name) => qualified(paragraph.prefix, name);
      const end = child(paragraph, NS.a, "endParaRPr");
      if (!end) { return `<${q("rPr")} lang="en-US"/>`; }
      const source = part.source(end);
      const open = `<${end.tagName}`;
      const renamed = `<${q("rPr")}${source.slice(open.length)}`;
      return renamed.endsWith(`</${end.tagName}>`) ? renamed.slice(0, -(end.tagName.length + 3)) + `</${q("rPr")}>` : renamed;
    },
    // Writes the boxes the user changed into their slide. Lines are matched by their text: a line
    // that stayed keeps its paragraph as read, an edited line keeps the runs the edit did not
    // touch, and so does every box, slide and part the user did not change.
    editSlide(slide) {
      const part = slide.part;
      const tree = part.doc.getElementsByTagNameNS(NS.p, "spTree")[0];
      for (const box of slide.boxes) {
        if (box.added) { part.append(tree, PresentationModel.shapeXml(box)); continue; }
        if (box.text === box.original) { continue; }
        const body = child(box.shape, NS.p, "txBody");
        const paragraphs = children(body, NS.a, "p");
        const before = paragraphs.map((p) => Array.from(p.getElementsByTagNameNS(NS.a, "t")).map((t) => t.textContent).join(""));
        const lines = clean(box.text).split("\n");
        const pairs = matchSequences(before, lines);
        pairs.push([paragraphs.length, lines.length]);
        let previous = null;
        let oldStart = 0;
        let newStart = 0;
        for (const [oldIndex, newIndex] of pairs) {
          const olds = paragraphs.slice(oldStart, oldIndex);
          const news = lines.slice(newStart, newIndex);
          const common = Math.min(olds.length, news.length);
          const template = olds[common - 1] || previous || olds[0] || paragraphs[oldIndex] || null;
          const added = news.slice(common).map((line) => PresentationModel.lineXml(part, line, template)).join("");
          if (added) {
            const after = olds[common - 1] || previous;
            if (after) { part.insertAfter(after, added); }
            else if (olds[common] || paragraphs[oldIndex]) { part.insertBefore(olds[common] || paragraphs[oldIndex], added); }
            else { part.append(body, added); }
          }
          for (let k = 0; k < common; k++) { PresentationModel.editLine(part, olds[k], news[k]); }
          for (let k = common; k < olds.length; k++) { part.remove(olds[k]); }
          if (oldIndex < paragraphs.length) { previous = paragraphs[oldIndex]; }
          oldStart = oldIndex + 1;
          newStart = newIndex + 1;
        }
      }
      return part.changed() ? part.result() : null;
    },
    async apply(model) {
      const { zip, presentation } = model;
      const addedSlides = model.slides.filter((slide) => slide.added);
      if (addedSlides.length) {
        const relsPath = model.path.replace(/([^/]+)$/, "_rels/$1.rels");
        const relsDoc = await readXml(zip, relsPath);
        const types = await readXml(zip, "[Content_Types].xml");
        let list = presentation.getElementsByTagNameNS(NS.p, "sldIdLst")[0];
        if (!list) {
          list = presentation.createElementNS(NS.p, "p:sldIdLst");
          const masters = presentation.getElementsByTagNameNS(NS.p, "sldMasterIdLst")[0];
          presentation.documentElement.insertBefore(list, masters ? masters.nextSibling : presentation.documentElement.firstChild);
        }
        for (const slide of addedSlides) {
          const ids = Array.from(relsDoc.getElementsByTagNameNS(NS.rel, "Relationship")).map((rel) => rel.getAttribute("Id"));
          let n = ids.length + 1;
          while (ids.includes(`rId${n}`)) { n += 1; }
          const rel = relsDoc.createElementNS(NS.rel, "Relationship");
          rel.setAttribute("Id", `rId${n}`);
          rel.setAttribute("Type", `${REL_TYPE}/slide`);
          rel.setAttribute("Target", "/" + slide.path);
          relsDoc.documentElement.append(rel);
          const slideIds = Array.from(presentation.getElementsByTagNameNS(NS.p, "sldId")).map((s) => Number(s.getAttribute("id")));
          const entry = presentation.createElementNS(NS.p, "p:sldId");
          entry.setAttribute("id", String(Math.max(255, ...slideIds) + 1));
          entry.setAttributeNS(NS.r, "r:id", `rId${n}`);
          list.append(entry);
          const override = types.createElementNS(NS.ct, "Override");
          override.setAttribute("PartName", "/" + slide.path);
          override.setAttribute("ContentType", "application/vnd.openxmlformats-officedocument.presentationml.slide+xml");
          types.documentElement.append(override);
          zip.file(slide.path.replace(/([^/]+)$/, "_rels/$1.rels"), PresentationModel.slideRels());
          slide.part = new Part(slide.path, PresentationModel.slideXml());
          slide.added = false;
        }
        zip.file(relsPath, serialize(relsDoc));
        zip.file("[Content_Types].xml", serialize(types));
        zip.file(model.path, serialize(presentation));
      }
      for (const slide of model.slides) {
        const text = PresentationModel.editSlide(slide);
        if (text === null) { continue; }
        zip.file(slide.path, text);
        // The boxes now stand for what was written, in the same order.
        slide.part = new Part(slide.path, text);
        slide.doc = slide.part.doc;
        const shapes = textShapes(slide.doc);
        slide.boxes.forEach((box, index) => {
          box.shape = shapes[index] || null;
          box.original = box.text;
          box.added = false;
        });
        slide.items = slideItems(slide.doc);
      }
    }
  };

  PresentationModel.slideItems = slideItems;
  // Each model writes the user's edits into its package (`apply`), then makes the package, or
  // hands only the parts written since a file last took them.
  for (const Model of [DocumentModel, WorkbookModel, PresentationModel]) {
    // A package made here is followed from its first package on, so that what is written into it
    // while a save of that package runs stays changed once its file holds the package.
    Model.save = async (model, ...edits) => {
      await Model.apply(model, ...edits);
      const bytes = await generate(model.zip);
      if (!model.zip.changes) { trackChanges(model.zip); }
      return bytes;
    };
    // The same package, with the edits held only while they are written into it: JSZip takes the
    // parts as they stand when it starts, so the edits of a draft may be written meanwhile (each
    // numbered after `mark`, they stay changed once a file holds `bytes`). Gives the package's
    // `bytes` (a promise), `mark` and the `parts` changed in it. A package made here is followed
    // only from its first package on: it is made before this returns.
    Model.begin = async (model, ...edits) => {
      await Model.apply(model, ...edits);
      const zip = model.zip;
      if (!zip.changes) {
        const bytes = await generate(zip);
        trackChanges(zip);
        return { bytes: Promise.resolve(bytes), mark: 0, parts: null };
      }
      const mark = zip.changes.mark();
      const entries = Array.from(zip.changes.written.keys(), (name) => [name, zip.file(name)]);
      zip.changes.marked = { mark, files: new Map(entries) };
      const bytes = generate(zip);
      const parts = {};
      for (const [name, file] of entries) {
        if (file) { parts[name] = await partBytes(file); }
      }
      return { bytes, mark, parts };
    };
    Model.draftParts = async (model, ...edits) => { await Model.apply(model, ...edits); return changedParts(model.zip); };
    Model.changedParts = (model) => changedParts(model.zip);
    Model.changeMark = (model) => (model.zip.changes ? model.zip.changes.mark() : 0);
    Model.settle = (model, mark) => settleChanges(model.zip, mark);
    // The draft's parts with what each changed over the file (`partEdits`); null as draftParts.
    Model.draftChanges = async (model, ...edits) => {
      const parts = await Model.draftParts(model, ...edits);
      return parts && { parts, edits: await partEdits(model.zip, parts) };
    };
  }
  // A workbook's draft takes its edits as a save would write them, without writing them into the
  // package: a sheet written is read again as the file it now stands for, so its formulas left to
  // be worked out would lose the results the file still holds, and typing the old value back
  // would no longer show them. A sheet added is written, as the package's structure changes.
  WorkbookModel.draftParts = async (model) => {
    if (model.sheets.some((sheet) => sheet.added)) { await WorkbookModel.apply(model); return changedParts(model.zip); }
    const parts = await changedParts(model.zip);
    if (!parts) { return null; }
    const untouched = (part, make) => {
      const edits = part.edits.slice();
      const opened = new Map(part.opened);
      try { return make(); } finally { part.edits = edits; part.opened = opened; }
    };
    const { changed, stale } = WorkbookModel.changes(model);
    const added = (model.addedStrings || []).slice();
    for (const sheet of model.sheets) {
      const text = untouched(sheet.part, () => WorkbookModel.editSheet(model, sheet, changed.get(sheet), stale.get(sheet)));
      if (text !== null) { parts[sheet.path] = utf8.encode(text); }
    }
    const strings = model.sharedPart ? untouched(model.sharedPart, () => WorkbookModel.editSharedStrings(model)) : null;
    if (strings !== null) { parts[model.sharedPart.path] = utf8.encode(strings); }
    model.addedStrings = added;
    return parts;
  };
  // A document's draft takes its edits as a save would write them, without writing them into the
  // package: a package written is read again, which on a part of a megabyte took longer than the
  // rest of the key's draft.
  DocumentModel.draftParts = async (model, paragraphs) => {
    const parts = await changedParts(model.zip);
    if (!parts) { return null; }
    for (const [name, text] of Object.entries(await DocumentModel.apply(model, paragraphs, true))) { parts[name] = utf8.encode(text); }
    return parts;
  };
  // The edit of the document's part is found from its edits and those of the part as the file
  // holds it, without writing its text: a key typed into a part of a megabyte makes the bytes of
  // the key. The text is written only when the file's part is not known as edits, and its bytes
  // whole only when a draft has to hold them ("parts", made once).
  DocumentModel.draftChanges = async (model, paragraphs) => {
    const zip = model.zip;
    const name = model.path;
    const parts = await changedParts(zip, name);
    if (!parts) { return null; }
    const now = DocumentModel.edits(model, paragraphs);
    const written = zip.changes.written.has(name);
    const changed = written || DocumentModel.differs(model, now);
    let text = null;
    const textNow = () => (text === null ? (text = DocumentModel.text(model, now)) : text);
    const edits = {};
    if (changed) {
      const from = written ? zip.changes.base.get(name) : zip.file(name);
      const was = DocumentModel.held(model, from);
      if (was) { edits[name] = byteEdit(model.readText, was, now); }
      else {
        const edit = await textEdit(zip, name, textNow());
        if (edit) { edits[name] = edit; } else { parts[name] = utf8.encode(textNow()); }
      }
    }
    Object.assign(edits, await partEdits(zip, Object.fromEntries(Object.entries(parts).filter(([part]) => !(part in edits)))));
    let whole = null;
    const changes = { edits, file: null };
    Object.defineProperty(changes, "parts", {
      enumerable: true,
      get() {
        if (!whole) { whole = { ...parts, ...(changed && name in edits ? { [name]: utf8.encode(textNow()) } : {}) }; }
        return whole;
      }
    });
    return changes;
  };
  // A package of the kind (the tool's "kind") with `parts` in place of its own: over `bytes`, the
  // file as it is now, or over a new document when there is no file. A draft's edits exported as a
  // copy once its file no longer holds what they were made to.
  async function compose(kindName, bytes, parts) {
    const Model = { word: DocumentModel, excel: WorkbookModel, powerpoint: PresentationModel }[kindName];
    if (!Model) { throw new Error("no such kind"); }
    if (bytes) { return generate(await openPackage(Uint8Array.from(bytes), parts)); }
    const zip = await Model.blank();
    return generate(await openPackage(await generate(zip), parts));
  }
  window.OOXML = { Document: DocumentModel, Workbook: WorkbookModel, Presentation: PresentationModel, NS, compose };
})();
