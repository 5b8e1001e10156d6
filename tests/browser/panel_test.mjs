// End-to-end test of `ferrule-host serve` in a real browser: Debian's chromium (found on
// PATH), driven by playwright-core. It starts the preview with the example settings record,
// works the panel and the packetizer dialog as a user does, and saves a screenshot of the
// panel and one of the dialog.
//
//   node panel_test.mjs --host PATH/TO/ferrule-host [--screenshots DIR]
//
// Exit status 77 (a skipped CTest test) when chromium or playwright-core is missing, unless
// FERRULE_REQUIRE_BROWSER=1 (as in CI), which makes that a failure.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { accessSync, constants, mkdirSync } from "node:fs";
import path from "node:path";
import { test, after, before } from "node:test";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";

const here = path.dirname(fileURLToPath(import.meta.url));
const exampleSettings = path.resolve(here, "../../examples/movie.xml");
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
try {
  ({ chromium } = await import("playwright-core"));
} catch {
  skip("playwright-core is not installed (npm ci in tests/browser)");
}

// ---- the preview server ----------------------------------------------------------------

// Starts the preview on a free port; resolves with the process and the address it prints.
function startPreview() {
  const server = spawn(options.host, ["serve", "--port", "0", "--settings", exampleSettings], {
    stdio: ["ignore", "pipe", "pipe"],
  });
  let printed = "";
  let errors = "";
  server.stderr.on("data", (chunk) => (errors += chunk));
  return new Promise((resolve, reject) => {
    server.stdout.on("data", (chunk) => {
      printed += chunk;
      const match = printed.match(/http:\/\/127\.0\.0\.1:\d+\//);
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

// ---- page helpers ----------------------------------------------------------------------

const inPanel = (view) => `[data-glass="panel"] [data-view="${view}"]`;
const inDialog = (view) => `[data-glass="dialog"] [data-view="${view}"]`;

let browser;
let page;
let preview;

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
    [`${inPanel(view)} input`, checked],
    `${view} to be ${checked ? "checked" : "unchecked"}`,
  );
}

const recordText = () => page.locator("#record").textContent();

function waitForRecord(fragment) {
  return waitFor(
    (fragment) => document.querySelector("#record").textContent.includes(fragment),
    fragment,
    `the record pane to hold ${fragment}`,
  );
}

// The open menu of a popup: it floats above the page, outside the window.
const menuItems = (view) => page.locator(`[role="listbox"][aria-label="${view}"] [role="option"]`);

const popupLabel = (view) => page.locator(`${inPanel(view)} .popup-label`).textContent();

async function screenshot(name) {
  if (!options.screenshots) return;
  mkdirSync(options.screenshots, { recursive: true });
  await page.screenshot({ path: path.join(options.screenshots, name) });
}

// ---- the test --------------------------------------------------------------------------

before(async () => {
  preview = await startPreview();
  // Chromium's sandbox cannot start as root (containers, CI).
  const args = process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [];
  browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args });
  page = await browser.newPage({ viewport: { width: 1320, height: 1000 }, deviceScaleFactor: 1 });
  await page.goto(preview.address);
  await page.locator(inPanel("video_width")).waitFor();
});

after(async () => {
  if (browser) await browser.close();
  if (preview) assert.equal(await stopPreview(preview.server), 0, "the preview stops cleanly");
});

test("the panel shows the example record's values", async () => {
  assert.equal(await valueOf(inPanel("video_width")), "1280");
  assert.equal(await valueOf(inPanel("video_height")), "720");
  assert.equal(await popupLabel("video_compressor_popup"), "H.264");
  assert.equal(await popupLabel("profile_popup"), "High");
  assert.equal(await popupLabel("video_fps_combo"), "29.97");
  assert.equal(await valueOf(inPanel("video_quality")), "0.75");
  assert.equal(await page.locator(`${inPanel("kf_every_cb")} input`).isChecked(), true);
  assert.equal(await valueOf(inPanel("key_frame_every")), "60");
  assert.equal(await popupLabel("audio_compressor_popup"), "MPEG 4 Low Complexity AAC");
  assert.equal(await page.locator(`${inPanel("audio_bps_16")} input`).isChecked(), true);
  assert.equal(await page.locator(`${inPanel("audio_channels_2")} input`).isChecked(), true);
  assert.equal(await popupLabel("config_mp4_bit_rate"), "160 kbits/s");
  // Hidden views are not drawn; ghosted ones are drawn disabled.
  assert.equal(await page.locator(inPanel("video_options")).count(), 0);
  assert.equal(await page.locator(inPanel("video_quality")).isDisabled(), true);
  const record = await recordText();
  assert.match(record, /mwid="1280" mhei="720"/);
  assert.match(record, /mtbr="160"/);
});

test("with lock_aspect checked, typing 480 into the height makes the width 640", async () => {
  await page.locator(`${inPanel("lock_aspect")} input`).click();
  await waitForChecked("lock_aspect", true);
  await page.locator(inPanel("video_height")).fill("480");
  await page.locator(inPanel("video_height")).press("Enter");
  await waitForValue(inPanel("video_width"), "640");
  await waitForRecord('mwid="640" mhei="480"');
  // Both sizes changed with that action, and the pane marks them.
  const marked = await page.locator("#record mark").allTextContents();
  assert.ok(marked.includes('mwid="640"') && marked.includes('mhei="480"'), marked.join(" "));
  await page.locator(inPanel("video_height")).blur();
  await screenshot("panel.png");
});

test("unchecking video_enabled ghosts the video group", async () => {
  const group = page.locator(inPanel("video_ghost_group"));
  assert.equal(await group.getAttribute("aria-disabled"), null);
  await page.locator(`${inPanel("video_enabled")} input`).click();
  await waitForChecked("video_enabled", false);
  assert.equal(await group.getAttribute("aria-disabled"), "true");
  assert.equal(await page.locator(inPanel("video_width")).isDisabled(), true);
  assert.equal(await page.locator(`${inPanel("video_compressor_popup")} button`).isDisabled(), true);
  await page.locator(`${inPanel("video_enabled")} input`).click();
  await waitForChecked("video_enabled", true);
  assert.equal(await group.getAttribute("aria-disabled"), null);
});

test("the bit-rate popup offers 21 items, the dimmed ones drawn dimmed", async () => {
  await page.locator(`${inPanel("config_mp4_bit_rate")} button`).click();
  const items = menuItems("config_mp4_bit_rate");
  assert.equal(await items.count(), 21);
  // The menu the host holds says which items are dimmed; the page draws exactly those dimmed.
  const hostDimmed = await page.evaluate(async () => {
    const token = document.querySelector('meta[name="ferrule-token"]').content;
    const state = await (await fetch("/api/state", { headers: { "X-Ferrule-Token": token } })).json();
    const find = (view) =>
      view.name === "config_mp4_bit_rate" ? view : view.children.map(find).find(Boolean);
    return find(state.glasses[0].views).menu.map((item) => item.dimmed);
  });
  assert.ok(hostDimmed.some(Boolean) && !hostDimmed.every(Boolean), "some items dimmed, not all");
  const drawn = await items.evaluateAll((options) =>
    options.map((option) => ({
      dimmed: option.getAttribute("aria-disabled") === "true",
      color: getComputedStyle(option).color,
    })),
  );
  assert.deepEqual(
    drawn.map((item) => item.dimmed),
    hostDimmed,
  );
  const colours = (dimmed) => new Set(drawn.filter((i) => i.dimmed === dimmed).map((i) => i.color));
  assert.equal(colours(true).size, 1);
  assert.notDeepEqual([...colours(true)], [...colours(false)], "dimmed items look different");
  await page.keyboard.press("Escape");
  assert.equal(await items.count(), 0);
});

test("a selection beyond the last item is drawn as no selection", async () => {
  // Only a script can put 'sele' there: the page's own API call, then the page drawn anew.
  const status = await page.evaluate(async () => {
    const token = document.querySelector('meta[name="ferrule-token"]').content;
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

test("the video packetizer dialog: 1438, then 1500 okayed; cancel changes nothing", async () => {
  // Packetizer mode 2 (flag 0x4) keeps the packetizer controls: the panel is made again.
  await page.locator('[data-flag="4"]').check();
  await page.locator(inPanel("video_packetizer_button")).waitFor();
  assert.equal(await valueOf(inPanel("video_width")), "640", "the panel keeps what it showed");

  await page.locator(inPanel("video_packetizer_button")).click();
  await page.locator(inDialog("qt_packet_size")).waitFor();
  assert.equal(await valueOf(inDialog("qt_packet_size")), "1438");
  assert.equal(await page.locator(`${inDialog("qt_packetizers")} .popup-label`).textContent(), "H.264 Video");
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

test("Reset makes the panel again from the start-up settings and flags", async () => {
  await page.locator("#reset-button").click();
  await waitForValue(inPanel("video_width"), "1280");
  assert.equal(await page.locator('[data-flag="4"]').isChecked(), false);
  assert.equal(await page.locator(inPanel("video_packetizer_button")).count(), 0);
  assert.match(await recordText(), /qt_max_packet_size="1438"/);
});
