// Text edits written into the runs they touch. A paragraph as it was read is a row of pieces:
// the text of one element of one run (with the run's emphasis), or an object the page keeps in
// its place (a picture, a note reference). The row is aligned with what the page shows now, word
// by word, and each piece gets the characters that stand for it now; a piece whose characters
// are all its own, in order, is untouched and its run stays byte for byte. A word that replaces
// another goes into the piece of the word it replaces, so it keeps that word's look (an edit
// inside a word keeps the look of the word's run); new words go into the piece of the text they
// were typed after, else the one they were typed before; words typed between two kept objects
// have no piece and get a run of their own there.
(() => {
  "use strict";
  const { matchSequences } = window.OOXMLParts;

  // Words of letters and digits, and every other character on its own; ideographs and kana one by
  // one, as they are written without spaces between words.
  const SINGLE = /[\p{Script=Han}\p{Script=Hiragana}\p{Script=Katakana}]/u;
  const WORD = /[\p{L}\p{N}\p{M}]/u;

  // The row as words: each a key (its text and emphasis) and its characters, each character with
  // the piece it came from; a kept object is a word of its own.
  function words(row) {
    const result = [];
    let current = null;
    row.forEach((item, index) => {
      if (item.kept !== undefined) {
        current = null;
        result.push({ key: `\u0000${item.kept}`, kept: item.kept, piece: index, chars: [] });
        return;
      }
      const bold = Boolean(item.bold);
      const italic = Boolean(item.italic);
      for (const c of Array.from(item.text || "")) {
        const joins = WORD.test(c) && !SINGLE.test(c);
        if (!(joins && current && current.joins && current.bold === bold && current.italic === italic)) {
          current = { joins, bold, italic, chars: [] };
          result.push(current);
        }
        current.chars.push({ c, bold, italic, piece: index });
      }
    });
    for (const word of result) {
      if (word.kept === undefined) { word.key = `${word.chars.map((item) => item.c).join("")}\u0001${word.bold ? 1 : 0}${word.italic ? 1 : 0}`; }
    }
    return result;
  }

  // `pieces` as read and `shown` as the page has them, both rows of { text, bold, italic } or
  // { kept: index }. Gives, per piece, its characters now ({ c, bold, italic, own }), and the
  // loose stretches of new text with the kept pieces they stand after and before (-1 for none).
  function assignText(pieces, shown) {
    const before = words(pieces);
    const after = words(shown);
    const pairs = matchSequences(before.map((word) => word.key), after.map((word) => word.key));
    pairs.push([before.length, after.length]);
    const contents = pieces.map(() => []);
    const loose = [];
    let waiting = [];
    const give = (piece, chars) => {
      if (waiting.length) { contents[piece].push(...waiting); waiting = []; }
      contents[piece].push(...chars);
    };
    const fresh = (word) => word.chars.map((item) => ({ c: item.c, bold: item.bold, italic: item.italic, own: false }));
    let i = 0;
    let j = 0;
    for (const [oldIndex, newIndex] of pairs) {
      const replaced = before.slice(i, oldIndex).filter((word) => word.kept === undefined);
      const inserted = after.slice(j, newIndex).filter((word) => word.kept === undefined);
      if (inserted.length && replaced.length) {
        inserted.forEach((word, k) => give(replaced[Math.min(k, replaced.length - 1)].chars[0].piece, fresh(word)));
      } else if (inserted.length) {
        const previous = before[i - 1];
        const next = before[oldIndex];
        const chars = inserted.flatMap(fresh);
        if (previous && previous.kept === undefined) { give(previous.chars[previous.chars.length - 1].piece, chars); }
        else if (next && next.kept === undefined) { waiting = waiting.concat(chars); }
        else { loose.push({ chars, after: previous ? previous.piece : -1, before: next ? next.piece : -1 }); }
      }
      const matched = before[oldIndex];
      if (matched && matched.kept === undefined) {
        for (const item of matched.chars) { give(item.piece, [{ c: item.c, bold: item.bold, italic: item.italic, own: true }]); }
      }
      i = oldIndex + 1;
      j = newIndex + 1;
    }
    return { contents, loose };
  }

  // Whether a piece's characters are no longer exactly its own.
  const touched = (piece, content) =>
    piece.kept === undefined && (content.length !== Array.from(piece.text || "").length || content.some((item) => !item.own));

  // Characters in stretches of one emphasis, in order.
  function byEmphasis(chars) {
    const groups = [];
    for (const item of chars) {
      const last = groups[groups.length - 1];
      if (last && last.bold === item.bold && last.italic === item.italic) { last.chars.push(item); }
      else { groups.push({ bold: item.bold, italic: item.italic, chars: [item] }); }
    }
    return groups;
  }

  window.OOXMLRuns = { assignText, touched, byEmphasis };
})();
