// A part's text as the edits made over the text it was read as: lists of { start, end, text }
// over the read text, in order, none overlapping. A draft finds the bytes its edits change over
// what the file holds from its list and the file's, in time of the size of the edits: writing the
// text of a part of a megabyte and comparing it with the file's took longer than the rest of a
// key's draft.
(() => {
  "use strict";
  const utf8 = new TextEncoder();
  const isHighSurrogate = (code) => code >= 0xD800 && code <= 0xDBFF;
  const isLowSurrogate = (code) => code >= 0xDC00 && code <= 0xDFFF;

  // The UTF-8 length of `text` as a string of its own (a lone surrogate is three bytes, as the
  // encoder writes it), written into a buffer kept for the next call.
  let scratch = new Uint8Array(0);
  function utf8Length(text) {
    if (scratch.length < text.length * 3) { scratch = new Uint8Array(text.length * 3); }
    return utf8.encodeInto(text, scratch).written;
  }

  // The text as read, with the UTF-8 length of its start up to marks along it, counted once: the
  // offset of an edit deep in a part of a megabyte is then a short count from the mark before it.
  const MARK_EVERY = 8192;
  class ReadText {
    constructor(text) {
      this.text = text;
      this.marks = null;
    }
    splitsPair(at) {
      return at > 0 && at < this.text.length && isHighSurrogate(this.text.charCodeAt(at - 1)) && isLowSurrogate(this.text.charCodeAt(at));
    }
    // Marks never fall between the halves of a character, so their counts add up exactly.
    countMarks() {
      this.marks = [{ at: 0, bytes: 0 }];
      let last = this.marks[0];
      for (let at = MARK_EVERY; at < this.text.length; at += MARK_EVERY) {
        const mark = this.splitsPair(at) ? at + 1 : at;
        const next = { at: mark, bytes: last.bytes + utf8Length(this.text.slice(last.at, mark)) };
        this.marks.push(next);
        last = next;
      }
    }
    // The UTF-8 length of the text before `at`, as a string of its own.
    bytesBefore(at) {
      if (!this.marks) { this.countMarks(); }
      let index = Math.min(Math.floor(at / MARK_EVERY), this.marks.length - 1);
      if (this.marks[index].at > at) { index -= 1; }
      const mark = this.marks[index];
      return mark.bytes + utf8Length(this.text.slice(mark.at, at));
    }
    // The UTF-8 length of text[from, to) as a string of its own.
    bytes(from, to) {
      if (to <= from) { return 0; }
      if (to - from <= 2 * MARK_EVERY) { return utf8Length(this.text.slice(from, to)); }
      // A low half at `from` stands alone in the slice: three bytes, where the whole text's count
      // gave the character's four to its high half before it.
      return this.bytesBefore(to) - this.bytesBefore(from) + (this.splitsPair(from) ? 2 : 0);
    }
  }

  // `edits` over `read` as the pieces of the text they make, in order: a stretch of the read text
  // ({ from, to }) or an edit's text ({ text }), each with its place in the text made (`at`).
  function piecesOf(read, edits) {
    const pieces = [];
    let at = 0;
    let done = 0;
    const add = (piece, length) => {
      if (!length) { return; }
      piece.at = at;
      piece.length = length;
      pieces.push(piece);
      at += length;
    };
    for (const edit of edits) {
      if (edit.start < done) { throw new Error("overlapping edits"); }
      add({ from: done, to: edit.start }, edit.start - done);
      add({ text: edit.text }, edit.text.length);
      done = edit.end;
    }
    add({ from: done, to: read.text.length }, read.text.length - done);
    return { read, pieces, length: at };
  }
  // Characters [from, from + length) of `piece`, counted from its start.
  const pieceSlice = (made, piece, from, length) =>
    (piece.text !== undefined ? piece.text.slice(from, from + length) : made.read.text.slice(piece.from + from, piece.from + from + length));
  // The index of the piece holding character `at` (or the last piece, at the end).
  function pieceAt(made, at) {
    let low = 0;
    let high = made.pieces.length - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (made.pieces[middle].at <= at) { low = middle; } else { high = middle - 1; }
    }
    return low;
  }
  function charCodeAt(made, at) {
    const piece = made.pieces[pieceAt(made, at)];
    return pieceSlice(made, piece, at - piece.at, 1).charCodeAt(0);
  }
  // The text made, characters [from, to).
  function slice(made, from, to) {
    if (to <= from) { return ""; }
    let out = "";
    for (let index = pieceAt(made, from); index < made.pieces.length; index++) {
      const piece = made.pieces[index];
      if (piece.at >= to) { break; }
      const start = Math.max(from, piece.at);
      out += pieceSlice(made, piece, start - piece.at, Math.min(to, piece.at + piece.length) - start);
    }
    return out;
  }
  // The UTF-8 length of the text made, characters [from, to), as a string of its own: the pieces'
  // lengths, less the two bytes each pair of halves split between two pieces loses once joined.
  function bytes(made, from, to) {
    if (to <= from) { return 0; }
    let total = 0;
    let lastCode = -1;
    for (let index = pieceAt(made, from); index < made.pieces.length; index++) {
      const piece = made.pieces[index];
      if (piece.at >= to) { break; }
      const start = Math.max(from, piece.at) - piece.at;
      const end = Math.min(to, piece.at + piece.length) - piece.at;
      const firstCode = pieceSlice(made, piece, start, 1).charCodeAt(0);
      if (isHighSurrogate(lastCode) && isLowSurrogate(firstCode)) { total -= 2; }
      total += piece.text !== undefined ? utf8Length(piece.text.slice(start, end)) : made.read.bytes(piece.from + start, piece.from + end);
      lastCode = pieceSlice(made, piece, end - 1, 1).charCodeAt(0);
    }
    return total;
  }

  // How many characters of `a` and `b` (texts made over the same read text) are the same from
  // their start. Stretches of the read text at the same place in both are the same without a look.
  function commonStart(a, b, limit) {
    let i = 0;
    let j = 0;
    let at = 0;
    while (at < limit && i < a.pieces.length && j < b.pieces.length) {
      const x = a.pieces[i];
      const y = b.pieces[j];
      const offsetX = at - x.at;
      const offsetY = at - y.at;
      const length = Math.min(x.length - offsetX, y.length - offsetY, limit - at);
      if (!(x.text === undefined && y.text === undefined && x.from + offsetX === y.from + offsetY)) {
        const one = pieceSlice(a, x, offsetX, length);
        const other = pieceSlice(b, y, offsetY, length);
        if (one !== other) {
          let k = 0;
          while (one.charCodeAt(k) === other.charCodeAt(k)) { k += 1; }
          return at + k;
        }
      }
      at += length;
      if (at >= x.at + x.length) { i += 1; }
      if (at >= y.at + y.length) { j += 1; }
    }
    return at;
  }
  // The same from their end: how many characters, up to `limit`.
  function commonEnd(a, b, limit) {
    let i = a.pieces.length - 1;
    let j = b.pieces.length - 1;
    let tail = 0;
    while (tail < limit && i >= 0 && j >= 0) {
      const x = a.pieces[i];
      const y = b.pieces[j];
      // Characters of each piece still before the part of the tail already matched.
      const leftX = a.length - tail - x.at;
      const leftY = b.length - tail - y.at;
      const length = Math.min(leftX, leftY, limit - tail);
      if (!(x.text === undefined && y.text === undefined && x.from + leftX === y.from + leftY)) {
        const one = pieceSlice(a, x, leftX - length, length);
        const other = pieceSlice(b, y, leftY - length, length);
        if (one !== other) {
          let k = 0;
          while (one.charCodeAt(length - 1 - k) === other.charCodeAt(length - 1 - k)) { k += 1; }
          return tail + k;
        }
      }
      tail += length;
      if (length === leftX) { i -= 1; }
      if (length === leftY) { j -= 1; }
    }
    return tail;
  }

  // The text `edits` make over `read` (a ReadText).
  const compose = (read, edits) => slice(piecesOf(read, edits), 0, Number.MAX_SAFE_INTEGER);

  // What turns the text `was` makes over `read` into the text `now` makes, as a draft names it:
  // where (`at`, in UTF-8 bytes), how many bytes go (`remove`), the bytes in their place and the
  // length of `was` in bytes (`base`). The changed stretch is the shortest, as comparing the two
  // texts whole finds it, and never ends between the halves of a character.
  function byteEdit(read, was, now) {
    const before = piecesOf(read, was);
    const after = piecesOf(read, now);
    const shorter = Math.min(before.length, after.length);
    let at = commonStart(before, after, shorter);
    if (at > 0 && isHighSurrogate(charCodeAt(before, at - 1))) { at -= 1; }
    let tail = commonEnd(before, after, shorter - at);
    if (tail > 0 && isLowSurrogate(charCodeAt(before, before.length - tail))) { tail -= 1; }
    return {
      at: bytes(before, 0, at),
      remove: bytes(before, at, before.length - tail),
      base: bytes(before, 0, before.length),
      bytes: utf8.encode(slice(after, at, after.length - tail))
    };
  }

  window.OOXMLTextEdits = { ReadText, compose, byteEdit, utf8Length };
})();
