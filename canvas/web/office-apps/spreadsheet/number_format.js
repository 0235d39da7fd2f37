// A workbook cell's number shown as its number format says, as spreadsheet programs show it in an
// English locale: dates and times ("DD/MM/YYYY", "h:mm AM/PM", "d mmmm yyyy"), percents ("0.0%"),
// fixed decimals and thousands separators ("#,##0.00"), scientific notation ("0.00E+00"), literal
// text and a section for negative numbers and for zero. What it cannot show (fractions, elapsed
// times, conditions, digits split by text) gives null: the page shows the stored value instead.
(() => {
  "use strict";
  const MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September",
    "October", "November", "December"];
  const DAYS = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"];

  // The format's sections, split at semicolons outside quotes and brackets.
  function sections(code) {
    const parts = [];
    let part = "";
    for (let i = 0; i < code.length; i++) {
      const c = code[i];
      if (c === "\"") {
        const end = code.indexOf("\"", i + 1);
        const stop = end < 0 ? code.length : end;
        part += code.slice(i, stop + 1);
        i = stop;
      } else if (c === "\\" && i + 1 < code.length) {
        part += code.slice(i, i + 2);
        i += 1;
      } else if (c === "[") {
        const end = code.indexOf("]", i);
        const stop = end < 0 ? code.length : end;
        part += code.slice(i, stop + 1);
        i = stop;
      } else if (c === ";") {
        parts.push(part);
        part = "";
      } else {
        part += c;
      }
    }
    parts.push(part);
    return parts;
  }

  // The section's pieces: { text } for literal text, { code } for everything else, one character
  // (or bracket) at a time. Null for what is not shown here.
  function pieces(section) {
    const out = [];
    for (let i = 0; i < section.length; i++) {
      const c = section[i];
      if (c === "\"") {
        const end = section.indexOf("\"", i + 1);
        const stop = end < 0 ? section.length : end;
        out.push({ text: section.slice(i + 1, stop) });
        i = stop;
      } else if (c === "\\") {
        if (i + 1 < section.length) { out.push({ text: section[i + 1] }); }
        i += 1;
      } else if (c === "_") {
        out.push({ text: " " });
        i += 1;
      } else if (c === "*") {
        i += 1;
      } else if (c === "[") {
        const end = section.indexOf("]", i);
        const inside = section.slice(i + 1, end < 0 ? section.length : end);
        i = end < 0 ? section.length : end;
        if (/^\$/.test(inside)) {
          // A currency or locale: its symbol, if any, is text.
          const symbol = inside.slice(1).split("-")[0];
          if (symbol) { out.push({ text: symbol }); }
        } else if (/^(black|blue|cyan|green|magenta|red|white|yellow|color\s*\d+)$/i.test(inside)) {
          // A colour: the page draws every value in one colour.
        } else {
          return null;
        }
      } else if ((c === "E" || c === "e") && "+-".includes(section[i + 1] || "")) {
        out.push({ code: `E${section[i + 1]}` });
        i += 1;
      } else if (" -+():$!^&'~{}<>=".includes(c)) {
        out.push({ text: c });
      } else {
        out.push({ code: c });
      }
    }
    return out;
  }

  const isDate = (list) => list.some((piece) => piece.code && /[ymdhs]/i.test(piece.code)) ||
    list.some((piece, i) => piece.code && /[aA]/.test(piece.code) && list.slice(i, i + 5).map((p) => p.code || "").join("").toUpperCase() === "AM/PM");

  // Excel's serial date (1900 system, with its 29 February 1900; or the 1904 system) as its parts.
  function dateOf(serial, date1904) {
    let days = Math.floor(serial);
    const seconds = Math.round((serial - days) * 86400);
    if (seconds >= 86400) { days += 1; }
    if (!date1904 && days === 60) { return null; }
    const base = date1904 ? Date.UTC(1904, 0, 1) : days < 60 ? Date.UTC(1899, 11, 31) : Date.UTC(1899, 11, 30);
    const date = new Date(base + days * 86400000);
    if (Number.isNaN(date.getTime())) { return null; }
    const time = seconds % 86400;
    return { year: date.getUTCFullYear(), month: date.getUTCMonth(), day: date.getUTCDate(), weekday: date.getUTCDay(),
      hours: Math.floor(time / 3600), minutes: Math.floor(time / 60) % 60, seconds: time % 60 };
  }

  function showDate(list, serial, date1904) {
    if (serial < 0) { return null; }
    const date = dateOf(serial, date1904);
    if (!date) { return null; }
    // Runs of the same letter, case aside; AM/PM and A/P as one each.
    const runs = [];
    for (let i = 0; i < list.length; i++) {
      const piece = list[i];
      if (piece.text !== undefined) { runs.push({ text: piece.text }); continue; }
      const ahead = list.slice(i, i + 5).map((p) => p.code || "").join("");
      if (ahead.toUpperCase() === "AM/PM") { runs.push({ ampm: "long" }); i += 4; continue; }
      if (ahead.slice(0, 3).toUpperCase() === "A/P") { runs.push({ ampm: "short" }); i += 2; continue; }
      const letter = piece.code.toLowerCase();
      if (!"ymdhs".includes(letter)) {
        // Tenths of seconds are not shown here.
        if (piece.code === "0" || (piece.code === "." && list[i + 1] && list[i + 1].code === "0")) { return null; }
        runs.push({ text: piece.code });
        continue;
      }
      let count = 1;
      while (i + 1 < list.length && list[i + 1].code && list[i + 1].code.toLowerCase() === letter) { count += 1; i += 1; }
      runs.push({ letter, count });
    }
    const twelve = runs.some((run) => run.ampm);
    const pad = (n, width) => String(n).padStart(width, "0");
    const letters = runs.map((run) => run.letter);
    return runs.map((run, index) => {
      if (run.text !== undefined) { return run.text; }
      if (run.ampm) { return (date.hours < 12 ? "AM" : "PM").slice(0, run.ampm === "long" ? 2 : 1); }
      const { letter, count } = run;
      if (letter === "y") { return count <= 2 ? pad(date.year % 100, 2) : pad(date.year, 4); }
      if (letter === "d") {
        if (count >= 4) { return DAYS[date.weekday]; }
        if (count === 3) { return DAYS[date.weekday].slice(0, 3); }
        return count === 2 ? pad(date.day, 2) : String(date.day);
      }
      if (letter === "h") {
        const hours = twelve ? ((date.hours + 11) % 12) + 1 : date.hours;
        return count >= 2 ? pad(hours, 2) : String(hours);
      }
      if (letter === "s") { return count >= 2 ? pad(date.seconds, 2) : String(date.seconds); }
      // "m" is minutes after hours or before seconds, months elsewhere.
      const before = letters.slice(0, index).filter(Boolean).pop();
      const after = letters.slice(index + 1).find(Boolean);
      if (count <= 2 && (before === "h" || after === "s")) { return count === 2 ? pad(date.minutes, 2) : String(date.minutes); }
      if (count >= 5) { return MONTHS[date.month][0]; }
      if (count === 4) { return MONTHS[date.month]; }
      if (count === 3) { return MONTHS[date.month].slice(0, 3); }
      return count === 2 ? pad(date.month + 1, 2) : String(date.month + 1);
    }).join("");
  }

  // `value` rounded half away from zero to `places` decimals, as text without exponent.
  function fixed(value, places) {
    const rounded = Math.round(Number(`${value}e${places}`));
    const text = Number.isFinite(rounded) ? Number(`${rounded}e-${places}`).toFixed(places) : value.toFixed(places);
    return text;
  }

  function showNumber(list, value) {
    const codes = list.map((piece) => piece.code || "");
    const digit = (c) => c === "0" || c === "#" || c === "?";
    const first = codes.findIndex(digit);
    if (first < 0) { return list.map((piece) => piece.text ?? (piece.code === "@" ? "" : piece.code)).join(""); }
    let last = codes.length - 1;
    while (!digit(codes[last])) { last -= 1; }
    const core = codes.slice(first, last + 1);
    const coreText = core.join("");
    if (list.slice(first, last + 1).some((piece) => piece.text !== undefined) || /\//.test(coreText)) { return null; }
    const literal = (from, to) => list.slice(from, to).map((piece) => piece.text ?? piece.code).join("");
    const prefix = literal(0, first);
    const suffix = literal(last + 1, list.length);
    const percents = (prefix + suffix).split("%").length - 1;
    let scaled = value * 100 ** percents;
    const exponent = coreText.match(/^([0#?,]*)(?:\.([0#?]*))?[eE]([+-])([0#?]+)$/);
    if (exponent) {
      const places = (exponent[2] || "").length;
      let [mantissa, power] = scaled.toExponential(places).split("e");
      power = Number(power);
      const sign = power < 0 ? "-" : exponent[3] === "+" ? "+" : "";
      return `${prefix}${mantissa}E${sign}${String(Math.abs(power)).padStart(exponent[4].length, "0")}${suffix}`;
    }
    const match = coreText.match(/^([0#?,]*)(?:\.([0#?]*))?$/);
    if (!match) { return null; }
    let integerCode = match[1];
    // Commas after the last digit divide by a thousand each.
    while (integerCode.endsWith(",")) { scaled /= 1000; integerCode = integerCode.slice(0, -1); }
    const grouped = integerCode.includes(",");
    const decimals = match[2] || "";
    const text = fixed(scaled, decimals.length);
    let [whole, fraction = ""] = text.split(".");
    // Optional decimal places ("#") drop their trailing zeros.
    const required = decimals.replace(/[#?]+$/, "").length;
    while (fraction.length > required && fraction.endsWith("0")) { fraction = fraction.slice(0, -1); }
    const minimum = (integerCode.match(/0/g) || []).length;
    if (whole === "0" && minimum === 0) { whole = ""; }
    whole = whole.padStart(minimum, "0");
    if (grouped) { whole = whole.replace(/\B(?=(\d{3})+(?!\d))/g, ","); }
    const point = decimals.length ? "." : "";
    return `${prefix}${whole}${point}${fraction}${suffix}`;
  }

  // The text a cell holding `value` shows in the format `code`, or null when it is not shown so.
  function show(value, code, date1904) {
    if (typeof value !== "string" || !/^-?(\d+\.?\d*|\.\d+)(e[-+]?\d+)?$/i.test(value.trim()) || !code) { return null; }
    const number = Number(value);
    if (!Number.isFinite(number)) { return null; }
    const all = sections(code);
    if (all.some((section) => /\[[<>=]/.test(section))) { return null; }
    let section = all[0];
    let shown = number;
    let sign = "";
    if (number < 0 && all.length >= 2 && all[1] !== "") { section = all[1]; shown = -number; }
    else if (number === 0 && all.length >= 3) { section = all[2]; }
    else if (number < 0) { sign = "-"; shown = -number; }
    const list = pieces(section);
    // Text formats ("@") show the value as it is stored.
    if (!list || list.some((piece) => piece.code === "@")) { return null; }
    if (isDate(list)) { return sign ? null : showDate(list, shown, date1904); }
    const text = showNumber(list, shown);
    if (text === null) { return null; }
    // A negative number rounded to zero shows no sign.
    return sign && /[1-9]/.test(text) ? sign + text : text;
  }

  window.NumberFormat = { show };
})();
