// The whiteboard: pen strokes, rectangles, ellipses, arrows and text on one board per document,
// kept as "brimvale.whiteboard" JSON through the application's store.
(() => {
  "use strict";
  const BV = window.BV;
  const board = document.getElementById("board");
  const context = board.getContext("2d");
  const textEntry = document.getElementById("textEntry");
  const titleField = document.getElementById("titleField");
  const state = { id: null, version: null, title: "", elements: [], tool: "rect", selected: null,
    undo: [], dirty: false, saving: null, saves: 0, documents: [] };
  let drawing = null;
  let saveTimer = null;

  function document_() {
    return { format: "brimvale.whiteboard", id: state.id, title: state.title || BV.t("untitled"),
      modified: BV.now(), theme: matchMedia("(prefers-color-scheme: dark)").matches ? "dark" : "light",
      elements: state.elements };
  }

  function resize() {
    const ratio = window.devicePixelRatio || 1;
    board.width = Math.max(1, board.clientWidth * ratio);
    board.height = Math.max(1, board.clientHeight * ratio);
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    draw();
  }

  function bounds(element) {
    if (element.type === "pen") {
      const xs = element.points.map((p) => p[0]);
      const ys = element.points.map((p) => p[1]);
      return { x: Math.min(...xs), y: Math.min(...ys), w: Math.max(...xs) - Math.min(...xs), h: Math.max(...ys) - Math.min(...ys) };
    }
    if (element.type === "arrow") {
      return { x: Math.min(element.x1, element.x2), y: Math.min(element.y1, element.y2),
        w: Math.abs(element.x2 - element.x1), h: Math.abs(element.y2 - element.y1) };
    }
    if (element.type === "text") {
      context.font = `${element.size || 18}px system-ui, sans-serif`;
      return { x: element.x, y: element.y - (element.size || 18), w: context.measureText(element.text).width, h: (element.size || 18) * 1.3 };
    }
    return { x: Math.min(element.x, element.x + element.w), y: Math.min(element.y, element.y + element.h),
      w: Math.abs(element.w), h: Math.abs(element.h) };
  }

  function drawElement(element) {
    context.strokeStyle = element.color || "#0152ea";
    context.fillStyle = element.color || "#0152ea";
    context.lineWidth = element.width || 3;
    context.lineCap = "round";
    context.lineJoin = "round";
    context.beginPath();
    switch (element.type) {
      case "pen":
        element.points.forEach((point, index) => (index ? context.lineTo(point[0], point[1]) : context.moveTo(point[0], point[1])));
        context.stroke();
        break;
      case "rect":
        context.strokeRect(element.x, element.y, element.w, element.h);
        break;
      case "ellipse":
        context.ellipse(element.x + element.w / 2, element.y + element.h / 2, Math.abs(element.w / 2), Math.abs(element.h / 2), 0, 0, Math.PI * 2);
        context.stroke();
        break;
      case "arrow": {
        const angle = Math.atan2(element.y2 - element.y1, element.x2 - element.x1);
        context.moveTo(element.x1, element.y1);
        context.lineTo(element.x2, element.y2);
        context.moveTo(element.x2, element.y2);
        context.lineTo(element.x2 - 14 * Math.cos(angle - 0.45), element.y2 - 14 * Math.sin(angle - 0.45));
        context.moveTo(element.x2, element.y2);
        context.lineTo(element.x2 - 14 * Math.cos(angle + 0.45), element.y2 - 14 * Math.sin(angle + 0.45));
        context.stroke();
        break;
      }
      case "text":
        context.font = `${element.size || 18}px system-ui, sans-serif`;
        context.fillText(element.text, element.x, element.y);
        break;
      default:
        break;
    }
  }

  function draw() {
    context.clearRect(0, 0, board.width, board.height);
    state.elements.forEach(drawElement);
    if (drawing && drawing.element) { drawElement(drawing.element); }
    const selected = state.elements.find((element) => element.id === state.selected);
    if (selected) {
      const box = bounds(selected);
      context.save();
      context.setLineDash([4, 4]);
      context.strokeStyle = "#7a8aa0";
      context.lineWidth = 1;
      context.strokeRect(box.x - 6, box.y - 6, box.w + 12, box.h + 12);
      context.restore();
    }
  }

  function remember() {
    state.undo.push(JSON.stringify(state.elements));
    if (state.undo.length > 100) { state.undo.shift(); }
  }

  function changed() {
    state.dirty = true;
    BV.say("unsaved");
    clearTimeout(saveTimer);
    saveTimer = setTimeout(() => { save().catch(() => {}); }, 400);
    draw();
  }

  async function save() {
    clearTimeout(saveTimer);
    if (state.saving) { await state.saving.catch(() => {}); }
    if (!state.dirty) { return; }
    state.dirty = false;
    BV.say("saving");
    const body = { type: "store.write", kind: BV.kind, id: state.id, document: JSON.stringify(document_()),
      meta: { title: state.title || BV.t("untitled"), modified: BV.now() } };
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
    state.elements = Array.isArray(parsed.elements) ? parsed.elements : [];
    state.undo = [];
    state.selected = null;
    titleField.value = state.title;
    draw();
    await listDocuments();
  }

  function startNew() {
    state.id = BV.newId();
    state.version = null;
    state.title = "";
    state.elements = [];
    state.undo = [];
    state.selected = null;
    titleField.value = "";
    draw();
  }

  function point(event) {
    const box = board.getBoundingClientRect();
    return [Math.round(event.clientX - box.left), Math.round(event.clientY - box.top)];
  }

  function hit(x, y) {
    for (let i = state.elements.length - 1; i >= 0; i--) {
      const box = bounds(state.elements[i]);
      if (x >= box.x - 6 && x <= box.x + box.w + 6 && y >= box.y - 6 && y <= box.y + box.h + 6) { return state.elements[i]; }
    }
    return null;
  }

  function moveElement(element, dx, dy) {
    if (element.type === "pen") { element.points = element.points.map((p) => [p[0] + dx, p[1] + dy]); }
    else if (element.type === "arrow") { element.x1 += dx; element.x2 += dx; element.y1 += dy; element.y2 += dy; }
    else { element.x += dx; element.y += dy; }
  }

  board.addEventListener("pointerdown", (event) => {
    if (event.button !== 0) { return; }
    const [x, y] = point(event);
    board.setPointerCapture?.(event.pointerId);
    const colour = document.getElementById("colour").value;
    if (state.tool === "select") {
      const element = hit(x, y);
      state.selected = element ? element.id : null;
      if (element) { remember(); drawing = { moving: element, last: [x, y], moved: false }; }
      draw();
      return;
    }
    if (state.tool === "text") {
      textEntry.style.left = `${x}px`;
      textEntry.style.top = `${y - 14}px`;
      textEntry.style.display = "block";
      textEntry.value = "";
      textEntry.dataset.x = x;
      textEntry.dataset.y = y;
      setTimeout(() => textEntry.focus(), 0);
      return;
    }
    const id = BV.newId();
    const element = state.tool === "pen" ? { id, type: "pen", points: [[x, y]], color: colour, width: 3 }
      : state.tool === "arrow" ? { id, type: "arrow", x1: x, y1: y, x2: x, y2: y, color: colour, width: 3 }
      : { id, type: state.tool, x, y, w: 0, h: 0, color: colour, width: 3 };
    drawing = { element, start: [x, y] };
  });

  board.addEventListener("pointermove", (event) => {
    if (!drawing) { return; }
    const [x, y] = point(event);
    if (drawing.moving) {
      moveElement(drawing.moving, x - drawing.last[0], y - drawing.last[1]);
      drawing.last = [x, y];
      drawing.moved = true;
      draw();
      return;
    }
    const element = drawing.element;
    if (element.type === "pen") { element.points.push([x, y]); }
    else if (element.type === "arrow") { element.x2 = x; element.y2 = y; }
    else { element.w = x - drawing.start[0]; element.h = y - drawing.start[1]; }
    draw();
  });

  board.addEventListener("pointerup", (event) => {
    if (!drawing) { return; }
    const finished = drawing;
    drawing = null;
    if (finished.moving) {
      if (finished.moved) { changed(); } else { state.undo.pop(); draw(); }
      return;
    }
    const element = finished.element;
    const [x, y] = point(event);
    if (element.type === "pen") { element.points.push([x, y]); }
    else if (element.type === "arrow") { element.x2 = x; element.y2 = y; }
    else {
      element.w = x - element.x;
      element.h = y - element.y;
      // Stored with a positive size, whichever way it was drawn.
      if (element.w < 0) { element.x += element.w; element.w = -element.w; }
      if (element.h < 0) { element.y += element.h; element.h = -element.h; }
    }
    const box = bounds(element);
    if (element.type !== "pen" && box.w < 2 && box.h < 2) { draw(); return; }
    remember();
    state.elements.push(element);
    changed();
  });

  textEntry.addEventListener("keydown", (event) => {
    if (event.key === "Escape") { textEntry.style.display = "none"; return; }
    if (event.key !== "Enter") { return; }
    const text = textEntry.value.trim();
    textEntry.style.display = "none";
    if (!text) { return; }
    remember();
    state.elements.push({ id: BV.newId(), type: "text", x: Number(textEntry.dataset.x), y: Number(textEntry.dataset.y),
      text, size: 18, color: document.getElementById("colour").value });
    changed();
  });

  function selectTool(tool) {
    state.tool = tool;
    document.querySelectorAll("[data-tool]").forEach((button) => {
      button.classList.toggle("active", button.dataset.tool === tool);
      button.setAttribute("aria-pressed", String(button.dataset.tool === tool));
    });
    board.classList.toggle("selecting", tool === "select");
    if (tool !== "select") { state.selected = null; draw(); }
  }
  document.querySelectorAll("[data-tool]").forEach((button) => button.addEventListener("click", () => selectTool(button.dataset.tool)));

  function undo() {
    if (!state.undo.length) { return; }
    state.elements = JSON.parse(state.undo.pop());
    state.selected = null;
    changed();
  }

  function deleteSelected() {
    if (!state.selected) { return; }
    remember();
    state.elements = state.elements.filter((element) => element.id !== state.selected);
    state.selected = null;
    changed();
  }

  document.getElementById("undo").addEventListener("click", undo);
  document.getElementById("deleteElement").addEventListener("click", deleteSelected);
  // The keyboard goes onto the new board, as into any document shown.
  // Keys typed while the board left is saved wait for the new one, as on every page's New.
  HeldKeys.watch(window);
  // Ctrl+A outside a field selects nothing: the board is no text.
  PageSelectAll.keep(window);
  document.getElementById("newBoard").addEventListener("click", async () => {
    await HeldKeys.showing(async () => {
      await save();
      startNew();
    });
    await listDocuments();
  });
  titleField.addEventListener("input", () => { state.title = titleField.value; changed(); });
  document.addEventListener("keydown", (event) => {
    if (event.target !== document.body && event.target !== board) { return; }
    if ((event.ctrlKey || event.metaKey) && event.key === "z") { event.preventDefault(); undo(); }
    else if (event.key === "Delete" || event.key === "Backspace") { deleteSelected(); }
  });

  // The keyboard given to the page in any way but Tab or a click goes to the board, where the
  // selected shape takes its keys (or to the text being typed on it): never to the toolbar.
  window.enterDocument = () => {
    (textEntry.style.display === "block" ? textEntry : board).focus({ preventScroll: true });
  };

  BV.openExternal = async (file) => {
    try {
      const parsed = JSON.parse(new TextDecoder().decode(BV.base64ToBytes(file.base64)));
      if (parsed.format !== "brimvale.whiteboard" || !Array.isArray(parsed.elements)) { throw new Error(); }
      await save();
      startNew();
      state.title = parsed.title || file.name.replace(/\.[^.]*$/, "");
      state.elements = parsed.elements;
      titleField.value = state.title;
      changed();
    } catch (error) {
      BV.say("unreadable", null, true);
    }
  };
  // The library's lines are made by the page, not marked for BV.applyTexts: made again.
  BV.languageListeners.push(() => renderDocuments());
  // For tests and the application: what the page holds now.
  BV.state = () => ({ id: state.id, version: state.version, elements: state.elements.length, dirty: state.dirty,
    saves: state.saves, documents: state.documents.length, tool: state.tool });

  window.addEventListener("resize", resize);
  document.addEventListener("DOMContentLoaded", async () => {
    selectTool("rect");
    resize();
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
