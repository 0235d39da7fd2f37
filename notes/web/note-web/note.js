"use strict";
// The note editor page. It never touches the disk: every step is a request to the program over
// the "note" channel, which answers or fails with a short code.
(() => {
  const texts = {
    "en": { pageTitle: "Notes", chooseFolder: "Choose Folder", moveFolder: "Move Folder", moved: "The notes were moved to the new folder.",
      emptyTarget: "Choose an empty folder that is not inside the notes folder.", namePlaceholder: "Name", untitled: "Untitled", newNote: "New Note", newFolder: "New Folder",
      rename: "Rename", trash: "Move to Trash", attach: "Attach Image", reveal: "Show in Files", save: "Save",
      searchPlaceholder: "Search notes", noteText: "Note text", results: "Search results", keep: "Keep", discard: "Discard",
      recovered: "Unsaved text from last time was recovered.", noFolder: "Choose a folder for your notes.",
      saved: "Saved", conflict: "The file changed elsewhere; your text was saved as a copy.", noHits: "Nothing found",
      more: "More results were left out.", unsaved: "Unsaved changes", error: "Could not finish: " },
    "zh-Hans": { pageTitle: "笔记", chooseFolder: "选择文件夹", moveFolder: "移动文件夹", moved: "笔记已移到新文件夹。",
      emptyTarget: "请选择一个不在笔记文件夹内的空文件夹。", namePlaceholder: "名称", untitled: "未命名", newNote: "新建笔记", newFolder: "新建文件夹",
      rename: "重命名", trash: "移到废纸篓", attach: "附加图片", reveal: "在文件中显示", save: "保存",
      searchPlaceholder: "搜索笔记", noteText: "笔记正文", results: "搜索结果", keep: "保留", discard: "丢弃",
      recovered: "已恢复上次未保存的文本。", noFolder: "请为笔记选择一个文件夹。", saved: "已保存",
      conflict: "文件已在别处更改；你的文本已另存为副本。", noHits: "未找到", more: "还有更多结果未显示。",
      unsaved: "有未保存的更改", error: "无法完成：" },
    "zh-Hant": { pageTitle: "筆記", chooseFolder: "選擇資料夾", moveFolder: "移動資料夾", moved: "筆記已移到新資料夾。",
      emptyTarget: "請選擇一個不在筆記資料夾內的空資料夾。", namePlaceholder: "名稱", untitled: "未命名", newNote: "新增筆記", newFolder: "新增資料夾",
      rename: "重新命名", trash: "丟到垃圾桶", attach: "附加圖片", reveal: "在檔案中顯示", save: "儲存",
      searchPlaceholder: "搜尋筆記", noteText: "筆記內文", results: "搜尋結果", keep: "保留", discard: "捨棄",
      recovered: "已復原上次未儲存的文字。", noFolder: "請為筆記選擇一個資料夾。", saved: "已儲存",
      conflict: "檔案已在別處變更；你的文字已另存為副本。", noHits: "找不到", more: "還有更多結果未顯示。",
      unsaved: "有未儲存的變更", error: "無法完成：" },
  };
  // The program answers a failed request with a short code; the page says what it means.
  const errorTexts = {
    "en": {
      unavailable: "Choose a folder for your notes first.",
      signin: "Sign in to use your notes.",
      changedRoot: "The notes folder changed. Try again.",
      changedFile: "The note changed on disk. Open it again to see its latest text.",
      invalid: "That name or place cannot be used.",
      tooLong: "That name is too long. A name can have at most 255 bytes on this computer: 255 letters, or about 85 Chinese characters. Shorten it, then try again.",
      unsupported: "This kind of file cannot be used as a note.",
      missing: "The note or folder is no longer there.",
      collision: "An item with that name is already there.",
      exists: "An item with that name is already there.",
      pending: "The notes are still being moved. Try again when that is done.",
      failed: "The change could not be made in the notes folder.",
      volume: "The notes folder is on a disk that cannot be used for notes.",
      utf8: "The note is not UTF-8 text.",
      readOnly: "The notes folder cannot be written to.",
      busy: "Another request is still running. Try again in a moment.",
      changed: "The notes folder changed while it was read. Try again.",
      permissions: "Brimvale may not use this folder.",
      emptyTarget: "Choose an empty folder that is not inside the notes folder.",
      ownData: "This folder holds Brimvale's own data, which is kept apart from your files. Choose another folder." },
    "zh-Hans": {
      unavailable: "请先为笔记选择一个文件夹。",
      signin: "请登录以使用你的笔记。",
      changedRoot: "笔记文件夹已更改。请重试。",
      changedFile: "笔记已在磁盘上更改。请重新打开以查看最新文本。",
      invalid: "无法使用该名称或位置。",
      tooLong: "该名称太长。在这台电脑上，名称最多 255 个字节：255 个英文字母，或约 85 个汉字。请缩短后再试。",
      unsupported: "这种文件不能用作笔记。",
      missing: "该笔记或文件夹已不存在。",
      collision: "已有同名的项目。",
      exists: "已有同名的项目。",
      pending: "笔记仍在移动中。完成后请重试。",
      failed: "无法在笔记文件夹中完成更改。",
      volume: "笔记文件夹所在的磁盘不能用于笔记。",
      utf8: "该笔记不是 UTF-8 文本。",
      readOnly: "无法写入笔记文件夹。",
      busy: "另一个请求仍在进行。请稍后重试。",
      changed: "读取笔记文件夹时它已更改。请重试。",
      permissions: "Brimvale 无权使用此文件夹。",
      emptyTarget: "请选择一个不在笔记文件夹内的空文件夹。",
      ownData: "此文件夹存放 Brimvale 自己的数据，与你的文件分开保存。请选择其他文件夹。" },
    "zh-Hant": {
      unavailable: "請先為筆記選擇一個資料夾。",
      signin: "請登入以使用你的筆記。",
      changedRoot: "筆記資料夾已變更。請再試一次。",
      changedFile: "筆記已在磁碟上變更。請重新打開以查看最新文字。",
      invalid: "無法使用該名稱或位置。",
      tooLong: "該名稱太長。在這台電腦上，名稱最多 255 個位元組：255 個英文字母，或約 85 個漢字。請縮短後再試。",
      unsupported: "這種檔案不能用作筆記。",
      missing: "該筆記或資料夾已不存在。",
      collision: "已有同名的項目。",
      exists: "已有同名的項目。",
      pending: "筆記仍在移動中。完成後請再試一次。",
      failed: "無法在筆記資料夾中完成變更。",
      volume: "筆記資料夾所在的磁碟不能用於筆記。",
      utf8: "該筆記不是 UTF-8 文字。",
      readOnly: "無法寫入筆記資料夾。",
      busy: "另一個請求仍在進行。請稍後再試。",
      changed: "讀取筆記資料夾時它已變更。請再試一次。",
      permissions: "Brimvale 無權使用此資料夾。",
      emptyTarget: "請選擇一個不在筆記資料夾內的空資料夾。",
      ownData: "此資料夾存放 Brimvale 自己的資料，與你的檔案分開保存。請選擇其他資料夾。" },
  };
  const $ = (id) => document.getElementById(id);
  // `folderTurn` counts the switches of folder: an answer asked for before the last switch is
  // about a folder the page no longer shows.
  const state = { lang: "en", root: "", rootIdentity: "", entries: [], current: null, saved: "", restoredDraft: null,
    previewTimer: 0, folderTurn: 0 };
  const t = (key) => (texts[state.lang] || texts.en)[key] || texts.en[key];

  function call(op, args) {
    const body = Object.assign({ op }, args || {});
    if (state.root && !["restoreDraft", "clearDraft", "consumeExternal", "choose", "edited"].includes(op)) {
      body.expectedRoot = state.root;
      if (state.rootIdentity) { body.expectedRootIdentity = state.rootIdentity; }
    }
    return window.brimvale.messageHandlers.note.postMessage(body);
  }
  // The footer's line; given as a function of the page's texts, it is said again in a new language.
  function status(text, isError) {
    state.said = typeof text === "function" ? { text, isError } : null;
    $("status").textContent = (typeof text === "function" ? text() : text) || "";
    $("status").classList.toggle("error", !!isError);
  }
  const say = (key) => status(() => t(key));
  const errorText = (error) => {
    const code = String(error && error.message || error);
    const known = (errorTexts[state.lang] || errorTexts.en)[code];
    return known || t("error") + code;
  };
  const failed = (error) => status(() => errorText(error), true);
  // Said while there is no folder: it goes as soon as one is chosen, however it is chosen.
  const noFolderYet = () => errorText("unavailable");
  const dirty = () => state.current !== null && $("editor").value !== state.saved;
  const folderOf = (path) => path.includes("/") ? path.slice(0, path.lastIndexOf("/")) : "";

  function applyLanguage(lang) {
    state.lang = texts[lang] ? lang : "en";
    document.documentElement.lang = state.lang;
    document.querySelectorAll("[data-text]").forEach((node) => { node.textContent = t(node.dataset.text); });
    document.querySelectorAll("[data-placeholder]").forEach((node) => { node.placeholder = t(node.dataset.placeholder); });
    document.querySelectorAll("[data-label]").forEach((node) => { node.setAttribute("aria-label", t(node.dataset.label)); });
    // The folder line is written by the page, not marked: it follows the language too.
    if (!state.root) { $("rootName").textContent = t("noFolder"); }
    if (state.said) { status(state.said.text, state.said.isError); }
  }

  // Paths in the order a folder tree reads: each folder before what it holds, and in every folder
  // its folders first, then its notes, each by name as people sort them ("Note 2" before "Note 10").
  const byName = new Intl.Collator(undefined, { numeric: true, sensitivity: "base" });
  function treeOrder(a, b) {
    const x = a.path.split("/");
    const y = b.path.split("/");
    for (let i = 0; i < Math.min(x.length, y.length); i++) {
      if (x[i] === y[i]) { continue; }
      const xFolder = i < x.length - 1 || a.kind === "dir";
      const yFolder = i < y.length - 1 || b.kind === "dir";
      if (xFolder !== yFolder) { return xFolder ? -1 : 1; }
      return byName.compare(x[i], y[i]) || (x[i] < y[i] ? -1 : 1);
    }
    return x.length - y.length;
  }

  function renderTree() {
    const tree = $("tree");
    tree.replaceChildren();
    $("rootName").textContent = state.root || t("noFolder");
    // Until there is a folder, only choosing one can do anything. New Note stays, to say so: it is
    // what a newcomer tries first.
    for (const id of ["move", "newFolder", "rename", "trash", "attach", "reveal", "save"]) { $(id).disabled = !state.root; }
    for (const entry of state.entries.slice().sort(treeOrder)) {
      const item = document.createElement("li");
      const depth = entry.path.split("/").length - 1;
      item.textContent = entry.path.split("/").pop();
      item.style.paddingLeft = (12 + depth * 14) + "px";
      item.tabIndex = 0;
      item.dataset.path = entry.path;
      if (entry.kind === "dir") { item.classList.add("dir"); }
      if (state.current && state.current.path === entry.path) { item.classList.add("selected"); }
      if (entry.kind !== "dir") {
        item.addEventListener("click", () => open(entry.path).catch(failed));
        item.addEventListener("keydown", (event) => { if (event.key === "Enter") { open(entry.path).catch(failed); } });
      }
      tree.appendChild(item);
    }
  }

  // A listing that comes back after a switch of folder is dropped: it would put the old folder
  // back as the one every next request names.
  async function loadList() {
    const turn = state.folderTurn;
    const reply = await call("list");
    if (turn !== state.folderTurn) { return; }
    state.root = reply.root;
    state.rootIdentity = reply.rootIdentity;
    state.entries = reply.entries;
    renderTree();
    if (state.root && state.said && state.said.text === noFolderYet) { status(""); }
  }

  async function renderPreview() {
    const html = await call("render", { text: $("editor").value, path: state.current ? state.current.path : "" });
    // The program renders in a safe mode that leaves no script, handler or unsafe link behind.
    $("preview").innerHTML = html;
  }
  function schedulePreview() {
    clearTimeout(state.previewTimer);
    state.previewTimer = setTimeout(() => renderPreview().catch(failed), 120);
    if (dirty()) { say("unsaved"); } else { status(""); }
  }

  function show(path, reply) {
    state.current = { path, version: reply.version, fileIdentity: reply.fileIdentity };
    state.saved = reply.text;
    $("editor").value = reply.text;
    $("notePath").textContent = path;
    renderTree();
    return renderPreview();
  }

  // The edits of the note shown are saved before another takes its place: shown over them, they
  // were lost without a word (a failed save leaves them, and the note, where they are).
  async function open(path) {
    if (dirty()) { await save(); }
    const reply = await call("read", { path, interactive: true });
    await show(path, reply);
    status("");
  }

  async function save() {
    if (!state.current) { return; }
    const text = $("editor").value;
    const reply = await call("save", { path: state.current.path, version: state.current.version, text,
      expectedFileIdentity: state.current.fileIdentity });
    const conflict = reply.path !== state.current.path;
    state.current = { path: reply.path, version: reply.version, fileIdentity: reply.fileIdentity };
    state.saved = text;
    $("notePath").textContent = reply.path;
    await loadList();
    say(conflict ? "conflict" : "saved");
    return reply;
  }

  function targetPath(name) {
    const folder = state.current ? folderOf(state.current.path) : "";
    return folder ? folder + "/" + name : name;
  }

  // New Note with no name typed makes "Untitled", "Untitled 2", … beside the note shown, as a
  // document's New does; a button that did nothing left the keyboard on it and the word typed lost.
  function freeName(base, extension) {
    const taken = new Set(state.entries.map((e) => e.path));
    for (let n = 1; n < 10000; n++) {
      const name = n === 1 ? base + extension : base + " " + n + extension;
      if (!taken.has(targetPath(name))) { return name; }
    }
    return base + extension;
  }

  async function create(kind) {
    let name = $("name").value.trim();
    if (!name) { name = freeName(kind === "page" ? t("untitled") : t("newFolder"), kind === "page" ? ".md" : ""); }
    if (kind === "page" && !/\.(md|markdown)$/i.test(name)) { name += ".md"; }
    const path = targetPath(name);
    await call("create", { path, kind });
    $("name").value = "";
    await loadList();
    if (kind === "page") { await open(path); }
  }

  // A note keeps its extension as "New Note" gives one; the page follows the note to its new
  // name as soon as the rename is done, whatever comes after it.
  async function rename() {
    let name = $("name").value.trim();
    if (!state.current || !name) { return; }
    const extension = (/\.(md|markdown)$/i.exec(state.current.path) || [""])[0];
    if (extension && !/\.(md|markdown)$/i.test(name)) { name += extension; }
    const to = targetPath(name);
    await call("rename", { path: state.current.path, to, expectedFileIdentity: state.current.fileIdentity });
    $("name").value = "";
    state.current = Object.assign({}, state.current, { path: to });
    $("notePath").textContent = to;
    const text = $("editor").value;
    await loadList();
    const reply = await call("read", { path: to });
    await show(to, reply);
    $("editor").value = text;
  }

  async function trash() {
    if (!state.current) { return; }
    await call("trash", { path: state.current.path, expectedFileIdentity: state.current.fileIdentity });
    state.current = null;
    state.saved = "";
    $("editor").value = "";
    $("notePath").textContent = "";
    $("preview").replaceChildren();
    await loadList();
  }

  async function attach() {
    const folder = state.current ? folderOf(state.current.path) : "";
    const added = await call("attach", { folder });
    if (!added) { return; }
    const editor = $("editor");
    const relative = folder ? added.slice(folder.length + 1) : added;
    const link = "![" + relative.split("/").pop() + "](" + encodeURI(relative) + ")";
    const at = editor.selectionStart;
    editor.value = editor.value.slice(0, at) + link + editor.value.slice(editor.selectionEnd);
    await loadList();
    await renderPreview();
    say("unsaved");
  }

  // Search runs as the user types, a moment after the last key; only the newest query's answer is
  // shown, and an emptied field (× included) clears the results at once.
  let searchTimer = 0;
  let searchRun = 0;
  function clearResults() {
    $("results").replaceChildren();
    $("resultsTitle").hidden = true;
    if (state.searchStatus) { status(""); state.searchStatus = false; }
  }
  function scheduleSearch() {
    clearTimeout(searchTimer);
    searchRun += 1;
    if (!$("search").value) { clearResults(); return; }
    searchTimer = setTimeout(() => search().catch(failed), 250);
  }
  async function search() {
    clearTimeout(searchTimer);
    const query = $("search").value;
    const run = ++searchRun;
    if (!query) { clearResults(); return; }
    const reply = await call("search", { query });
    if (run !== searchRun || query !== $("search").value) { return; }
    const results = $("results");
    results.replaceChildren();
    $("resultsTitle").hidden = false;
    const hits = reply.hits.slice().sort((a, b) => treeOrder({ path: a.path }, { path: b.path }) || a.line - b.line);
    for (const hit of hits) {
      const item = document.createElement("li");
      item.tabIndex = 0;
      item.textContent = hit.path + ":" + hit.line;
      const snippet = document.createElement("small");
      snippet.textContent = hit.snippet;
      item.appendChild(snippet);
      item.addEventListener("click", () => open(hit.path).catch(failed));
      results.appendChild(item);
    }
    status(() => reply.hits.length ? (reply.truncated ? t("more") : "") : t("noHits"));
    state.searchStatus = true;
  }

  async function restoreDraft() {
    const draft = await call("restoreDraft");
    if (!draft) { return; }
    state.restoredDraft = draft;
    $("bannerText").textContent = t("recovered");
    $("banner").hidden = false;
    if (draft.path) {
      try { await open(draft.path); } catch (error) { state.current = null; }
    }
    $("editor").value = draft.text;
    schedulePreview();
  }
  async function finishDraft(keep) {
    const draft = state.restoredDraft;
    state.restoredDraft = null;
    $("banner").hidden = true;
    if (!keep) { $("editor").value = state.saved; schedulePreview(); }
    if (draft && draft.id) { await call("clearDraft", { draftId: draft.id }); }
  }

  // Text typed before any note was opened has no file to go to.
  const homeless = () => state.current === null && !!$("editor").value;
  // The keyboard given to the page in any way but Tab or a click goes into the note's text, at
  // the caret it had (a text box keeps its own).
  window.enterDocument = () => {
    const editor = $("editor");
    if (!editor.disabled && !editor.readOnly) { editor.focus(); }
  };
  window.Note = Object.freeze({
    captureDraft: () => dirty() || (state.current === null && $("editor").value)
      ? { text: $("editor").value, path: state.current ? state.current.path : "", version: state.current ? state.current.version : "" }
      : null,
    // Saves what is unsaved; fails when that cannot be done, and held() then says the edits are
    // still here to be kept as a draft.
    flush: async () => {
      if (homeless()) { throw new Error("unsaved"); }
      if (dirty()) { try { await save(); } catch (error) { failed(error); throw error; } }
    },
    held: () => dirty() || homeless(),
    // A change on disk, our own saves' included; one that is still being followed when the
    // folder is switched (a move, a choice) ends quietly, since the old folder's answers no
    // longer apply.
    refresh: async (paths) => {
      const turn = state.folderTurn;
      const current = () => turn === state.folderTurn;
      await loadList();
      if (!current() || !state.current || dirty() || (paths && !paths.includes(state.current.path))) { return; }
      // The note changed on disk: show it again, unless the user typed (or an attachment was
      // inserted) while it was being read.
      const path = state.current.path;
      const before = $("editor").value;
      try {
        const reply = await call("read", { path });
        if (current() && state.current && state.current.path === path && $("editor").value === before && !dirty()) {
          await show(path, reply);
        }
      } catch (error) { if (current()) { failed(error); } }
    },
    setLanguage: (lang) => applyLanguage(lang),
    // The keys typed from the hand-over on wait for the note handed over and go into its text.
    openExternal: () => HeldKeys.showing(async () => {
      const taken = await call("consumeExternal");
      if (!taken) { return; }
      await loadList();
      await open(taken.path);
    }),
    // The sentence the page shows for a failure code, in its language.
    errorText: (code) => errorText(code),
    // For the program's own checks of what the page shows.
    results: () => Array.from($("results").children).map((item) => item.firstChild.textContent),
    state: () => ({ root: state.root, current: state.current, dirty: dirty(), frozen: document.documentElement.inert === true, entries: state.entries.map((e) => e.path) }),
  });

  const on = (id, action) => $(id).addEventListener("click", () => action().catch(failed));
  // After a switch of folder the old one is no longer the one to expect.
  const forgetRoot = () => { state.current = null; state.root = ""; state.rootIdentity = ""; state.folderTurn += 1; };
  on("choose", async () => {
    if (!(await call("choose"))) { return; }
    forgetRoot();
    await loadList();
    // What failed for want of a folder no longer holds.
    if (state.said && state.said.isError) { status(""); }
  });
  // Moving copies every note to the chosen empty folder, which then becomes the notes folder; the
  // old folder is left as it was. Edits are saved first so that they move too.
  on("move", async () => {
    if (dirty()) { await save(); }
    const wasOpen = state.current && state.current.path;
    let moved;
    try {
      moved = await call("migrate");
    } catch (error) {
      if (error && error.message === "emptyTarget") { status(() => errorText(error), true); return; }
      throw error;
    }
    if (!moved) { return; }
    forgetRoot();
    await loadList();
    if (wasOpen) { await open(wasOpen); }
    say("moved");
  });
  // The keyboard goes into the new note's text, as into any document shown, and the keys typed
  // from the click on wait for it there.
  HeldKeys.watch(window);
  // Ctrl+A on a control selects the note's whole text, the keyboard in it; none open, nothing.
  PageSelectAll.keep(window, () => {
    const editor = $("editor");
    if (editor.disabled) { return; }
    editor.focus();
    editor.select();
  });
  on("newNote", async () => {
    if (!state.root) { status(noFolderYet); return; }
    await HeldKeys.showing(() => create("page"));
  });
  on("newFolder", () => create("dir"));
  on("rename", rename);
  on("trash", trash);
  on("attach", attach);
  on("reveal", async () => { if (state.current) { await call("reveal", { path: state.current.path }); } });
  on("save", save);
  on("bannerKeep", () => finishDraft(true));
  on("bannerDiscard", () => finishDraft(false));
  $("editor").addEventListener("input", schedulePreview);
  // The host keeps a recovery draft once typing pauses; telling it once a second is enough.
  let lastEdited = 0;
  $("editor").addEventListener("input", () => {
    const now = Date.now();
    if (now - lastEdited < 1000) { return; }
    lastEdited = now;
    call("edited").catch(() => {});
  });
  $("editor").addEventListener("keydown", (event) => {
    if ((event.ctrlKey || event.metaKey) && event.key === "s") { event.preventDefault(); save().catch(failed); }
  });
  $("search").addEventListener("input", scheduleSearch);
  // Return, and the field's own × (which empties it), answer at once.
  $("search").addEventListener("search", () => search().catch(failed));

  applyLanguage(new URLSearchParams(location.search).get("lang") || "en");
  loadList().then(restoreDraft).catch(failed);
})();
