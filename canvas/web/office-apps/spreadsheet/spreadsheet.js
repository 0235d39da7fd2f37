// The spreadsheet editor: cell values of several sheets.
(() => {
  "use strict";
  const grid = document.getElementById("grid");
  const tabs = document.getElementById("tabs");
  const note = document.getElementById("cellNote");
  let model = null;
  let current = 0;

  function size(sheet) {
    let rows = 30;
    let columns = 10;
    for (const ref of Object.keys(sheet.cells)) {
      const place = OOXML.Workbook.splitRef(ref);
      if (place) { rows = Math.max(rows, place.row + 6); columns = Math.max(columns, place.column + 3); }
    }
    return { rows: Math.min(rows, 2000), columns: Math.min(columns, 200) };
  }

  const formatNote = (format) => BV.t("keptNumberFormat").replace("{format}", format);
  // A formula the page cannot edit: its cell shows the last result, or, when that no longer holds
  // (its inputs changed and it is left for a spreadsheet program to work out), the formula itself.
  const formulaNote = (formula, pending) => BV.t(pending ? "pendingFormula" : "keptFormula").replace("{formula}", `=${formula}`);

  function renderTabs() {
    tabs.textContent = "";
    model.sheets.forEach((sheet, index) => {
      const button = document.createElement("button");
      button.textContent = sheet.name;
      button.classList.toggle("active", index === current);
      button.addEventListener("click", () => { current = index; cellLeft = null; cellState = { ref: null, mode: "selected" }; render(); });
      tabs.append(button);
    });
    const add = document.createElement("button");
    add.textContent = "+ " + BV.t("addSheet");
    add.addEventListener("click", async () => {
      let number = model.sheets.length + 1;
      const names = model.sheets.map((sheet) => sheet.name);
      while (names.includes(`${BV.t("sheet")}${number}`)) { number += 1; }
      await OOXML.Workbook.addSheet(model, `${BV.t("sheet")}${number}`);
      current = model.sheets.length - 1;
      cellLeft = null;
      cellState = { ref: null, mode: "selected" };
      window.Editor.dirty = true;
      render();
    });
    tabs.append(add);
    tabs.append(note);
  }

  // What a cell's notes say, for the line below the grid when it has the focus.
  const notes = new WeakMap();
  // The inputs of the sheet shown, by their cell.
  let inputs = new Map();

  // The formula cells of the sheet shown whose results an edit since the file was read made
  // wrong: they read a changed cell, directly or through other formulas.
  function staleFormulas() {
    return OOXML.Workbook.changes(model).stale.get(model.sheets[current]) || new Set();
  }

  // A cell's value and marks. A formula cell is read-only; it shows its last result while that
  // holds, and the formula itself once the file holds none or an edit made it wrong, as the
  // file reads after a save until a spreadsheet program works it out.
  function decorate(td, input, ref, stale) {
    const sheet = model.sheets[current];
    const said = [];
    const formula = sheet.formulas && sheet.formulas[ref];
    input.value = shownValue(sheet, ref);
    td.classList.remove("formula", "pending");
    if (formula !== undefined) {
      const pending = !(ref in sheet.cells) || stale.has(ref);
      td.classList.add("formula");
      if (pending) { td.classList.add("pending"); input.value = `=${formula}`; }
      input.readOnly = true;
      said.push(formulaNote(formula, pending));
    } else if (input.value.startsWith("=")) {
      // A formula typed here is stored as the text typed: the cell says so.
      said.push(BV.t("typedFormula"));
    }
    // A number format the page does not apply: the stored value shows, and the cell says why.
    const format = sheet.formats && sheet.formats[ref];
    if (format) {
      td.classList.add("formatted");
      said.push(formatNote(format));
    }
    td.classList.toggle("astext", formula === undefined && input.value.startsWith("="));
    input.title = said.join("\n");
    if (said.length) { input.setAttribute("aria-description", said.join(" ")); } else { input.removeAttribute("aria-description"); }
    notes.set(input, said.join(" · "));
  }

  // A number shows as its cell's number format says (a date, a percent), where the page can show
  // that format; else, and for text, as it is stored. What is typed is kept as typed.
  function shownValue(sheet, ref) {
    const value = sheet.cells[ref] ?? "";
    const format = sheet.formats && sheet.formats[ref];
    if (!format) { return value; }
    const pr = model.workbook && model.workbook.getElementsByTagNameNS(OOXML.NS.s, "workbookPr")[0];
    const date1904 = Boolean(pr) && ["1", "true"].includes(pr.getAttribute("date1904"));
    return NumberFormat.show(value, format, date1904) ?? value;
  }

  // A cell typed into says whether what it holds is a formula kept as text, as it is typed.
  function markTyped(td, input, ref) {
    const typed = input.value.startsWith("=");
    const format = model.sheets[current].formats?.[ref];
    const said = [typed ? BV.t("typedFormula") : null, format ? formatNote(format) : null].filter(Boolean);
    td.classList.toggle("astext", typed);
    input.title = said.join("\n");
    notes.set(input, said.join(" · "));
    if (document.activeElement === input) { note.textContent = notes.get(input); }
  }

  // After an edit: the formulas it made wrong show as formulas at once, and those it made right
  // again (the value typed back) show their results.
  function refreshFormulas() {
    const sheet = model.sheets[current];
    const stale = staleFormulas();
    for (const ref of Object.keys(sheet.formulas || {})) {
      const input = inputs.get(ref);
      if (!input) { continue; }
      const pending = !(ref in sheet.cells) || stale.has(ref);
      if (pending === input.parentNode.classList.contains("pending")) { continue; }
      decorate(input.parentNode, input, ref, stale);
      if (document.activeElement === input) { note.textContent = notes.get(input); }
    }
  }

  // The cell with the keyboard, as spreadsheet programs have it: selected whole as the keyboard
  // or a click comes to it ("selected": the next key replaces its value, the arrows and Return go
  // to the next cell), typed into since ("entering": the arrows and Return still go on), or opened
  // for editing inside its value by a double-click or F2 ("editing": the arrows move the caret).
  // The same cell getting the keyboard back (the window activated again, the page entered again)
  // keeps its state and its caret.
  let cellState = { ref: null, mode: "selected" };
  // What the cell held as the keyboard came to it: Escape gives it back to a cell typed into.
  let valueBefore = null;
  const cellOf = (target) => {
    const ref = target && target.dataset ? target.dataset.ref : undefined;
    return ref && inputs.get(ref) === target ? ref : undefined;
  };
  const storedValue = (ref) => model.sheets[current].cells[ref] ?? "";
  function selectCell(input) {
    cellState = { ref: input.dataset.ref, mode: "selected" };
    valueBefore = storedValue(input.dataset.ref);
    input.focus();
    input.select();
  }
  function editCell(input) {
    if (document.activeElement !== input) { input.focus(); }
    if (cellState.ref !== input.dataset.ref || cellState.mode === "selected") { valueBefore = storedValue(input.dataset.ref); }
    cellState = { ref: input.dataset.ref, mode: "editing" };
    input.setSelectionRange(input.value.length, input.value.length);
  }
  grid.addEventListener("focusin", (event) => {
    const ref = cellOf(event.target);
    if (ref && ref !== cellState.ref) {
      cellState = { ref, mode: "selected" };
      valueBefore = storedValue(ref);
      event.target.select();
    }
  });
  grid.addEventListener("input", (event) => {
    if (cellOf(event.target) === cellState.ref && cellState.mode === "selected") { cellState.mode = "entering"; }
  });
  // A click selects the cell; only a click in the cell being edited places the caret.
  grid.addEventListener("mousedown", (event) => {
    const ref = cellOf(event.target);
    if (!ref || event.button !== 0 || (ref === cellState.ref && cellState.mode === "editing")) { return; }
    event.preventDefault();
    selectCell(event.target);
  });
  grid.addEventListener("dblclick", (event) => {
    const ref = cellOf(event.target);
    if (ref && !event.target.readOnly) { editCell(event.target); }
  });

  // Return ends the cell and goes down a row, Shift+Return up, as in spreadsheet programs; the
  // arrows go to the next cell unless the cell is edited inside its value; F2 edits inside it.
  // The cell reached is selected whole, so typing replaces it.
  const kSteps = { ArrowUp: [0, -1], ArrowDown: [0, 1], ArrowLeft: [-1, 0], ArrowRight: [1, 0] };
  // The last row and the last column that hold a value or a formula, as Ctrl+End goes there.
  function lastUsedCell() {
    const sheet = model.sheets[current];
    let row = 0;
    let column = 0;
    for (const ref of [...Object.keys(sheet.cells), ...Object.keys(sheet.formulas || {})]) {
      const place = OOXML.Workbook.splitRef(ref);
      if (place) { row = Math.max(row, place.row); column = Math.max(column, place.column); }
    }
    return `${OOXML.Workbook.columnName(column)}${row + 1}`;
  }
  // Escape takes back what was typed into the cell and leaves it selected; Ctrl+Home and Ctrl+End
  // go to the first and the last used cell. In a cell edited inside its value, Ctrl+Home and
  // Ctrl+End move the caret.
  function cellKeys(event) {
    const ref = cellOf(event.target);
    if (!ref || event.isComposing || event.altKey || event.metaKey) { return false; }
    const typedInto = ref === cellState.ref && cellState.mode !== "selected";
    if (event.key === "Escape" && !event.ctrlKey && !event.shiftKey && typedInto && valueBefore !== null) {
      event.preventDefault();
      if (event.target.value !== valueBefore) {
        event.target.value = valueBefore;
        event.target.dispatchEvent(new Event("input", { bubbles: true }));
      }
      selectCell(event.target);
      return true;
    }
    const far = event.key === "End" ? lastUsedCell() : event.key === "Home" ? "A1" : null;
    if (!far || !event.ctrlKey || event.shiftKey || (typedInto && cellState.mode === "editing")) { return false; }
    event.preventDefault();
    const cell = OOXML.Workbook.splitRef(far);
    const row = Math.min(cell.row, size(model.sheets[current]).rows - 1);
    const column = Math.min(cell.column, size(model.sheets[current]).columns - 1);
    const next = inputs.get(`${OOXML.Workbook.columnName(column)}${row + 1}`);
    if (next) { selectCell(next); }
    return true;
  }
  function moveOnKeys(event) {
    if (cellKeys(event)) { return; }
    if (event.isComposing || event.altKey || event.ctrlKey || event.metaKey) { return; }
    const ref = cellOf(event.target);
    const place = ref && OOXML.Workbook.splitRef(ref);
    if (!place) { return; }
    let step = null;
    if (event.key === "Enter") {
      step = [0, event.shiftKey ? -1 : 1];
    } else if (event.key === "F2") {
      event.preventDefault();
      if (!event.target.readOnly) { editCell(event.target); }
      return;
    } else if (kSteps[event.key] && !event.shiftKey && !(ref === cellState.ref && cellState.mode === "editing")) {
      step = kSteps[event.key];
    }
    if (!step) { return; }
    event.preventDefault();
    const next = inputs.get(`${OOXML.Workbook.columnName(place.column + step[0])}${place.row + 1 + step[1]}`);
    if (next) {
      selectCell(next);
    } else if (ref === cellState.ref) {
      // At the sheet's edge the cell stays, ended as Return ends it.
      selectCell(event.target);
    }
  }
  grid.addEventListener("keydown", moveOnKeys);
  // The cell the keyboard was in last and its selection, for the keyboard to come back to.
  let cellLeft = null;
  const noteCell = (event) => {
    const input = event.target;
    if (input.dataset && input.dataset.ref && inputs.get(input.dataset.ref) === input) {
      cellLeft = { ref: input.dataset.ref, selection: [input.selectionStart, input.selectionEnd, input.selectionDirection] };
    }
  };
  grid.addEventListener("focusin", noteCell);
  grid.addEventListener("focusout", noteCell);
  grid.addEventListener("select", noteCell);
  grid.addEventListener("keyup", noteCell);
  grid.addEventListener("pointerup", noteCell);

  function render() {
    const sheet = model.sheets[current];
    const stale = staleFormulas();
    const { rows, columns } = size(sheet);
    grid.textContent = "";
    note.textContent = "";
    inputs = new Map();
    const head = document.createElement("tr");
    head.append(document.createElement("th"));
    for (let c = 0; c < columns; c++) {
      const th = document.createElement("th");
      th.textContent = OOXML.Workbook.columnName(c);
      head.append(th);
    }
    grid.append(head);
    for (let r = 0; r < rows; r++) {
      const tr = document.createElement("tr");
      const th = document.createElement("th");
      th.className = "row";
      th.textContent = String(r + 1);
      tr.append(th);
      for (let c = 0; c < columns; c++) {
        const ref = OOXML.Workbook.columnName(c) + (r + 1);
        const td = document.createElement("td");
        const input = document.createElement("input");
        input.dataset.ref = ref;
        input.setAttribute("aria-label", ref);
        inputs.set(ref, input);
        decorate(td, input, ref, stale);
        input.addEventListener("focus", () => {
          note.textContent = notes.get(input) || "";
          // A number is worked on as it is stored: a key typed into "25.00%" or "31/01/2025" would
          // make the number text. It shows formatted again once the cell is left.
          const stored = sheet.cells[ref] ?? "";
          if (!input.readOnly && input.value !== stored) { input.value = stored; }
        });
        input.addEventListener("blur", () => {
          if (!input.readOnly) { input.value = shownValue(sheet, ref); }
        });
        input.addEventListener("input", () => {
          if (input.value === "") { delete sheet.cells[ref]; } else { sheet.cells[ref] = input.value; }
          window.Editor.dirty = true;
          if (input.value.startsWith("=") !== td.classList.contains("astext")) { markTyped(td, input, ref); }
          refreshFormulas();
        });
        td.append(input);
        tr.append(td);
      }
      grid.append(tr);
    }
    renderTabs();
  }

  // Draws the sheet again under the cell being worked in: it keeps the focus, its selection (a
  // cell reached by Return or Tab is selected whole, so the next key replaces what it holds) and
  // the grid its scrolled place.
  function redraw() {
    const active = document.activeElement;
    const focused = active && active.dataset ? active.dataset.ref : undefined;
    const selection = focused ? [active.selectionStart, active.selectionEnd, active.selectionDirection] : null;
    // The cell worked in keeps its text as it reads now: a value being typed is not shown formatted under the caret.
    const typing = focused ? active.value : null;
    const scroller = grid.parentElement;
    const scrolled = [scroller.scrollLeft, scroller.scrollTop];
    render();
    [scroller.scrollLeft, scroller.scrollTop] = scrolled;
    const input = focused && inputs.get(focused);
    if (input) {
      // Only text the cell holds as typed stays: a value the program set (an edit of another
      // kind, a file read) shows as it now is.
      if (!input.readOnly && typing === (model.sheets[current].cells[focused] ?? "")) { input.value = typing; }
      input.focus({ preventScroll: true });
      input.setSelectionRange(...selection);
    }
  }

  // Texts made while drawing (tabs, notes, labels) follow the page's language.
  BV.languageListeners.push(() => { if (model) { redraw(); } });

  window.Editor = {
    dirty: false,
    // `parts` stand in for those of the package: the edits a draft kept over its file.
    async load(bytes, parts) {
      // Bytes made in the outer page belong to its realm; JSZip here checks against its own types.
      // A package refused leaves the workbook shown as it was.
      const opened = await OOXML.Workbook.open(bytes ? Uint8Array.from(bytes) : null, parts);
      if (!opened.sheets.length) { throw new Error("no sheets"); }
      model = opened;
      current = 0;
      cellLeft = null;
      cellState = { ref: null, mode: "selected" };
      render();
      this.dirty = false;
    },
    async save() {
      // What is typed while the package is being made marks the editor again.
      this.dirty = false;
      let bytes;
      try { bytes = await OOXML.Workbook.save(model); } catch (error) { this.dirty = true; throw error; }
      // Formulas that read a changed cell are left for the reader to work out: they show as
      // formulas, as they did since the edit. A save can come while typing, or right after a key
      // moved on to the next cell.
      redraw();
      return bytes;
    },
    // A save's package, made once the edits are in it (`OOXML.Workbook.begin`): other work on the
    // editor may go on while it is made. The grid shows the formulas left to the reader at once.
    async beginSave() {
      this.dirty = false;
      try {
        const begun = await OOXML.Workbook.begin(model);
        begun.bytes = begun.bytes.catch((error) => { this.dirty = true; throw error; });
        redraw();
        return begun;
      } catch (error) { this.dirty = true; throw error; }
    },
    // The parts the edits changed since a file last held the package, for a draft (null for a
    // package no file holds); the editor stays changed, as no file holds them yet.
    // The grid is not drawn again, as a pause in typing may come with a cell selected whole: the
    // formulas the edits leave without results already show so.
    draftParts() { return OOXML.Workbook.draftParts(model); },
    draftChanges() { return OOXML.Workbook.draftChanges(model); },
    // The parts changed as the last package or draft was made.
    changedParts() { return OOXML.Workbook.changedParts(model); },
    changeMark() { return OOXML.Workbook.changeMark(model); },
    // A file holds the package made at `mark`.
    settle(mark) { OOXML.Workbook.settle(model, mark); },
    // The keyboard in the sheet's first cell, selected whole.
    focusText() {
      const first = document.querySelector("input[data-ref]");
      if (first) { selectCell(first); }
    },
    // The keyboard back in the cell it was in, selected as it was (a cell reached by Return whole,
    // a cell edited with its caret), or in the first cell when it was never in one of this sheet.
    returnToText() {
      const input = cellLeft && inputs.get(cellLeft.ref);
      if (!input) { this.focusText(); return; }
      input.focus();
      // A cell left selected comes back selected whole, whatever its caret was left at as it
      // blurred (showing a formatted value moves it to the end).
      if (cellState.ref === cellLeft.ref && cellState.mode === "selected") { input.select(); return; }
      input.setSelectionRange(...cellLeft.selection);
    },
    // The cell typed into or edited inside its value ends its edit and stays selected whole.
    endEditing() {
      if (!cellState.ref || cellState.mode === "selected") { return; }
      cellState.mode = "selected";
      const input = inputs.get(cellState.ref);
      if (input && document.activeElement === input) { input.select(); }
    },
    setCell(sheetIndex, ref, value) {
      model.sheets[sheetIndex].cells[ref] = value;
      this.dirty = true;
      if (sheetIndex === current) { redraw(); }
    },
    state() { return { sheets: model ? model.sheets.map((sheet) => ({ name: sheet.name, cells: sheet.cells })) : [] }; }
  };
})();
