// The XML parts of an office package as text and tree together: where every element starts and
// ends in the text as it was read, so a save can put new text in the place of the elements the
// user changed and keep every other byte of the part as it was.
(() => {
  "use strict";

  // The start and end offsets of each element, in document order (the order of
  // getElementsByTagName("*")). The text is well-formed: DOMParser read it first.
  function elementRanges(text) {
    const ranges = [];
    const open = [];
    const after = (marker, from) => {
      const found = text.indexOf(marker, from);
      if (found < 0) { throw new Error("not XML"); }
      return found + marker.length;
    };
    let i = text.indexOf("<");
    while (i >= 0) {
      if (text.startsWith("<!--", i)) { i = after("-->", i); }
      else if (text.startsWith("<![CDATA[", i)) { i = after("]]>", i); }
      else if (text.startsWith("<?", i)) { i = after("?>", i); }
      else if (text.startsWith("<!", i)) { i = after(">", i); }
      else if (text[i + 1] === "/") {
        const end = after(">", i);
        const range = open.pop();
        if (!range) { throw new Error("not XML"); }
        range.closeStart = i;
        range.end = end;
        i = end;
      } else {
        // Attribute values may hold ">".
        let j = i + 1;
        let quote = null;
        for (; j < text.length; j++) {
          const c = text[j];
          if (quote) { if (c === quote) { quote = null; } }
          else if (c === '"' || c === "'") { quote = c; }
          else if (c === ">") { break; }
        }
        const range = { start: i, openEnd: j + 1, closeStart: -1, end: -1 };
        ranges.push(range);
        if (text[j - 1] === "/") { range.closeStart = j + 1; range.end = j + 1; } else { open.push(range); }
        i = j + 1;
      }
      i = text.indexOf("<", i);
    }
    return ranges;
  }

  // Office parts never declare a document type; one that does may define entities that grow
  // without end once expanded, so it is refused before anything parses it. Only the prolog is
  // looked at: the declaration can stand nowhere else.
  function refuseDocumentType(text) {
    let i = text.charCodeAt(0) === 0xFEFF ? 1 : 0;
    for (;;) {
      while (i < text.length && " \t\r\n".includes(text[i])) { i += 1; }
      if (text.startsWith("<?", i)) { const end = text.indexOf("?>", i); if (end < 0) { return; } i = end + 2; continue; }
      if (text.startsWith("<!--", i)) { const end = text.indexOf("-->", i); if (end < 0) { return; } i = end + 3; continue; }
      break;
    }
    if (text.startsWith("<!DOCTYPE", i)) {
      const error = new Error("document type");
      error.code = "doctype";
      throw error;
    }
  }
  const parseXml = (text) => {
    refuseDocumentType(text);
    return new DOMParser().parseFromString(text, "application/xml");
  };

  class Part {
    constructor(path, text) {
      this.path = path;
      this.text = text;
      this.doc = parseXml(text);
      if (this.doc.getElementsByTagName("parsererror").length) { throw new Error("not XML"); }
      const elements = Array.from(this.doc.getElementsByTagName("*"));
      const ranges = elementRanges(text);
      if (ranges.length !== elements.length) { throw new Error("not XML"); }
      this.ranges = new Map(elements.map((element, index) => [element, ranges[index]]));
      this.edits = [];
      this.opened = new Map();
    }

    range(element) {
      const range = this.ranges.get(element);
      if (!range) { throw new Error("an element that was not read"); }
      return range;
    }
    // The element's text exactly as read.
    source(element) { const r = this.range(element); return this.text.slice(r.start, r.end); }
    // Its start tag, and its content between the tags ("" for an empty element).
    startTag(element) { const r = this.range(element); return this.text.slice(r.start, r.openEnd); }
    inner(element) { const r = this.range(element); return r.closeStart > r.openEnd ? this.text.slice(r.openEnd, r.closeStart) : ""; }

    replace(element, text) { const r = this.range(element); this.edits.push({ start: r.start, end: r.end, text }); }
    remove(element) { this.replace(element, ""); }
    // The text from the start of `first` to the end of `last`, its siblings, in place of `text`.
    replaceSpan(first, last, text) { this.edits.push({ start: this.range(first).start, end: this.range(last).end, text }); }
    insertBefore(element, text) { const r = this.range(element); this.edits.push({ start: r.start, end: r.start, text }); }
    insertAfter(element, text) { const r = this.range(element); this.edits.push({ start: r.end, end: r.end, text }); }
    // New content at the end of an element; an empty element `<x/>` is opened for it, once.
    append(element, text) {
      const r = this.range(element);
      const tag = this.text.slice(r.start, r.openEnd);
      if (r.closeStart > r.openEnd || !tag.endsWith("/>")) {
        this.edits.push({ start: r.closeStart, end: r.closeStart, text });
        return;
      }
      let opened = this.opened.get(element);
      if (!opened) {
        opened = { start: r.start, end: r.end, open: `${tag.slice(0, -2).trimEnd()}>`, inside: [], close: `</${element.tagName}>` };
        Object.defineProperty(opened, "text", { get() { return this.open + this.inside.join("") + this.close; } });
        this.opened.set(element, opened);
        this.edits.push(opened);
      }
      opened.inside.push(text);
    }
    // A start tag of other attributes in place of the element's own (before anything is appended to it).
    replaceStartTag(element, tag) {
      const opened = this.opened.get(element);
      if (opened) { opened.open = tag; return; }
      const r = this.range(element);
      if (r.end === r.openEnd) {
        const made = { start: r.start, end: r.end, open: tag, inside: [], close: `</${element.tagName}>` };
        Object.defineProperty(made, "text", { get() { return this.open + this.inside.join("") + this.close; } });
        this.opened.set(element, made);
        this.edits.push(made);
        return;
      }
      this.edits.push({ start: r.start, end: r.openEnd, text: tag });
    }

    changed() { return this.edits.length > 0; }
    // The edits as they stand, each { start, end, text }, in the order the result puts them in:
    // edits at one offset keep the order they were made in.
    orderedEdits() {
      return this.edits.map((edit, order) => ({ start: edit.start, end: edit.end, text: edit.text, order })).sort((a, b) => a.start - b.start || a.order - b.order);
    }
    // The part's text with the edits in place.
    result() {
      const edits = this.orderedEdits();
      let out = "";
      let at = 0;
      for (const edit of edits) {
        if (edit.start < at) { throw new Error("overlapping edits"); }
        out += this.text.slice(at, edit.start) + edit.text;
        at = edit.end;
      }
      return out + this.text.slice(at);
    }
  }

  // The text and bytes of each part as last read or written, by the part's JSZip object (each write
  // makes a new one, so an entry never outlives its bytes). A draft reads the parts an edit wrote
  // and the editor reads its parts again after each edit: taken from here, neither waits for turns
  // of JSZip's workers, which queue behind a save's package being made (seconds on a large one).
  const texts = new WeakMap();
  const bytesOf = new WeakMap();
  const utf8 = new TextEncoder();
  // What was written into `zip` as `name`: text, or bytes.
  function wrote(zip, name, data) {
    const file = zip.file(name);
    if (!file) { return; }
    if (typeof data === "string") { texts.set(file, data); } else if (data instanceof Uint8Array) { bytesOf.set(file, data); }
  }
  async function partText(zip, path) {
    const file = zip.file(path);
    if (!file) { throw new Error(`missing ${path}`); }
    if (!texts.has(file)) { texts.set(file, await file.async("string")); }
    return texts.get(file);
  }
  async function partBytes(file) {
    if (bytesOf.has(file)) { return bytesOf.get(file); }
    if (!texts.has(file)) { return file.async("uint8array"); }
    // Encoded once: each draft of a key compares the part with what its file holds.
    bytesOf.set(file, utf8.encode(texts.get(file)));
    return bytesOf.get(file);
  }
  // The text of a part as last read or written, when it is at hand without reading the part.
  const knownText = (file) => (texts.has(file) ? texts.get(file) : null);
  async function readPart(zip, path) {
    return new Part(path, await partText(zip, path));
  }

  const escapeText = (text) => String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
  const escapeAttribute = (text) => escapeText(text).replace(/"/g, "&quot;");
  // A tag name with the prefix the part uses for its namespace.
  const qualified = (prefix, name) => (prefix ? `${prefix}:${name}` : name);

  // Which items of `before` stay as they are in `after`: pairs of indexes, in order. The common
  // start and end are matched at once; what lies between is matched by longest common subsequence
  // (or not at all, when that would be too large to compute).
  function matchSequences(before, after) {
    const pairs = [];
    let start = 0;
    while (start < before.length && start < after.length && before[start] === after[start]) { pairs.push([start, start]); start += 1; }
    let endBefore = before.length;
    let endAfter = after.length;
    const tail = [];
    while (endBefore > start && endAfter > start && before[endBefore - 1] === after[endAfter - 1]) {
      endBefore -= 1; endAfter -= 1; tail.unshift([endBefore, endAfter]);
    }
    const n = endBefore - start;
    const m = endAfter - start;
    if (n > 0 && m > 0 && n * m <= 4000000) {
      const table = Array.from({ length: n + 1 }, () => new Uint32Array(m + 1));
      for (let i = n - 1; i >= 0; i--) {
        for (let j = m - 1; j >= 0; j--) {
          table[i][j] = before[start + i] === after[start + j] ? table[i + 1][j + 1] + 1 : Math.max(table[i + 1][j], table[i][j + 1]);
        }
      }
      let i = 0;
      let j = 0;
      while (i < n && j < m) {
        if (before[start + i] === after[start + j]) { pairs.push([start + i, start + j]); i += 1; j += 1; }
        else if (table[i + 1][j] >= table[i][j + 1]) { i += 1; } else { j += 1; }
      }
    }
    return pairs.concat(tail);
  }

  window.OOXMLParts = { Part, readPart, partText, partBytes, knownText, wrote, parseXml, elementRanges, matchSequences, escapeText, escapeAttribute, qualified };
})();
