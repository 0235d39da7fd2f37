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
  const state = { files: [], current: null, saves: 0, busy: null };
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

  async function listFiles() {
    const list = await BV.post({ type: "office.list", kind: BV.kind });
    list.sort((a, b) => a.name.localeCompare(b.name));
    state.files = list;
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
      entry.addEventListener("click", () => openLibraryFile(file.name));
      entry.addEventListener("keydown", (event) => { if (event.key === "Enter") { openLibraryFile(file.name); } });
      items.append(entry);
    }
    return list;
  }

  async function show(bytes) {
    await editorReady;
    try {
      await editor().load(bytes);
      return true;
    } catch (error) {
      state.lastError = String(error && error.message || error);
      BV.status(BV.t("notOffice"), true);
      await editor().load(null);
      return false;
    }
  }

  async function openLibraryFile(name) {
    await save();
    const read = await BV.post({ type: "office.read", kind: BV.kind, name });
    state.current = { name, version: read.version, inLibrary: true };
    nameField.value = name;
    await show(BV.base64ToBytes(read.base64));
    BV.status("");
    await listFiles();
  }

  async function newFile() {
    await save();
    state.current = null;
    nameField.value = "";
    await show(null);
    await listFiles();
  }

  // Writes the editor's file into the library: over the version read, or as a new file that
  // never replaces another.
  async function save() {
    if (state.busy) { await state.busy.catch(() => {}); }
    const current = editor();
    if (!current || !current.dirty) { return; }
    const job = (async () => {
      inputWritten = lastInput;
      BV.status(BV.t("saving"));
      const bytes = await current.save();
      const name = state.current && state.current.inLibrary ? state.current.name : withExtension(nameField.value || (state.current && state.current.name) || "");
      const body = { type: "office.write", kind: BV.kind, name, base64: BV.bytesToBase64(bytes) };
      if (state.current && state.current.inLibrary && state.current.version) { body.version = state.current.version; }
      const written = await BV.post(body);
      if (written.collision) {
        current.dirty = true;
        throw new Error(`${name}: ${BV.t("name")}?`);
      }
      state.current = { name: written.name, version: written.version, inLibrary: true };
      nameField.value = written.name;
      state.saves += 1;
      BV.status(BV.t("saved"));
      await listFiles();
    })();
    state.busy = job;
    try {
      await job;
    } catch (error) {
      current.dirty = true;
      BV.status(error.message, true);
      throw error;
    } finally {
      state.busy = null;
    }
  }
  BV.flush = save;

  // A file of the library is written a moment after typing pauses, as leaving the page would
  // write it, so a crash or a kill loses at most that moment. New files and files from elsewhere
  // wait for a name or for leaving, as before. Only typing since the last write starts it (not
  // changes the program makes), so a refused write is tried again only after more typing.
  const AUTOSAVE_PAUSE_MS = 2000;
  let lastInput = 0;
  let inputWritten = 0;
  frame.addEventListener("load", () => {
    frame.contentWindow.addEventListener("input", () => { lastInput = Date.now(); }, true);
  });
  setInterval(() => {
    const current = editor();
    if (lastInput <= inputWritten || !current || !current.dirty || state.busy || !(state.current && state.current.inLibrary)) { return; }
    if (Date.now() - lastInput < AUTOSAVE_PAUSE_MS) { return; }
    save().catch(() => {});
  }, 500);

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
      BV.status(error.message, true);
    }
  }

  async function openFromDisk() {
    try {
      const file = await BV.post({ type: "file.open", extensions: [kind.extension] });
      if (file) { await BV.openExternal(file); }
    } catch (error) {
      BV.status(error.message, true);
    }
  }

  async function deleteFile() {
    if (!state.current || !state.current.inLibrary) { return; }
    try {
      await BV.post({ type: "office.delete", kind: BV.kind, name: state.current.name, version: state.current.version });
      state.current = null;
      nameField.value = "";
      await show(null);
      await listFiles();
    } catch (error) {
      BV.status(error.message, true);
    }
  }

  BV.openExternal = async (file) => {
    await save().catch(() => {});
    if (file.inLibrary) { await openLibraryFile(file.name); return; }
    state.current = { name: file.name, inLibrary: false, sourceToken: file.sourceToken || null };
    nameField.value = file.name;
    if (await show(BV.base64ToBytes(file.base64))) { editor().dirty = false; }
  };
  BV.languageListeners.push((language) => { frame.contentWindow?.BV?.setLanguage(language); });
  BV.resumeEditing = () => { document.documentElement.inert = false; };
  BV.state = () => ({ lastError: state.lastError || null, current: state.current, files: state.files.map((file) => file.name), saves: state.saves,
    dirty: Boolean(editor() && editor().dirty), editor: editor() ? editor().state() : null });
  BV.save = save;
  BV.openLibraryFile = openLibraryFile;

  document.getElementById("newFile").addEventListener("click", newFile);
  document.getElementById("openFile").addEventListener("click", openFromDisk);
  document.getElementById("saveFile").addEventListener("click", () => save().catch(() => {}));
  document.getElementById("exportFile").addEventListener("click", exportCopy);
  document.getElementById("deleteFile").addEventListener("click", deleteFile);

  document.addEventListener("DOMContentLoaded", async () => {
    try {
      await loadFrame();
      await show(null);
      await listFiles();
      BV.ready = true;
    } catch (error) {
      BV.status(error.message, true);
    }
  });
})();
