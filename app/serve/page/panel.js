// The preview page: draws the glasses that the host holds (the panel, and the open dialog
// over it) from /api/state, and sends every user action to /api/action as the script action
// it stands for. The page keeps no state of its own beyond the last answer: after each
// action it draws everything again from what the host sends back, the session's script
// lines included, and it asks the host every second whether another page changed the panel.
"use strict";

// The run's token comes after '#' in the address that `ferrule-host serve` prints, which
// the browser never sends to the server; null without it.
const tokenInAddress = () => new URLSearchParams(location.hash.slice(1)).get("token");
let token = tokenInAddress();

// ---- talking to the host -------------------------------------------------------------

let lastState = null;
// Requests go one after the other, in the order the user made them (a typed value must
// reach the host before the click on OK that follows it).
let queue = Promise.resolve();
// An action that takes longer than this shows the busy state.
const kBusyAfterMs = 300;
let pending = 0;
// Requests sent and not yet answered.
let inFlight = 0;

const kServerGone =
  "The preview server is not answering: it has stopped, or was never started. Start it " +
  "again with ferrule-host serve (Ctrl+C stops it) and open the address it prints; this " +
  "page's token is not valid for a new run.";

function setBusy(change) {
  pending += change;
  const busy = pending > 0;
  document.getElementById("workspace").setAttribute("aria-busy", String(busy));
  document.getElementById("busy").textContent = busy ? "Working…" : "";
}

// The host's answer as JSON; a refusal becomes an error carrying the host's message.
async function readAnswer(response) {
  const text = await response.text();
  let answer = null;
  try {
    answer = JSON.parse(text);
  } catch {
    // not JSON: a refusal from below the API, told as it came
  }
  if (response.ok && answer) return answer;
  const said = answer && answer.error ? answer.error : text.trim().slice(0, 300);
  throw new Error(`The server refused the request (${response.status}): ${said || response.statusText}`);
}

// True when `state` is further on than this page's own request accounts for: a POST that
// changed something counts one version, a GET none.
function changedUnder(state, method) {
  return Boolean(lastState) && state.version !== lastState.version + (method === "POST" ? 1 : 0);
}

// Sends a request once those before it are done. Resolves with the host's answer, which is
// drawn unless `drawn` is false; rejects with the host's message, and the page is drawn
// again from the last answer (undoing what the browser changed by itself, such as a moved
// slider).
function request(method, path, body, { drawn = true } = {}) {
  const options = { method, headers: { "X-Ferrule-Token": token } };
  if (body !== undefined) {
    options.headers["Content-Type"] = "application/json";
    options.body = JSON.stringify(body);
  }
  const run = async () => {
    let shown = false;
    const busy = setTimeout(() => {
      shown = true;
      setBusy(1);
    }, kBusyAfterMs);
    ++inFlight;
    try {
      let response;
      try {
        response = await fetch(path, options);
      } catch {
        throw new Error(kServerGone);
      }
      const answer = await readAnswer(response);
      if (!drawn) return answer;
      const elsewhere = changedUnder(answer, method);
      hideNotice();
      render(answer);
      if (elsewhere) showChangedNote();
      else if (method === "POST") hideChangedNote();
      return answer;
    } catch (error) {
      if (drawn && lastState) render(lastState);
      throw error;
    } finally {
      --inFlight;
      clearTimeout(busy);
      if (shown) setBusy(-1);
    }
  };
  const next = queue.then(run);
  queue = next.catch(() => {});
  return next;
}

// A user's action: the host adds its script line to the session.
const act = (body) => request("POST", "/api/action", body).catch((error) => showNotice(error.message));

// Another page's change: the state is asked for when its version moved on. A poll that
// fails says nothing; the next action tells when the server is gone.
const kPollMs = 1000;

async function pollVersion() {
  if (!token || !lastState || inFlight > 0) return;
  try {
    const response = await fetch("/api/version", { headers: { "X-Ferrule-Token": token } });
    const { version } = await readAnswer(response);
    if (version !== lastState.version && inFlight === 0) await request("GET", "/api/state");
  } catch {
    // told by the next action
  }
}

// ---- notices -------------------------------------------------------------------------

function showNotice(text) {
  document.getElementById("notice-text").textContent = text;
  document.getElementById("notice").hidden = false;
}

function hideNotice() {
  document.getElementById("notice").hidden = true;
}

// Floats over the page's corner, so that nothing moves when it comes or goes.
function showChangedNote() {
  document.getElementById("changed-note").hidden = false;
}

function hideChangedNote() {
  document.getElementById("changed-note").hidden = true;
}

// ---- drawing ---------------------------------------------------------------------------

function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

let lastId = 0;
// An id for a node that others name (aria-labelledby, aria-describedby).
function idOf(node) {
  if (!node.id) node.id = `v${++lastId}`;
  return node.id;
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

function drawWindow(view, context) {
  const node = element("div", "window");
  node.setAttribute("role", context.role === "dialog" ? "dialog" : "region");
  if (context.role === "dialog") node.setAttribute("aria-modal", "true");
  const bar = element("div", "titlebar");
  const lights = element("span", "lights");
  lights.append(element("span"), element("span"), element("span"));
  const title = element("span", "title", propText(view, "titl"));
  bar.append(lights, title);
  if (propText(view, "titl")) {
    node.setAttribute("aria-labelledby", idOf(title));
  } else {
    node.setAttribute("aria-label", context.role === "dialog" ? "Dialog" : "Panel");
  }
  const body = element("div", "window-body");
  for (const child of view.children) {
    if (!child.shown) continue;
    const drawn = drawView(child, context);
    if (child.kind === "flow" && isButtonBar(child)) drawn.classList.add("button-bar");
    appendDrawn(body, drawn);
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
  const node = element("div", "box");
  node.setAttribute("role", "group");
  const title = propText(view, "titl");
  if (title) {
    const caption = element("div", "box-title", title);
    node.setAttribute("aria-labelledby", idOf(caption));
    node.append(caption);
  }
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
    appendDrawn(into, drawn);
  });
}

// A drawn view and the note that some controls carry beside them (a misread field).
function appendDrawn(into, drawn) {
  into.append(drawn);
  if (drawn.note) into.append(drawn.note);
}

function drawFlow(view, context) {
  const node = element("div", "flow");
  const shown = view.children.filter((child) => child.shown);
  if (shown.length > 0 && !isCaption(shown[0]) && !isButtonBar(view)) {
    node.append(element("span", "caption-space"));
  }
  const drawn = shown.map((child, index) => {
    const one = drawView(child, context);
    if (index === 0 && isCaption(child)) one.classList.add("caption");
    appendDrawn(node, one);
    return one;
  });
  nameFlowControls(shown, drawn, node);
  if (isButtonBar(view)) {
    const buttons = node.querySelectorAll("button[data-view]");
    if (buttons.length > 1) buttons[buttons.length - 1].classList.add("default");
  }
  return node;
}

// The control that takes the keyboard in a drawn view, or null (labels, groups).
function controlOf(view, drawn) {
  if (["textfield", "slider"].includes(view.kind)) return drawn;
  if (["popup", "combo"].includes(view.kind)) return drawn.querySelector("button");
  return null;
}

// Names the controls of a row after the words a person sees beside them: the row's caption,
// then the label or check box just before the control ("Key frame every [n] frames"); a
// width and a height on either side of an "x" as such (nameSizePair). A slider's end labels
// ("Least", "Best") and the unit after the last control ("pixels") describe it instead. Check
// boxes, radio buttons and buttons carry their own titles; a row of them with a caption is a
// group named by it.
function nameFlowControls(views, drawn, flow) {
  const caption = views.length > 0 && isCaption(views[0]) ? drawn[0] : null;
  let before = null;
  let last = null;
  views.forEach((view, index) => {
    const node = drawn[index];
    if (node === caption) return;
    const control = controlOf(view, node);
    if (!control) {
      before = view.kind === "checkbox" ? node.querySelector("span") : view.kind === "label" ? node : null;
      return;
    }
    const names = [caption, view.kind === "slider" ? null : before].filter(Boolean).map(idOf);
    const described = [view.kind === "slider" ? before : null].filter(Boolean).map(idOf);
    if (["popup", "combo"].includes(view.kind)) names.push(idOf(control.querySelector(".popup-label")));
    if (names.length > 0) control.setAttribute("aria-labelledby", names.join(" "));
    if (caption) control.dataset.menuLabel = caption.textContent.replace(/:\s*$/, "");
    if (described.length > 0) control.setAttribute("aria-describedby", described.join(" "));
    before = null;
    last = control;
  });
  if (last && before) {
    const described = last.getAttribute("aria-describedby");
    last.setAttribute("aria-describedby", [described, idOf(before)].filter(Boolean).join(" "));
  }
  if (caption && !last && views.some((view) => ["checkbox", "radio"].includes(view.kind))) {
    flow.setAttribute("role", views.some((view) => view.kind === "radio") ? "radiogroup" : "group");
    flow.setAttribute("aria-labelledby", idOf(caption));
  }
  if (caption) nameSizePair(views, drawn, caption);
}

// "Size: [w] x [h]": two fields on either side of an "x" are a width and a height, named so
// ("Size: width", "Size: height") rather than after the "x" between them.
function nameSizePair(views, drawn, caption) {
  const fields = views.flatMap((view, index) => (view.kind === "textfield" ? [index] : []));
  if (fields.length !== 2 || fields[1] !== fields[0] + 2) return;
  const between = views[fields[0] + 1];
  if (between.kind !== "label" || !["x", "×"].includes(propText(between, "titl").trim())) return;
  ["width", "height"].forEach((part, index) => {
    const field = drawn[fields[index]];
    field.removeAttribute("aria-labelledby");
    field.setAttribute("aria-label", `${caption.textContent.trim()} ${part}`);
  });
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

// A text field whose text the plug-in reads as another number (abc as 0) says so beside it.
function drawTextField(view) {
  const input = element("input", "textfield");
  input.type = "text";
  input.value = propText(view, "text");
  input.defaultValue = input.value;
  input.disabled = view.ghosted;
  input.spellcheck = false;
  input.autocomplete = "off";
  if (typeof view.number === "number" && input.value !== "" && input.value !== String(view.number)) {
    input.note = element("span", "misread", `read as ${view.number}`);
    input.classList.add("misread-field");
    input.setAttribute("aria-invalid", "true");
    input.setAttribute("aria-errormessage", idOf(input.note));
  }
  // Blanks around the text are dropped, as a script line drops them.
  const send = () => {
    input.value = input.value.trim();
    input.defaultValue = input.value;
    return act({ action: "type", view: view.name, text: input.value });
  };
  // Enter sends what changed; in a dialog it then presses the default button (dialogKey).
  input.addEventListener("keydown", (event) => {
    if (event.key !== "Enter") return;
    event.preventDefault();
    if (input.value !== input.defaultValue) send();
  });
  // A focused field that is drawn anew fires change as it goes (Chromium); its text moves
  // into the new field unsent instead (restoreFocus).
  input.addEventListener("change", () => {
    if (!drawing && input.value !== input.defaultValue) send();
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
  input.addEventListener("change", () => {
    act({ action: "slide", view: view.name, value: Number(input.value) });
  });
  return input;
}

function drawButton(view) {
  const button = element("button", "", propText(view, "titl"));
  button.type = "button";
  button.disabled = view.ghosted;
  button.dataset.command = propText(view, "cmd.");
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
  const selected = selectedIndex(view);
  const label = element("span", "popup-label", selected >= 0 ? view.menu[selected].title : "");
  if (selected < 0) label.classList.add("empty");
  button.append(label, element("span", "popup-chevron"));
  button.openMenu = () => openMenu(node, button, view);
  button.addEventListener("click", button.openMenu);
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

// What a menu item's tooltip says, as a sentence.
function itemTip(item, selected) {
  if (item.dimmed) return `${item.title} is not offered for the current settings.`;
  if (selected) return `${item.title} is the current choice.`;
  return `Choose ${item.title}.`;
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
  list.setAttribute("aria-label", button.dataset.menuLabel || "Choices");
  list.dataset.menuOf = view.name;
  list.tabIndex = 0;
  const selected = selectedIndex(view);
  view.menu.forEach((item, index) => {
    const option = element("li", "menu-item", item.title);
    option.id = `${idOf(list)}-${index}`;
    option.setAttribute("role", "option");
    option.dataset.index = String(index);
    option.setAttribute("aria-selected", String(index === selected));
    if (item.dimmed) {
      option.classList.add("dimmed");
      option.setAttribute("aria-disabled", "true");
    }
    option.title = itemTip(item, index === selected);
    option.addEventListener("mousemove", () => highlight(list, option));
    option.addEventListener("click", () => pick(view, item, index));
    list.append(option);
  });
  list.addEventListener("keydown", (event) => menuKey(event, list, view));
  document.body.append(list);
  placeMenu(list, button);
  openedMenu = { list, button, typed: "", typedAt: 0 };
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
  list.style.left = `${Math.max(margin, Math.min(anchor.left, window.innerWidth - list.offsetWidth - margin))}px`;
  list.style.minWidth = `${anchor.width}px`;
  list.style.maxHeight = `${height}px`;
  list.style.top = `${height <= below ? anchor.bottom + 2 : anchor.top - height - 2}px`;
}

// Marks the item under the pointer or the keys, and scrolls the menu (only) to it.
function highlight(list, option) {
  for (const other of list.querySelectorAll(".active")) other.classList.remove("active");
  if (!option) return;
  option.classList.add("active");
  list.setAttribute("aria-activedescendant", option.id);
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

// Keys typed within this time of each other search together ("16" finds "160 kbits/s").
const kTypeAheadMs = 700;

// The item that the letters typed so far start, searching on from the current one; a
// letter typed again steps to the next item it starts.
function typeAhead(options, current, key) {
  const now = Date.now();
  const typed = now - openedMenu.typedAt < kTypeAheadMs ? openedMenu.typed + key : key;
  openedMenu.typed = typed;
  openedMenu.typedAt = now;
  const repeated = typed.length > 1 && [...typed].every((letter) => letter === typed[0]);
  const wanted = (repeated ? typed[0] : typed).toLowerCase();
  const from = repeated || typed.length === 1 ? current + 1 : Math.max(current, 0);
  for (let step = 0; step < options.length; ++step) {
    const option = options[(from + step) % options.length];
    if (option.textContent.toLowerCase().startsWith(wanted)) return option;
  }
  return null;
}

function menuKey(event, list, view) {
  const options = [...list.children];
  const current = options.findIndex((option) => option.classList.contains("active"));
  const moves = {
    ArrowDown: () => options[Math.min(options.length - 1, current + 1)],
    ArrowUp: () => options[Math.max(0, current - 1)],
    Home: () => options[0],
    End: () => options[options.length - 1],
    PageDown: () => options[Math.min(options.length - 1, current + 10)],
    PageUp: () => options[Math.max(0, current - 10)],
  };
  if (moves[event.key]) {
    event.preventDefault();
    highlight(list, moves[event.key]());
  } else if (event.key === "Enter" || (event.key === " " && Date.now() - openedMenu.typedAt >= kTypeAheadMs)) {
    event.preventDefault();
    if (current >= 0) pick(view, view.menu[current], current);
  } else if (event.key === "Escape" || event.key === "Tab") {
    event.preventDefault();
    event.stopPropagation();
    const button = openedMenu && openedMenu.button;
    closeMenu();
    if (button) button.focus();
  } else if (event.key.length === 1 && !event.ctrlKey && !event.metaKey && !event.altKey) {
    event.preventDefault();
    const found = typeAhead(options, current, event.key);
    if (found) highlight(list, found);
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
  if (glass.role === "dialog") node.addEventListener("keydown", dialogKey);
  return node;
}

// In the plug-in's dialog, Escape presses the button that cancels (its command is
// cmd_cancel) and Enter the default button, unless the key went to a button already.
function dialogKey(event) {
  const dialog = event.currentTarget;
  const onButton = event.target.tagName === "BUTTON";
  let button = null;
  if (event.key === "Escape") {
    button = [...dialog.querySelectorAll("button[data-view]")].find(
      (candidate) => candidate.dataset.command === "cmd_cancel",
    );
  } else if (event.key === "Enter" && !onButton) {
    button = dialog.querySelector("button.default");
  }
  if (!button || button.disabled) return;
  event.preventDefault();
  button.click();
}

// Hangs each note from its field's lower edge (panel.css): a note takes no room, so the
// panel keeps its layout when one comes or goes.
function placeNotes(root) {
  for (const field of root.querySelectorAll(".misread-field")) {
    field.note.style.left = `${field.offsetLeft}px`;
    field.note.style.top = `${field.offsetTop + field.offsetHeight}px`;
  }
}

// Lines the captions of a glass up in one column as wide as the widest.
function alignCaptions(root) {
  let widest = 0;
  for (const caption of root.querySelectorAll(".caption")) {
    widest = Math.max(widest, caption.scrollWidth);
  }
  if (widest > 0) root.style.setProperty("--caption", `${Math.ceil(widest)}px`);
}

// A page part that stands in for a glass: a heading and what to do.
function emptyState(heading, text) {
  const node = element("div", "empty-state");
  node.append(element("h2", "", heading), element("p", "", text));
  return node;
}

function drawNoPanel() {
  const node = emptyState("No panel", "The plug-in closed its panel, or could not make it.");
  const button = element("button", "default", "Create the panel");
  button.type = "button";
  button.addEventListener("click", () => remake("/api/create", { flags: lastState.flags }));
  node.append(button);
  return node;
}

// ---- the record pane -------------------------------------------------------------------

// A change for people: "mwid: 1280 → 640" ("new" or "removed" for a key that came or went).
function changeText(change) {
  const old = change.old === null ? "new" : change.old;
  const now = change.new === null ? "removed" : change.new;
  return `${change.key}: ${old} → ${now}`;
}

// The text form, a line per element, with each changed variable marked.
function drawRecord(record) {
  const pane = document.getElementById("record");
  pane.replaceChildren();
  const changes = record.changes || [];
  if (record.status !== undefined) {
    pane.append(element("span", "status", `GetSettings gave status ${record.status}: no record.`));
  } else {
    const byPath = new Map(changes.map((change) => [change.path, change]));
    drawRecordLines(record.segments, byPath, pane);
  }
  document.getElementById("changes").hidden = changes.length === 0;
  document.getElementById("changes-list").replaceChildren(
    ...changes.map((change) => {
      const item = element("li", change.new === null ? "removed" : "");
      item.append(element("span", "change-element", change.element), ` ${changeText(change)}`);
      return item;
    }),
  );
}

function drawRecordLines(segments, changes, pane) {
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
      const change = changes.get(changed);
      if (change) mark.title = `${change.element}: ${changeText(change)}`;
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

// ---- the session: the script lines of the actions taken -------------------------------

// The session as the host keeps it: the script line of every action since the panel was
// made, loaded or reset, the same for every page.
function drawSession(session) {
  const list = document.getElementById("session-lines");
  list.replaceChildren(...session.lines.map((line) => element("li", "", line)));
  if (session.lines.length === 0) list.append(element("li", "session-empty", "No actions yet."));
  list.scrollTop = list.scrollHeight;
  document.getElementById("download-settings").disabled = !session.settings;
}

function download(name, text) {
  const url = URL.createObjectURL(new Blob([text], { type: "text/plain" }));
  const link = element("a");
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

// Saves the session's script (`script`) or the record it began from (`settings`) as the
// host has them once the actions sent before are done.
function downloadSession(part, name) {
  request("GET", "/api/session", undefined, { drawn: false }).then(
    (session) => {
      if (session[part] !== null) download(name, session[part]);
    },
    (error) => showNotice(error.message),
  );
}

document.getElementById("download-script").addEventListener("click", () => {
  downloadSession("script", "session.txt");
});
document.getElementById("download-settings").addEventListener("click", () => {
  downloadSession("settings", "settings.xml");
});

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
  if (!focus) return false;
  const view = document.querySelector(
    `[data-glass="${focus.glass}"] [data-view="${CSS.escape(focus.view)}"], ` +
      `[data-glass="${focus.glass}"][data-view="${CSS.escape(focus.view)}"]`,
  );
  if (!view) return false;
  const target = view.matches("input, button") ? view : view.querySelector("input, button");
  if (!target || target.disabled) return false;
  target.focus();
  if (focus.unsent) target.value = focus.unsent;
  if (focus.selection) target.setSelectionRange(...focus.selection);
  return true;
}

// The control that had the focus when the plug-in's dialog opened: it gets it back when
// the dialog closes.
let dialogOpener = null;

// The menu open while the page is drawn again, opened again on the same item when its
// popup is still there to take input.
function rememberMenu() {
  if (!openedMenu) return null;
  const { list, button } = openedMenu;
  const active = list.querySelector(".active");
  return {
    glass: button.closest("[data-glass]").dataset.glass,
    view: list.dataset.menuOf,
    active: active ? active.dataset.index : null,
  };
}

function reopenMenu(menu) {
  if (!menu) return;
  const popup = document.querySelector(`[data-glass="${menu.glass}"] [data-view="${CSS.escape(menu.view)}"]`);
  const button = popup && popup.querySelector("button");
  if (!button || button.disabled || button.closest("[inert]")) return;
  button.openMenu();
  const option = menu.active !== null && openedMenu.list.querySelector(`[data-index="${menu.active}"]`);
  if (option) highlight(openedMenu.list, option);
}

// True while render replaces the page's nodes.
let drawing = false;

function render(state) {
  drawing = true;
  try {
    draw(state);
  } finally {
    drawing = false;
  }
}

function draw(state) {
  const hadDialog = Boolean(lastState && lastState.glasses.some((glass) => glass.role === "dialog"));
  lastState = state;
  const menu = rememberMenu();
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
  for (const id of ["panel-scroll", "toolbar", "record-pane"]) {
    document.getElementById(id).inert = Boolean(dialog);
  }
  for (const host of [panelHost, dialogHost]) {
    alignCaptions(host);
    placeNotes(host);
  }

  drawFlags(state.flags);
  drawRecord(state.record);
  drawOutput(state.output);
  drawSession(state.session);
  if (dialog && !hadDialog) dialogOpener = focus;
  if (!dialog && hadDialog) {
    restoreFocus(dialogOpener);
    dialogOpener = null;
  } else {
    restoreFocus(focus);
  }
  if (dialog && !dialogHost.contains(document.activeElement)) {
    const first = dialogHost.querySelector("input:not(:disabled), button:not(:disabled)");
    if (first) first.focus();
  }
  reopenMenu(menu);
}

// ---- host controls ---------------------------------------------------------------------

// Making the panel again, loading settings and resetting: the host starts a new session
// from the record the panel then shows.
const remake = (path, body) => request("POST", path, body).catch((error) => showNotice(error.message));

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
    remake("/api/create", { flags });
  });
}

document.getElementById("reset-button").addEventListener("click", () => {
  remake("/api/reset", {});
});

document.getElementById("notice-close").addEventListener("click", hideNotice);
document.getElementById("changed-note-close").addEventListener("click", hideChangedNote);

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
  request("POST", "/api/load", { text: loadText.value }).then(
    () => closeLoad(),
    (error) => {
      loadError.textContent = error.message;
      loadError.hidden = false;
    },
  );
});

// Without the token nothing can be asked: the page says where the right address is.
function drawNoToken() {
  const node = emptyState(
    "Open the address that ferrule-host serve printed",
    "This page needs the address in full, with the #token=… part at its end: ferrule-host " +
      "serve prints it when it starts (\"open http://127.0.0.1:PORT/#token=… in a web browser\").",
  );
  node.setAttribute("role", "alert");
  document.getElementById("panel-host").replaceChildren(node);
  for (const id of ["toolbar", "record-pane"]) document.getElementById(id).inert = true;
}

// The page as a whole, from the host's state.
function start() {
  for (const id of ["toolbar", "record-pane"]) document.getElementById(id).inert = false;
  lastState = null;
  request("GET", "/api/state").catch((error) => showNotice(error.message));
}

// A token put into the address of an open page (or a new one) takes effect at once.
window.addEventListener("hashchange", () => {
  const next = tokenInAddress();
  if (!next || next === token) return;
  token = next;
  start();
});

if (token) {
  start();
} else {
  drawNoToken();
}
setInterval(pollVersion, kPollMs);
