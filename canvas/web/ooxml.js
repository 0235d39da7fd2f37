// The office packages the office pages edit, read and written with JSZip: paragraphs with bold and
// italic runs of word-processing documents, cell values and shared strings of workbooks, and the
// text boxes of presentations. Everything else in a package is carried over untouched.
(() => {
  "use strict";
  const NS = {
    w: "http://schemas.openxmlformats.org/wordprocessingml/2006/main",
    s: "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
    p: "http://schemas.openxmlformats.org/presentationml/2006/main",
    a: "http://schemas.openxmlformats.org/drawingml/2006/main",
    r: "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    rel: "http://schemas.openxmlformats.org/package/2006/relationships",
    ct: "http://schemas.openxmlformats.org/package/2006/content-types"
  };
  const XML_HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n';
  const REL_TYPE = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

  const parse = (text) => {
    const doc = new DOMParser().parseFromString(text, "application/xml");
    if (doc.getElementsByTagName("parsererror").length) { throw new Error("not XML"); }
    return doc;
  };
  const serialize = (doc) => {
    const text = new XMLSerializer().serializeToString(doc);
    return text.startsWith("<?xml") ? text : XML_HEAD + text;
  };
  const children = (element, ns, name) => Array.from(element.childNodes).filter((node) => node.nodeType === 1 && node.namespaceURI === ns && node.localName === name);
  const child = (element, ns, name) => children(element, ns, name)[0] || null;
  const escape = (text) => String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
  const clean = (text) => String(text).replace(/[\u0000-\u0008\u000B\u000C\u000E-\u001F]/g, "");

  async function readXml(zip, path) {
    const file = zip.file(path);
    if (!file) { throw new Error(`missing ${path}`); }
    return parse(await file.async("string"));
  }

  // The targets of a part's relationships, by id, as package paths.
  async function relationships(zip, part) {
    const slash = part.lastIndexOf("/");
    const folder = part.slice(0, slash);
    const relsPath = `${folder}/_rels/${part.slice(slash + 1)}.rels`;
    const result = {};
    if (!zip.file(relsPath)) { return result; }
    const rels = await readXml(zip, relsPath);
    for (const rel of Array.from(rels.getElementsByTagNameNS(NS.rel, "Relationship"))) {
      const target = rel.getAttribute("Target");
      const resolved = target.startsWith("/") ? target.slice(1) : resolvePath(folder, target);
      result[rel.getAttribute("Id")] = { target: resolved, type: rel.getAttribute("Type") };
    }
    return result;
  }
  function resolvePath(folder, target) {
    const parts = folder ? folder.split("/") : [];
    for (const piece of target.split("/")) {
      if (piece === "..") { parts.pop(); } else if (piece !== "." && piece !== "") { parts.push(piece); }
    }
    return parts.join("/");
  }
  async function officeDocumentPath(zip, fallback) {
    const root = zip.file("_rels/.rels");
    if (!root) { return fallback; }
    const rels = parse(await root.async("string"));
    for (const rel of Array.from(rels.getElementsByTagNameNS(NS.rel, "Relationship"))) {
      if (rel.getAttribute("Type").endsWith("/officeDocument")) { return rel.getAttribute("Target").replace(/^\//, ""); }
    }
    return fallback;
  }
  const generate = (zip) => zip.generateAsync({ type: "uint8array", compression: "DEFLATE" });
  const rootRels = (target) => XML_HEAD + `<Relationships xmlns="${NS.rel}"><Relationship Id="rId1" Type="${REL_TYPE}/officeDocument" Target="${target}"/></Relationships>`;

  // ---- Word-processing documents -------------------------------------------------------------
  const DocumentModel = {
    async open(bytes) {
      const zip = bytes ? await JSZip.loadAsync(bytes) : DocumentModel.blank();
      const path = await officeDocumentPath(zip, "word/document.xml");
      const doc = await readXml(zip, path);
      const body = doc.getElementsByTagNameNS(NS.w, "body")[0];
      const paragraphs = children(body, NS.w, "p").map((p) => ({ runs: DocumentModel.runs(p) }));
      return { zip, path, doc, body, paragraphs: paragraphs.length ? paragraphs : [{ runs: [] }] };
    },
    runs(p) {
      const runs = [];
      const visit = (element) => {
        for (const node of Array.from(element.childNodes)) {
          if (node.nodeType !== 1) { continue; }
          if (node.namespaceURI === NS.w && node.localName === "r") {
            const properties = child(node, NS.w, "rPr");
            const on = (name) => {
              const flag = properties && child(properties, NS.w, name);
              return Boolean(flag) && !["0", "false", "off"].includes(flag.getAttributeNS(NS.w, "val") || flag.getAttribute("w:val") || "");
            };
            let text = "";
            for (const part of Array.from(node.childNodes)) {
              if (part.nodeType !== 1 || part.namespaceURI !== NS.w) { continue; }
              if (part.localName === "t") { text += part.textContent; }
              else if (part.localName === "tab") { text += "\t"; }
              else if (part.localName === "br") { text += "\n"; }
            }
            if (text) { runs.push({ text, bold: on("b"), italic: on("i") }); }
          } else if (node.namespaceURI === NS.w && ["hyperlink", "ins", "smartTag", "sdt", "sdtContent", "fldSimple"].includes(node.localName)) {
            visit(node);
          }
        }
      };
      visit(p);
      return runs;
    },
    blank() {
      const zip = new JSZip();
      zip.file("[Content_Types].xml", XML_HEAD + `<Types xmlns="${NS.ct}"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>`);
      zip.file("_rels/.rels", rootRels("word/document.xml"));
      zip.file("word/document.xml", XML_HEAD + `<w:document xmlns:w="${NS.w}" xmlns:r="${NS.r}"><w:body><w:p/><w:sectPr><w:pgSz w:w="11906" w:h="16838"/><w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="708" w:footer="708" w:gutter="0"/></w:sectPr></w:body></w:document>`);
      return zip;
    },
    // The edited paragraphs take the places of the old ones, keeping their paragraph properties;
    // tables and section properties stay where they were.
    async save(model, paragraphs) {
      const { doc, body } = model;
      const old = children(body, NS.w, "p");
      const make = (paragraph, previous) => {
        const p = doc.createElementNS(NS.w, "w:p");
        const properties = previous && child(previous, NS.w, "pPr");
        if (properties) { p.append(properties.cloneNode(true)); }
        for (const run of paragraph.runs) {
          const r = doc.createElementNS(NS.w, "w:r");
          if (run.bold || run.italic) {
            const rPr = doc.createElementNS(NS.w, "w:rPr");
            if (run.bold) { rPr.append(doc.createElementNS(NS.w, "w:b")); }
            if (run.italic) { rPr.append(doc.createElementNS(NS.w, "w:i")); }
            r.append(rPr);
          }
          clean(run.text).split("\n").forEach((line, index) => {
            if (index) { r.append(doc.createElementNS(NS.w, "w:br")); }
            const t = doc.createElementNS(NS.w, "w:t");
            t.setAttributeNS("http://www.w3.org/XML/1998/namespace", "xml:space", "preserve");
            t.textContent = line;
            r.append(t);
          });
          p.append(r);
        }
        return p;
      };
      const sectPr = child(body, NS.w, "sectPr");
      let last = null;
      paragraphs.forEach((paragraph, index) => {
        const previous = old[index];
        const replacement = make(paragraph, previous);
        if (previous) { body.replaceChild(replacement, previous); }
        else if (last && last.nextSibling) { body.insertBefore(replacement, last.nextSibling); }
        else if (sectPr) { body.insertBefore(replacement, sectPr); }
        else { body.append(replacement); }
        last = replacement;
      });
      old.slice(paragraphs.length).forEach((p) => p.remove());
      model.zip.file(model.path, serialize(doc));
      return generate(model.zip);
    }
  };

  // ---- Workbooks -----------------------------------------------------------------------------
  const columnName = (index) => { let name = ""; index += 1; while (index > 0) { const m = (index - 1) % 26; name = String.fromCharCode(65 + m) + name; index = Math.floor((index - 1) / 26); } return name; };
  const splitRef = (ref) => {
    const match = /^([A-Z]+)(\d+)$/.exec(ref || "");
    if (!match) { return null; }
    let column = 0;
    for (const letter of match[1]) { column = column * 26 + letter.charCodeAt(0) - 64; }
    return { column: column - 1, row: Number(match[2]) - 1 };
  };
  const WorkbookModel = {
    columnName, splitRef,
    async open(bytes) {
      const zip = bytes ? await JSZip.loadAsync(bytes) : WorkbookModel.blank();
      const path = await officeDocumentPath(zip, "xl/workbook.xml");
      const workbook = await readXml(zip, path);
      const rels = await relationships(zip, path);
      let shared = [];
      const sharedRel = Object.values(rels).find((rel) => rel.type.endsWith("/sharedStrings"));
      if (sharedRel && zip.file(sharedRel.target)) {
        const sst = await readXml(zip, sharedRel.target);
        shared = Array.from(sst.getElementsByTagNameNS(NS.s, "si")).map((si) =>
          Array.from(si.getElementsByTagNameNS(NS.s, "t")).filter((t) => t.parentNode.localName !== "rPh").map((t) => t.textContent).join(""));
      }
      const sheets = [];
      for (const sheet of Array.from(workbook.getElementsByTagNameNS(NS.s, "sheet"))) {
        const id = sheet.getAttributeNS(NS.r, "id");
        const rel = rels[id];
        if (!rel || !zip.file(rel.target)) { continue; }
        const doc = await readXml(zip, rel.target);
        const cells = {};
        const originals = {};
        for (const c of Array.from(doc.getElementsByTagNameNS(NS.s, "c"))) {
          const ref = c.getAttribute("r");
          if (!splitRef(ref)) { continue; }
          const type = c.getAttribute("t");
          const v = child(c, NS.s, "v");
          let value = v ? v.textContent : "";
          if (type === "s") { value = shared[Number(value)] ?? ""; }
          else if (type === "inlineStr") { const is = child(c, NS.s, "is"); value = is ? Array.from(is.getElementsByTagNameNS(NS.s, "t")).map((t) => t.textContent).join("") : ""; }
          else if (type === "b") { value = value === "1" ? "TRUE" : "FALSE"; }
          if (value !== "") { cells[ref] = value; }
          originals[ref] = { element: c, value };
        }
        sheets.push({ name: sheet.getAttribute("name"), path: rel.target, doc, cells, originals });
      }
      return { zip, path, workbook, rels, sharedRel, sheets };
    },
    blank() {
      const zip = new JSZip();
      zip.file("[Content_Types].xml", XML_HEAD + `<Types xmlns="${NS.ct}"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>`);
      zip.file("_rels/.rels", rootRels("xl/workbook.xml"));
      zip.file("xl/workbook.xml", XML_HEAD + `<workbook xmlns="${NS.s}" xmlns:r="${NS.r}"><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>`);
      zip.file("xl/_rels/workbook.xml.rels", XML_HEAD + `<Relationships xmlns="${NS.rel}"><Relationship Id="rId1" Type="${REL_TYPE}/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="${REL_TYPE}/sharedStrings" Target="sharedStrings.xml"/></Relationships>`);
      zip.file("xl/worksheets/sheet1.xml", XML_HEAD + `<worksheet xmlns="${NS.s}" xmlns:r="${NS.r}"><sheetData/></worksheet>`);
      zip.file("xl/sharedStrings.xml", XML_HEAD + `<sst xmlns="${NS.s}" count="0" uniqueCount="0"/>`);
      return zip;
    },
    // A new sheet part, its relationship, its content type and its entry in the workbook.
    async addSheet(model, name) {
      let number = 1;
      while (model.zip.file(`xl/worksheets/sheet${number}.xml`)) { number += 1; }
      const target = `xl/worksheets/sheet${number}.xml`;
      const doc = parse(XML_HEAD + `<worksheet xmlns="${NS.s}" xmlns:r="${NS.r}"><sheetData/></worksheet>`);
      model.sheets.push({ name, path: target, doc, cells: {}, originals: {}, added: true });
      return model.sheets[model.sheets.length - 1];
    },
    async save(model) {
      const { zip, workbook } = model;
      const strings = [];
      const index = new Map();
      const stringIndex = (text) => { if (!index.has(text)) { index.set(text, strings.length); strings.push(text); } return index.get(text); };
      const relsPath = model.path.replace(/([^/]+)$/, "_rels/$1.rels");
      const relsDoc = zip.file(relsPath) ? parse(await zip.file(relsPath).async("string")) : parse(XML_HEAD + `<Relationships xmlns="${NS.rel}"/>`);
      const types = parse(await zip.file("[Content_Types].xml").async("string"));
      const sheetsElement = workbook.getElementsByTagNameNS(NS.s, "sheets")[0];
      for (const sheet of model.sheets) {
        if (sheet.added) {
          const ids = Array.from(relsDoc.getElementsByTagNameNS(NS.rel, "Relationship")).map((rel) => rel.getAttribute("Id"));
          let n = ids.length + 1;
          while (ids.includes(`rId${n}`)) { n += 1; }
          const rel = relsDoc.createElementNS(NS.rel, "Relationship");
          rel.setAttribute("Id", `rId${n}`);
          rel.setAttribute("Type", `${REL_TYPE}/worksheet`);
          rel.setAttribute("Target", "/" + sheet.path);
          relsDoc.documentElement.append(rel);
          const sheetIds = Array.from(workbook.getElementsByTagNameNS(NS.s, "sheet")).map((s) => Number(s.getAttribute("sheetId")));
          const entry = workbook.createElementNS(NS.s, "sheet");
          entry.setAttribute("name", sheet.name);
          entry.setAttribute("sheetId", String(Math.max(0, ...sheetIds) + 1));
          entry.setAttributeNS(NS.r, "r:id", `rId${n}`);
          sheetsElement.append(entry);
          const override = types.createElementNS(NS.ct, "Override");
          override.setAttribute("PartName", "/" + sheet.path);
          override.setAttribute("ContentType", "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml");
          types.documentElement.append(override);
          sheet.added = false;
        }
        const doc = sheet.doc;
        const sheetData = doc.getElementsByTagNameNS(NS.s, "sheetData")[0];
        const rows = {};
        for (const [ref, value] of Object.entries(sheet.cells)) {
          const place = splitRef(ref);
          if (!place || value === "") { continue; }
          (rows[place.row] = rows[place.row] || []).push({ ref, column: place.column, value });
        }
        // Cells that only carry a style keep it, empty.
        for (const [ref, original] of Object.entries(sheet.originals)) {
          const place = splitRef(ref);
          if (sheet.cells[ref] === undefined && original.element.getAttribute("s")) {
            (rows[place.row] = rows[place.row] || []).push({ ref, column: place.column, value: "", style: original.element.getAttribute("s") });
          }
        }
        const oldRows = {};
        Array.from(sheetData.getElementsByTagNameNS(NS.s, "row")).forEach((row) => { oldRows[Number(row.getAttribute("r")) - 1] = row; });
        while (sheetData.firstChild) { sheetData.removeChild(sheetData.firstChild); }
        for (const rowIndex of Object.keys(rows).map(Number).sort((a, b) => a - b)) {
          const row = doc.createElementNS(NS.s, "row");
          const old = oldRows[rowIndex];
          if (old) { for (const attribute of Array.from(old.attributes)) { if (!["spans"].includes(attribute.name)) { row.setAttribute(attribute.name, attribute.value); } } }
          row.setAttribute("r", String(rowIndex + 1));
          for (const cell of rows[rowIndex].sort((a, b) => a.column - b.column)) {
            const original = sheet.originals[cell.ref];
            const c = doc.createElementNS(NS.s, "c");
            c.setAttribute("r", cell.ref);
            const style = cell.style || (original && original.element.getAttribute("s"));
            if (style) { c.setAttribute("s", style); }
            const formula = original && child(original.element, NS.s, "f");
            if (formula && original.value === cell.value) {
              // An unedited formula stays, with its last value.
              c.append(formula.cloneNode(true));
              const v = doc.createElementNS(NS.s, "v");
              v.textContent = cell.value;
              if (!/^-?\d+(\.\d+)?(E[+-]?\d+)?$/i.test(cell.value)) { c.setAttribute("t", "str"); }
              c.append(v);
            } else if (cell.value !== "") {
              const v = doc.createElementNS(NS.s, "v");
              if (/^-?(\d+\.?\d*|\.\d+)(E[+-]?\d+)?$/i.test(cell.value.trim())) { v.textContent = cell.value.trim(); }
              else { c.setAttribute("t", "s"); v.textContent = String(stringIndex(clean(cell.value))); }
              c.append(v);
            }
            row.append(c);
          }
          sheetData.append(row);
        }
        zip.file(sheet.path, serialize(doc));
      }
      // The shared strings are written afresh from the cells now held.
      let sharedPath = model.sharedRel && model.sharedRel.target;
      if (!sharedPath) {
        sharedPath = "xl/sharedStrings.xml";
        const rel = relsDoc.createElementNS(NS.rel, "Relationship");
        rel.setAttribute("Id", "rIdBVStrings");
        rel.setAttribute("Type", `${REL_TYPE}/sharedStrings`);
        rel.setAttribute("Target", "/" + sharedPath);
        relsDoc.documentElement.append(rel);
        const override = types.createElementNS(NS.ct, "Override");
        override.setAttribute("PartName", "/" + sharedPath);
        override.setAttribute("ContentType", "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml");
        types.documentElement.append(override);
        model.sharedRel = { target: sharedPath, type: `${REL_TYPE}/sharedStrings` };
      }
      zip.file(sharedPath, XML_HEAD + `<sst xmlns="${NS.s}" count="${strings.length}" uniqueCount="${strings.length}">` +
        strings.map((text) => `<si><t xml:space="preserve">${escape(text)}</t></si>`).join("") + "</sst>");
      zip.file(relsPath, serialize(relsDoc));
      zip.file("[Content_Types].xml", serialize(types));
      zip.file(model.path, serialize(workbook));
      // Remembered values now match what was written, so unedited formulas stay on the next save.
      for (const sheet of model.sheets) {
        for (const [ref, value] of Object.entries(sheet.cells)) {
          if (sheet.originals[ref]) { sheet.originals[ref].value = value; }
        }
      }
      return generate(zip);
    }
  };

  // ---- Presentations -------------------------------------------------------------------------
  const EMU = 12700;
  const PresentationModel = {
    async open(bytes) {
      const zip = bytes ? await JSZip.loadAsync(bytes) : await PresentationModel.blank();
      const path = await officeDocumentPath(zip, "ppt/presentation.xml");
      const presentation = await readXml(zip, path);
      const rels = await relationships(zip, path);
      const slides = [];
      for (const id of Array.from(presentation.getElementsByTagNameNS(NS.p, "sldId"))) {
        const rel = rels[id.getAttributeNS(NS.r, "id")];
        if (!rel || !zip.file(rel.target)) { continue; }
        const doc = await readXml(zip, rel.target);
        const boxes = [];
        for (const shape of Array.from(doc.getElementsByTagNameNS(NS.p, "sp"))) {
          const body = child(shape, NS.p, "txBody");
          if (!body) { continue; }
          const lines = children(body, NS.a, "p").map((p) => Array.from(p.getElementsByTagNameNS(NS.a, "t")).map((t) => t.textContent).join(""));
          boxes.push({ shape, text: lines.join("\n") });
        }
        slides.push({ path: rel.target, doc, boxes });
      }
      return { zip, path, presentation, rels, slides };
    },
    async blank() {
      const zip = new JSZip();
      zip.file("[Content_Types].xml", XML_HEAD + `<Types xmlns="${NS.ct}"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/ppt/presentation.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml"/><Override PartName="/ppt/slideMasters/slideMaster1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml"/><Override PartName="/ppt/slideLayouts/slideLayout1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml"/><Override PartName="/ppt/theme/theme1.xml" ContentType="application/vnd.openxmlformats-officedocument.theme+xml"/><Override PartName="/ppt/slides/slide1.xml" ContentType="application/vnd.openxmlformats-officedocument.presentationml.slide+xml"/></Types>`);
      zip.file("_rels/.rels", rootRels("ppt/presentation.xml"));
      zip.file("ppt/presentation.xml", XML_HEAD + `<p:presentation xmlns:a="${NS.a}" xmlns:r="${NS.r}" xmlns:p="${NS.p}"><p:sldMasterIdLst><p:sldMasterId id="2147483648" r:id="rId1"/></p:sldMasterIdLst><p:sldIdLst><p:sldId id="256" r:id="rId2"/></p:sldIdLst><p:sldSz cx="12192000" cy="6858000"/><p:notesSz cx="6858000" cy="9144000"/></p:presentation>`);
      zip.file("ppt/_rels/presentation.xml.rels", XML_HEAD + `<Relationships xmlns="${NS.rel}"><Relationship Id="rId1" Type="${REL_TYPE}/slideMaster" Target="slideMasters/slideMaster1.xml"/><Relationship Id="rId2" Type="${REL_TYPE}/slide" Target="slides/slide1.xml"/><Relationship Id="rId3" Type="${REL_TYPE}/theme" Target="theme/theme1.xml"/></Relationships>`);
      const emptyTree = `<p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>`;
      zip.file("ppt/slideMasters/slideMaster1.xml", XML_HEAD + `<p:sldMaster xmlns:a="${NS.a}" xmlns:r="${NS.r}" xmlns:p="${NS.p}"><p:cSld><p:spTree>${emptyTree}</p:spTree></p:cSld><p:clrMap bg1="lt1" tx1="dk1" bg2="lt2" tx2="dk2" accent1="accent1" accent2="accent2" accent3="accent3" accent4="accent4" accent5="accent5" accent6="accent6" hlink="hlink" folHlink="folHlink"/><p:sldLayoutIdLst><p:sldLayoutId id="2147483649" r:id="rId1"/></p:sldLayoutIdLst></p:sldMaster>`);
      zip.file("ppt/slideMasters/_rels/slideMaster1.xml.rels", XML_HEAD + `<Relationships xmlns="${NS.rel}"><Relationship Id="rId1" Type="${REL_TYPE}/slideLayout" Target="../slideLayouts/slideLayout1.xml"/><Relationship Id="rId2" Type="${REL_TYPE}/theme" Target="../theme/theme1.xml"/></Relationships>`);
      zip.file("ppt/slideLayouts/slideLayout1.xml", XML_HEAD + `<p:sldLayout xmlns:a="${NS.a}" xmlns:r="${NS.r}" xmlns:p="${NS.p}" type="blank"><p:cSld name="Blank"><p:spTree>${emptyTree}</p:spTree></p:cSld></p:sldLayout>`);
      zip.file("ppt/slideLayouts/_rels/slideLayout1.xml.rels", XML_HEAD + `<Relationships xmlns="${NS.rel}"><Relationship Id="rId1" Type="${REL_TYPE}/slideMaster" Target="../slideMasters/slideMaster1.xml"/></Relationships>`);
      const colour = (name, value) => `<a:${name}><a:srgbClr val="${value}"/></a:${name}>`;
      const solid = (scheme) => `<a:solidFill><a:schemeClr val="${scheme}"/></a:solidFill>`;
      zip.file("ppt/theme/theme1.xml", XML_HEAD + `<a:theme xmlns:a="${NS.a}" name="Brimvale"><a:themeElements><a:clrScheme name="Brimvale">${colour("dk1", "000000")}${colour("lt1", "FFFFFF")}${colour("dk2", "142541")}${colour("lt2", "F3F7FD")}${colour("accent1", "0152EA")}${colour("accent2", "137740")}${colour("accent3", "B82829")}${colour("accent4", "805500")}${colour("accent5", "6945AE")}${colour("accent6", "556576")}${colour("hlink", "0152EA")}${colour("folHlink", "6945AE")}</a:clrScheme><a:fontScheme name="Brimvale"><a:majorFont><a:latin typeface="Noto Sans"/><a:ea typeface=""/><a:cs typeface=""/></a:majorFont><a:minorFont><a:latin typeface="Noto Sans"/><a:ea typeface=""/><a:cs typeface=""/></a:minorFont></a:fontScheme><a:fmtScheme name="Brimvale"><a:fillStyleLst>${solid("phClr")}${solid("phClr")}${solid("phClr")}</a:fillStyleLst><a:lnStyleLst><a:ln w="6350">${solid("phClr")}</a:ln><a:ln w="12700">${solid("phClr")}</a:ln><a:ln w="19050">${solid("phClr")}</a:ln></a:lnStyleLst><a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst><a:bgFillStyleLst>${solid("phClr")}${solid("phClr")}${solid("phClr")}</a:bgFillStyleLst></a:fmtScheme></a:themeElements></a:theme>`);
      zip.file("ppt/slides/slide1.xml", PresentationModel.slideXml());
      zip.file("ppt/slides/_rels/slide1.xml.rels", PresentationModel.slideRels());
      return zip;
    },
    slideXml() {
      return XML_HEAD + `<p:sld xmlns:a="${NS.a}" xmlns:r="${NS.r}" xmlns:p="${NS.p}"><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/></p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>`;
    },
    slideRels() {
      return XML_HEAD + `<Relationships xmlns="${NS.rel}"><Relationship Id="rId1" Type="${REL_TYPE}/slideLayout" Target="../slideLayouts/slideLayout1.xml"/></Relationships>`;
    },
    // A text box on a slide, below the ones it holds.
    addTextBox(slide, text) {
      const doc = slide.doc;
      const tree = doc.getElementsByTagNameNS(NS.p, "spTree")[0];
      const ids = Array.from(doc.getElementsByTagNameNS(NS.p, "cNvPr")).map((element) => Number(element.getAttribute("id")) || 0);
      const id = Math.max(1, ...ids) + 1;
      const top = 40 + slide.boxes.length * 90;
      const shape = parse(`<p:sp xmlns:a="${NS.a}" xmlns:p="${NS.p}"><p:nvSpPr><p:cNvPr id="${id}" name="Text ${id}"/><p:cNvSpPr txBox="1"/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x="${60 * EMU}" y="${top * EMU}"/><a:ext cx="${840 * EMU}" cy="${70 * EMU}"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr wrap="square"/><a:lstStyle/><a:p/></p:txBody></p:sp>`).documentElement;
      const imported = doc.importNode(shape, true);
      tree.append(imported);
      const box = { shape: imported, text };
      slide.boxes.push(box);
      return box;
    },
    async addSlide(model) {
      let number = 1;
      while (model.zip.file(`ppt/slides/slide${number}.xml`)) { number += 1; }
      const path = `ppt/slides/slide${number}.xml`;
      model.zip.file(path, PresentationModel.slideXml());
      model.zip.file(`ppt/slides/_rels/slide${number}.xml.rels`, PresentationModel.slideRels());
      const slide = { path, doc: parse(PresentationModel.slideXml()), boxes: [], added: true };
      model.slides.push(slide);
      return slide;
    },
    async save(model) {
      const { zip, presentation } = model;
      const relsPath = model.path.replace(/([^/]+)$/, "_rels/$1.rels");
      const relsDoc = parse(await zip.file(relsPath).async("string"));
      const types = parse(await zip.file("[Content_Types].xml").async("string"));
      let list = presentation.getElementsByTagNameNS(NS.p, "sldIdLst")[0];
      if (!list) {
        list = presentation.createElementNS(NS.p, "p:sldIdLst");
        const masters = presentation.getElementsByTagNameNS(NS.p, "sldMasterIdLst")[0];
        presentation.documentElement.insertBefore(list, masters ? masters.nextSibling : presentation.documentElement.firstChild);
      }
      for (const slide of model.slides) {
        if (slide.added) {
          const ids = Array.from(relsDoc.getElementsByTagNameNS(NS.rel, "Relationship")).map((rel) => rel.getAttribute("Id"));
          let n = ids.length + 1;
          while (ids.includes(`rId${n}`)) { n += 1; }
          const rel = relsDoc.createElementNS(NS.rel, "Relationship");
          rel.setAttribute("Id", `rId${n}`);
          rel.setAttribute("Type", `${REL_TYPE}/slide`);
          rel.setAttribute("Target", "/" + slide.path);
          relsDoc.documentElement.append(rel);
          const slideIds = Array.from(presentation.getElementsByTagNameNS(NS.p, "sldId")).map((s) => Number(s.getAttribute("id")));
          const entry = presentation.createElementNS(NS.p, "p:sldId");
          entry.setAttribute("id", String(Math.max(255, ...slideIds) + 1));
          entry.setAttributeNS(NS.r, "r:id", `rId${n}`);
          list.append(entry);
          const override = types.createElementNS(NS.ct, "Override");
          override.setAttribute("PartName", "/" + slide.path);
          override.setAttribute("ContentType", "application/vnd.openxmlformats-officedocument.presentationml.slide+xml");
          types.documentElement.append(override);
          slide.added = false;
        }
        for (const box of slide.boxes) {
          const body = child(box.shape, NS.p, "txBody");
          const old = children(body, NS.a, "p");
          const firstProperties = old[0] && child(old[0], NS.a, "pPr");
          const firstRun = old[0] && old[0].getElementsByTagNameNS(NS.a, "rPr")[0];
          old.forEach((p) => p.remove());
          for (const line of clean(box.text).split("\n")) {
            const p = slide.doc.createElementNS(NS.a, "a:p");
            if (firstProperties) { p.append(firstProperties.cloneNode(true)); }
            if (line) {
              const r = slide.doc.createElementNS(NS.a, "a:r");
              r.append(firstRun ? firstRun.cloneNode(true) : slide.doc.createElementNS(NS.a, "a:rPr"));
              if (!firstRun) { r.firstChild.setAttribute("lang", "en-US"); }
              const t = slide.doc.createElementNS(NS.a, "a:t");
              t.textContent = line;
              r.append(t);
              p.append(r);
            }
            body.append(p);
          }
        }
        zip.file(slide.path, serialize(slide.doc));
      }
      zip.file(relsPath, serialize(relsDoc));
      zip.file("[Content_Types].xml", serialize(types));
      zip.file(model.path, serialize(presentation));
      return generate(zip);
    }
  };

  window.OOXML = { Document: DocumentModel, Workbook: WorkbookModel, Presentation: PresentationModel, NS };
})();
