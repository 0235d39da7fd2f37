// Shared by the tool pages: the channel to the application, the page's texts in its three
// languages, and the entry points the application calls (window.BV).
(() => {
  "use strict";
  const params = new URLSearchParams(location.search);
  const texts = {
    "en": {
      "officeTitle": "Office", "editor": "Editor", "documentTitle": "Document", "presentationTitle": "Presentation",
      "spreadsheetTitle": "Spreadsheet", "whiteboardTitle": "Whiteboard", "mindMapTitle": "Mind Map", "boardCanvas": "Whiteboard canvas",
      "keptFootnote": "Footnote", "keptEndnote": "Endnote", "keptNote": "Note reference — kept, not editable here",
      "keptFormula": "Formula “{formula}” — kept, not editable here",
      "typedFormula": "Kept as text: formulas typed here are not worked out",
      "pendingFormula": "Formula “{formula}” — kept; its result shows once a spreadsheet program works it out",
      "nameTaken": "A file named “{name}” is already in the library. Type another name, then save again.",
      "refusedFile": "“{name}”:",
      "doctype": "This file was not opened: it declares an XML document type, which office documents never do.",
      "climbing": "This file was not opened: it holds parts whose names lead outside of it.",
      "draftKept": "Unsaved edits to “{name}” from {time} were kept.",
      "draftKeptOutside": "Unsaved edits to “{name}” (opened from {folder}) from {time} were kept.",
      "draftGone": "Unsaved edits to “{name}” from {time} were kept, but that file is gone (moved or deleted), so they can no longer be put into it. Export a copy to keep them; the draft stays until you discard it.",
      "draftStale": "Unsaved edits to “{name}” from {time} were kept, but that file has changed since, so they can no longer be put into it. Export a copy to keep them; the draft stays until you discard it.",
      "dropKind": "“{name}” was not opened: this page opens {opens} files.",
      "dropFolder": "“{name}” was not opened: it is a folder, and this page opens {opens} files.",
      "openedOutside": "Opened from {folder}. Saving puts it into the library as “{name}”; the file in {folder} stays as it was.",
      "restoredOutside": "Not saved yet. Saving puts these edits into the library as “{name}”; the file in {folder} stays as it was.",
      "savedIntoLibrary": "Saved into the library as “{name}”; the file in {folder} stays as it was.",
      "imported": "Read from “{from}”. Saving puts it into the library as “{name}”; “{from}” stays as it was.",
      "draftCopyName": "{name} (kept edits)",
      "copyExported": "A copy was exported as “{name}”.",
      "draftExported": "The kept edits were exported as “{name}”. The draft stays until you discard it.",
      "draftHolds": "Your edits are kept as a draft and are offered again at the next start.",
      "noDraftEither": "No draft could be kept either, so until you export a copy these edits are only in this window.",
      "onlyHere": "Until you save or export a copy, these edits are only in this window.", "restore": "Restore", "discard": "Discard",
      "new": "New", "open": "Open…", "save": "Save", "export": "Export a Copy…", "delete": "Delete",
      "undo": "Undo", "select": "Select", "pen": "Pen", "rectangle": "Rectangle", "ellipse": "Ellipse",
      "arrow": "Arrow", "text": "Text", "untitled": "Untitled", "saved": "Saved", "saving": "Saving…",
      "unsaved": "Not saved yet", "boards": "Boards", "maps": "Mind maps", "library": "Library",
      "addChild": "Add Child", "addSibling": "Add Sibling", "rename": "Rename", "fold": "Fold or Unfold",
      "central": "Central topic", "topic": "New topic", "name": "File name", "empty": "Nothing here yet.",
      "bold": "Bold", "italic": "Italic", "addSheet": "Add Sheet", "addSlide": "Add Slide",
      "addTextBox": "Add Text Box", "sheet": "Sheet", "slide": "Slide", "title": "Title", "documentText": "Document text",
      "confirmDelete": "Move this file to the Trash?", "typeText": "Type, then press Enter",
      "notOffice": "This file could not be read as an office document.", "colour": "Colour", "unreadable": "This file could not be read.",
      "keptTable": "Table — kept, not editable here", "keptPicture": "Picture — kept, not editable here",
      "keptContent": "Content control — kept, not editable here", "keptHeading": "Heading", "keptBullet": "Bulleted item", "keptNumbered": "Numbered item",
      "keptLook": "Heading or list look — kept, not editable here", "keptChart": "Chart — kept, not editable here",
      "keptObject": "Object — kept, not editable here", "keptNumberFormat": "Number format “{format}” — kept, not editable here"
    },
    "zh-Hans": {
      "officeTitle": "办公", "editor": "编辑器", "documentTitle": "文档", "presentationTitle": "演示文稿",
      "spreadsheetTitle": "电子表格", "whiteboardTitle": "白板", "mindMapTitle": "思维导图", "boardCanvas": "白板画布",
      "keptFootnote": "脚注", "keptEndnote": "尾注", "keptNote": "注释引用 — 已保留，此处不可编辑",
      "keptFormula": "公式“{formula}” — 已保留，此处不可编辑",
      "typedFormula": "按文本保存：在此输入的公式不会计算",
      "pendingFormula": "公式“{formula}” — 已保留；电子表格程序算出后会显示结果",
      "nameTaken": "文件库中已有名为“{name}”的文件。请输入其他名称，然后再次保存。",
      "refusedFile": "“{name}”：",
      "doctype": "此文件未打开：它声明了 XML 文档类型，而办公文档从不这样做。",
      "climbing": "此文件未打开：其中有部件的名称指向文件之外。",
      "draftKept": "已保留 {time} 对“{name}”未保存的编辑。",
      "draftKeptOutside": "已保留 {time} 对“{name}”（从 {folder} 打开）未保存的编辑。",
      "draftGone": "已保留 {time} 对“{name}”未保存的编辑，但该文件已不在了（已被移动或删除），这些编辑无法再放回其中。请导出副本来保留它们；在你丢弃之前，草稿会一直保留。",
      "draftStale": "已保留 {time} 对“{name}”未保存的编辑，但该文件此后已被更改，这些编辑无法再放回其中。请导出副本来保留它们；在你丢弃之前，草稿会一直保留。",
      "dropKind": "未打开“{name}”：此页面只打开 {opens} 文件。",
      "dropFolder": "未打开“{name}”：它是一个文件夹，此页面只打开 {opens} 文件。",
      "openedOutside": "已从 {folder} 打开。保存会把它放入文件库，名为“{name}”；{folder} 中的文件保持原样。",
      "restoredOutside": "尚未保存。保存会把这些编辑放入文件库，名为“{name}”；{folder} 中的文件保持原样。",
      "savedIntoLibrary": "已保存到文件库，名为“{name}”；{folder} 中的文件保持原样。",
      "imported": "已从“{from}”读取。保存时会以“{name}”存入文件库；“{from}”保持原样。",
      "draftCopyName": "{name}（保留的编辑）",
      "copyExported": "副本已导出为“{name}”。",
      "draftExported": "保留的编辑已导出为“{name}”。在你丢弃之前，草稿会一直保留。",
      "draftHolds": "你的编辑已保留为草稿，下次启动时会再次提供。",
      "noDraftEither": "也无法保留草稿，因此在导出副本之前，这些编辑只存在于此窗口中。",
      "onlyHere": "在保存或导出副本之前，这些编辑只存在于此窗口中。", "restore": "恢复", "discard": "丢弃",
      "new": "新建", "open": "打开…", "save": "保存", "export": "导出副本…", "delete": "删除",
      "undo": "撤销", "select": "选择", "pen": "画笔", "rectangle": "矩形", "ellipse": "椭圆",
      "arrow": "箭头", "text": "文本", "untitled": "未命名", "saved": "已保存", "saving": "正在保存…",
      "unsaved": "尚未保存", "boards": "白板", "maps": "思维导图", "library": "文件库",
      "addChild": "添加子主题", "addSibling": "添加同级主题", "rename": "重命名", "fold": "折叠或展开",
      "central": "中心主题", "topic": "新主题", "name": "文件名", "empty": "这里还没有内容。",
      "bold": "粗体", "italic": "斜体", "addSheet": "添加工作表", "addSlide": "添加幻灯片",
      "addTextBox": "添加文本框", "sheet": "工作表", "slide": "幻灯片", "title": "标题", "documentText": "文档正文",
      "confirmDelete": "将此文件移到废纸篓？", "typeText": "输入后按 Enter",
      "notOffice": "无法将此文件作为办公文档读取。", "colour": "颜色", "unreadable": "无法读取此文件。",
      "keptTable": "表格 — 已保留，此处不可编辑", "keptPicture": "图片 — 已保留，此处不可编辑",
      "keptContent": "内容控件 — 已保留，此处不可编辑", "keptHeading": "标题", "keptBullet": "项目符号项", "keptNumbered": "编号项",
      "keptLook": "标题或列表样式 — 已保留，此处不可编辑", "keptChart": "图表 — 已保留，此处不可编辑",
      "keptObject": "对象 — 已保留，此处不可编辑", "keptNumberFormat": "数字格式“{format}” — 已保留，此处不可编辑"
    },
    "zh-Hant": {
      "officeTitle": "辦公", "editor": "編輯器", "documentTitle": "文件", "presentationTitle": "簡報",
      "spreadsheetTitle": "試算表", "whiteboardTitle": "白板", "mindMapTitle": "心智圖", "boardCanvas": "白板畫布",
      "keptFootnote": "註腳", "keptEndnote": "章節附註", "keptNote": "註解參照 — 已保留，此處不可編輯",
      "keptFormula": "公式「{formula}」— 已保留，此處不可編輯",
      "typedFormula": "以文字保存：在此輸入的公式不會計算",
      "pendingFormula": "公式「{formula}」— 已保留；試算表程式算出後會顯示結果",
      "nameTaken": "檔案庫中已有名為「{name}」的檔案。請輸入其他名稱，然後再儲存一次。",
      "refusedFile": "「{name}」：",
      "doctype": "此檔案未打開：它宣告了 XML 文件類型，而辦公文件從不這樣做。",
      "climbing": "此檔案未打開：其中有部件的名稱指向檔案之外。",
      "draftKept": "已保留 {time} 對「{name}」未儲存的編輯。",
      "draftKeptOutside": "已保留 {time} 對「{name}」（從 {folder} 打開）未儲存的編輯。",
      "draftGone": "已保留 {time} 對「{name}」未儲存的編輯，但該檔案已不在了（已被移動或刪除），這些編輯無法再放回其中。請匯出副本來保留它們；在你丟棄之前，草稿會一直保留。",
      "draftStale": "已保留 {time} 對「{name}」未儲存的編輯，但該檔案此後已被變更，這些編輯無法再放回其中。請匯出副本來保留它們；在你丟棄之前，草稿會一直保留。",
      "dropKind": "未開啟「{name}」：此頁面只開啟 {opens} 檔案。",
      "dropFolder": "未開啟「{name}」：它是一個資料夾，此頁面只開啟 {opens} 檔案。",
      "openedOutside": "已從 {folder} 開啟。儲存會把它放入檔案庫，名為「{name}」；{folder} 中的檔案保持原樣。",
      "restoredOutside": "尚未儲存。儲存會把這些編輯放入檔案庫，名為「{name}」；{folder} 中的檔案保持原樣。",
      "savedIntoLibrary": "已儲存到檔案庫，名為「{name}」；{folder} 中的檔案保持原樣。",
      "imported": "已從「{from}」讀取。儲存時會以「{name}」存入檔案庫；「{from}」保持原樣。",
      "draftCopyName": "{name}（保留的編輯）",
      "copyExported": "副本已匯出為「{name}」。",
      "draftExported": "保留的編輯已匯出為「{name}」。在你丟棄之前，草稿會一直保留。",
      "draftHolds": "你的編輯已保留為草稿，下次啟動時會再次提供。",
      "noDraftEither": "也無法保留草稿，因此在匯出副本之前，這些編輯只存在於此視窗中。",
      "onlyHere": "在儲存或匯出副本之前，這些編輯只存在於此視窗中。", "restore": "復原", "discard": "捨棄",
      "new": "新增", "open": "打開…", "save": "儲存", "export": "匯出副本…", "delete": "刪除",
      "undo": "復原", "select": "選取", "pen": "畫筆", "rectangle": "矩形", "ellipse": "橢圓",
      "arrow": "箭頭", "text": "文字", "untitled": "未命名", "saved": "已儲存", "saving": "正在儲存…",
      "unsaved": "尚未儲存", "boards": "白板", "maps": "心智圖", "library": "檔案庫",
      "addChild": "新增子主題", "addSibling": "新增同層主題", "rename": "重新命名", "fold": "收合或展開",
      "central": "中心主題", "topic": "新主題", "name": "檔案名稱", "empty": "這裡還沒有內容。",
      "bold": "粗體", "italic": "斜體", "addSheet": "新增工作表", "addSlide": "新增投影片",
      "addTextBox": "新增文字方塊", "sheet": "工作表", "slide": "投影片", "title": "標題", "documentText": "文件內文",
      "confirmDelete": "將此檔案移到垃圾桶？", "typeText": "輸入後按 Enter",
      "notOffice": "無法將此檔案作為辦公文件讀取。", "colour": "顏色", "unreadable": "無法讀取此檔案。",
      "keptTable": "表格 — 已保留，此處不可編輯", "keptPicture": "圖片 — 已保留，此處不可編輯",
      "keptContent": "內容控制項 — 已保留，此處不可編輯", "keptHeading": "標題", "keptBullet": "項目符號項目", "keptNumbered": "編號項目",
      "keptLook": "標題或清單樣式 — 已保留，此處不可編輯", "keptChart": "圖表 — 已保留，此處不可編輯",
      "keptObject": "物件 — 已保留，此處不可編輯", "keptNumberFormat": "數字格式「{format}」— 已保留，此處不可編輯"
    }
  };
  let language = texts[params.get("lang")] ? params.get("lang") : "en";
  // The footer's sentence, said again in a new language: the page's own texts from their keys, the
  // application's failures in the words the application has for them now ("failure.reword").
  let said = null;
  function showStatus(text, failed) {
    const line = document.getElementById("status");
    if (line) { line.textContent = text || ""; line.classList.toggle("error", Boolean(failed)); }
  }
  function showSaid() {
    if (said.text !== undefined) { showStatus(said.text, said.failed); return; }
    showStatus(BV.followedBy(said.before, BV.format(said.key, said.values)), said.failed);
  }
  function rewordSaid() {
    const shown = said;
    const words = shown.text !== undefined ? shown.text : typeof shown.before === "string" ? shown.before : "";
    if (!words) { return; }
    BV.post({ type: "failure.reword", sentence: words }).then((now) => {
      if (said !== shown || typeof now !== "string" || now === words) { return; }
      if (shown.text !== undefined) { shown.text = now; } else { shown.before = now; }
      showSaid();
    }, () => {});
  }
  const BV = {
    kind: params.get("kind") || "",
    languageListeners: [],
    // One message to the application; the promise settles with its one reply.
    post(body) {
      const channel = window.brimvale && window.brimvale.messageHandlers && window.brimvale.messageHandlers.brimvale;
      return channel ? channel.postMessage(body) : Promise.reject(new Error("The editor is closed."));
    },
    t(key) {
      return BV.textIn(language, key);
    },
    // The text of `key` in the language `code`, as `t` gives it while that language is shown.
    textIn(code, key) {
      return (texts[code] && texts[code][key]) || texts.en[key] || key;
    },
    // The text of `key` with each "{name}" replaced by the value of that name.
    format(key, values) {
      return Object.entries(values || {}).reduce((text, [name, value]) => text.split(`{${name}}`).join(value), BV.t(key));
    },
    applyTexts(root) {
      (root || document).querySelectorAll("[data-t]").forEach((element) => { element.textContent = BV.t(element.dataset.t); });
      (root || document).querySelectorAll("[data-title]").forEach((element) => {
        element.title = BV.t(element.dataset.title);
        element.setAttribute("aria-label", BV.t(element.dataset.title));
      });
      // A name for readers alone, where a tip would cover what it names (Word's page).
      (root || document).querySelectorAll("[data-label]").forEach((element) => {
        element.setAttribute("aria-label", BV.t(element.dataset.label));
      });
      (root || document).querySelectorAll("[data-placeholder]").forEach((element) => { element.placeholder = BV.t(element.dataset.placeholder); });
    },
    setLanguage(code) {
      language = texts[code] ? code : "en";
      document.documentElement.lang = language;
      BV.applyTexts();
      if (said) { showSaid(); rewordSaid(); }
      BV.languageListeners.forEach((listener) => listener(language));
    },
    language() { return language; },
    // Pending work of the page; the application waits for it before the tool is left.
    flush: null,
    async prepareToLeave() {
      if (BV.flush) { await BV.flush(); }
    },
    // The page takes input again (the quit was called off): a keyboard that came back to it
    // while it took none goes into its document now.
    resumeEditing() {
      document.documentElement.inert = false;
      if (document.hasFocus()) { window.enterDocument?.(); }
    },
    openExternal: null,
    async consumeExternalFiles() {
      for (;;) {
        const file = await BV.post({ type: "file.consumeExternal" });
        if (!file) { return; }
        if (BV.openExternal) { await BV.openExternal(file); }
      }
    },
    // The footer says `text` as given (a name, a sentence from the application).
    status(text, failed) {
      said = { text: text || "", failed };
      showStatus(text, failed);
    },
    // The footer says the page's text `key`, in the page's language now and after a change; an
    // application's sentence `before` it stays as given.
    say(key, values, failed, before) {
      said = { key, values, failed, before };
      showStatus(BV.followedBy(before, BV.format(key, values)), failed);
    },
    // Two sentences in a row: Chinese puts no space after its full stop. `first` may be a text of
    // the page ({ key, values }), said in the language of now.
    followedBy(first, second) {
      if (first && typeof first === "object") { first = BV.format(first.key, first.values); }
      if (!first) { return second; }
      return language.startsWith("zh") ? `${first}${second}` : `${first} ${second}`;
    },
    newId() {
      const bytes = crypto.getRandomValues(new Uint8Array(16));
      return Array.from(bytes, (byte) => byte.toString(16).padStart(2, "0")).join("");
    },
    bytesToBase64(bytes) {
      let text = "";
      for (let i = 0; i < bytes.length; i += 0x8000) { text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000)); }
      return btoa(text);
    },
    // The same text as bytesToBase64, made a slice at a time with the page let through between
    // slices, so that keys, timers and other messages go on while a large package is encoded.
    async bytesToBase64Yielding(bytes) {
      const slice = 3 * 256 * 1024;
      const pieces = [];
      for (let i = 0; i < bytes.length; i += slice) {
        pieces.push(BV.bytesToBase64(bytes.subarray(i, i + slice)));
        if (i + slice < bytes.length) { await BV.letThrough(); }
      }
      return pieces.join("");
    },
    // Resolves once what waits on the page (keys, timers, replies) has run. A message, not a timer:
    // timers of a page not shown run once a second at most.
    letThrough() {
      return new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => { channel.port1.close(); resolve(); };
        channel.port2.postMessage(null);
      });
    },
    base64ToBytes(base64) {
      const text = atob(base64);
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; i++) { bytes[i] = text.charCodeAt(i); }
      return bytes;
    },
    now() { return new Date().toISOString().replace(/\.\d+Z$/, "Z"); }
  };
  window.BV = BV;
  document.addEventListener("DOMContentLoaded", () => BV.setLanguage(language));
})();
