// Keys typed while a page changes what it shows (another document opening, the one left being
// saved, a new one being made) wait for the one it shows next: none reaches the document being
// left or a button, and once the hold ends they are typed, in their order, where the keyboard is
// then. Every page showing documents typed into serves it beside its own script.
(() => {
  "use strict";
  // A hold is never meant to last more than a save and an opening; typing beyond this is dropped.
  const kMostKeys = 2000;
  let depth = 0;
  let keys = [];
  // Every key press the page was handed, held or not, as the application counts those it hands on.
  let keysTyped = 0;
  function countKey(event) {
    if (event.isTrusted) { keysTyped += 1; }
  }

  function catchKey(event) {
    if (!depth || !event.isTrusted) { return; }
    event.preventDefault();
    event.stopImmediatePropagation();
    if (event.type === "keydown" && !event.isComposing && keys.length < kMostKeys) {
      keys.push({ key: event.key, shiftKey: event.shiftKey, ctrlKey: event.ctrlKey, altKey: event.altKey,
        metaKey: event.metaKey });
    }
  }

  // Types `held` where `doc`'s keyboard is, as the key would have: the page's own handlers see it
  // first (Return moves down a sheet), then it writes what the key writes.
  function type(doc, held) {
    const target = doc.activeElement || doc.body;
    if (!target.dispatchEvent(new KeyboardEvent("keydown", { ...held, bubbles: true, cancelable: true }))) { return; }
    if (held.ctrlKey || held.altKey || held.metaKey) { return; }
    const field = target.tagName === "TEXTAREA" || target.tagName === "INPUT";
    if ([...held.key].length === 1) {
      doc.execCommand("insertText", false, held.key);
    } else if (held.key === "Enter" && (target.isContentEditable || target.tagName === "TEXTAREA")) {
      doc.execCommand(field ? "insertText" : "insertParagraph", false, "\n");
    } else if (held.key === "Backspace" && (field || target.isContentEditable)) {
      doc.execCommand("delete");
    } else if (held.key === "Delete" && (field || target.isContentEditable)) {
      doc.execCommand("forwardDelete");
    }
  }

  function hold() {
    if (depth++ === 0) { keys = []; }
  }

  function release(focusedDocument) {
    if (depth === 0 || --depth > 0) { return; }
    const typed = keys;
    keys = [];
    for (const held of typed) { type(focusedDocument(), held); }
  }

  window.HeldKeys = Object.freeze({
    // Keys reaching `win` (a window of the page or of its frame) are held while a hold lasts.
    watch(win) {
      win.addEventListener("keydown", countKey, true);
      for (const type of ["keydown", "keypress", "keyup"]) { win.addEventListener(type, catchKey, true); }
    },
    hold,
    // Ends one hold; once none is left, types the keys held into `focusedDocument()`, the
    // document whose element has the keyboard then.
    release,
    holding() { return depth > 0; },
    // The keys held so far, taken away (the hold goes on): a page left for a fresh one hands them
    // to it.
    take() {
      const taken = keys;
      keys = [];
      return taken;
    },
    // Keys a page left held, put before those held here since, while a hold lasts.
    carry(carried) {
      if (!depth || !Array.isArray(carried)) { return; }
      keys = carried.filter((held) => held && typeof held.key === "string").slice(0, kMostKeys).concat(keys).slice(0, kMostKeys);
    },
    // How many key presses the windows watched were handed so far.
    typed() { return keysTyped; },
    // A button that shows another document (New): its keys are held from the click, which is when
    // the user starts typing, until `step` has shown it; then the keyboard goes into it, where the
    // page's window.enterDocument() puts it while the page has the keyboard, and they are typed
    // there. Left on the button, they were lost, and a space pressed the button again.
    // A step that fails shows nothing new: its keys go where the keyboard is.
    async showing(step, focusedDocument = () => document) {
      hold();
      try {
        await step();
        if (document.hasFocus()) { window.enterDocument?.(); }
      } finally {
        release(focusedDocument);
      }
    }
  });
})();
