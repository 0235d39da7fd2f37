// The office tools' outer page: the library of ".docx", ".xlsx" or ".pptx" files, opening and
// exporting through the application's panels, and saving only over the version last read. The
// editor itself runs in the inner frame, which has no channel of its own.
(() => {
  "use strict";
  const BV = window.BV;
  HeldKeys.watch(window);
  const kinds = {
    word: { folder: "documents", extension: "docx" },
    // The spreadsheet also reads text tables and other programs' workbooks, made workbooks first.
    excel: { folder: "spreadsheet", extension: "xlsx", opens: ["xlsx", "csv", "tsv", "ods", "xls"] },
    powerpoint: { folder: "presentation", extension: "pptx" }
  };
  const kind = kinds[BV.kind] || kinds.word;
  const frame = document.getElementById("editor");
  const nameField = document.getElementById("nameField");
  const state = { files: [], current: null, saves: 0, drafts: 0, shown: 0, busy: null, saving: null, offered: [] };
  let editorReady = null;
  // Files shown so far (not the empty documents of a start or New).
  let filesShown = 0;

  function editor() { return frame.contentWindow && frame.contentWindow.Editor; }

  function loadFrame() {
    editorReady = new Promise((resolve) => {
      frame.addEventListener("load", () => resolve(), { once: true });
    });
    frame.addEventListener("load", () => {
      HeldKeys.watch(frame.contentWindow);
      PageSelectAll.keep(frame.contentWindow, selectDocumentText);
      saveOnCtrlS(frame.contentWindow);
    });
    frame.src = `office-apps/${kind.folder}/index.html?lang=${encodeURIComponent(BV.language())}`;
    return editorReady;
  }

  // Ctrl+S, in the editor's frame as in the page around it, presses Save.
  function saveOnCtrlS(win) {
    win.addEventListener("keydown", (event) => {
      if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey || event.key.toLowerCase() !== "s") { return; }
      event.preventDefault();
      if (!event.repeat) { document.getElementById("saveFile").click(); }
    });
  }
  saveOnCtrlS(window);

  // Ctrl+A on a control of the page or the editor selects the text of a document that is one text
  // (Word's), the keyboard in it; a workbook's or a presentation's, nothing.
  function selectDocumentText() {
    const current = editor();
    if (frame.inert || !current || !current.selectAllText) { return; }
    frame.focus();
    current.selectAllText();
  }
  PageSelectAll.keep(window, selectDocumentText);

  function withExtension(name) {
    const trimmed = name.trim().replace(/[\/\\:]/g, " ");
    if (!trimmed) { return `${BV.t("untitled")}.${kind.extension}`; }
    return trimmed.toLowerCase().endsWith(`.${kind.extension}`) ? trimmed : `${trimmed}.${kind.extension}`;
  }

  // A new document saved with no name typed takes the first of "Untitled", "Untitled 2", … that no
  // file of the library holds, as New Note names a note.
  function freeName() {
    const taken = new Set(state.files.map((file) => file.name.toLowerCase()));
    for (let n = 1; n < 10000; n++) {
      const name = withExtension(n === 1 ? BV.t("untitled") : `${BV.t("untitled")} ${n}`);
      if (!taken.has(name.toLowerCase())) { return name; }
    }
    return withExtension("");
  }

  const messageOf = (error) => (error && error.message ? error.message : String(error));
  // What a failure said, to stand before a sentence of the page: the page's own text follows a
  // change of language, the application's stays as given.
  const causeOf = (error) => (error && error.said && !error.said.before ? { key: error.said.key, values: error.said.values } : messageOf(error));

  // What the footer says about the document shown: nothing for one just opened, "Not saved yet"
  // from the first edit until its file is written, "Saved" once it is, and failures in red.
  // Sentences of the page's own follow a change of language; the application's are shown as given.
  // A document from outside the library keeps saying where a save puts it, edited or not.
  const saveState = {
    opened() { BV.status(""); },
    edited() {
      const shown = state.current;
      if (shown && !shown.inLibrary && shown.folder) {
        BV.say("restoredOutside", { name: withExtension(nameField.value || shown.name), folder: shown.folder });
      } else {
        BV.say("unsaved");
      }
    },
    written() { BV.say("saved"); },
    failed(error) {
      if (error && error.said) { BV.say(error.said.key, error.said.values, true, error.said.before); return; }
      BV.status(messageOf(error), true);
    }
  };
  // A failure the page says in a sentence of its own, after the application's `before` if any.
  function pageError(key, values, before) {
    const error = new Error(BV.followedBy(before, BV.format(key, values)));
    error.said = { key, values, before };
    return error;
  }

  async function listFiles() {
    const list = await BV.post({ type: "office.list", kind: BV.kind });
    list.sort((a, b) => a.name.localeCompare(b.name));
    state.files = list;
    renderFiles();
    return list;
  }

  // The library follows its folder: the application tells the page when files come, go or
  // change there (another program, a copy in the file manager), and the page lists it again
  // when it is shown. Changes during a listing list once more after it.
  const relisting = { running: null, again: false };
  async function relist() {
    if (relisting.running) { relisting.again = true; return relisting.running; }
    relisting.running = (async () => {
      do {
        relisting.again = false;
        await listFiles().catch(() => {});
      } while (relisting.again);
    })();
    try { await relisting.running; } finally { relisting.running = null; }
  }
  BV.libraryChanged = () => relist();
  document.addEventListener("visibilitychange", () => { if (document.visibilityState === "visible") { relist(); } });

  function renderFiles() {
    const list = state.files;
    const items = document.getElementById("documents");
    items.textContent = "";
    if (!list.length) {
      const empty = document.createElement("li");
      empty.className = "empty";
      empty.textContent = BV.t("empty");
      items.append(empty);
    }
    for (const file of list) {
      const entry = document.createElement("li");
      entry.textContent = file.name;
      entry.tabIndex = 0;
      entry.classList.toggle("current", Boolean(state.current && state.current.inLibrary && state.current.name === file.name));
      // Another program's spreadsheet put in the folder opens as Open… opens it: made a workbook,
      // which a save puts into the library beside it.
      const open = () => (file.imported ? openImported(file.name) : openLibraryFile(file.name)).catch(saveState.failed);
      entry.addEventListener("click", open);
      entry.addEventListener("keydown", (event) => { if (event.key === "Enter") { open(); } });
      items.append(entry);
    }
  }

  // Why the editor refused a file, as the key of a sentence of the page's.
  const refusal = (error) => ({ doctype: "doctype", climbing: "climbing" }[error && error.code] || "notOffice");

  // `parts` stand in for those of the package (a draft's edits over its library file). A file the
  // editor refuses shows nothing of itself: the document shown stays as it was, to be worked on
  // and saved as before, and the footer says why the file was not opened. `shown` is what the
  // page will say is shown once it is (state.current's next value): its drafts are made over
  // that file, never over the one shown before.
  async function show(bytes, parts, shown = null) {
    await editorReady;
    try {
      await withEditor(async () => { await editor().load(bytes, parts || null); editorFile = fileOf(shown); });
      state.shown += 1;
      if (bytes) { filesShown += 1; }
      return true;
    } catch (error) {
      state.lastError = String(error && error.message || error);
      // Named, as the file handed in may not be the one the page showed before.
      BV.say(refusal(error), null, true, shown && shown.name ? { key: "refusedFile", values: { name: shown.name } } : null);
      return false;
    }
  }

  // Another document takes the place of the one shown, which is saved first. A save that is
  // refused (its file changed on disk, its name taken, a full disk) keeps the edits in a draft,
  // so the user goes on all the same and the draft is offered in the banner as at a start: one
  // over a file that changed since with Export a Copy… and Discard. Only edits that no draft could
  // hold keep their document shown. Until the other document is shown, nothing typed reaches the
  // one being left: the editor and the name field take no keys meanwhile.
  //
  // One change at a time, in the order asked for: a draft restored while a file handed from
  // outside is still opening is shown after that file, never under it.
  //
  // `next` names what `step` shows ({ name } of a library file, { newFile: true }): once the one
  // left is saved, a page whose renderer still holds much of a large document is made anew for it.
  let switches = Promise.resolve();
  let switchesAsked = 0;
  function switchDocument(step, next = null) {
    if (switchesAsked++ === 0) { holdKeys(true); }
    const run = switches.then(() => switchNow(step, next));
    switches = run.catch(() => {});
    return run;
  }
  async function switchNow(step, next) {
    let left = false;
    try {
      try {
        await save();
      } catch (error) {
        if (!error.kept) { throw error; }
        left = true;
      }
      // This page ends: nothing more is shown or typed here.
      if (await leftForFreshPage(next)) { await new Promise(() => {}); }
      const record = draft;
      const shown = state.shown;
      forgetDraft();
      await step();
      // Nothing else was shown (a refused file): the document shown keeps its draft.
      if (state.shown === shown) { draft = record; }
    } finally {
      if (--switchesAsked === 0) { holdKeys(false); }
    }
    // The other document takes keys while the drafts are read for the offer.
    if (left) { await offerDrafts(); }
  }

  // The application makes the page anew, in a renderer of its own, when the one it runs in holds
  // far more than at its start (a large document was shown): the new page opens `next`, and types
  // the keys held here first. Drafts kept of the document left are offered there, as at a start.
  // Only a page that has shown a file asks: the start's empty document holds nothing large.
  async function leftForFreshPage(next) {
    if (!next || !filesShown) { return false; }
    const asked = await BV.post({ type: "office.freshPage", kind: BV.kind }).catch(() => null);
    if (!asked || !asked.fresh) { return false; }
    const keys = HeldKeys.take();
    try {
      await BV.post({ type: "office.toFreshPage", kind: BV.kind, open: next, keys });
      return true;
    } catch (error) {
      HeldKeys.carry(keys);
      return false;
    }
  }

  // While the page changes documents no key reaches the one shown: the editor and the name field
  // take none, and whichever had the keyboard lets it go. The keys typed meanwhile are held, and
  // typed into the document shown next, where its keyboard goes as the change ends.
  let typedAfterRestore = null;
  let typingAgain = false;
  function holdKeys(held) {
    frame.inert = held;
    nameField.readOnly = held;
    if (held) {
      HeldKeys.hold();
      frame.contentWindow?.document.activeElement?.blur();
      document.activeElement?.blur();
    } else {
      // Before the keys held meanwhile, which were typed after them.
      const replay = typedAfterRestore;
      typedAfterRestore = null;
      if (replay && editor() && editor().typeAgain) {
        frame.focus();
        // Restored edits, not typing: they go to a draft at once and wait for Save as the rest.
        typingAgain = true;
        try { editor().typeAgain(replay.caret, replay.keys); } finally { typingAgain = false; }
        keepDraft(editsNow).catch((error) => { saveState.failed(pageError("onlyHere", {}, causeOf(error))); });
      }
      enterDocument();
      HeldKeys.release(focusedDocument);
    }
  }
  const focusedDocument = () => (document.activeElement === frame ? frame.contentDocument : document);

  // The keyboard in the document where the user left it (the caret, the cell, the text box), or
  // at its start: as the page gets the keyboard in any way but Tab or a click, and as another
  // document is shown. A button of the toolbar gets it only from Tab or a click.
  let enterAfterHold = false;
  function enterDocument() {
    if (frame.inert || !editor()) { return; }
    // Still in the document (a hand-back that comes late, after the user's click and first keys):
    // its caret is where the user's keys put it, newer than the one noted.
    const inner = frame.contentDocument;
    const stillIn = document.activeElement === frame && inner?.activeElement != null &&
                    inner.activeElement !== inner.body;
    frame.focus();
    if (!stillIn) { editor().returnToText(); }
  }
  window.enterDocument = () => {
    if (HeldKeys.holding()) { enterAfterHold = true; return; }
    enterDocument();
  };

  // `fresh`: whether the page may be made anew for it (not for a file handed over, whose bytes the
  // page holds already as it asks).
  function openLibraryFile(name, fresh = true) {
    return switchDocument(async () => {
      const read = await BV.post({ type: "office.read", kind: BV.kind, name });
      const shown = { name, version: read.version, inLibrary: true };
      if (await show(BV.base64ToBytes(read.base64), null, shown)) {
        state.current = shown;
        nameField.value = name;
        saveState.opened();
      }
      await listFiles();
    }, fresh ? { name } : null);
  }

  async function openImported(name) {
    await BV.openExternal(await BV.post({ type: "office.import", kind: BV.kind, name }));
  }

  function newFile() {
    return switchDocument(async () => {
      state.current = null;
      nameField.value = "";
      await show(null);
      saveState.opened();
      await listFiles();
    }, { newFile: true });
  }

  // ---- Drafts ----------------------------------------------------------------------------------
  // Edits that no file holds yet are kept in the tool's drafts, so a crash or a kill loses at most
  // a moment of typing: those made over a file (of the library, or opened from outside it) a
  // moment after typing pauses, those of a new document once typing pauses for longer, also while
  // a save runs; those a save writes, from the moment the save has made its package until the
  // file holds it; and those of a file whose write failed. The next start of the page offers them
  // back. A draft goes once its file holds every edit in it.
  //
  // A draft over a file holds only the parts its edits changed ("parts"), over the version of the
  // file they were made to ("version"; "outside" names a file from outside the library by the
  // token the application gave it): it is written in moments whatever the file's size, as the
  // rest of the package is the file's. Any other draft, and one of a library file that no longer
  // holds what the edits were made to (a save refused as changed on disk), holds the whole package
  // ("base64"). While a save writes a package, drafts name it ("package", written as "target" in
  // the library) and say whether they hold edits beyond it ("beyond").
  const draftRecord = () => ({ id: null, version: null, whole: false });
  let draft = draftRecord();
  // The file the editor's package was read from or last saved as, which its changes are made over
  // ({ over: the library name or the outside token, version }), set in the editor's own steps, so
  // a draft's changes and the version they are over are taken together.
  let editorFile = null;
  const fileOf = (current) => (current && current.version && (current.inLibrary || current.outside)
    ? { over: current.inLibrary ? { name: current.name } : { outside: current.outside }, version: current.version } : null);

  // One step at a time over the editor's package: edits are never written into it by two steps at
  // once (a save holds it only until its edits are in; its package is then made aside).
  let editorSteps = Promise.resolve();
  function withEditor(step) {
    const run = editorSteps.then(step);
    editorSteps = run.catch(() => {});
    return run;
  }
  // Drafts land in the order they were asked for, each made as the editor stands when its turn
  // comes, so an older draft never lands over a newer one.
  let draftSteps = Promise.resolve();
  function inDraftOrder(step) {
    const run = draftSteps.then(step);
    draftSteps = run.catch(() => {});
    return run;
  }

  // The content version a file holding exactly `bytes` has ("sha256:" and the digest in hex).
  async function contentVersion(bytes) {
    const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
    return "sha256:" + Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join("");
  }
  const encodeParts = (parts) => Object.fromEntries(Object.entries(parts).map(([name, bytes]) => [name, BV.bytesToBase64(bytes)]));
  const decodeParts = (parts) => Object.fromEntries(Object.entries(parts).map(([name, text]) => [name, BV.base64ToBytes(String(text))]));
  // Whether the edits shown can be kept as parts over the file they were made to: a library file,
  // or a file opened from outside the library.
  const overItsFile = () => Boolean(state.current && state.current.version && (state.current.inLibrary || state.current.outside) && !draft.whole);
  // Whether the library file `name` holds `version` (read as given: a content version is checked
  // against the bytes).
  const fileHolds = (name, version) =>
    BV.post({ type: "office.verify", kind: BV.kind, name, version }).then(() => true, () => false);
  // The same for a file opened from outside the library, named by its token.
  const outsideHolds = (outside, version) =>
    BV.post({ type: "office.outside.verify", kind: BV.kind, outside, version }).then(() => true, () => false);

  // What a draft of the document shown says of it besides its edits.
  function draftHeader() {
    const shown = state.current ? state.current.name : withExtension(nameField.value || "");
    const header = {
      format: "brimvale.officeDraft", title: shown, name: shown, fieldName: nameField.value,
      inLibrary: Boolean(state.current && state.current.inLibrary), version: (state.current && state.current.version) || null
    };
    if (state.current && state.current.outside) {
      header.outside = state.current.outside;
      header.folder = state.current.folder || null;
    }
    return header;
  }

  // Keeps what `make` gives ({ parts } or { base64 }) as the draft of the document shown, in its
  // turn. A draft made while a save runs holds edits beyond the package being written when the
  // editor changed since that package was made. Throws when the draft could not be written.
  function keepDraft(make) {
    const record = draft;
    return inDraftOrder(async () => {
      const current = editor();
      // Another document is shown: its drafts are its own.
      if (record !== draft || !current) { return; }
      const saving = state.saving;
      const beyond = current.dirty;
      const header = draftHeader();
      const { typed, ...made } = await make(current);
      const kept = { ...header, modified: BV.now() };
      if (typed) {
        kept.keys = typed.keys;
        if (typed.caret) { kept.caret = typed.caret; }
      }
      if (saving) { Object.assign(kept, { package: saving.package, target: saving.target, beyond }); }
      if (!record.id) { record.id = BV.newId(); }
      const meta = { title: header.title, modified: kept.modified };
      const write = (document) => {
        const body = { type: "store.write", kind: BV.kind, id: record.id, document: JSON.stringify(document), meta };
        if (record.version) { body.version = record.version; }
        if (typed) { body.keys = typed.keys; }
        return BV.post(body);
      };
      if (made.over) {
        // Only the bytes the edits changed go to the application, which makes each part whole from
        // the file's version as it read or wrote it; one it does not hold gets the parts whole.
        const edits = Object.fromEntries(Object.entries(made.over.edits).map(([name, edit]) =>
          [name, { ...(edit.at === undefined ? {} : { at: edit.at, remove: edit.remove, base: edit.base }), base64: BV.bytesToBase64(edit.bytes) }]));
        const body = { type: "office.draft", kind: BV.kind, id: record.id, document: JSON.stringify(kept), meta,
          over: made.over.file.over, fileVersion: made.over.file.version, parts: edits };
        if (record.version) { body.version = record.version; }
        if (typed) { body.keys = typed.keys; }
        record.version = await BV.post(body).catch(() => write({ ...kept, parts: encodeParts(made.over.parts) }));
      } else {
        record.version = await write({ ...kept, ...made });
      }
      state.drafts += 1;
    });
  }

  // The editor's edits as they stand: the parts changed over its file, or the whole package.
  async function editsNow(current) {
    if (overItsFile()) {
      let typed = null;
      const over = await withEditor(async () => {
        typed = typedNow(current);
        const changes = await current.draftChanges();
        if (!changes) { return null; }
        // Not spread: the parts whole are made only when asked for.
        if (editorFile) { changes.file = editorFile; return changes; }
        return { parts: encodeParts(changes.parts) };
      });
      if (over) { return over.file ? { over, typed } : { ...over, typed }; }
    }
    let typed = null;
    const bytes = await withEditor(() => { typed = typedNow(current); return current.save(); });
    // The package is made, but no file holds it: the document stays unsaved.
    current.dirty = true;
    return { package: await contentVersion(bytes), base64: await BV.bytesToBase64Yielding(bytes), typed };
  }

  // How many keys the page was handed since the application began counting them with it
  // ("office.keys"), and where the editor's caret stands, read as the editor's edits are read for
  // a draft: the application keeps the keys it hands the page beyond the draft that holds them,
  // and a restore types them again there.
  let typedFrom = null;
  function typedNow(current) {
    if (typedFrom === null) { return null; }
    const inText = document.activeElement === frame && current.caretPlace ? current.caretPlace() : null;
    return { keys: HeldKeys.typed() - typedFrom, caret: inText };
  }
  function beginCountingKeys() {
    typedFrom = HeldKeys.typed();
    return BV.post({ type: "office.keys", kind: BV.kind }).catch(() => { typedFrom = null; });
  }

  // Another document is shown: a draft left of the last one stays on disk for the next start, and
  // keys from now on are no longer those typed after the last one's save.
  function forgetDraft() {
    draft = draftRecord();
    if (BV.kind === "word") { BV.post({ type: "office.draftLeft", kind: BV.kind }).catch(() => {}); }
  }

  // A save's file holds every edit: its draft goes. In Word the application keeps the keys typed
  // after it (beyond those the page was handed so far) in a draft of no edits over that file,
  // once one of them changes the text, so a kill before they reach a draft of the page's leaves
  // them to be typed again at the next start, where the caret stands now.
  function keysAfterSave(current) {
    const typed = BV.kind === "word" ? typedNow(current) : null;
    if (!typed || !typed.caret) { return null; }
    const kept = { ...draftHeader(), modified: BV.now(), keys: typed.keys, caret: typed.caret, afterSave: true, parts: {} };
    return { keys: typed.keys, document: JSON.stringify(kept), meta: { title: kept.title, modified: kept.modified } };
  }

  function dropDraft(afterSave = null) {
    const record = draft;
    return inDraftOrder(async () => {
      if (!record.id) { return; }
      const body = { type: "store.delete", kind: BV.kind, id: record.id, version: record.version || "" };
      if (afterSave) { body.afterSave = afterSave; }
      record.id = null;
      record.version = null;
      await BV.post(body).catch(() => {});
    });
  }

  const banner = document.getElementById("draftBanner");
  function offerNextDraft() {
    const next = state.offered[0];
    banner.hidden = !next;
    if (!next) { return; }
    const when = next.modified ? new Date(next.modified).toLocaleString(BV.language()) : "";
    const key = next.gone ? "draftGone" : next.stale ? "draftStale" : next.folder ? "draftKeptOutside" : "draftKept";
    document.getElementById("draftText").textContent = BV.format(key, { name: next.title || BV.t("untitled"), time: when, folder: next.folder || "" });
    document.getElementById("draftRestore").hidden = Boolean(next.stale);
    document.getElementById("draftExport").hidden = !next.stale;
  }

  // What a kept draft is now: "held" when the library file a save was writing holds its package
  // and the draft has nothing beyond it (a kill came after the file was written, before the draft
  // went); "stale" when it holds parts over a file that has changed since (they cannot be put into
  // it); else "offered", with `over` the file its parts go over.
  async function judgeDraft(read) {
    const kept = JSON.parse(read.document);
    if (!kept || typeof kept.name !== "string") { return { kept, now: "offered" }; }
    const target = typeof kept.target === "string" ? kept.target : kept.inLibrary ? kept.name : null;
    if (typeof kept.package === "string" && target && await fileHolds(target, kept.package)) {
      if (!kept.beyond) { return { kept, now: "held" }; }
      return { kept, now: "offered", over: { name: target, version: kept.package, inLibrary: true } };
    }
    if (!kept.parts) {
      // The whole package of a library file's edits (kept since a save of it was refused): once
      // that file no longer holds what the edits were made to, saving them would be refused again.
      if (kept.inLibrary && typeof kept.version === "string" && !(await fileHolds(kept.name, kept.version))) {
        return { kept, now: "stale" };
      }
      return { kept, now: "offered" };
    }
    if (typeof kept.version === "string") {
      if (kept.inLibrary && await fileHolds(kept.name, kept.version)) {
        return { kept, now: "offered", over: { name: kept.name, version: kept.version, inLibrary: true } };
      }
      if (!kept.inLibrary && typeof kept.outside === "string" && await outsideHolds(kept.outside, kept.version)) {
        return { kept, now: "offered", over: { outside: kept.outside, version: kept.version } };
      }
    }
    return { kept, now: "stale" };
  }

  // A draft of no edits over a saved file, kept for the keys typed after the save: with none of
  // them left to type again, it holds nothing.
  const keysOnly = (kept) => Boolean(kept) && kept.afterSave === true;

  // Drafts whose file holds their edits go without a word; the others are offered, newest first.
  async function offerDrafts() {
    const drafts = await BV.post({ type: "store.list", kind: BV.kind });
    drafts.sort((a, b) => String(b.modified || "").localeCompare(String(a.modified || "")));
    const offered = [];
    // A draft's library file that is no longer there is said to be gone, not changed.
    const inLibrary = drafts.length ? new Set((await BV.post({ type: "office.list", kind: BV.kind })).map((file) => file.name)) : new Set();
    for (const entry of drafts) {
      // The document shown keeps its own draft.
      if (entry.id === draft.id) { continue; }
      const read = await BV.post({ type: "store.read", kind: BV.kind, id: entry.id }).catch(() => undefined);
      if (read === null) { continue; }
      const judged = read ? await judgeDraft(read).catch(() => ({ now: "offered" })) : { now: "offered" };
      if (judged.now === "held" || (read && keysOnly(judged.kept) && !(Array.isArray(read.typedAfter) && read.typedAfter.length))) {
        await BV.post({ type: "store.delete", kind: BV.kind, id: entry.id, version: read.version }).catch(() => {});
        continue;
      }
      const folder = judged.kept && !judged.kept.inLibrary && typeof judged.kept.folder === "string" ? judged.kept.folder : null;
      const gone = judged.now === "stale" && Boolean(judged.kept && judged.kept.inLibrary) && !inLibrary.has(judged.kept.name);
      offered.push({ ...entry, stale: judged.now === "stale", gone, folder });
    }
    state.offered = offered;
    offerNextDraft();
  }

  async function restoreDraft() {
    const entry = state.offered[0];
    if (!entry || entry.stale) { return; }
    state.offered.shift();
    offerNextDraft();
    let restored = null;
    await switchDocument(async () => { restored = await restoreKept(entry); });
    if (restored) { await restored(); }
  }

  // Shows the kept draft of `entry`; gives what remains to be done once the page takes keys
  // again, if anything.
  async function restoreKept(entry) {
    const read = await BV.post({ type: "store.read", kind: BV.kind, id: entry.id });
    if (!read) { return; }
    const { kept, now, over } = await judgeDraft(read);
    // A save stopped after its file was written but before its draft went: the file holds the edits.
    if (now === "held") {
      await BV.post({ type: "store.delete", kind: BV.kind, id: entry.id, version: read.version }).catch(() => {});
      return () => openLibraryFile(kept.target || kept.name);
    }
    const offerStale = () => {
      state.offered.unshift({ ...entry, stale: true });
      offerNextDraft();
    };
    // The file changed between the offer and now: the draft stays, said so.
    if (now === "stale") { offerStale(); return; }
    const whole = Boolean(kept) && typeof kept.base64 === "string";
    if (!kept || kept.format !== "brimvale.officeDraft" || !(whole || (over && kept.parts && typeof kept.parts === "object"))) {
      throw pageError("unreadable");
    }
    let bytes;
    let parts = null;
    let shown;
    if (whole) {
      bytes = BV.base64ToBytes(kept.base64);
      shown = kept.inLibrary ? { name: kept.name, version: kept.version, inLibrary: true }
        : kept.name && kept.fieldName !== "" ? { name: kept.name, inLibrary: false, sourceToken: null, folder: kept.folder || null } : null;
    } else if (over.inLibrary) {
      const file = await BV.post({ type: "office.read", kind: BV.kind, name: over.name });
      bytes = BV.base64ToBytes(file.base64);
      parts = decodeParts(kept.parts);
      shown = { name: over.name, version: over.version, inLibrary: true };
    } else {
      const file = await BV.post({ type: "office.outside.read", kind: BV.kind, outside: over.outside });
      if (file.version !== over.version) { offerStale(); return; }
      bytes = BV.base64ToBytes(file.base64);
      parts = decodeParts(kept.parts);
      shown = { name: file.name, inLibrary: false, sourceToken: file.sourceToken || null, outside: file.outside, folder: file.folder, version: file.version };
    }
    // A whole package shown is followed from itself: no file holds what it was read from.
    if (await show(bytes, parts, whole ? null : shown)) {
      state.current = shown;
      nameField.value = kept.fieldName || (shown && shown.inLibrary ? shown.name : "");
    } else {
      // Offered again, so that it can be discarded.
      state.offered.unshift(entry);
      offerNextDraft();
      return;
    }
    // The restored edits are what the draft keeps until a file holds them; a whole package shown
    // is followed from itself, not from the library file, so its drafts stay whole.
    draft.id = entry.id;
    draft.version = read.version;
    draft.whole = whole;
    editor().dirty = true;
    // Keys the application had handed the page beyond the draft when the last run ended: typed
    // again where the caret stood, once the document takes keys.
    if (Array.isArray(read.typedAfter) && read.typedAfter.length && kept.caret) {
      typedAfterRestore = { caret: kept.caret, keys: read.typedAfter };
    }
    // Edits to a file from outside the library go into the library when saved: said here, where
    // the user sees them back.
    saveState.edited();
    await listFiles();
  }

  async function discardDraft() {
    const entry = state.offered.shift();
    offerNextDraft();
    if (entry) { await BV.post({ type: "store.delete", kind: BV.kind, id: entry.id, version: entry.fileVersion }); }
  }

  // The edits of a draft that can no longer be put into its file, written as a new file where the
  // user chooses: its whole package, or its parts over the file as it is now (over a new document
  // when the file is gone). The draft stays until it is discarded.
  async function exportDraft() {
    const entry = state.offered[0];
    if (!entry) { return; }
    const read = await BV.post({ type: "store.read", kind: BV.kind, id: entry.id });
    const kept = read ? JSON.parse(read.document) : null;
    let bytes;
    if (kept && typeof kept.base64 === "string") {
      bytes = BV.base64ToBytes(kept.base64);
    } else if (kept && kept.parts && typeof kept.parts === "object") {
      const now = kept.inLibrary
        ? await BV.post({ type: "office.read", kind: BV.kind, name: kept.name }).catch(() => null)
        : typeof kept.outside === "string" ? await BV.post({ type: "office.outside.read", kind: BV.kind, outside: kept.outside }).catch(() => null) : null;
      await editorReady;
      try {
        bytes = await frame.contentWindow.OOXML.compose(BV.kind, now ? BV.base64ToBytes(now.base64) : null, decodeParts(kept.parts));
      } catch (error) {
        throw pageError("unreadable");
      }
    } else {
      throw pageError("unreadable");
    }
    const stem = String(kept.name || BV.t("untitled")).replace(/\.[^.]*$/, "");
    const saved = await askInADialog({ type: "file.save", name: `${BV.format("draftCopyName", { name: stem })}.${kind.extension}`,
      extension: kind.extension, base64: await BV.bytesToBase64Yielding(bytes), newFileOnly: true });
    if (saved) { BV.say("draftExported", { name: saved.name }); }
  }

  // A package goes to the application a slice at a time before the message that writes it, so the
  // draft of a key typed meanwhile is not held behind one message of the whole package (the
  // channel hands messages over one after another): it passes between two slices. Gives the id
  // "office.write" names the package by.
  async function uploadPackage(base64) {
    const id = BV.newId();
    const slice = 1 << 20;
    let at = 0;
    do {
      await BV.post({ type: "office.upload", kind: BV.kind, upload: id, text: base64.slice(at, at + slice) });
      at += slice;
    } while (at < base64.length);
    return id;
  }

  // Writes the editor's file into the library: over the version read, or as a new file that
  // never replaces another. Until the file holds the edits their draft does; a write that fails
  // keeps them there, and its sentence says whether a draft could be kept at all.
  async function save() {
    if (state.busy) { await state.busy.catch(() => {}); }
    const current = editor();
    if (!current || !current.dirty) { return; }
    let drafted = false;
    const typedBefore = lastInput;
    const from = state.current;
    const job = (async () => {
      const overFile = overItsFile();
      const undrafted = lastInput > inputDrafted;
      inputKept = lastInput;
      inputDrafted = lastInput;
      BV.say("saving");
      // Making the package takes seconds on a large document, and its own draft comes after it:
      // the edits over the file, drafted in moments, are on disk first, so a kill meanwhile loses
      // none of what the save holds (keys typed since are kept beyond this draft).
      if (overFile && undrafted) { await keepDraft(editsNow).catch(() => {}); }
      // The editor is held only while the edits go into the package; a draft of a key typed while
      // the package is made goes on meanwhile.
      let typedAtBegin = null;
      const begun = await withEditor(() => { typedAtBegin = typedNow(current); return current.beginSave(); });
      const made = { bytes: await begun.bytes, mark: begun.mark, parts: overFile ? begun.parts : null };
      const inLibrary = Boolean(state.current && state.current.inLibrary);
      const unnamed = !inLibrary && !nameField.value.trim() && !(state.current && state.current.name);
      if (unnamed) { await listFiles().catch(() => {}); }
      let name = unnamed ? freeName() : inLibrary ? state.current.name : withExtension(nameField.value || (state.current && state.current.name) || "");
      const base64 = await BV.bytesToBase64Yielding(made.bytes);
      // From here on, drafts name the package being written, so a kill once the file holds it
      // leaves a draft the next start knows to be done with, or to hold what was typed since.
      state.saving = { package: await contentVersion(made.bytes), target: name };
      // Made in its turn, after any draft of keys typed meanwhile, and holding those keys too.
      // Over its file, the edits in the package go as a key's do (the bytes they changed).
      const ofThePackage = async (now) => (now.dirty || (made.parts && overItsFile()) ? editsNow(now)
        : { ...(made.parts ? { parts: encodeParts(made.parts) } : { base64 }), typed: typedAtBegin });
      drafted = await keepDraft(ofThePackage).then(() => true, () => false);
      let written;
      for (;;) {
        const body = { type: "office.write", kind: BV.kind, name, upload: await uploadPackage(base64) };
        if (inLibrary && state.current.version) { body.version = state.current.version; }
        written = await BV.post(body);
        if (!written.collision) { break; }
        // The file that holds the name is listed, whoever put it there.
        await listFiles().catch(() => {});
        // A name the page chose gives way to the next free one; one the user typed is theirs to change.
        if (!unnamed || freeName() === name) { throw pageError("nameTaken", { name }); }
        name = freeName();
        state.saving.target = name;
      }
      state.current = { name: written.name, version: written.version, inLibrary: true };
      state.saving = null;
      nameField.value = written.name;
      state.saves += 1;
      // Edits from now on are changes over this file.
      await withEditor(() => { current.settle(made.mark); editorFile = fileOf(state.current); });
      draft.whole = false;
      // What was typed while the file was written is in no file yet: its draft is now one over
      // this file. Without it, the draft goes.
      if (current.dirty) { await keepDraft(editsNow).catch(() => {}); } else { await dropDraft(keysAfterSave(current)); }
      if (from && !from.inLibrary && from.folder) {
        BV.say("savedIntoLibrary", { name: written.name, folder: from.folder });
      } else {
        saveState.written();
      }
      await listFiles();
    })();
    state.busy = job;
    try {
      await job;
    } catch (error) {
      state.saving = null;
      current.dirty = true;
      // A library file changed or gone since it was read no longer holds what the edits were made
      // to: their drafts hold the whole package from now on.
      if (overItsFile() && state.current.inLibrary && !(await fileHolds(state.current.name, state.current.version))) {
        draft.whole = true;
        drafted = false;
      }
      // What was typed while the save ran may be in no draft yet.
      if (!drafted || lastInput > typedBefore) { drafted = await keepDraft(editsNow).then(() => true, () => false); }
      const failure = pageError(drafted ? "draftHolds" : "noDraftEither", {}, causeOf(error));
      failure.kept = drafted;
      saveState.failed(failure);
      throw failure;
    } finally {
      state.busy = null;
    }
  }
  BV.flush = save;

  // Once typing pauses: a file of the library is written, as leaving the page would write it; a
  // draft of the edits lands sooner, at the first short pause when it holds only the parts
  // changed over a file (it takes moments whatever the file's size), once typing pauses for longer
  // when it holds the whole package; drafts go on landing while a save runs. Only typing since the
  // last time starts them (not changes the program makes), so a refused write is tried again only
  // after more typing.
  // Tests may lengthen them, to save only when they ask.
  BV.pauses = { typing: 2000, draft: 100 };
  let lastInput = 0;
  let inputKept = 0;
  let inputDrafted = 0;
  let drafting = false;
  frame.addEventListener("load", () => {
    frame.contentWindow.addEventListener("input", () => {
      if (typingAgain) { return; }
      lastInput = Date.now();
      // The draft starts as the pause ends, not at the next look of the timer below.
      setTimeout(atAPause, BV.pauses.draft + 1);
    }, true);
    // After the editor's own listeners, which mark it changed.
    frame.contentWindow.addEventListener("input", () => { if (editor() && editor().dirty) { saveState.edited(); } });
  });
  function keepDraftAtAPause() {
    inputDrafted = lastInput;
    drafting = true;
    keepDraft(editsNow)
      .catch((error) => { saveState.failed(pageError("onlyHere", {}, causeOf(error))); })
      // Keys typed while it was made are due at once.
      .finally(() => { drafting = false; atAPause(); });
  }
  function atAPause() {
    const current = editor();
    if (!current || !current.dirty) { return; }
    const paused = Date.now() - lastInput;
    if (!state.busy && lastInput > inputKept && paused >= BV.pauses.typing && state.current && state.current.inLibrary) {
      save().catch(() => {});
      return;
    }
    if (!drafting && lastInput > inputDrafted && paused >= (overItsFile() ? BV.pauses.draft : BV.pauses.typing)) {
      keepDraftAtAPause();
    }
  }
  setInterval(atAPause, 100);

  // A message the application answers with a dialog of its own. As it opens, the editing inside
  // the document's cell ends, as a spreadsheet's does when its window shows a dialog: the keyboard
  // comes back to the cell selected whole, and the next key replaces what it holds, never joins it.
  function askInADialog(body) {
    editor()?.endEditing?.();
    return BV.post(body);
  }

  async function exportCopy() {
    const current = editor();
    // Making the package is no save: edits no file holds stay unsaved.
    const bytes = await withEditor(async () => {
      const changed = current.dirty;
      try { return await current.save(); } finally { current.dirty = current.dirty || changed; }
    });
    const body = { type: "file.save", name: nameField.value || (state.current && state.current.name) || BV.t("untitled"),
      extension: kind.extension, base64: await BV.bytesToBase64Yielding(bytes) };
    if (state.current && state.current.inLibrary) { body.activeFile = state.current.name; }
    if (state.current && state.current.sourceToken) { body.protectedSourceToken = state.current.sourceToken; }
    try {
      const saved = await askInADialog(body);
      if (saved) { BV.say("copyExported", { name: saved.name }); }
    } catch (error) {
      saveState.failed(error);
    }
  }

  async function openFromDisk() {
    try {
      const file = await askInADialog({ type: "file.open", extensions: kind.opens || [kind.extension] });
      if (file) { await BV.openExternal(file); }
    } catch (error) {
      saveState.failed(error);
    }
  }

  // Moves the library file shown to the Trash. One that another program wrote since it was read
  // goes as it is now (the Trash can give it back); edits no file holds stay in a draft, offered
  // as one whose file is gone.
  async function deleteFile() {
    if (!state.current || !state.current.inLibrary) { return; }
    const { name, version } = state.current;
    // Asked first, on Cancel: a key typed ahead moves nothing.
    if (!(await BV.post({ type: "file.confirmDelete", text: BV.t("confirmDelete") }))) { return; }
    if (state.current?.name !== name) { return; }
    holdKeys(true);
    try {
      let now = version;
      if (!(await fileHolds(name, version))) {
        const listed = (await listFiles()).find((file) => file.name === name);
        now = listed ? listed.version : null;
      }
      if (now) { await BV.post({ type: "office.delete", kind: BV.kind, name, version: now }); }
      const current = editor();
      const kept = Boolean(current && current.dirty);
      if (kept) {
        // Their file is gone: the edits are kept whole.
        draft.whole = true;
        await keepDraft(editsNow);
      }
      forgetDraft();
      state.current = null;
      nameField.value = "";
      await show(null);
      saveState.opened();
      await listFiles();
      if (kept) { await offerDrafts(); }
    } catch (error) {
      saveState.failed(error);
    } finally {
      holdKeys(false);
    }
  }

  BV.openExternal = async (file) => {
    if (file.inLibrary) { await openLibraryFile(file.name, false); return; }
    await switchDocument(async () => {
      // Its token and version let drafts of its changed parts be kept against it, as for a library
      // file; saved, it goes into the library.
      const shown = { name: file.name, inLibrary: false, sourceToken: file.sourceToken || null,
        outside: file.outside || null, folder: file.folder || null, version: file.outside ? file.version || null : null };
      if (await show(BV.base64ToBytes(file.base64), null, shown)) {
        state.current = shown;
        nameField.value = file.name;
        // No file of the library is the one shown now.
        renderFiles();
        editor().dirty = false;
        saveState.opened();
        if (file.importedFrom) {
          BV.say("imported", { from: file.importedFrom, name: file.name });
        } else if (file.folder) {
          BV.say("openedOutside", { name: file.name, folder: file.folder });
        }
      }
    });
  };
  // Files handed from outside that the program refuses (a hostile package) say why here. Keys
  // typed from the moment the application hands a file over wait for the document it opens.
  // Files are taken one round at a time: the start, which takes them itself before it offers
  // drafts, waits for a round the application began.
  const consume = BV.consumeExternalFiles;
  let consuming = Promise.resolve();
  BV.consumeExternalFiles = () => {
    consuming = consuming.then(consumeNow);
    return consuming;
  };
  const consumeNow = async () => {
    HeldKeys.hold();
    try {
      await consume();
    } catch (error) {
      saveState.failed(error);
    } finally {
      if (enterAfterHold) { enterDocument(); }
      enterAfterHold = false;
      HeldKeys.release(focusedDocument);
    }
  };
  // A folder or a file of another kind dropped on the page: nothing opens, and the footer says why.
  BV.refuseDrop = (name, folder) => {
    const opens = (kind.opens || [kind.extension]).map((extension) => `.${extension}`).join(", ");
    BV.say(folder ? "dropFolder" : "dropKind", { name, opens }, true);
  };
  BV.languageListeners.push((language) => { frame.contentWindow?.BV?.setLanguage(language); offerNextDraft(); renderFiles(); });
  BV.resumeEditing = () => {
    document.documentElement.inert = false;
    if (document.hasFocus()) { window.enterDocument(); }
  };
  BV.state = () => ({ lastError: state.lastError || null, current: state.current, files: state.files.map((file) => file.name), saves: state.saves,
    drafts: state.drafts, shown: state.shown, draft: draft.id, offered: state.offered.map((entry) => entry.title || ""), saving: Boolean(state.saving),
    status: document.getElementById("status").textContent,
    dirty: Boolean(editor() && editor().dirty), editor: editor() ? editor().state() : null });
  BV.save = save;
  BV.openLibraryFile = openLibraryFile;
  BV.newFile = newFile;

  document.getElementById("newFile").addEventListener("click", () => newFile().catch(saveState.failed));
  document.getElementById("openFile").addEventListener("click", openFromDisk);
  document.getElementById("saveFile").addEventListener("click", () => save().catch(() => {}));
  document.getElementById("exportFile").addEventListener("click", exportCopy);
  document.getElementById("deleteFile").addEventListener("click", deleteFile);
  document.getElementById("draftRestore").addEventListener("click", () => restoreDraft().catch(saveState.failed));
  document.getElementById("draftDiscard").addEventListener("click", () => discardDraft().catch(saveState.failed));
  document.getElementById("draftExport").addEventListener("click", () => exportDraft().catch(saveState.failed));

  document.addEventListener("DOMContentLoaded", async () => {
    try {
      await loadFrame();
      await beginCountingKeys();
      await show(null);
      await listFiles();
      // A page made anew for the next document holds keys from its start, as the page left held
      // them: those it hands over come first, then those the view held since; all of them go
      // into the document it opens.
      const fresh = new URLSearchParams(location.search).get("fresh") === "1";
      if (fresh) { HeldKeys.hold(); }
      try {
        const carried = await BV.post({ type: "office.carried", kind: BV.kind }).catch(() => null);
        if (carried && carried.keys) { HeldKeys.carry(carried.keys); }
        const next = carried && carried.open;
        if (next && typeof next.name === "string") {
          await openLibraryFile(next.name).catch(saveState.failed);
        } else if (next && next.newFile) {
          saveState.opened();
        }
        // Drafts are offered once the files handed to the application are shown and the footer
        // says so: opened later, a file would move the banner under the pointer (a longer footer)
        // and take the place of a draft restored meanwhile.
        await BV.consumeExternalFiles();
      } finally {
        if (fresh) {
          if (document.hasFocus()) { enterDocument(); }
          HeldKeys.release(focusedDocument);
        }
      }
      await offerDrafts().catch(saveState.failed);
      BV.ready = true;
      // The keyboard given to the page while it loaded held it as a whole: it goes into the document.
      if (document.hasFocus() && document.activeElement === document.body) { enterDocument(); }
    } catch (error) {
      saveState.failed(error);
    }
  });
})();
