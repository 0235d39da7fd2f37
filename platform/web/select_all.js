// Select All on a page of our own takes the document's text, never the page's own controls: the
// toolbar, the list of documents and the status line are no text to select (their style sheet
// makes them unselectable), and Ctrl+A with the keyboard on one of them selects the document's
// whole text, putting the keyboard in it, or nothing where the document is no one text. In a text
// field or the document's text, Ctrl+A selects within it, as anywhere. Every page with controls
// of its own beside a document serves it beside its own script.
(() => {
  "use strict";
  // A field that selects its own text: a text box, a text area, editable text.
  function selectsWithin(target) {
    if (!target) { return false; }
    if (target.isContentEditable || target.tagName === "TEXTAREA") { return true; }
    if (target.tagName !== "INPUT") { return false; }
    try { return target.selectionStart !== null; } catch (error) { return false; }
  }

  window.PageSelectAll = Object.freeze({
    // Ctrl+A reaching `win` (a window of the page or of its frame) outside a field calls
    // `selectDocument()`, which selects the document's text, or selects nothing when it is absent.
    keep(win, selectDocument = null) {
      win.addEventListener("keydown", (event) => {
        if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey || event.key.toLowerCase() !== "a") { return; }
        if (selectsWithin(event.target)) { return; }
        event.preventDefault();
        win.getSelection()?.removeAllRanges();
        if (selectDocument) { selectDocument(); }
      }, true);
    }
  });
})();
