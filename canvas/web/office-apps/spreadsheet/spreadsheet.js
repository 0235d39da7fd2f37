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
  // A formula the page cannot edit: its cell shows the last result, or, when the file holds none
  // (its inputs changed and it is left for a spreadsheet program to work out), the formula itself.
  const formulaNote = (formula, pending) => BV.t(pending ? "pendingFormula" : "keptFormula").replace("{formula}", `=${formula}`);

  function renderTabs() {
    tabs.textContent = "";
    model.sheets.forEach((sheet, index) => {
      const button = document.createElement("button");
      button.textContent = sheet.name;
      button.classList.toggle("active", index === current);
      button.addEventListener("click", () => { current = index; render(); });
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
      window.Editor.dirty = true;
      render();
    });
    tabs.append(add);
    tabs.append(note);
  }

  function render() {
    const sheet = model.sheets[current];
    const { rows, columns } = size(sheet);
    grid.textContent = "";
    note.textContent = "";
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
        input.value = sheet.cells[ref] ?? "";
        input.dataset.ref = ref;
        input.setAttribute("aria-label", ref);
        const notes = [];
        const formula = sheet.formulas && sheet.formulas[ref];
        if (formula !== undefined) {
          const pending = !(ref in sheet.cells);
          td.classList.add("formula");
          if (pending) { td.classList.add("pending"); input.value = `=${formula}`; }
          input.readOnly = true;
          notes.push(formulaNote(formula, pending));
        }
        // A number format the page does not apply: the stored value shows, and the cell says why.
        const format = sheet.formats && sheet.formats[ref];
        if (format) {
          td.classList.add("formatted");
          notes.push(formatNote(format));
        }
        if (notes.length) {
          input.title = notes.join("\n");
          input.setAttribute("aria-description", notes.join(" "));
        }
        input.addEventListener("focus", () => { note.textContent = notes.join(" · "); });
        input.addEventListener("input", () => {
          if (input.value === "") { delete sheet.cells[ref]; } else { sheet.cells[ref] = input.value; }
          window.Editor.dirty = true;
        });
        td.append(input);
        tr.append(td);
      }
      grid.append(tr);
    }
    renderTabs();
  }

  // Texts made while drawing (tabs, notes, labels) follow the page's language.
  BV.languageListeners.push(() => { if (model) { render(); } });

  window.Editor = {
    dirty: false,
    async load(bytes) {
      // Bytes made in the outer page belong to its realm; JSZip here checks against its own types.
      model = await OOXML.Workbook.open(bytes ? Uint8Array.from(bytes) : null);
      if (!model.sheets.length) { throw new Error("no sheets"); }
      current = 0;
      render();
      this.dirty = false;
    },
    async save() {
      // What is typed while the package is being made marks the editor again.
      this.dirty = false;
      let bytes;
      try { bytes = await OOXML.Workbook.save(model); } catch (error) { this.dirty = true; throw error; }
      // Formulas that read a changed cell are left for the reader to work out: they show as formulas.
      // The cell being typed in keeps the focus and its caret, as a save can come while typing.
      const focused = document.activeElement && document.activeElement.dataset ? document.activeElement.dataset.ref : undefined;
      const caret = focused ? document.activeElement.selectionStart : null;
      render();
      const input = focused && grid.querySelector(`input[data-ref="${focused}"]`);
      if (input) { input.focus(); input.setSelectionRange(caret, caret); }
      return bytes;
    },
    setCell(sheetIndex, ref, value) {
      model.sheets[sheetIndex].cells[ref] = value;
      this.dirty = true;
      if (sheetIndex === current) { render(); }
    },
    state() { return { sheets: model ? model.sheets.map((sheet) => ({ name: sheet.name, cells: sheet.cells })) : [] }; }
  };
})();
