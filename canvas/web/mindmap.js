// The mind map: a tree of topics that grows to the right; topics are added, renamed, deleted and
// folded, and kept as "brimvale.mindmap" JSON through the application's store.
(() => {
  "use strict";
  const BV = window.BV;
  const mapView = document.getElementById("map");
  const titleField = document.getElementById("titleField");
  const state = { id: null, version: null, title: "", root: null, selected: null, editing: null,
    undo: [], dirty: false, saving: null, saves: 0, documents: [] };
  let saveTimer = null;

  function newNode(text) { return { id: BV.newId(), text, children: [] }; }

  function find(id, node = state.root, parent = null) {
    const stack = [[node, parent]];
    while (stack.length) {
      const [current, owner] = stack.pop();
      if (current.id === id) { return { node: current, parent: owner }; }
      (current.children || []).forEach((child) => stack.push([child, current]));
    }
    return null;
  }

  function countNodes() {
    let count = 0;
    const stack = [state.root];
    while (stack.length) { const node = stack.pop(); count += 1; (node.children || []).forEach((child) => stack.push(child)); }
    return count;
  }

  function render() {
    // Rebuilding the tree drops the focus; keyboard work on the map goes on at the selected topic.
    const hadFocus = mapView.contains(document.activeElement);
    mapView.textContent = "";
    const build = (node, isRoot) => {
      const branch = document.createElement("div");
      branch.className = "branch";
      const box = document.createElement("div");
      box.className = "node" + (isRoot ? " root" : "") + (node.id === state.selected ? " selected" : "");
      box.textContent = node.text;
      box.dataset.id = node.id;
      box.tabIndex = 0;
      box.setAttribute("role", "treeitem");
      // A click on the selected topic leaves the tree as it is: rebuilt under the pointer, the
      // second click of a double-click would land on a topic no longer in the page.
      box.addEventListener("click", (event) => {
        event.stopPropagation();
        if (state.editing !== node.id && state.selected !== node.id) { select(node.id); }
      });
      box.addEventListener("dblclick", () => rename(node.id));
      branch.append(box);
      const children = node.children || [];
      if (children.length) {
        const fold = document.createElement("button");
        fold.className = "fold";
        fold.textContent = node.collapsed ? `+${children.length}` : "−";
        fold.setAttribute("aria-label", BV.t("fold"));
        fold.addEventListener("click", (event) => { event.stopPropagation(); toggle(node.id); });
        branch.append(fold);
        if (!node.collapsed) {
          const list = document.createElement("div");
          list.className = "children";
          children.forEach((child) => list.append(build(child, false)));
          branch.append(list);
        }
      }
      return branch;
    };
    if (state.root) { mapView.append(build(state.root, true)); }
    if (hadFocus) { (mapView.querySelector(`[data-id="${state.selected}"]`) || mapView).focus(); }
  }

  function select(id) {
    state.selected = id;
    render();
    mapView.querySelector(`[data-id="${id}"]`)?.focus();
  }

  function remember() {
    state.undo.push(JSON.stringify(state.root));
    if (state.undo.length > 100) { state.undo.shift(); }
  }

  function changed() {
    state.dirty = true;
    BV.say("unsaved");
    clearTimeout(saveTimer);
    saveTimer = setTimeout(() => { save().catch(() => {}); }, 400);
    render();
  }

  function addChild() {
    const found = find(state.selected || state.root.id);
    if (!found) { return; }
    remember();
    const child = newNode(BV.t("topic"));
    found.node.children = found.node.children || [];
    found.node.children.push(child);
    found.node.collapsed = false;
    state.selected = child.id;
    changed();
  }

  function addSibling() {
    const found = find(state.selected || state.root.id);
    if (!found || !found.parent) { addChild(); return; }
    remember();
    const sibling = newNode(BV.t("topic"));
    const siblings = found.parent.children;
    siblings.splice(siblings.indexOf(found.node) + 1, 0, sibling);
    state.selected = sibling.id;
    changed();
  }

  function removeSelected() {
    const found = state.selected && find(state.selected);
    if (!found || !found.parent) { return; }
    remember();
    found.parent.children = found.parent.children.filter((child) => child !== found.node);
    state.selected = found.parent.id;
    changed();
  }

  function toggle(id) {
    const found = find(id || state.selected);
    if (!found || !(found.node.children || []).length) { return; }
    remember();
    found.node.collapsed = !found.node.collapsed;
    changed();
  }

  function rename(id) {
    const target = id || state.selected;
    const box = mapView.querySelector(`[data-id="${target}"]`);
    if (!box) { return; }
    state.editing = target;
    box.contentEditable = "true";
    box.focus();
    document.getSelection().selectAllChildren(box);
    const finish = (keep) => {
      box.removeEventListener("blur", onBlur);
      box.removeEventListener("keydown", onKey);
      state.editing = null;
      const found = find(target);
      const text = box.textContent.trim();
      if (keep && found && text && text !== found.node.text) {
        remember();
        found.node.text = text;
        changed();
      } else {
        render();
      }
      select(target);
    };
    const onBlur = () => finish(true);
    // The map's own keys must not see the key that ends the edit: Enter would add a sibling.
    const onKey = (event) => {
      event.stopPropagation();
      if (event.key === "Enter") { event.preventDefault(); finish(true); }
      else if (event.key === "Escape") { event.preventDefault(); finish(false); }
      // Tab goes on as it does outside an edit: the topic is kept and gets a child of its own;
      // Shift+Tab keeps it and leaves the map backwards.
      else if (event.key === "Tab" && !event.shiftKey) { event.preventDefault(); finish(true); addChild(); rename(); }
      else if (event.key === "Tab") { finish(true); }
    };
    box.addEventListener("blur", onBlur);
    box.addEventListener("keydown", onKey);
  }

  function undo() {
    if (!state.undo.length) { return; }
    state.root = JSON.parse(state.undo.pop());
    if (!find(state.selected)) { state.selected = state.root.id; }
    changed();
  }

  function document_() {
    return { format: "brimvale.mindmap", id: state.id, title: state.title || state.root.text || BV.t("untitled"),
      modified: BV.now(), theme: matchMedia("(prefers-color-scheme: dark)").matches ? "dark" : "light", root: state.root };
  }

  async function save() {
    clearTimeout(saveTimer);
    if (state.saving) { await state.saving.catch(() => {}); }
    if (!state.dirty) { return; }
    state.dirty = false;
    BV.say("saving");
    const doc = document_();
    const body = { type: "store.write", kind: BV.kind, id: state.id, document: JSON.stringify(doc),
      meta: { title: doc.title, modified: doc.modified } };
    if (state.version) { body.version = state.version; }
    state.saving = BV.post(body).then((version) => {
      state.version = version;
      state.saves += 1;
      BV.say("saved");
      return listDocuments();
    }, (error) => {
      state.dirty = true;
      BV.status(error.message, true);
      throw error;
    });
    try { await state.saving; } finally { state.saving = null; }
  }
  BV.flush = save;

  async function listDocuments() {
    const list = await BV.post({ type: "store.list", kind: BV.kind });
    state.documents = list;
    renderDocuments();
    return list;
  }

  function renderDocuments() {
    const list = state.documents;
    const items = document.getElementById("documents");
    items.textContent = "";
    if (!list.length) {
      const empty = document.createElement("li");
      empty.className = "empty";
      empty.textContent = BV.t("empty");
      items.append(empty);
    }
    list.sort((a, b) => String(b.modified || "").localeCompare(String(a.modified || "")));
    for (const item of list) {
      const entry = document.createElement("li");
      entry.textContent = item.title || BV.t("untitled");
      entry.tabIndex = 0;
      entry.classList.toggle("current", item.id === state.id);
      entry.addEventListener("click", () => open(item.id));
      entry.addEventListener("keydown", (event) => { if (event.key === "Enter") { open(item.id); } });
      items.append(entry);
    }
  }

  async function open(id) {
    await save();
    const read = await BV.post({ type: "store.read", kind: BV.kind, id });
    if (!read) { return; }
    const parsed = JSON.parse(read.document);
    state.id = id;
    state.version = read.version;
    state.title = parsed.title || "";
    state.root = parsed.root;
    state.selected = parsed.root.id || null;
    if (!state.root.id) { state.root.id = BV.newId(); state.selected = state.root.id; }
    state.undo = [];
    titleField.value = state.title;
    render();
    await listDocuments();
  }

  function startNew() {
    state.editing = null;
    state.id = BV.newId();
    state.version = null;
    state.title = "";
    state.root = newNode(BV.t("central"));
    state.selected = state.root.id;
    state.undo = [];
    titleField.value = "";
    render();
  }

  document.getElementById("addChild").addEventListener("click", addChild);
  document.getElementById("addSibling").addEventListener("click", addSibling);
  document.getElementById("rename").addEventListener("click", () => rename());
  document.getElementById("fold").addEventListener("click", () => toggle());
  document.getElementById("deleteNode").addEventListener("click", removeSelected);
  document.getElementById("undo").addEventListener("click", undo);
  // The keyboard goes into the new map, on its central topic, as into any document shown.
  // Keys typed while the map left is saved wait for the new one: F2 and a name typed at once
  // renamed the old map's topic, which the new map then replaced.
  HeldKeys.watch(window);
  document.getElementById("newMap").addEventListener("click", async () => {
    await HeldKeys.showing(async () => {
      await save();
      startNew();
    });
    state.dirty = true;
    await save();
  });
  titleField.addEventListener("input", () => { state.title = titleField.value; changed(); });
  mapView.addEventListener("keydown", (event) => {
    if (state.editing) { return; }
    // A topic made from the keyboard starts in editing, its text selected: typing names it.
    // Shift+Tab leaves the map backwards, as in any page.
    if (event.key === "Tab" && !event.shiftKey) { event.preventDefault(); addChild(); rename(); }
    else if (event.key === "Enter") { event.preventDefault(); addSibling(); rename(); }
    else if (event.key === "F2") { event.preventDefault(); rename(); }
    else if (event.key === "Delete") { event.preventDefault(); removeSelected(); }
    else if (event.key === " ") { event.preventDefault(); toggle(); }
    else if ((event.ctrlKey || event.metaKey) && event.key === "z") { event.preventDefault(); undo(); }
  });

  // Ctrl+A outside a topic being named selects nothing: the map is no one text.
  PageSelectAll.keep(window);

  // The keyboard given to the page in any way but Tab or a click goes to the selected topic (or
  // the topic being renamed), the map's start when none is: never to the toolbar or the title.
  window.enterDocument = () => {
    if (state.editing) { mapView.querySelector("[contenteditable=\"true\"], input")?.focus(); return; }
    (mapView.querySelector(`[data-id="${state.selected}"]`) || mapView.querySelector("[data-id]") || mapView).focus();
  };

  BV.openExternal = async (file) => {
    try {
      const parsed = JSON.parse(new TextDecoder().decode(BV.base64ToBytes(file.base64)));
      if (!parsed.root || typeof parsed.root.text !== "string") { throw new Error(); }
      await save();
      startNew();
      state.root = parsed.root;
      state.title = parsed.title || file.name.replace(/\.[^.]*$/, "");
      titleField.value = state.title;
      changed();
    } catch (error) {
      BV.say("unreadable", null, true);
    }
  };
  // A new map's names stand in until the map is kept: one never saved and not changed, still
  // called "Central topic", takes the new language's name after a switch (and is not saved for
  // it). A map saved or changed holds its names as the user's own: a switch never rewrites them.
  let namesMadeIn = BV.language();
  BV.languageListeners.push((language) => {
    const madeIn = namesMadeIn;
    namesMadeIn = language;
    renderDocuments();
    if (state.root && !state.editing && !state.version && !state.dirty) {
      const stack = [[state.root, "central"]];
      while (stack.length) {
        const [node, key] = stack.pop();
        if (node.text === BV.textIn(madeIn, key)) { node.text = BV.t(key); }
        (node.children || []).forEach((child) => stack.push([child, "topic"]));
      }
    }
    render();
  });
  BV.state = () => ({ id: state.id, version: state.version, nodes: state.root ? countNodes() : 0, dirty: state.dirty,
    saves: state.saves, documents: state.documents.length, selected: state.selected });

  document.addEventListener("DOMContentLoaded", async () => {
    try {
      const list = await listDocuments();
      if (list.length) { await open(list[0].id); } else { startNew(); }
      BV.ready = true;
      // The keyboard given to the page while it loaded held it as a whole: it goes into the document.
      if (document.hasFocus() && document.activeElement === document.body) { window.enterDocument(); }
    } catch (error) {
      BV.status(error.message, true);
    }
  });
})();
