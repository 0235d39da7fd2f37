// The office tools' outer page: the library of ".docx", ".xlsx" or ".pptx" files, opening and
// exporting through the application's panels, and saving only over the version last read. The
// editor itself runs in the inner frame, which has no channel of its own.
(() => {
  "use strict";
  const BV = window.BV;
  const kinds = {
    word: { folder: "documents", extension: "docx" },
    excel: { folder: "spreadsheet", extension: "xlsx" },
    powerpoint: { folder: "presentation", extension: "pptx" }
  };
  const kind = kinds[BV.kind] || kinds.word;
  const frame = document.getElementById("editor");
  const nameField = document.getElementById("nameField");
  const state = { files: [], current: null, saves: 0, drafts: 0, busy: null, offered: [] };
  let editorReady = null;

  function editor() { return frame.contentWindow && frame.contentWindow.Editor; }

  function loadFrame() {
    editorReady = new Promise((resolve) => {
      frame.addEventListener("load", () => resolve(), { once: true });
    });
    frame.src = `office-apps/${kind.folder}/index.html?lang=${encodeURIComponent(BV.language())}`;
    return editorReady;
  }

  function withExtension(name) {
    const trimmed = name.trim().replace(/[\/\\:]/g, " ");
    if (!trimmed) { return `${BV.t("untitled")}.${kind.extension}`; }
    return trimmed.toLowerCase().endsWith(`.${kind.extension}`) ? trimmed : `${trimmed}.${kind.extension}`;
  }

  const messageOf = (error) => (error && error.message ? error.message : String(error));
  // What a failure said, to stand before a sentence of the page: the page's own text follows a
  // change of language, the application's stays as given.
  const causeOf = (error) => (error && error.said && !error.said.before ? { key: error.said.key, values: error.said.values } : messageOf(error));

  // What the footer says about the document shown: nothing for one just opened, "Not saved yet"
  // from the first edit until its file is written, "Saved" once it is, and failures in red.
  // Sentences of the page's own follow a change of language; the application's are shown as given.
  const saveState = {
    opened() { BV.status(""); },
    edited() { BV.say("unsaved"); },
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
      entry.addEventListener("click", () => openLibraryFile(file.name).catch(saveState.failed));
      entry.addEventListener("keydown", (event) => { if (event.key === "Enter") { openLibraryFile(file.name).catch(saveState.failed); } });
      items.append(entry);
    }
  }

  // Why the editor refused a file, as the key of a sentence of the page's.
  const refusal = (error) => ({ doctype: "doctype", climbing: "climbing" }[error && error.code] || "notOffice");

  // `parts` stand in for those of the package (a draft's edits over its library file).
  async function show(bytes, parts) {
    await editorReady;
    try {
      await editor().load(bytes, parts || null);
      return true;
    } catch (error) {
      state.lastError = String(error && error.message || error);
      BV.say(refusal(error), null, true);
      await editor().load(null);
      return false;
    }
  }

  async function openLibraryFile(name) {
    await save();
    forgetDraft();
    const read = await BV.post({ type: "office.read", kind: BV.kind, name });
    state.current = { name, version: read.version, inLibrary: true };
    nameField.value = name;
    if (await show(BV.base64ToBytes(read.base64))) { saveState.opened(); }
    await listFiles();
  }

  async function newFile() {
    await save();
    forgetDraft();
    state.current = null;
    nameField.value = "";
    await show(null);
    saveState.opened();
    await listFiles();
  }

  // ---- Drafts ----------------------------------------------------------------------------------
  // Edits that no file holds yet are kept in the tool's drafts, so a crash or a kill loses at most
  // a moment of typing: those of a library file soon after typing pauses, those of a new document
  // or one opened from elsewhere once typing pauses for longer; those a save writes, from the
  // moment the save has made its package until the file holds it; and those of a file whose write
  // failed. The next start of the page offers them back. A draft goes once its file is written.
  //
  // A library file's draft holds only the parts its edits changed ("parts"), over the version of
  // the file they were made to ("version"): it is written in moments whatever the file's size, as
  // the rest of the package is the file's. Any other draft, and one of a library file that no
  // longer holds what the edits were made to (a save refused as changed on disk), holds the whole
  // package ("base64").
  const draft = { id: null, version: null, whole: false };

  // The content version a file holding exactly `bytes` has ("sha256:" and the digest in hex).
  async function contentVersion(bytes) {
    const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
    return "sha256:" + Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join("");
  }
  const encodeParts = (parts) => Object.fromEntries(Object.entries(parts).map(([name, bytes]) => [name, BV.bytesToBase64(bytes)]));
  const decodeParts = (parts) => Object.fromEntries(Object.entries(parts).map(([name, text]) => [name, BV.base64ToBytes(String(text))]));
  // Whether the edits shown can be kept as parts over the library file they were made to.
  const overLibraryFile = () => Boolean(state.current && state.current.inLibrary && state.current.version && !draft.whole);
  // Whether the library file `name` holds `version` (read as given: a content version is checked
  // against the bytes).
  const fileHolds = (name, version) =>
    BV.post({ type: "office.verify", kind: BV.kind, name, version }).then(() => true, () => false);

  // Keeps `content` ({ parts } or { base64 }, with the content version of the package a save is
  // writing, "package", when there is one) as the draft of the document shown. Throws when the
  // draft could not be written.
  async function keepDraft(content) {
    const shown = state.current ? state.current.name : withExtension(nameField.value || "");
    const document = JSON.stringify({
      format: "brimvale.officeDraft", title: shown, name: shown, fieldName: nameField.value,
      inLibrary: Boolean(state.current && state.current.inLibrary), version: (state.current && state.current.version) || null,
      modified: BV.now(), ...content
    });
    if (!draft.id) { draft.id = BV.newId(); }
    const body = { type: "store.write", kind: BV.kind, id: draft.id, document, meta: { title: shown, modified: BV.now() } };
    if (draft.version) { body.version = draft.version; }
    draft.version = await BV.post(body);
    state.drafts += 1;
  }

  async function writeDraft() {
    const current = editor();
    if (!current || !current.dirty) { return; }
    if (overLibraryFile()) {
      const parts = await current.draftParts();
      if (parts) { await keepDraft({ parts: encodeParts(parts) }); return; }
    }
    const bytes = await current.save();
    // The package is made, but no file holds it: the document stays unsaved.
    current.dirty = true;
    await keepDraft({ package: await contentVersion(bytes), base64: BV.bytesToBase64(bytes) });
  }

  // Another document is shown: a draft left of the last one stays on disk for the next start.
  function forgetDraft() {
    draft.id = null;
    draft.version = null;
    draft.whole = false;
  }

  async function dropDraft() {
    if (!draft.id) { return; }
    const body = { type: "store.delete", kind: BV.kind, id: draft.id, version: draft.version || "" };
    draft.id = null;
    draft.version = null;
    await BV.post(body).catch(() => {});
  }

  const banner = document.getElementById("draftBanner");
  function offerNextDraft() {
    const next = state.offered[0];
    banner.hidden = !next;
    if (!next) { return; }
    const when = next.modified ? new Date(next.modified).toLocaleString(BV.language()) : "";
    document.getElementById("draftText").textContent = BV.format(next.stale ? "draftStale" : "draftKept", { name: next.title || BV.t("untitled"), time: when });
    document.getElementById("draftRestore").hidden = Boolean(next.stale);
  }

  // What a kept draft is now: "held" when its library file already holds its edits (a kill came
  // after the file was written, before the draft went), "stale" when it holds parts over a
  // library file that has changed since (they cannot be put into it), else "offered".
  async function judgeDraft(read) {
    const kept = JSON.parse(read.document);
    if (!kept || !kept.inLibrary || typeof kept.name !== "string") { return { kept, now: "offered" }; }
    if (typeof kept.package === "string" && await fileHolds(kept.name, kept.package)) { return { kept, now: "held" }; }
    if (kept.parts && !(typeof kept.version === "string" && await fileHolds(kept.name, kept.version))) { return { kept, now: "stale" }; }
    return { kept, now: "offered" };
  }

  // Drafts whose file holds their edits go without a word; the others are offered, newest first.
  async function offerDrafts() {
    const drafts = await BV.post({ type: "store.list", kind: BV.kind });
    drafts.sort((a, b) => String(b.modified || "").localeCompare(String(a.modified || "")));
    const offered = [];
    for (const entry of drafts) {
      const read = await BV.post({ type: "store.read", kind: BV.kind, id: entry.id }).catch(() => undefined);
      if (read === null) { continue; }
      const judged = read ? await judgeDraft(read).catch(() => ({ now: "offered" })) : { now: "offered" };
      if (judged.now === "held") {
        await BV.post({ type: "store.delete", kind: BV.kind, id: entry.id, version: read.version }).catch(() => {});
        continue;
      }
      offered.push({ ...entry, stale: judged.now === "stale" });
    }
    state.offered = offered;
    offerNextDraft();
  }

  async function restoreDraft() {
    const entry = state.offered[0];
    if (!entry || entry.stale) { return; }
    state.offered.shift();
    offerNextDraft();
    await save();
    forgetDraft();
    const read = await BV.post({ type: "store.read", kind: BV.kind, id: entry.id });
    if (!read) { return; }
    const { kept, now } = await judgeDraft(read);
    const whole = Boolean(kept) && typeof kept.base64 === "string";
    if (!kept || kept.format !== "brimvale.officeDraft" || !(whole || (kept.inLibrary && kept.parts && typeof kept.parts === "object"))) {
      throw pageError("unreadable");
    }
    // A save stopped after its file was written but before its draft went: the file holds the edits.
    if (now === "held") {
      await BV.post({ type: "store.delete", kind: BV.kind, id: entry.id, version: read.version }).catch(() => {});
      await openLibraryFile(kept.name);
      return;
    }
    // The file changed between the offer and now: the draft stays, said so.
    if (now === "stale") {
      state.offered.unshift({ ...entry, stale: true });
      offerNextDraft();
      return;
    }
    let bytes;
    let parts = null;
    if (whole) {
      bytes = BV.base64ToBytes(kept.base64);
    } else {
      const file = await BV.post({ type: "office.read", kind: BV.kind, name: kept.name });
      bytes = BV.base64ToBytes(file.base64);
      parts = decodeParts(kept.parts);
    }
    state.current = kept.inLibrary ? { name: kept.name, version: kept.version, inLibrary: true } : (kept.name && kept.fieldName !== "" ? { name: kept.name, inLibrary: false, sourceToken: null } : null);
    nameField.value = kept.fieldName || (kept.inLibrary ? kept.name : "");
    if (!(await show(bytes, parts))) {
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
    saveState.edited();
    await listFiles();
  }

  async function discardDraft() {
    const entry = state.offered.shift();
    offerNextDraft();
    if (entry) { await BV.post({ type: "store.delete", kind: BV.kind, id: entry.id, version: entry.fileVersion }); }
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
    const job = (async () => {
      inputKept = lastInput;
      inputDrafted = lastInput;
      BV.say("saving");
      const bytes = await current.save();
      const mark = current.changeMark();
      const made = await contentVersion(bytes);
      const base64 = BV.bytesToBase64(bytes);
      const name = state.current && state.current.inLibrary ? state.current.name : withExtension(nameField.value || (state.current && state.current.name) || "");
      // The draft names the package being written, so a kill once the file holds it leaves a
      // draft the next start knows to be done with.
      const parts = overLibraryFile() ? await current.changedParts() : null;
      drafted = await keepDraft(parts ? { parts: encodeParts(parts), package: made } : { package: made, base64 }).then(() => true, () => false);
      const body = { type: "office.write", kind: BV.kind, name, base64 };
      if (state.current && state.current.inLibrary && state.current.version) { body.version = state.current.version; }
      const written = await BV.post(body);
      if (written.collision) {
        // The file that holds the name is listed, whoever put it there.
        await listFiles().catch(() => {});
        throw pageError("nameTaken", { name });
      }
      state.current = { name: written.name, version: written.version, inLibrary: true };
      nameField.value = written.name;
      state.saves += 1;
      // Edits from now on are changes over this file.
      current.settle(mark);
      draft.whole = false;
      await dropDraft();
      saveState.written();
      await listFiles();
    })();
    state.busy = job;
    try {
      await job;
    } catch (error) {
      current.dirty = true;
      // A library file changed or gone since it was read no longer holds what the edits were made
      // to: their drafts hold the whole package from now on.
      if (overLibraryFile() && !(await fileHolds(state.current.name, state.current.version))) {
        draft.whole = true;
        drafted = false;
      }
      // What was typed while the save ran is in no draft yet.
      if (!drafted || lastInput > typedBefore) { drafted = await writeDraft().then(() => true, () => false); }
      const failure = pageError(drafted ? "draftHolds" : "noDraftEither", {}, causeOf(error));
      saveState.failed(failure);
      throw failure;
    } finally {
      state.busy = null;
    }
  }
  BV.flush = save;

  // Once typing pauses: a file of the library is written, as leaving the page would write it;
  // anything else (and a library file whose write failed) goes to its draft. Only typing since
  // the last time starts it (not changes the program makes), so a refused write is tried again
  // only after more typing. A library file's edits go to its draft of changed parts much sooner,
  // at the first short pause, as that takes moments whatever the file's size.
  const TYPING_PAUSE_MS = 2000;
  const DRAFT_PAUSE_MS = 300;
  let lastInput = 0;
  let inputKept = 0;
  let inputDrafted = 0;
  frame.addEventListener("load", () => {
    frame.contentWindow.addEventListener("input", () => { lastInput = Date.now(); }, true);
    // After the editor's own listeners, which mark it changed.
    frame.contentWindow.addEventListener("input", () => { if (editor() && editor().dirty) { saveState.edited(); } });
  });
  async function keepTyping() {
    inputKept = lastInput;
    if (state.current && state.current.inLibrary) {
      try { await save(); return; } catch (error) { return; }
    }
    await keepDraftNow();
  }
  async function keepDraftNow() {
    inputDrafted = lastInput;
    const job = writeDraft();
    state.busy = job;
    try {
      await job;
    } catch (error) {
      saveState.failed(pageError("onlyHere", {}, causeOf(error)));
    } finally {
      state.busy = null;
    }
  }
  setInterval(() => {
    const current = editor();
    if (!current || !current.dirty || state.busy) { return; }
    const paused = Date.now() - lastInput;
    if (lastInput > inputKept && paused >= TYPING_PAUSE_MS) {
      keepTyping().catch(() => {});
    } else if (lastInput > inputDrafted && paused >= DRAFT_PAUSE_MS && overLibraryFile()) {
      keepDraftNow().catch(() => {});
    }
  }, 100);

  async function exportCopy() {
    const current = editor();
    const bytes = await current.save();
    const body = { type: "file.save", name: nameField.value || (state.current && state.current.name) || BV.t("untitled"),
      extension: kind.extension, base64: BV.bytesToBase64(bytes) };
    if (state.current && state.current.inLibrary) { body.activeFile = state.current.name; }
    if (state.current && state.current.sourceToken) { body.protectedSourceToken = state.current.sourceToken; }
    try {
      const saved = await BV.post(body);
      if (saved) { BV.status(saved.name); }
    } catch (error) {
      saveState.failed(error);
    }
  }

  async function openFromDisk() {
    try {
      const file = await BV.post({ type: "file.open", extensions: [kind.extension] });
      if (file) { await BV.openExternal(file); }
    } catch (error) {
      saveState.failed(error);
    }
  }

  async function deleteFile() {
    if (!state.current || !state.current.inLibrary) { return; }
    try {
      await BV.post({ type: "office.delete", kind: BV.kind, name: state.current.name, version: state.current.version });
      state.current = null;
      nameField.value = "";
      await show(null);
      saveState.opened();
      await listFiles();
    } catch (error) {
      saveState.failed(error);
    }
  }

  BV.openExternal = async (file) => {
    await save().catch(() => {});
    if (file.inLibrary) { await openLibraryFile(file.name); return; }
    forgetDraft();
    state.current = { name: file.name, inLibrary: false, sourceToken: file.sourceToken || null };
    nameField.value = file.name;
    // No file of the library is the one shown now.
    renderFiles();
    if (await show(BV.base64ToBytes(file.base64))) {
      editor().dirty = false;
      saveState.opened();
    }
  };
  // Files handed from outside that the program refuses (a hostile package) say why here.
  const consume = BV.consumeExternalFiles;
  BV.consumeExternalFiles = () => consume().catch((error) => { saveState.failed(error); });
  BV.languageListeners.push((language) => { frame.contentWindow?.BV?.setLanguage(language); offerNextDraft(); renderFiles(); });
  BV.resumeEditing = () => { document.documentElement.inert = false; };
  BV.state = () => ({ lastError: state.lastError || null, current: state.current, files: state.files.map((file) => file.name), saves: state.saves,
    drafts: state.drafts, draft: draft.id, offered: state.offered.map((entry) => entry.title || ""),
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

  document.addEventListener("DOMContentLoaded", async () => {
    try {
      await loadFrame();
      await show(null);
      await listFiles();
      await offerDrafts().catch(saveState.failed);
      BV.ready = true;
    } catch (error) {
      saveState.failed(error);
    }
  });
})();
