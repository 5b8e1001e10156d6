// The preview page: draws the glasses that the host holds (the panel, and the open dialog
// over it) from /api/state, and sends every user action to /api/action as the script action
// it stands for. The page keeps no state of its own beyond the last answer: after each
// action it draws everything again from what the host sends back.
"use strict";

const token = document.querySelector('meta[name="ferrule-token"]').content;

// ---- talking to the host -------------------------------------------------------------

let lastState = null;
// Requests go one after the other, in the order the user made them (a typed value must
// reach the host before the click on OK that follows it).
let queue = Promise.resolve();

// Sends a request once those before it are done. Resolves with the host's answer, which is
// drawn; rejects with the host's message, and the page is drawn again from the last answer
// (undoing what the browser changed by itself, such as a moved slider).
function request(method, path, body) {
  const options = { method, headers: { "X-Ferrule-Token": token } };
  if (body !== undefined) {
    options.headers["Content-Type"] = "application/json";
    options.body = JSON.stringify(body);
  }
  const run = async () => {
    try {
      const response = await fetch(path, options);
      const answer = await response.json();
      if (!response.ok) throw new Error(answer.error || `${response.status} ${response.statusText}`);
      hideNotice();
      render(answer);
      return answer;
    } catch (error) {
      if (lastState) render(lastState);
      throw error;
    }
  };
  const next = queue.then(run);
  queue = next.catch(() => {});
  return next;
}

// The page's own requests: a refusal is shown in the notice bar.
const post = (path, body) => request("POST", path, body || {}).catch((error) => showNotice(error.message));
const act = (body) => post("/api/action", body);

// ---- notices -------------------------------------------------------------------------

function showNotice(text) {
  document.getElementById("notice-text").textContent = text;
  document.getElementById("notice").hidden = false;
}

function hideNotice() {
  document.getElementById("notice").hidden = true;
}

// ---- drawing ---------------------------------------------------------------------------

function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

// A property as the text a user reads: numbers in decimal, strings as they are.
function propText(view, key) {
  const value = view.props[key];
  return value === undefined || value === null ? "" : String(value);
}

const isCaption = (view) =>
  view && view.kind === "label" && propText(view, "titl").trim().endsWith(":");

// Draws one view and, below it, its children. `context` carries the glass's role.
function drawView(view, context) {
  const draw = drawers[view.kind] || drawGroup;
  const node = draw(view, context);
  node.dataset.kind = view.kind;
  if (view.name) node.dataset.view = view.name;
  if (view.ghosted) {
    node.classList.add("ghosted");
    node.setAttribute("aria-disabled", "true");
  }
  return node;
}

function drawChildren(view, context, into) {
  for (const child of view.children) {
    if (child.shown) into.append(drawView(child, context));
  }
}

function drawWindow(view, context) {
  const node = element("div", "window");
  node.setAttribute("role", context.role === "dialog" ? "dialog" : "region");
  if (context.role === "dialog") node.setAttribute("aria-modal", "true");
  const bar = element("div", "titlebar");
  const lights = element("span", "lights");
  lights.append(element("span"), element("span"), element("span"));
  const title = element("span", "title", propText(view, "titl"));
  bar.append(lights, title);
  node.setAttribute("aria-label", propText(view, "titl") || view.name);
  const body = element("div", "window-body");
  for (const child of view.children) {
    if (!child.shown) continue;
    const drawn = drawView(child, context);
    if (child.kind === "flow" && isButtonBar(child)) drawn.classList.add("button-bar");
    body.append(drawn);
  }
  node.append(bar, body);
  return node;
}

// A row of buttons straight under the window: drawn at the bottom right, the last button
// being the default one when there are several.
function isButtonBar(flow) {
  return flow.children.some((child) => child.kind === "button") && !isCaption(flow.children[0]);
}

function drawGroup(view, context) {
  const node = element("div", "group");
  drawStacked(view, context, node);
  return node;
}

function drawBox(view, context) {
  const node = element("section", "box");
  const title = propText(view, "titl");
  if (title) node.append(element("div", "box-title", title));
  const content = element("div", "box-content");
  drawStacked(view, context, content);
  node.append(content);
  return node;
}

// Views stacked in a group or box. A check box, radio button or button standing on its
// own lines up with the controls of the rows, except a box's first check box, which
// switches the whole box.
function drawStacked(view, context, into) {
  view.children.forEach((child, index) => {
    if (!child.shown) return;
    const drawn = drawView(child, context);
    const standsAlone = ["checkbox", "radio", "button"].includes(child.kind);
    const switchesBox = view.kind === "box" && index === 0 && child.kind === "checkbox";
    if (standsAlone && !switchesBox) drawn.classList.add("indented");
    into.append(drawn);
  });
}

function drawFlow(view, context) {
  const node = element("div", "flow");
  const shown = view.children.filter((child) => child.shown);
  if (shown.length > 0 && !isCaption(shown[0]) && !isButtonBar(view)) {
    node.append(element("span", "caption-space"));
  }
  shown.forEach((child, index) => {
    const drawn = drawView(child, context);
    if (index === 0 && isCaption(child)) drawn.classList.add("caption");
    node.append(drawn);
  });
  if (isButtonBar(view)) {
    const buttons = node.querySelectorAll("button[data-view]");
    if (buttons.length > 1) buttons[buttons.length - 1].classList.add("default");
  }
  return node;
}

function drawLabel(view) {
  return element("span", "label", propText(view, "titl"));
}

function drawCheck(view, type) {
  const node = element("label", "check");
  const input = element("input");
  input.type = type;
  input.checked = view.props.valu === 1;
  input.disabled = view.ghosted;
  if (type === "radio" && view.props.group) input.name = `${view.props.group}`;
  // The host decides the new state: the click is sent, and the answer drawn.
  input.addEventListener("click", (event) => {
    event.preventDefault();
    act({ action: "click", view: view.name });
  });
  node.append(input, element("span", "", propText(view, "titl")));
  return node;
}

function drawTextField(view) {
  const input = element("input", "textfield");
  input.type = "text";
  input.value = propText(view, "text");
  input.defaultValue = input.value;
  input.disabled = view.ghosted;
  input.spellcheck = false;
  input.setAttribute("aria-label", view.name);
  const send = () => {
    input.defaultValue = input.value;
    act({ action: "type", view: view.name, text: input.value });
  };
  input.addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
      event.preventDefault();
      send();
    }
  });
  input.addEventListener("change", () => {
    if (input.value !== input.defaultValue) send();
  });
  return input;
}

function drawSlider(view) {
  const input = element("input", "slider");
  const value = typeof view.props.valu === "number" ? view.props.valu : 0;
  input.type = "range";
  input.min = String(Math.min(0, value));
  input.max = String(Math.max(1, value));
  input.step = "any";
  input.value = String(value);
  input.disabled = view.ghosted;
  input.title = String(value);
  input.setAttribute("aria-label", view.name);
  input.addEventListener("change", () => {
    act({ action: "slide", view: view.name, value: Number(input.value) });
  });
  return input;
}

function drawButton(view) {
  const button = element("button", "", propText(view, "titl"));
  button.type = "button";
  button.disabled = view.ghosted;
  button.addEventListener("click", () => act({ action: "click", view: view.name }));
  return button;
}

// ---- popups and combos -----------------------------------------------------------------

// The selected item: 'sele' when it names an item, else none (drawn empty).
function selectedIndex(view) {
  const index = view.props.sele;
  return Number.isInteger(index) && index >= 0 && index < view.menu.length ? index : -1;
}

function drawPopup(view) {
  const node = element("div", `popup ${view.kind}`);
  const button = element("button", "popup-button");
  button.type = "button";
  button.disabled = view.ghosted;
  button.setAttribute("aria-haspopup", "listbox");
  button.setAttribute("aria-expanded", "false");
  button.setAttribute("aria-label", view.name);
  const selected = selectedIndex(view);
  const label = element("span", "popup-label", selected >= 0 ? view.menu[selected].title : "");
  if (selected < 0) label.classList.add("empty");
  button.append(label, element("span", "popup-chevron"));
  button.addEventListener("click", () => openMenu(node, button, view));
  button.addEventListener("keydown", (event) => {
    if (["ArrowDown", "ArrowUp"].includes(event.key)) {
      event.preventDefault();
      openMenu(node, button, view);
    }
  });
  node.append(button);
  return node;
}

let openedMenu = null;

function closeMenu() {
  if (!openedMenu) return;
  const { list, button } = openedMenu;
  openedMenu = null;
  list.remove();
  button.setAttribute("aria-expanded", "false");
}

// Opens the menu of a popup: every item, the dimmed ones drawn dimmed and not choosable,
// the selected one checked. Picking an item sends choose with its index. Like a native
// menu it floats above the window, below the button (above it when there is no room).
function openMenu(node, button, view) {
  const wasOpen = openedMenu && openedMenu.button === button;
  closeMenu();
  if (wasOpen || view.menu.length === 0) return;
  const list = element("ul", "menu");
  list.setAttribute("role", "listbox");
  list.setAttribute("aria-label", view.name);
  list.tabIndex = -1;
  const selected = selectedIndex(view);
  view.menu.forEach((item, index) => {
    const option = element("li", "menu-item", item.title);
    option.setAttribute("role", "option");
    option.dataset.index = String(index);
    option.setAttribute("aria-selected", String(index === selected));
    if (item.dimmed) {
      option.classList.add("dimmed");
      option.setAttribute("aria-disabled", "true");
    }
    option.title = Object.entries(item.props)
      .map(([key, value]) => `${key}=${value}`)
      .join("  ");
    option.addEventListener("mousemove", () => highlight(list, option));
    option.addEventListener("click", () => pick(view, item, index));
    list.append(option);
  });
  list.addEventListener("keydown", (event) => menuKey(event, list, view));
  document.body.append(list);
  placeMenu(list, button);
  openedMenu = { list, button };
  button.setAttribute("aria-expanded", "true");
  const start = list.children[Math.max(selected, 0)];
  highlight(list, start);
  list.focus({ preventScroll: true });
}

function placeMenu(list, button) {
  const margin = 8;
  const anchor = button.getBoundingClientRect();
  const below = window.innerHeight - anchor.bottom - margin;
  const above = anchor.top - margin;
  const height = Math.min(list.scrollHeight, Math.max(below, above));
  list.style.left = `${anchor.left}px`;
  list.style.minWidth = `${anchor.width}px`;
  list.style.maxHeight = `${height}px`;
  list.style.top = `${height <= below ? anchor.bottom + 2 : anchor.top - height - 2}px`;
}

// Marks the item under the pointer or the keys, and scrolls the menu (only) to it.
function highlight(list, option) {
  for (const other of list.querySelectorAll(".active")) other.classList.remove("active");
  if (!option) return;
  option.classList.add("active");
  if (option.offsetTop < list.scrollTop) {
    list.scrollTop = option.offsetTop;
  } else if (option.offsetTop + option.offsetHeight > list.scrollTop + list.clientHeight) {
    list.scrollTop = option.offsetTop + option.offsetHeight - list.clientHeight;
  }
}

function pick(view, item, index) {
  if (item.dimmed) return;
  closeMenu();
  act({ action: "choose", view: view.name, index });
}

function menuKey(event, list, view) {
  const options = [...list.children];
  const current = options.findIndex((option) => option.classList.contains("active"));
  const step = { ArrowDown: 1, ArrowUp: -1 }[event.key];
  if (step) {
    event.preventDefault();
    highlight(list, options[Math.min(options.length - 1, Math.max(0, current + step))]);
  } else if (event.key === "Enter" || event.key === " ") {
    event.preventDefault();
    if (current >= 0) pick(view, view.menu[current], current);
  } else if (event.key === "Escape" || event.key === "Tab") {
    event.preventDefault();
    const button = openedMenu && openedMenu.button;
    closeMenu();
    if (button) button.focus();
  }
}

document.addEventListener("mousedown", (event) => {
  const inside = (part) => part.contains(event.target);
  if (openedMenu && !inside(openedMenu.list) && !inside(openedMenu.button)) closeMenu();
});
window.addEventListener("resize", closeMenu);
// A page that scrolls under an open menu closes it; the menu's own scrolling does not.
document.addEventListener(
  "scroll",
  (event) => {
    if (openedMenu && !openedMenu.list.contains(event.target)) closeMenu();
  },
  true,
);

const drawers = {
  window: drawWindow,
  group: drawGroup,
  box: drawBox,
  flow: drawFlow,
  label: drawLabel,
  checkbox: (view) => drawCheck(view, "checkbox"),
  radio: (view) => drawCheck(view, "radio"),
  textfield: drawTextField,
  slider: drawSlider,
  popup: drawPopup,
  combo: drawPopup,
  button: drawButton,
};

// ---- a glass ---------------------------------------------------------------------------

function drawGlass(glass) {
  const context = { role: glass.role };
  const node = glass.views
    ? drawView(glass.views, context)
    : element("div", "empty-state", "This glass has no views.");
  node.dataset.glass = glass.role;
  return node;
}

// Lines the captions of a glass up in one column as wide as the widest.
function alignCaptions(root) {
  let widest = 0;
  for (const caption of root.querySelectorAll(".caption")) {
    widest = Math.max(widest, caption.scrollWidth);
  }
  if (widest > 0) root.style.setProperty("--caption", `${Math.ceil(widest)}px`);
}

function drawNoPanel() {
  const node = element("div", "empty-state");
  node.append(
    element("h2", "", "No panel"),
    element("p", "", "The plug-in closed its panel, or could not make it."),
  );
  const button = element("button", "default", "Create the panel");
  button.type = "button";
  button.addEventListener("click", () => post("/api/create", { flags: lastState.flags }));
  node.append(button);
  return node;
}

// ---- the record pane -------------------------------------------------------------------

// The text form, a line per element, with each changed variable marked.
function drawRecord(record) {
  const pane = document.getElementById("record");
  pane.replaceChildren();
  if (record.status !== undefined) {
    pane.append(element("span", "status", `GetSettings: status ${record.status}`));
  } else {
    drawRecordLines(record.segments, pane);
  }
  const removed = record.removed || [];
  document.getElementById("removed").hidden = removed.length === 0;
  document.getElementById("removed-list").replaceChildren(
    ...removed.map((path) => element("li", "", path)),
  );
}

function drawRecordLines(segments, pane) {
  let line = null;
  const newLine = () => {
    line = element("div", "record-line");
    pane.append(line);
  };
  // The leading blanks of a line become its indent, so that its wrapped part hangs below.
  const append = (text, changed) => {
    if (line.childNodes.length === 0) {
      const blanks = text.length - text.trimStart().length;
      if (blanks > 0) line.style.setProperty("--indent", String(blanks));
      text = text.slice(blanks);
    }
    if (!text) return;
    if (changed) {
      const mark = element("mark", "", text);
      mark.title = changed;
      line.append(mark);
    } else {
      line.append(document.createTextNode(text));
    }
  };
  newLine();
  for (const segment of segments) {
    segment.text.split("\n").forEach((part, index) => {
      if (index > 0) newLine();
      append(part, segment.changed);
    });
  }
  if (line.childNodes.length === 0) line.remove();
}

function drawOutput(output) {
  document.getElementById("output").hidden = !output;
  document.getElementById("output-text").textContent = output || "";
}

// ---- the whole page --------------------------------------------------------------------

// What has the keyboard focus, so that it keeps it (and any text typed but not yet sent)
// when the page is drawn again.
function rememberFocus() {
  const active = document.activeElement;
  const glass = active && active.closest("[data-glass]");
  const view = active && active.closest("[data-view]");
  if (!glass || !view) return null;
  const typing = active.tagName === "INPUT" && active.type === "text";
  return {
    glass: glass.dataset.glass,
    view: view.dataset.view,
    unsent: typing && active.value !== active.defaultValue ? active.value : null,
    selection: typing ? [active.selectionStart, active.selectionEnd] : null,
  };
}

function restoreFocus(focus) {
  if (!focus) return;
  const view = document.querySelector(
    `[data-glass="${focus.glass}"] [data-view="${CSS.escape(focus.view)}"], ` +
      `[data-glass="${focus.glass}"][data-view="${CSS.escape(focus.view)}"]`,
  );
  if (!view) return;
  const target = view.matches("input, button") ? view : view.querySelector("input, button");
  if (!target || target.disabled) return;
  target.focus();
  if (focus.unsent !== null) target.value = focus.unsent;
  if (focus.selection) target.setSelectionRange(...focus.selection);
}

function render(state) {
  lastState = state;
  closeMenu();
  const focus = rememberFocus();
  const panel = state.glasses.find((glass) => glass.role === "panel");
  const dialog = state.glasses.find((glass) => glass.role === "dialog");

  const panelHost = document.getElementById("panel-host");
  panelHost.replaceChildren(panel ? drawGlass(panel) : drawNoPanel());
  const dialogHost = document.getElementById("dialog-host");
  dialogHost.replaceChildren(...(dialog ? [drawGlass(dialog)] : []));
  document.getElementById("dialog-layer").hidden = !dialog;
  // A modal dialog takes all input until it closes.
  panelHost.inert = Boolean(dialog);
  document.getElementById("toolbar").inert = Boolean(dialog);
  for (const host of [panelHost, dialogHost]) alignCaptions(host);

  drawFlags(state.flags);
  drawRecord(state.record);
  drawOutput(state.output);
  restoreFocus(focus);
  if (dialog && !dialogHost.contains(document.activeElement)) {
    const first = dialogHost.querySelector("input:not(:disabled), button:not(:disabled)");
    if (first) first.focus();
  }
}

// ---- host controls ---------------------------------------------------------------------

function drawFlags(flags) {
  for (const box of document.querySelectorAll("[data-flag]")) {
    box.checked = (flags & Number(box.dataset.flag)) !== 0;
  }
  document.getElementById("flags-value").textContent = `0x${flags.toString(16).toUpperCase()}`;
}

for (const box of document.querySelectorAll("[data-flag]")) {
  box.addEventListener("change", () => {
    const bit = Number(box.dataset.flag);
    const flags = box.checked ? (lastState.flags | bit) >>> 0 : (lastState.flags & ~bit) >>> 0;
    post("/api/create", { flags });
  });
}

document.getElementById("reset-button").addEventListener("click", () => {
  post("/api/reset");
});

document.getElementById("notice-close").addEventListener("click", hideNotice);

// "Load settings…": the page's own dialog; the record goes in only when the host takes it.
const loadLayer = document.getElementById("load-layer");
const loadText = document.getElementById("load-text");
const loadError = document.getElementById("load-error");

function openLoad() {
  loadText.value = lastState && lastState.record.text ? lastState.record.text : "";
  loadError.hidden = true;
  loadLayer.hidden = false;
  loadText.focus();
}

function closeLoad() {
  loadLayer.hidden = true;
  document.getElementById("load-button").focus();
}

document.getElementById("load-button").addEventListener("click", openLoad);
document.getElementById("load-cancel").addEventListener("click", closeLoad);
loadLayer.addEventListener("keydown", (event) => {
  if (event.key === "Escape") closeLoad();
});

document.getElementById("load-file").addEventListener("change", async (event) => {
  const [file] = event.target.files;
  if (file) loadText.value = await file.text();
  event.target.value = "";
});

// A refused record is shown in the dialog, which stays open; nothing has changed.
document.getElementById("load-form").addEventListener("submit", (event) => {
  event.preventDefault();
  request("POST", "/api/load", { text: loadText.value }).then(closeLoad, (error) => {
    loadError.textContent = error.message;
    loadError.hidden = false;
  });
});

request("GET", "/api/state").catch((error) => showNotice(error.message));
