// End-to-end test of `ferrule-host serve` in a real browser: Debian's chromium (found on
// PATH), driven by playwright-core. It starts the preview with the example settings record
// and a session script to record into, opens the address the preview prints, and works the
// panel and the packetizer dialog as a user does: with the mouse and the keyboard, at three
// window sizes, with axe-core checking what a screen reader gets. It saves the pictures of
// docs/: the panel, the dialog, and the panel in a small window.
//
//   node panel_test.mjs --host PATH/TO/ferrule-host [--screenshots DIR]
//
// Exit status 77 (a skipped CTest test) when chromium or playwright-core is missing, unless
// FERRULE_REQUIRE_BROWSER=1 (as in CI), which makes that a failure.
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { accessSync, constants, mkdirSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";
import { test, after, before } from "node:test";
import { fileURLToPath } from "node:url";
import { parseArgs, promisify } from "node:util";

const here = path.dirname(fileURLToPath(import.meta.url));
const exampleSettings = path.resolve(here, "../../../../examples/movie.xml");
const kSkipped = 77;

const { values: options } = parseArgs({
  options: {
    host: { type: "string", default: process.env.FERRULE_HOST },
    screenshots: { type: "string" },
  },
});
if (!options.host) {
  console.error("usage: node panel_test.mjs --host PATH/TO/ferrule-host [--screenshots DIR]");
  process.exit(2);
}

function skip(reason) {
  if (process.env.FERRULE_REQUIRE_BROWSER === "1") {
    console.error(`browser test cannot run: ${reason}`);
    process.exit(1);
  }
  console.log(`browser test skipped: ${reason}`);
  process.exit(kSkipped);
}

function findOnPath(name) {
  for (const folder of (process.env.PATH || "").split(path.delimiter)) {
    const candidate = path.join(folder, name);
    try {
      accessSync(candidate, constants.X_OK);
      return candidate;
    } catch {
      // not in this folder
    }
  }
  return null;
}

const chromiumPath = findOnPath("chromium");
if (!chromiumPath) skip("no chromium on PATH (apt-get install chromium)");
let chromium;
let axeSource;
try {
  ({ chromium } = await import("playwright-core"));
  axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
} catch {
  skip("playwright-core or axe-core is not installed (npm ci in tests/app/serve/page)");
}

// ---- the preview server and the host ----------------------------------------------------

const scratch = mkdtempSync(path.join(os.tmpdir(), "ferrule-browser-"));
const recordedScript = path.join(scratch, "recorded.txt");

// Starts the preview on a free port, recording its session; resolves with the process and
// the address it prints, the token after '#'.
function startPreview() {
  const server = spawn(
    options.host,
    ["serve", "--port", "0", "--settings", exampleSettings, "--record", recordedScript],
    { stdio: ["ignore", "pipe", "pipe"] },
  );
  let printed = "";
  let errors = "";
  server.stderr.on("data", (chunk) => (errors += chunk));
  return new Promise((resolve, reject) => {
    server.stdout.on("data", (chunk) => {
      printed += chunk;
      const match = printed.match(/http:\/\/127\.0\.0\.1:\d+\/\S*/);
      if (match) resolve({ server, address: match[0] });
    });
    server.on("exit", (code) => reject(new Error(`ferrule-host serve exited (${code}): ${errors}`)));
    server.on("error", reject);
  });
}

function stopPreview(server) {
  return new Promise((resolve) => {
    if (server.exitCode !== null) return resolve(server.exitCode);
    server.removeAllListeners("exit");
    server.on("exit", (code, signal) => resolve(signal ? signal : code));
    server.kill("SIGTERM");
  });
}

// What `ferrule-host ARGS` prints, run in `folder`; fails on a non-zero exit.
async function runHost(args, folder, input) {
  const run = promisify(execFile)(path.resolve(options.host), args, { cwd: folder });
  if (input !== undefined) {
    run.child.stdin.end(input);
  }
  const { stdout } = await run;
  return stdout;
}

// ---- page helpers ----------------------------------------------------------------------

const inPanel = (view) => `[data-glass="panel"] [data-view="${view}"]`;
const inDialog = (view) => `[data-glass="dialog"] [data-view="${view}"]`;
const checkbox = (view) => `${inPanel(view)} input`;

let browser;
let page;
let preview;
// Every address the test's page asked for and the server did not have.
const notFound = [];

async function waitFor(predicate, arg, what) {
  try {
    await page.waitForFunction(predicate, arg, { timeout: 5000 });
  } catch (error) {
    throw new Error(`timed out waiting for ${what}: ${error.message}`);
  }
}

const valueOf = (selector) => page.locator(selector).inputValue();

function waitForValue(selector, expected) {
  return waitFor(
    ([selector, expected]) => document.querySelector(selector)?.value === expected,
    [selector, expected],
    `${selector} to show ${expected}`,
  );
}

function waitForChecked(view, checked) {
  return waitFor(
    ([selector, checked]) => document.querySelector(selector)?.checked === checked,
    [checkbox(view), checked],
    `${view} to be ${checked ? "checked" : "unchecked"}`,
  );
}

const recordText = () => page.locator("#record").textContent();
// The record as the host last sent it, in the text form.
const shownRecord = () => page.evaluate(() => lastState.record.text);

function waitForRecord(fragment) {
  return waitFor(
    (fragment) => document.querySelector("#record").textContent.includes(fragment),
    fragment,
    `the record pane to hold ${fragment}`,
  );
}

// The session's script lines as the page lists them.
const sessionLines = (on = page) => on.locator("#session-lines li").allTextContents();

// Saves the page's download of `button` into the scratch folder; its path.
async function save(button) {
  const [file] = await Promise.all([page.waitForEvent("download"), page.locator(button).click()]);
  const saved = path.join(scratch, file.suggestedFilename());
  await file.saveAs(saved);
  return saved;
}

// Downloads the session's script and settings and replays them with ferrule-host: the
// script's text and what the replay printed.
async function downloadAndReplay() {
  const script = await save("#download-script");
  const settings = await save("#download-settings");
  assert.equal(path.basename(script), "session.txt");
  assert.equal(path.basename(settings), "settings.xml");
  const replayed = await runHost(["--settings", settings, script], scratch);
  return { script: readFileSync(script, "utf8"), replayed };
}

// Waits until every request the page sent has been answered.
const settled = () => page.evaluate(() => queue);

// The open menu of a popup: it floats above the page, outside the window.
const menuItems = (view) => page.locator(`[role="listbox"][data-menu-of="${view}"] [role="option"]`);
const activeItem = (view) => page.locator(`[role="listbox"][data-menu-of="${view}"] .active`);

const popupLabel = (view) => page.locator(`${inPanel(view)} .popup-label`).textContent();

// The host's state, asked with the page's token.
const hostState = () =>
  page.evaluate(async () => (await fetch("/api/state", { headers: { "X-Ferrule-Token": token } })).json());

async function screenshot(name) {
  if (!options.screenshots) return;
  mkdirSync(options.screenshots, { recursive: true });
  await page.screenshot({ path: path.join(options.screenshots, name) });
}

// Every control (input, button) and window of `root` that cannot be brought into view: its box must lie
// inside what its clipping and scrolling boxes, and the window, can show. A scroll box can be
// scrolled to all of its content, a clipping box shows its own box only.
function unreachableControls(root) {
  return page.evaluate((root) => {
    const scroller = document.scrollingElement;
    const within = (box, area) =>
      box.left >= area.left - 0.5 &&
      box.top >= area.top - 0.5 &&
      box.right <= area.right + 0.5 &&
      box.bottom <= area.bottom + 0.5;
    // The area of `node`'s content, in the window's coordinates at the current scroll.
    const reachable = (node) => {
      const style = getComputedStyle(node);
      const box = node.getBoundingClientRect();
      const scrolls = (overflow) => overflow === "auto" || overflow === "scroll";
      const left = box.left + node.clientLeft - (scrolls(style.overflowX) ? node.scrollLeft : 0);
      const top = box.top + node.clientTop - (scrolls(style.overflowY) ? node.scrollTop : 0);
      return {
        left,
        top,
        right: left + (scrolls(style.overflowX) ? node.scrollWidth : node.clientWidth),
        bottom: top + (scrolls(style.overflowY) ? node.scrollHeight : node.clientHeight),
      };
    };
    const windowArea = {
      left: -scroller.scrollLeft,
      top: -scroller.scrollTop,
      right: scroller.scrollWidth - scroller.scrollLeft,
      bottom: scroller.scrollHeight - scroller.scrollTop,
    };
    const problems = [];
    // The glass's window too: its frame and margins must not be cut off either.
    for (const control of document.querySelector(root).querySelectorAll("input, button, .window")) {
      const name = control.closest("[data-view]")?.dataset.view || control.textContent;
      // The control within the box that clips it; once inside a scroll box, that box within
      // the next box that clips it, and so on out to the window.
      // A fixed box (a modal layer) is placed in the window, whatever holds it.
      let subject = control;
      for (let node = control; node.parentElement !== scroller; ) {
        if (getComputedStyle(node).position === "fixed") break;
        node = node.parentElement;
        const style = getComputedStyle(node);
        if (style.overflowX === "visible" && style.overflowY === "visible") continue;
        if (!within(subject.getBoundingClientRect(), reachable(node))) {
          problems.push(`${name}: outside ${node.className || node.id}`);
        }
        if (/auto|scroll/.test(style.overflowX + style.overflowY)) subject = node;
      }
      if (!within(subject.getBoundingClientRect(), windowArea)) {
        problems.push(`${name}: outside the window`);
      }
    }
    return problems;
  }, root);
}

// axe-core's serious and critical findings on the page as it is now.
async function accessibilityProblems() {
  if (!(await page.evaluate(() => "axe" in window))) await page.evaluate(axeSource);
  const violations = await page.evaluate(async () => (await axe.run(document)).violations);
  return violations
    .filter((violation) => ["serious", "critical"].includes(violation.impact))
    .map((v) => `${v.id} (${v.impact}): ${v.help}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
}

// ---- the test --------------------------------------------------------------------------

before(async () => {
  preview = await startPreview();
  // Chromium's sandbox cannot start as root (containers, CI).
  const args = process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [];
  browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args });
  page = await browser.newPage({ viewport: { width: 1320, height: 1000 }, deviceScaleFactor: 1 });
  page.on("response", (response) => {
    if (response.status() === 404) notFound.push(response.url());
  });
  await page.goto(preview.address);
  await page.locator(inPanel("video_width")).waitFor();
});

after(async () => {
  if (browser) await browser.close();
  if (preview) await stopPreview(preview.server);
  rmSync(scratch, { recursive: true, force: true });
});

test("the panel shows the example record's values", async () => {
  assert.equal(await valueOf(inPanel("video_width")), "1280");
  assert.equal(await valueOf(inPanel("video_height")), "720");
  assert.equal(await popupLabel("video_compressor_popup"), "H.264");
  assert.equal(await popupLabel("profile_popup"), "High");
  assert.equal(await popupLabel("video_fps_combo"), "29.97");
  assert.equal(await valueOf(inPanel("video_quality")), "0.75");
  assert.equal(await page.locator(checkbox("kf_every_cb")).isChecked(), true);
  assert.equal(await valueOf(inPanel("key_frame_every")), "60");
  assert.equal(await popupLabel("audio_compressor_popup"), "MPEG 4 Low Complexity AAC");
  assert.equal(await page.locator(checkbox("audio_bps_16")).isChecked(), true);
  assert.equal(await page.locator(checkbox("audio_channels_2")).isChecked(), true);
  assert.equal(await popupLabel("config_mp4_bit_rate"), "160 kbits/s");
  // Hidden views are not drawn; ghosted ones are drawn disabled.
  assert.equal(await page.locator(inPanel("video_options")).count(), 0);
  assert.equal(await page.locator(inPanel("video_quality")).isDisabled(), true);
  const record = await recordText();
  assert.match(record, /mwid="1280" mhei="720"/);
  assert.match(record, /mtbr="160"/);
});

test("controls are named by the labels a person sees, never by view names", async () => {
  const named = [
    ["textbox", "Size: width", "video_width"],
    ["textbox", "Size: height", "video_height"],
    ["textbox", "Key frame every", "key_frame_every"],
    ["slider", "Quality:", "video_quality"],
    ["button", "Profile: High", "profile_popup"],
    ["button", "Bit rate: 160 kbits/s", "config_mp4_bit_rate"],
    ["checkbox", "Lock to 4:3 aspect ratio", "lock_aspect"],
    ["radio", "Stereo", "audio_channels_2"],
  ];
  for (const [role, name, view] of named) {
    const control = page.locator('[data-glass="panel"]').getByRole(role, { name, exact: true });
    assert.equal(await control.count(), 1, `${role} "${name}"`);
    assert.equal(await control.evaluate((node) => node.closest("[data-view]").dataset.view), view);
  }
  const description = await page.locator(inPanel("video_height")).evaluate((node) =>
    node.getAttribute("aria-describedby").split(" ").map((id) => document.getElementById(id).textContent),
  );
  assert.deepEqual(description, ["pixels"]);
  const tree = await page.locator("#panel-host").ariaSnapshot();
  const views = [];
  const collect = (view) => {
    if (view.name) views.push(view.name);
    view.children.forEach(collect);
  };
  collect((await hostState()).glasses[0].views);
  const leaked = views.filter((name) => tree.includes(name));
  assert.deepEqual(leaked, [], "view names heard by a screen reader");
});

test("with lock_aspect checked, typing 480 into the height makes the width 640", async () => {
  await page.locator(checkbox("lock_aspect")).click();
  await waitForChecked("lock_aspect", true);
  await page.locator(inPanel("video_height")).fill("480");
  await page.locator(inPanel("video_height")).press("Enter");
  await waitForValue(inPanel("video_width"), "640");
  await waitForRecord('mwid="640" mhei="480"');
  // Both sizes changed with that action: the pane marks them and says from what to what.
  const marks = await page.locator("#record mark").evaluateAll((marks) =>
    marks.map((mark) => [mark.textContent, mark.title]),
  );
  assert.deepEqual(marks, [
    ['mwid="640"', "track 1: mwid: 1280 → 640"],
    ['mhei="480"', "track 1: mhei: 720 → 480"],
  ]);
  assert.deepEqual(await page.locator("#changes-list li").allTextContents(), [
    "track 1 mwid: 1280 → 640",
    "track 1 mhei: 720 → 480",
  ]);
  await page.locator(inPanel("video_height")).blur();
  await screenshot("panel.png");
});

// Where the panel's window and every control of it are, in the page.
const panelLayout = () =>
  page.locator("#panel-host").evaluate((host) =>
    [...host.querySelectorAll(".window, input, button")].map((node) => {
      const { x, y, width, height } = node.getBoundingClientRect();
      return `${node.closest("[data-view]")?.dataset.view}: ${x},${y} ${width}×${height}`;
    }),
  );

test("a text the plug-in reads as another number is marked on its field", async () => {
  const width = page.locator(inPanel("video_width"));
  const layout = await panelLayout();
  await width.fill("abc");
  await width.press("Enter");
  await waitForRecord('mwid="0"');
  assert.equal(await width.getAttribute("aria-invalid"), "true");
  const note = await width.getAttribute("aria-errormessage");
  assert.equal(await page.locator(`#${note}`).textContent(), "read as 0");
  // The note hangs from its field, covers no other control and moves nothing.
  const [field, noted] = [await width.boundingBox(), await page.locator(`#${note}`).boundingBox()];
  assert.ok(noted.y > field.y + field.height / 2 && noted.x >= field.x, JSON.stringify([field, noted]));
  const covered = await page.locator(`#${note}`).evaluate((note) => {
    const box = note.getBoundingClientRect();
    const overlaps = (other) =>
      other.left < box.right && box.left < other.right && other.top < box.bottom && box.top < other.bottom;
    return [...document.querySelectorAll("#panel-host input, #panel-host button, #panel-host .label, #panel-host .check")]
      .filter((node) => node !== note.previousElementSibling && overlaps(node.getBoundingClientRect()))
      .map((node) => node.closest("[data-view]")?.dataset.view || node.textContent);
  });
  assert.deepEqual(covered, [], "controls under the note");
  assert.deepEqual(await panelLayout(), layout, "the panel's layout with the note");
  await width.fill("640");
  await width.press("Enter");
  await waitForRecord('mwid="640"');
  assert.equal(await width.getAttribute("aria-invalid"), null);
  assert.equal(await page.locator(".misread").count(), 0);
});

test("unchecking video_enabled ghosts the video group", async () => {
  const group = page.locator(inPanel("video_ghost_group"));
  assert.equal(await group.getAttribute("aria-disabled"), null);
  await page.locator(checkbox("video_enabled")).click();
  await waitForChecked("video_enabled", false);
  assert.equal(await group.getAttribute("aria-disabled"), "true");
  assert.equal(await page.locator(inPanel("video_width")).isDisabled(), true);
  assert.equal(await page.locator(`${inPanel("video_compressor_popup")} button`).isDisabled(), true);
  await page.locator(checkbox("video_enabled")).click();
  await waitForChecked("video_enabled", true);
  assert.equal(await group.getAttribute("aria-disabled"), null);
});

test("the bit-rate popup offers 21 items; the dimmed ones look and read so", async () => {
  await page.locator(`${inPanel("config_mp4_bit_rate")} button`).click();
  const items = menuItems("config_mp4_bit_rate");
  assert.equal(await items.count(), 21);
  // The menu the host holds says which items are dimmed; the page draws exactly those dimmed.
  const hostItems = (await hostState()).glasses[0].views;
  const find = (view) =>
    view.name === "config_mp4_bit_rate" ? view : view.children.map(find).find(Boolean);
  const hostDimmed = find(hostItems).menu.map((item) => item.dimmed);
  assert.ok(hostDimmed.some(Boolean) && !hostDimmed.every(Boolean), "some items dimmed, not all");
  const drawn = await items.evaluateAll((options) =>
    options.map((option) => ({
      dimmed: option.getAttribute("aria-disabled") === "true",
      color: getComputedStyle(option).color,
      tip: option.title,
      text: option.textContent,
    })),
  );
  assert.deepEqual(
    drawn.map((item) => item.dimmed),
    hostDimmed,
  );
  const colours = (dimmed) => new Set(drawn.filter((i) => i.dimmed === dimmed).map((i) => i.color));
  assert.equal(colours(true).size, 1);
  assert.notDeepEqual([...colours(true)], [...colours(false)], "dimmed items look different");
  // Tooltips are sentences: no record dump.
  for (const item of drawn) {
    const expected = item.dimmed
      ? `${item.text} is not offered for the current settings.`
      : item.text === "160 kbits/s"
        ? "160 kbits/s is the current choice."
        : `Choose ${item.text}.`;
    assert.equal(item.tip, expected);
  }
  assert.deepEqual(await accessibilityProblems(), [], "axe-core with the menu open");
  await page.keyboard.press("Escape");
  assert.equal(await items.count(), 0);
  assert.equal(
    await page.evaluate(() => document.activeElement.closest("[data-view]")?.dataset.view),
    "config_mp4_bit_rate",
    "Escape gives the focus back to the popup",
  );
});

test("menus take the arrows, Home, End and type-ahead from the keyboard", async () => {
  const button = page.locator(`${inPanel("config_mp4_bit_rate")} button`);
  await button.focus();
  await page.keyboard.press("ArrowDown");
  const active = activeItem("config_mp4_bit_rate");
  assert.equal(await active.textContent(), "160 kbits/s", "opens on the selected item");
  await page.keyboard.press("End");
  assert.equal(await active.textContent(), "320 kbits/s");
  await page.keyboard.press("Home");
  assert.equal(await active.textContent(), "16 kbits/s");
  await page.keyboard.press("ArrowDown");
  assert.equal(await active.textContent(), "20 kbits/s");
  await page.keyboard.type("19");
  assert.equal(await active.textContent(), "192 kbits/s");
  await page.keyboard.press("Enter");
  await waitForRecord('mtbr="192"');
  assert.equal(await popupLabel("config_mp4_bit_rate"), "192 kbits/s");
  // A dimmed item is highlighted on the way but cannot be picked.
  await button.focus();
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("Home");
  await page.keyboard.press("Enter");
  assert.equal(await menuItems("config_mp4_bit_rate").count(), 21, "the menu stays open");
  await page.keyboard.press("Escape");
  assert.match(await recordText(), /mtbr="192"/);
});

test("a selection beyond the last item is drawn as no selection", async () => {
  // Only a script can put 'sele' there: the page's own API call, then the page drawn anew.
  const status = await page.evaluate(async () => {
    const body = { action: "set", view: "profile_popup", key: "sele", value: "7" };
    const response = await fetch("/api/action", {
      method: "POST",
      headers: { "X-Ferrule-Token": token, "Content-Type": "application/json" },
      body: JSON.stringify(body),
    });
    return response.status;
  });
  assert.equal(status, 200);
  await page.reload();
  await page.locator(inPanel("profile_popup")).waitFor();
  assert.equal(await popupLabel("profile_popup"), "");
  await page.locator(`${inPanel("profile_popup")} button`).click();
  const options = menuItems("profile_popup");
  assert.equal(await options.count(), 3);
  assert.equal(await options.and(page.locator('[aria-selected="true"]')).count(), 0);
  await options.nth(2).click();
  await waitFor(
    (selector) => document.querySelector(selector)?.textContent === "High",
    `${inPanel("profile_popup")} .popup-label`,
    "profile_popup to show High",
  );
});

test("the panel passes axe-core", async () => {
  assert.deepEqual(await accessibilityProblems(), []);
});

test("the video packetizer dialog: 1438, then 1500 okayed; cancel changes nothing", async () => {
  // Packetizer mode 2 (flag 0x4) keeps the packetizer controls: the panel is made again.
  await page.locator('[data-flag="4"]').check();
  await page.locator(inPanel("video_packetizer_button")).waitFor();
  assert.equal(await valueOf(inPanel("video_width")), "640", "the panel keeps what it showed");

  await page.locator(inPanel("video_packetizer_button")).click();
  await page.locator(inDialog("qt_packet_size")).waitFor();
  assert.equal(await valueOf(inDialog("qt_packet_size")), "1438");
  assert.equal(await page.locator(`${inDialog("qt_packetizers")} .popup-label`).textContent(), "H.264 Video");
  const dialog = page.getByRole("dialog", { name: "Packetizer Settings" });
  assert.equal(await dialog.getByRole("textbox", { name: "Maximum packet size:" }).count(), 1);
  assert.deepEqual(await accessibilityProblems(), [], "axe-core with the dialog open");
  await screenshot("dialog.png");
  await page.locator(inDialog("qt_packet_size")).fill("1500");
  await page.locator(inDialog("okay_button")).click();
  await page.locator('[data-glass="dialog"]').waitFor({ state: "detached" });
  await waitForRecord('qt_max_packet_size="1500"');
  const marked = await page.locator("#record mark").allTextContents();
  assert.ok(marked.includes('qt_max_packet_size="1500"'), marked.join(" "));

  const before = await recordText();
  await page.locator(inPanel("video_packetizer_button")).click();
  await page.locator(inDialog("qt_packet_size")).waitFor();
  assert.equal(await valueOf(inDialog("qt_packet_size")), "1500");
  await page.locator(inDialog("qt_packet_size")).fill("999");
  await page.locator(inDialog("cancel_button")).click();
  await page.locator('[data-glass="dialog"]').waitFor({ state: "detached" });
  assert.equal(await recordText(), before);
  assert.equal(await page.locator("#record mark").count(), 0);
});

test("the dialog from the keyboard: focus goes in and back, Escape cancels, Enter okays", async () => {
  const focusedView = () =>
    page.evaluate(() => {
      const glass = document.activeElement.closest("[data-glass]")?.dataset.glass;
      return `${glass}:${document.activeElement.closest("[data-view]")?.dataset.view}`;
    });
  const opener = page.locator(inPanel("video_packetizer_button"));
  const before = await shownRecord();
  await opener.focus();
  await page.keyboard.press("Enter");
  await page.locator(inDialog("qt_packet_size")).waitFor();
  assert.equal(await focusedView(), "dialog:qt_packet_size", "the focus goes into the dialog");
  await page.keyboard.type("7");
  await page.keyboard.press("Escape");
  await page.locator('[data-glass="dialog"]').waitFor({ state: "detached" });
  assert.equal(await focusedView(), "panel:video_packetizer_button", "and back to its opener");
  assert.equal(await shownRecord(), before, "Escape cancels");

  await page.keyboard.press("Enter");
  await page.locator(inDialog("qt_packet_size")).waitFor();
  await page.locator(inDialog("qt_packet_size")).fill("1400");
  await page.keyboard.press("Enter");
  await page.locator('[data-glass="dialog"]').waitFor({ state: "detached" });
  await waitForRecord('qt_max_packet_size="1400"');
  assert.equal(await focusedView(), "panel:video_packetizer_button");
});

test("a reload with the dialog open keeps the session, which replays to the record shown", async () => {
  await page.locator(inPanel("video_packetizer_button")).click();
  await page.locator(inDialog("qt_packet_size")).fill("1200");
  await page.locator(inDialog("qt_packet_size")).blur();
  await settled();
  const lines = await sessionLines();
  assert.deepEqual(lines.slice(-2), ["click video_packetizer_button", "type qt_packet_size 1200"]);
  await page.reload();
  await page.locator(inDialog("qt_packet_size")).waitFor();
  assert.equal(await valueOf(inDialog("qt_packet_size")), "1200");
  assert.deepEqual(await sessionLines(), lines, "the session after the reload");
  await page.locator(inDialog("okay_button")).click();
  await page.locator('[data-glass="dialog"]').waitFor({ state: "detached" });
  await waitForRecord('qt_max_packet_size="1200"');
  const { script, replayed } = await downloadAndReplay();
  assert.match(script, /^# ferrule-host --settings settings.xml session.txt\ncreate 0x4\n/);
  assert.match(script, /\nclick video_packetizer_button\ntype qt_packet_size 1200\nclick okay_button\nget\n$/);
  assert.equal(replayed, await shownRecord());
});

test("two pages on one server: an action in one shows in the other, which says so", async () => {
  const other = await browser.newPage({ viewport: { width: 1320, height: 1000 } });
  await other.goto(preview.address);
  await other.locator(inPanel("kf_every_cb")).waitFor();
  const note = (on) => on.locator("#changed-note");
  const checkedIn = (on, checked) =>
    on.waitForFunction(
      ([selector, checked]) => document.querySelector(selector)?.checked === checked,
      [checkbox("kf_every_cb"), checked],
      { timeout: 5000 },
    );
  assert.equal(await note(other).isHidden(), true);
  const was = await page.locator(checkbox("kf_every_cb")).isChecked();
  await page.locator(checkbox("kf_every_cb")).click();
  await checkedIn(page, !was);
  await checkedIn(other, was === false);
  await note(other).waitFor();
  assert.deepEqual(await sessionLines(other), await sessionLines(page));
  assert.equal((await sessionLines(other)).at(-1), "click kf_every_cb");
  assert.equal(await note(page).isHidden(), true, "the page that acted has no note");

  await other.locator(checkbox("kf_every_cb")).click();
  await checkedIn(page, was);
  await note(page).waitFor();
  assert.equal(await note(other).isHidden(), true, "a page's own action ends its note");
  assert.deepEqual(await accessibilityProblems(), [], "axe-core with the note shown");
  await page.locator("#changed-note-close").click();
  assert.equal(await note(page).isHidden(), true);
  await other.close();
});

// 1280×720 as well: there the panel overflows its scroll box beside the record pane.
test("every control can be reached at 800×600, 1280×720, 1400×1000 and 1920×1080", async () => {
  for (const [width, height] of [
    [800, 600],
    [1280, 720],
    [1400, 1000],
    [1920, 1080],
  ]) {
    await page.setViewportSize({ width, height });
    const size = `${width}×${height}`;
    assert.deepEqual(await unreachableControls("#panel-host"), [], `the panel at ${size}`);
    assert.deepEqual(await accessibilityProblems(), [], `axe-core, the panel at ${size}`);
    const boxes = await page.evaluate(() => {
      const box = (selector) => document.querySelector(selector).getBoundingClientRect().toJSON();
      // The header's parts in rows: a part that starts below the row so far starts a new one.
      const parts = [...document.querySelectorAll("#toolbar > *")]
        .filter((node) => node.offsetParent)
        .map((node) => node.getBoundingClientRect())
        .sort((a, b) => a.top - b.top);
      let rows = 0;
      let rowBottom = -Infinity;
      for (const part of parts) {
        if (part.top >= rowBottom) ++rows;
        rowBottom = Math.max(part.top >= rowBottom ? part.bottom : rowBottom, part.bottom);
      }
      return { stage: box("#stage"), pane: box("#record-pane"), rows };
    });
    assert.ok(boxes.rows <= 2, `the header takes ${boxes.rows} rows at ${size}`);
    if (width < 1000) {
      assert.ok(boxes.pane.top >= boxes.stage.bottom, `the record pane below the panel at ${size}`);
    } else {
      assert.ok(boxes.pane.left >= boxes.stage.right, `the record pane beside the panel at ${size}`);
      assert.ok(boxes.pane.width <= width * 0.35, `the record pane narrow enough at ${size}`);
    }
    if (width === 800) {
      await page.evaluate(() => document.activeElement.blur());
      await screenshot("panel-small.png");
    }
    await page.locator(inPanel("video_packetizer_button")).click();
    await page.locator(inDialog("qt_packet_size")).waitFor();
    assert.deepEqual(await unreachableControls("#dialog-host"), [], `the dialog at ${size}`);
    assert.deepEqual(await accessibilityProblems(), [], `axe-core, the dialog at ${size}`);
    await page.keyboard.press("Escape");
    await page.locator('[data-glass="dialog"]').waitFor({ state: "detached" });
  }
  await page.setViewportSize({ width: 1320, height: 1000 });
});

test("a slow action shows the busy state; a refusal is shown with the server's message", async () => {
  await page.route("**/api/action", async (route) => {
    await new Promise((resolve) => setTimeout(resolve, 1000));
    await route.continue();
  });
  await page.locator(checkbox("lock_aspect")).click();
  await page.locator("#busy").getByText("Working…").waitFor();
  assert.equal(await page.locator("#workspace").getAttribute("aria-busy"), "true");
  await settled();
  assert.equal(await page.locator("#busy").textContent(), "");
  assert.equal(await page.locator("#workspace").getAttribute("aria-busy"), "false");
  await page.unroute("**/api/action");
  await page.locator(checkbox("lock_aspect")).click();
  await settled();

  // A text that no script line can carry is refused by the server, which says why.
  await page.evaluate(() => act({ action: "set", view: "video_width", key: "text", value: "1 " }));
  const notice = page.locator("#notice-text");
  assert.match(await notice.textContent(), /^The server refused the request \(400\): set cannot be written as a script line/);
  await page.locator("#notice-close").click();
});

test("bad settings text is refused with a message and changes nothing", async () => {
  const before = await recordText();
  await page.locator("#load-button").click();
  await page.locator("#load-text").fill('<movie format="QuickTime"><track');
  await page.locator("#load-submit").click();
  await page.locator("#load-error").waitFor();
  assert.match(await page.locator("#load-error").textContent(), /not a well-formed record/);
  await page.locator("#load-cancel").click();
  assert.equal(await recordText(), before);
  assert.equal(await valueOf(inPanel("video_width")), "640");
});

test("a session's script and settings, downloaded, replay to the page's record", async () => {
  if (await page.locator(checkbox("lock_aspect")).isChecked()) {
    await page.locator(checkbox("lock_aspect")).click();
    await waitForChecked("lock_aspect", false);
  }
  // Making the panel again starts a new session from the record it then shows.
  await page.locator('[data-flag="8"]').check();
  await page.locator(inPanel("video_packetizer_button")).waitFor();
  await settled();
  assert.deepEqual(await page.locator("#session-lines li").allTextContents(), ["No actions yet."]);

  await page.locator(checkbox("lock_aspect")).click();
  await page.locator(inPanel("video_width")).fill("1920");
  await page.locator(inPanel("video_width")).press("Enter");
  await page.locator(`${inPanel("video_fps_combo")} button`).click();
  await menuItems("video_fps_combo").getByText("25", { exact: true }).click();
  await page.locator(checkbox("limit_dr_cb")).click();
  await page.locator(inPanel("limit_data_rate")).fill("5000");
  await page.locator(inPanel("limit_data_rate")).press("Enter");
  await page.locator(`${inPanel("config_mp4_bit_rate")} button`).click();
  await menuItems("config_mp4_bit_rate").getByText("128 kbits/s", { exact: true }).click();
  await page.locator(inPanel("audio_packetizer_button")).click();
  await page.locator(inDialog("qt_packet_size")).fill("1300");
  await page.locator(inDialog("okay_button")).click();
  await settled();
  await waitForRecord('mwid="1920" mhei="1080"');
  const lines = await page.locator("#session-lines li").allTextContents();
  assert.deepEqual(lines, [
    "click lock_aspect",
    "type video_width 1920",
    "choose video_fps_combo 12",
    "click limit_dr_cb",
    "type limit_data_rate 5000",
    "choose config_mp4_bit_rate 13",
    "click audio_packetizer_button",
    "type qt_packet_size 1300",
    "click okay_button",
  ]);

  const { script, replayed } = await downloadAndReplay();
  assert.match(script, /^# ferrule-host --settings settings.xml session.txt\ncreate 0xC\nclick lock_aspect\n/);
  assert.equal(replayed, await shownRecord());
});

test("Reset makes the panel again from the start-up settings and flags", async () => {
  await page.locator("#reset-button").click();
  await waitForValue(inPanel("video_width"), "1280");
  assert.equal(await page.locator('[data-flag="4"]').isChecked(), false);
  assert.equal(await page.locator(inPanel("video_packetizer_button")).count(), 0);
  assert.match(await recordText(), /qt_max_packet_size="1438"/);
  await page.locator(checkbox("kf_every_cb")).click();
  await settled();
});

test("without the token the page says to open the address the server printed", async () => {
  assert.match(preview.address, /\/#token=[0-9a-f]+$/);
  const origin = new URL(preview.address).origin;
  const other = await browser.newPage();
  await other.goto(`${origin}/`);
  const message = other.getByRole("alert").filter({ hasText: "Open the address that ferrule-host serve printed" });
  await message.waitFor();
  assert.match(await message.textContent(), /#token=/);
  // The token put into the address afterwards is taken at once, without a reload.
  await other.evaluate(() => (window.notReloaded = true));
  await other.evaluate((hash) => (location.hash = hash), new URL(preview.address).hash);
  await other.locator(inPanel("video_width")).waitFor();
  assert.equal(await other.evaluate(() => window.notReloaded), true);
  assert.equal(await other.locator("#toolbar").evaluate((node) => node.inert), false);
  await other.close();
});

test("nothing the page loads is missing, its icon included", async () => {
  assert.deepEqual(notFound, []);
  const icon = await page.evaluate(async () => {
    const response = await fetch(document.querySelector('link[rel="icon"]').href);
    return { status: response.status, type: response.headers.get("Content-Type") };
  });
  assert.deepEqual(icon, { status: 200, type: "image/svg+xml" });
});

test("with the server gone the page says so and how to start it again", async () => {
  assert.equal(await stopPreview(preview.server), 0, "the preview stops cleanly");
  await page.locator(checkbox("lock_aspect")).click();
  const notice = page.locator("#notice-text");
  await notice.waitFor();
  const text = await notice.textContent();
  assert.match(text, /not answering/);
  assert.match(text, /ferrule-host serve/);
  assert.doesNotMatch(text, /Failed to fetch/);
});

test("serve --record wrote the whole run as a script that replays to the page's record", async () => {
  const recorded = readFileSync(recordedScript, "utf8");
  assert.match(recorded, /^click lock_aspect\ntype video_height 480\n/);
  assert.match(recorded, /\napply recorded-\d+\.xml\ncreate 0x4\n/);
  assert.match(recorded, /\nget\n$/, "the stopped server's script reads the record back");
  const replayed = await runHost(["--settings", exampleSettings, recordedScript], scratch);
  assert.equal(replayed, await shownRecord());
});
