// The presentation editor: the text boxes of each slide.
(() => {
  "use strict";
  const slidesList = document.getElementById("slides");
  const stage = document.getElementById("slide");
  let model = null;
  let current = 0;

  function renderList() {
    slidesList.textContent = "";
    model.slides.forEach((slide, index) => {
      const button = document.createElement("button");
      button.textContent = `${index + 1}. ${(slide.boxes[0] && slide.boxes[0].text.split("\n")[0]) || ""}`;
      button.classList.toggle("active", index === current);
      button.setAttribute("aria-label", `${BV.t("slide")} ${index + 1}`);
      button.addEventListener("click", () => { current = index; render(); });
      slidesList.append(button);
    });
  }

  // A part of the slide the page keeps but cannot edit, named where it stands.
  function kept(key) {
    const element = document.createElement("div");
    element.className = "kept";
    element.dataset.t = key;
    element.textContent = BV.t(key);
    return element;
  }

  // Text is drawn at the size the file gives it, in proportion to the slide as drawn; on a
  // slide drawn small it stays large enough to read and to edit.
  const MIN_SCALE = 0.6;
  function fitScale() {
    if (!model) { return; }
    const slidePoints = model.size.cx / 12700;
    const drawnPoints = stage.clientWidth * 0.75;
    const scale = Math.min(1, Math.max(MIN_SCALE, drawnPoints / slidePoints));
    stage.style.setProperty("--scale", scale.toFixed(4));
    stage.querySelectorAll("textarea").forEach(fitHeight);
  }
  // A box shows all its lines: no scroll bar hides any of them.
  function fitHeight(area) {
    area.style.height = "auto";
    area.style.height = `${area.scrollHeight + area.offsetHeight - area.clientHeight}px`;
  }
  new ResizeObserver(() => fitScale()).observe(stage);

  function render() {
    stage.textContent = "";
    const slide = model.slides[current];
    stage.style.setProperty("--ratio", `${model.size.cx} / ${model.size.cy}`);
    if (slide) {
      // Boxes added since the slide was read come after what it held.
      const shown = new Set(slide.items.filter((item) => item.kept === undefined).map((item) => item.box));
      const items = slide.items.concat(slide.boxes.map((_, index) => ({ box: index })).filter((item) => !shown.has(item.box)));
      for (const item of items) {
        if (item.kept) { stage.append(kept(item.kept)); continue; }
        const box = slide.boxes[item.box];
        const area = document.createElement("textarea");
        area.dataset.box = String(item.box);
        const look = box.look || OOXML.Presentation.boxLook(null, {});
        area.value = box.text;
        area.rows = 1;
        area.style.setProperty("--size", String(look.size));
        area.style.fontWeight = look.bold ? "700" : "400";
        area.style.fontStyle = look.italic ? "italic" : "normal";
        area.setAttribute("aria-label", look.title ? BV.t("title") : BV.t("text"));
        area.addEventListener("input", () => { box.text = area.value; window.Editor.dirty = true; fitHeight(area); renderList(); });
        stage.append(area);
      }
    }
    renderList();
    fitScale();
  }

  // The text box the keyboard was in last and its caret, for the keyboard to come back to.
  let boxLeft = null;
  const noteBox = (event) => {
    const area = event.target;
    if (area.tagName === "TEXTAREA" && area.dataset.box !== undefined) {
      boxLeft = { slide: current, box: area.dataset.box, selection: [area.selectionStart, area.selectionEnd, area.selectionDirection] };
    }
  };
  for (const type of ["focusin", "focusout", "select", "keyup", "pointerup"]) { stage.addEventListener(type, noteBox); }

  document.getElementById("addSlide").addEventListener("click", async () => {
    const slide = await OOXML.Presentation.addSlide(model);
    OOXML.Presentation.addTextBox(slide, BV.t("title"));
    current = model.slides.length - 1;
    window.Editor.dirty = true;
    render();
  });
  document.getElementById("addTextBox").addEventListener("click", () => {
    if (!model.slides[current]) { return; }
    OOXML.Presentation.addTextBox(model.slides[current], "");
    window.Editor.dirty = true;
    render();
  });

  // Texts made while drawing (tabs, notes, labels) follow the page's language.
  BV.languageListeners.push(() => { if (model) { render(); } });

  window.Editor = {
    dirty: false,
    // `parts` stand in for those of the package: the edits a draft kept over its file.
    async load(bytes, parts) {
      // Bytes made in the outer page belong to its realm; JSZip here checks against its own types.
      model = await OOXML.Presentation.open(bytes ? Uint8Array.from(bytes) : null, parts);
      if (!bytes && model.slides[0] && !model.slides[0].boxes.length) { OOXML.Presentation.addTextBox(model.slides[0], ""); }
      current = 0;
      boxLeft = null;
      render();
      this.dirty = false;
    },
    async save() {
      // What is typed while the package is being made marks the editor again.
      this.dirty = false;
      let bytes;
      try { bytes = await OOXML.Presentation.save(model); } catch (error) { this.dirty = true; throw error; }
      return bytes;
    },
    // A save's package, made once the edits are in it (`OOXML.Presentation.begin`): other work on
    // the editor may go on while it is made.
    async beginSave() {
      this.dirty = false;
      try {
        const begun = await OOXML.Presentation.begin(model);
        begun.bytes = begun.bytes.catch((error) => { this.dirty = true; throw error; });
        return begun;
      } catch (error) { this.dirty = true; throw error; }
    },
    // The parts the edits changed since a file last held the package, for a draft (null for a
    // package no file holds); the editor stays changed, as no file holds them yet.
    draftParts() { return OOXML.Presentation.draftParts(model); },
    draftChanges() { return OOXML.Presentation.draftChanges(model); },
    // The parts changed as the last package or draft was made.
    changedParts() { return OOXML.Presentation.changedParts(model); },
    changeMark() { return OOXML.Presentation.changeMark(model); },
    // A file holds the package made at `mark`.
    settle(mark) { OOXML.Presentation.settle(model, mark); },
    // The keyboard in the slide's first text box, at its start.
    focusText() {
      const area = document.querySelector("textarea");
      if (area) { area.focus(); area.setSelectionRange(0, 0); }
    },
    // The keyboard back in the text box it was in, at the caret it had there, or at the start of
    // the slide's first box when it was in none of this slide.
    returnToText() {
      const area = boxLeft && boxLeft.slide === current && stage.querySelector(`textarea[data-box="${boxLeft.box}"]`);
      if (!area) { this.focusText(); return; }
      area.focus();
      area.setSelectionRange(...boxLeft.selection);
    },
    setText(slideIndex, boxIndex, text) {
      model.slides[slideIndex].boxes[boxIndex].text = text;
      this.dirty = true;
      if (slideIndex === current) { render(); }
    },
    state() { return { slides: model ? model.slides.map((slide) => slide.boxes.map((box) => box.text)) : [] }; }
  };
})();
