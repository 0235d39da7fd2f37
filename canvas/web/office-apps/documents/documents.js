// The word-processing editor: paragraphs with bold and italic text.
(() => {
  "use strict";
  const page = document.getElementById("page");
  let model = null;

  // A part of the document the page keeps but cannot edit, named so that nobody takes the page
  // for the whole document.
  function kept(tag, key) {
    const element = document.createElement(tag);
    element.className = "kept";
    element.contentEditable = "false";
    element.dataset.t = key;
    element.textContent = BV.t(key);
    return element;
  }

  // The look of a heading or a list item, which the page does not edit: a tag before its text,
  // and the paragraph's properties kept in the file whatever is typed.
  function lookTag(paragraph) {
    const tag = document.createElement("span");
    tag.className = "kept look";
    tag.contentEditable = "false";
    tag.dataset.title = "keptLook";
    tag.title = BV.t("keptLook");
    const name = document.createElement("span");
    name.dataset.t = paragraph.heading ? "keptHeading" : (paragraph.list === "bullet" ? "keptBullet" : "keptNumbered");
    name.textContent = BV.t(name.dataset.t);
    tag.append(name);
    if (paragraph.heading) { tag.append(` ${paragraph.heading}`); }
    return tag;
  }

  // A picture or a note reference where it stands in its paragraph, by its place among the
  // paragraph's kept objects, so that a save finds it again.
  function inlineKept(run) {
    const element = kept("span", run.key);
    element.classList.add("inline");
    element.dataset.inline = String(run.kept);
    if (run.number !== undefined) {
      element.classList.add("note");
      element.removeAttribute("data-t");
      const name = document.createElement("span");
      name.dataset.t = run.key;
      name.textContent = BV.t(run.key);
      element.textContent = "";
      element.append(name, ` ${run.number}`);
      element.dataset.title = "keptNote";
      element.title = BV.t("keptNote");
    }
    return element;
  }

  function render(model) {
    page.textContent = "";
    // Kept blocks are counted among themselves: the page never adds or removes one, so the count
    // still names the same block once saves have added paragraphs.
    let keptCount = 0;
    model.blocks.forEach((block) => {
      if (block.kept) {
        const element = kept("div", block.kept);
        element.dataset.block = String(keptCount++);
        page.append(element);
        return;
      }
      const paragraph = model.paragraphs[block.paragraph];
      const p = document.createElement("p");
      p.dataset.read = String(block.paragraph);
      if (paragraph.heading) { p.className = `heading h${Math.min(paragraph.heading, 3)}`; }
      if (paragraph.heading || paragraph.list) { p.append(lookTag(paragraph)); }
      for (const run of paragraph.runs) {
        if (run.kept !== undefined) { p.append(inlineKept(run)); continue; }
        let node = document.createTextNode(run.text);
        if (run.italic) { const i = document.createElement("i"); i.append(node); node = i; }
        if (run.bold) { const b = document.createElement("b"); b.append(node); node = b; }
        p.append(node);
      }
      if (!paragraph.runs.length) { p.append(document.createElement("br")); }
      page.append(p);
    });
  }

  // The paragraphs as the page shows them: each block one paragraph, each stretch of text one run
  // with the emphasis of the elements around it, the kept objects where they stand, and the kept
  // block (by its count among the kept ones) it follows directly, if any.
  function paragraphs() {
    forgetChangedBlocks(blockChanges.takeRecords());
    // Blocks neither came nor went: only those something changed in are read again.
    if (rows && rowsOfStructure === structure) {
      if (touched.size) {
        rows = rows.slice();
        for (const block of touched) {
          const index = rowOf.get(block);
          if (index !== undefined) { rows[index] = { runs: runsOfBlock(block), follows: rows[index].follows }; }
        }
        touched.clear();
      }
      return rows.length ? rows : [{ runs: [] }];
    }
    const result = [];
    rowOf = new Map();
    let follows = null;
    for (const block of Array.from(page.childNodes)) {
      if (block.nodeType === 1 && block.classList.contains("kept")) {
        if (block.dataset.block !== undefined) { follows = Number(block.dataset.block); }
        continue;
      }
      if (block.nodeType !== 1 && !(block.nodeType === 3 && block.textContent.trim())) { continue; }
      rowOf.set(block, result.length);
      result.push({ runs: runsOfBlock(block), follows });
      follows = null;
    }
    rows = result;
    rowsOfStructure = structure;
    touched.clear();
    return result.length ? result : [{ runs: [] }];
  }
  // The runs of a block as the page shows them, read once until something in it changes.
  function runsOfBlock(block) {
    if (runsOf.has(block)) { return runsOf.get(block); }
    const runs = [];
    const walk = (node, bold, italic) => {
      if (node.nodeType === 3) {
        if (node.textContent) {
          const last = runs[runs.length - 1];
          if (last && last.bold === bold && last.italic === italic) { last.text += node.textContent; }
          else { runs.push({ text: node.textContent, bold, italic }); }
        }
        return;
      }
      if (node.nodeType !== 1) { return; }
      if (node.classList.contains("kept")) {
        if (node.dataset.inline !== undefined) { runs.push({ kept: Number(node.dataset.inline) }); }
        return;
      }
      if (node.tagName === "BR") {
        if (node.nextSibling) { runs.push({ text: "\n", bold, italic }); }
        return;
      }
      const style = node.style || {};
      const b = bold || ["B", "STRONG"].includes(node.tagName) || Number(style.fontWeight) >= 600 || style.fontWeight === "bold";
      const i = italic || ["I", "EM"].includes(node.tagName) || style.fontStyle === "italic";
      node.childNodes.forEach((childNode) => walk(childNode, b, i));
    };
    walk(block, false, false);
    runsOf.set(block, runs);
    return runs;
  }
  // The runs each block of the page was read as, until something in it changes: a key changes one
  // paragraph of thousands, and each draft reads them all. Read runs are never changed in place.
  const runsOf = new WeakMap();
  // The rows paragraphs() gave last and each block's row, as the blocks stood at `structure`;
  // the blocks something changed in since.
  let rows = null;
  let rowOf = new Map();
  let rowsOfStructure = -1;
  const touched = new Set();
  // Counts the times blocks came or went, or changed what they are (kept, or text on its own).
  let structure = 0;
  const blockOf = (node) => {
    while (node && node.parentNode !== page) { node = node.parentNode; }
    return node;
  };
  function forgetChangedBlocks(records) {
    for (const record of records) {
      if (record.target === page) { structure += 1; continue; }
      const block = blockOf(record.target);
      if (!block) { continue; }
      runsOf.delete(block);
      touched.add(block);
      if (block.nodeType === 3 || (block === record.target && record.type === "attributes")) { structure += 1; }
    }
  }
  const blockChanges = new MutationObserver(forgetChangedBlocks);
  blockChanges.observe(page, { subtree: true, childList: true, characterData: true, attributes: true });

  window.Editor = {
    dirty: false,
    // `parts` stand in for those of the package: the edits a draft kept over its file.
    async load(bytes, parts) {
      // Bytes made in the outer page belong to its realm; JSZip here checks against its own types.
      model = await OOXML.Document.open(bytes ? Uint8Array.from(bytes) : null, parts);
      render(model);
      // Read and matched once now, so the first key's draft reads and compares only its own
      // paragraph.
      OOXML.Document.edits(model, paragraphs());
      this.dirty = false;
    },
    async save() {
      // What is typed while the package is being made marks the editor again.
      this.dirty = false;
      let bytes;
      try { bytes = await OOXML.Document.save(model, paragraphs()); } catch (error) { this.dirty = true; throw error; }
      return bytes;
    },
    // A save's package, made once the edits are in it (`OOXML.Document.begin`): other work on the
    // editor may go on while it is made.
    async beginSave() {
      this.dirty = false;
      try {
        const begun = await OOXML.Document.begin(model, paragraphs());
        begun.bytes = begun.bytes.catch((error) => { this.dirty = true; throw error; });
        return begun;
      } catch (error) { this.dirty = true; throw error; }
    },
    // The parts the edits changed since a file last held the package, for a draft (null for a
    // package no file holds); the editor stays changed, as no file holds them yet.
    draftParts() { return OOXML.Document.draftParts(model, paragraphs()); },
    // The same parts with the bytes each changed over the file, for a draft that names only those.
    draftChanges() { return OOXML.Document.draftChanges(model, paragraphs()); },
    // The parts changed as the last package or draft was made.
    changedParts() { return OOXML.Document.changedParts(model); },
    changeMark() { return OOXML.Document.changeMark(model); },
    // A file holds the package made at `mark`.
    settle(mark) { OOXML.Document.settle(model, mark); },
    // The keyboard in the text, the caret at its start (after a heading's or list item's tag).
    focusText() {
      page.focus();
      const first = page.querySelector("p");
      if (!first) { return; }
      const range = document.createRange();
      const tag = first.querySelector(":scope > .kept.look");
      if (tag) { range.setStartAfter(tag); } else { range.setStart(first, 0); }
      range.collapse(true);
      const selection = document.getSelection();
      selection.removeAllRanges();
      selection.addRange(range);
    },
    // The keyboard in the text with all of it selected, as Ctrl+A in it selects.
    selectAllText() {
      page.focus();
      document.getSelection().selectAllChildren(page);
    },
    // The keyboard back in the text where the caret was, or at its start when it never was there
    // (or what held it is gone, another document read).
    returnToText() {
      const left = caret;
      if (!left || !page.contains(left.startContainer) || !page.contains(left.endContainer)) {
        this.focusText();
        return;
      }
      page.focus();
      const selection = document.getSelection();
      selection.removeAllRanges();
      selection.addRange(left);
    },
    // Where the caret stands: each end as its block's place on the page and the characters of
    // text before it in the block, as a restored draft shows the same text again; null when the
    // keyboard is not in the text.
    caretPlace() {
      const selection = document.getSelection();
      if (document.activeElement !== page || !selection.rangeCount) { return null; }
      const range = selection.getRangeAt(0);
      const start = placeOf(range.startContainer, range.startOffset);
      const end = placeOf(range.endContainer, range.endOffset);
      return start && end ? { start, end } : null;
    },
    // Types `keys` (as the application kept them: { text } or { key }) at `caret`, as a person
    // would have; stops at a key it does not know or a caret the page no longer has.
    typeAgain(caret, keys) {
      const start = caret && pointAt(caret.start);
      const end = caret && pointAt(caret.end);
      if (!start || !end) { return; }
      page.focus();
      const range = document.createRange();
      range.setStart(start.node, start.offset);
      range.setEnd(end.node, end.offset);
      const selection = document.getSelection();
      selection.removeAllRanges();
      selection.addRange(range);
      const commands = { Enter: "insertParagraph", Backspace: "delete", Delete: "forwardDelete" };
      const moves = { ArrowLeft: "backward", ArrowRight: "forward" };
      for (const typed of keys) {
        if (typeof typed.text === "string") { document.execCommand("insertText", false, typed.text); }
        else if (commands[typed.key]) { document.execCommand(commands[typed.key]); }
        else if (moves[typed.key]) { selection.modify("move", moves[typed.key], "character"); }
        else { break; }
      }
      this.dirty = true;
    },
    paragraphs,
    state() { return { paragraphs: paragraphs() }; }
  };
  // The blocks a place counts: those the page reads as paragraphs or keeps.
  let pageBlocks = null;
  let pageBlocksOfStructure = -1;
  function blocksOfPage() {
    forgetChangedBlocks(blockChanges.takeRecords());
    if (pageBlocksOfStructure !== structure) {
      pageBlocks = Array.from(page.childNodes).filter((node) => node.nodeType === 1 || (node.nodeType === 3 && node.textContent.trim()));
      pageBlocksOfStructure = structure;
    }
    return pageBlocks;
  }
  // The text of `block` in order, as the page reads its runs: text nodes and line breaks, not what
  // the page keeps but does not edit (a look's tag, a picture).
  function textPieces(block) {
    const pieces = [];
    const walk = (node) => {
      if (node.nodeType === 3) { pieces.push(node); return; }
      if (node.nodeType !== 1 || node.classList.contains("kept")) { return; }
      if (node.tagName === "BR") { if (node.nextSibling) { pieces.push(node); } return; }
      node.childNodes.forEach(walk);
    };
    walk(block);
    return pieces;
  }
  const pieceLength = (piece) => (piece.nodeType === 3 ? piece.length : 1);
  function placeOf(node, offset) {
    const block = blockOf(node);
    if (!block) { return null; }
    const index = blocksOfPage().indexOf(block);
    if (index < 0) { return null; }
    // The point as the text before it: a text node's own offset, or an element's children before it.
    const before = document.createRange();
    before.setStart(block, 0);
    try { before.setEnd(node, offset); } catch (error) { return null; }
    let at = 0;
    for (const piece of textPieces(block)) {
      if (piece === node) { return { block: index, at: at + offset }; }
      // Counted when the whole piece stands before the point.
      const whole = document.createRange();
      whole.selectNode(piece);
      if (before.comparePoint(whole.endContainer, whole.endOffset) !== 0) { break; }
      at += pieceLength(piece);
    }
    return { block: index, at };
  }
  function pointAt(place) {
    const block = place && Number.isInteger(place.block) ? blocksOfPage()[place.block] : null;
    if (!block || !Number.isInteger(place.at) || place.at < 0) { return null; }
    let at = place.at;
    let last = null;
    for (const piece of textPieces(block)) {
      const length = pieceLength(piece);
      if (piece.nodeType === 3 && at <= length) { return { node: piece, offset: at }; }
      if (piece.nodeType !== 3 && at === 0) { return { node: piece.parentNode, offset: Array.prototype.indexOf.call(piece.parentNode.childNodes, piece) }; }
      at -= length;
      last = piece;
    }
    if (at > 0) { return null; }
    // A paragraph with no text: after its look's tag, before its line break.
    if (!last) {
      const tag = block.querySelector(":scope > .kept.look");
      return { node: block, offset: tag ? Array.prototype.indexOf.call(block.childNodes, tag) + 1 : 0 };
    }
    return { node: last.parentNode, offset: Array.prototype.indexOf.call(last.parentNode.childNodes, last) + 1 };
  }
  // Where the caret was in the text last, for the keyboard to come back to.
  let caret = null;
  document.addEventListener("selectionchange", () => {
    const selection = document.getSelection();
    if (selection.rangeCount && page.contains(selection.anchorNode)) { caret = selection.getRangeAt(0).cloneRange(); }
  });
  // A paragraph made by typing shows the look the save gives it: the browser copies a heading's
  // class into the paragraph Return makes, but the file gets body text there; after a list item
  // the new paragraph continues the list. A paragraph is new when it was not read, or when the
  // browser split it from the one before (both then carry the same mark).
  // Only the paragraphs made since the last key are looked at (a key in a document of thousands
  // adds none), beside the paragraph each may have been split from.
  const madeRecords = [];
  const madeParagraphs = new MutationObserver((records) => { madeRecords.push(...records); });
  madeParagraphs.observe(page, { childList: true });
  const previousParagraph = (node) => { do { node = node.previousElementSibling; } while (node && node.tagName !== "P"); return node; };
  const nextParagraph = (node) => { do { node = node.nextElementSibling; } while (node && node.tagName !== "P"); return node; };
  function showLooksOfNewParagraphs() {
    const made = new Set();
    const records = madeRecords.splice(0).concat(madeParagraphs.takeRecords());
    for (const record of records) {
      for (const node of record.addedNodes) {
        if (node.tagName !== "P" || node.parentNode !== page) { continue; }
        // Of two paragraphs with one mark, the later one is the new one.
        const next = nextParagraph(node);
        made.add(next && node.dataset.read !== undefined && next.dataset.read === node.dataset.read ? next : node);
      }
    }
    for (const p of made) {
      const read = p.dataset.read;
      const previous = previousParagraph(p);
      const fresh = read === undefined || (previous && previous.dataset.read === read);
      if (!fresh) { continue; }
      if (!p.querySelector(":scope > .kept.look")) {
        p.classList.remove("heading", "h1", "h2", "h3");
        const listTag = previous && !previous.classList.contains("heading") && previous.querySelector(":scope > .kept.look");
        if (listTag) {
          const tag = listTag.cloneNode(true);
          p.prepend(tag);
          // The caret at the paragraph's start stays after the tag, so typing goes into the text.
          const selection = document.getSelection();
          if (selection.rangeCount && selection.anchorNode === p && selection.anchorOffset === 0) {
            const range = document.createRange();
            range.setStartAfter(tag);
            range.collapse(true);
            selection.removeAllRanges();
            selection.addRange(range);
          }
        }
      }
      delete p.dataset.read;
    }
  }
  page.addEventListener("input", () => { window.Editor.dirty = true; showLooksOfNewParagraphs(); });
  document.getElementById("bold").addEventListener("click", () => { document.execCommand("bold"); window.Editor.dirty = true; page.focus(); });
  document.getElementById("italic").addEventListener("click", () => { document.execCommand("italic"); window.Editor.dirty = true; page.focus(); });
  document.addEventListener("keydown", (event) => {
    if ((event.ctrlKey || event.metaKey) && ["b", "i"].includes(event.key)) { window.Editor.dirty = true; }
  });
})();
