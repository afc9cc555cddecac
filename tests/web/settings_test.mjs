// Browser tests of the page's settings panel (F9, the Settings button): each
// setting survives a reload in the origin's storage, a key given to a game key
// types it and the game key's own key no longer does, the volume and mute
// reach the tones' gain, and while the panel is open nothing reaches the game,
// whose picture never holds the panel.
//
//   node settings_test.mjs SITE_DIR NATIVE_BINARY [WORK_DIR]
//
// Prints one "ok" or "not ok" line a check and exits 1 if any failed.

import {mkdirSync} from "node:fs";
import {resolve} from "node:path";
import {address, checks, forgetKeptGame, gameAsleep, kTime, launchBrowser, nativeGame, recorder,
        settlesOn} from "./page_helpers.mjs";
import {serveFolder} from "./serve.mjs";

const [siteArg, nativeArg, workArg] = process.argv.slice(2);
if (!siteArg || !nativeArg) {
  console.error("usage: node settings_test.mjs SITE_DIR NATIVE_BINARY [WORK_DIR]");
  process.exit(2);
}
const site = resolve(siteArg);
const work = resolve(workArg || "settings-test-output");
mkdirSync(work, {recursive: true});
const native = nativeGame(resolve(nativeArg), work);

const {server, url: base} = await serveFolder(site);
const browser = await launchBrowser();
const {check, finish} = checks();

// One context for every check: its storage is what a reload keeps.
const context = await browser.newContext({viewport: {width: 1280, height: 800}});
await context.addInitScript(forgetKeptGame);
await context.addInitScript(recorder);
const page = await context.newPage();
async function load() {
  await page.goto(address(base, {time: kTime}));
  await page.waitForFunction(() => window.__run.presents > 0);
  await page.locator("#game").focus();
  await gameAsleep(page);
}
const panelOpen = () => page.evaluate(() => document.getElementById("settings").open);
const gain = () => page.evaluate(() => Module.skelWeb.volume && Module.skelWeb.volume.gain.value);
const near = (got, want) => Math.abs(got - want) < 1e-4;

await check("each setting made in the panel survives a reload", async () => {
  await load();
  await page.keyboard.press("F9");
  const problems = [(await panelOpen()) ? "" : "F9 did not open the panel"];
  for (let i = 0; i < 3; i++) await page.keyboard.press("ArrowLeft");
  await page.locator("#set-mute").check();
  await page.locator("#set-captions").uncheck();
  await page.locator("#set-caption-size").focus();
  await page.keyboard.press("ArrowRight");
  await page.locator("#set-touch-size").focus();
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowRight");
  await page.locator('#set-keys [data-name="D"]').click();
  await page.keyboard.press("k");
  await page.locator('#set-pad [data-name="A"]').click();
  await page.keyboard.press("Escape");  // leaves the row as it was
  await page.keyboard.press("Escape");
  if (await panelOpen()) problems.push("Escape did not close the panel");
  await load();
  await page.locator("#open-settings").click();
  if (!(await panelOpen())) problems.push("the Settings button did not open the panel");
  const shown = await page.evaluate(() => {
    const field = (id) => document.getElementById(id);
    return {volume: field("set-volume").value, mute: field("set-mute").checked,
            captions: field("set-captions").checked, captionSize: field("set-caption-size").value,
            touchSize: field("set-touch-size").value,
            d: document.querySelector('#set-keys [data-name="D"]').textContent,
            a: document.querySelector('#set-pad [data-name="A"]').textContent,
            zoom: document.getElementById("touch-keys").style.zoom,
            hidden: getComputedStyle(document.getElementById("caption")).display === "none" ||
                    document.getElementById("page").classList.contains("no-captions")};
  });
  const want = {volume: "7", mute: true, captions: false, captionSize: "2", touchSize: "3",
                d: "K", a: "A", zoom: "1.5", hidden: true};
  for (const [name, value] of Object.entries(want)) {
    if (shown[name] !== value) problems.push(`${name}: ${shown[name]}, not ${value}`);
  }
  await page.keyboard.press("F9");
  if (await panelOpen()) problems.push("F9 did not close the panel");
  return problems;
});

await check("the key given plays, the old one no longer does, and mute is silence", async () => {
  await page.keyboard.press("2");
  let problem = await settlesOn(page, native.screenshot(kTime, ["2"]), "dealt", work);
  if (problem) return [problem];
  await page.keyboard.press("k");
  await page.keyboard.press("d");
  await page.keyboard.press("k");
  problem = await settlesOn(page, native.screenshot(kTime, ["2", "d", "d"]), "k k", work);
  await gameAsleep(page);
  const problems = [problem];
  if (!near(await gain(), 0)) problems.push(`muted, the tones' gain is ${await gain()}`);
  await page.keyboard.press("F9");
  await page.locator("#set-mute").uncheck();
  const loud = 0.12 * Math.pow(10, (-3 * 3) / 20);
  if (!near(await gain(), loud)) problems.push(`at 7 the gain is ${await gain()}, not ${loud}`);
  await page.locator("#set-volume").focus();
  await page.keyboard.press("ArrowRight");
  const louder = 0.12 * Math.pow(10, (-2 * 3) / 20);
  if (!near(await gain(), louder)) problems.push(`at 8 the gain is ${await gain()}, not ${louder}`);
  await page.keyboard.press("F9");
  return problems;
});

await check("while the panel is open nothing reaches the game, and its picture never holds it",
            async () => {
  await page.keyboard.press("F9");
  for (const key of ["Enter", "d", "k", "ArrowLeft", "q"]) await page.keyboard.press(key);
  await page.keyboard.press("Escape");
  const problems = [(await panelOpen()) ? "Escape did not close the panel" : ""];
  problems.push(await settlesOn(page, native.screenshot(kTime, ["2", "d", "d"]), "panel", work));
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("skelvandrium.settings")));
  if (stored.keys.D !== "K") problems.push(`the keys kept are ${JSON.stringify(stored.keys)}`);
  return problems;
});

await context.close();
await browser.close();
server.close();
finish();
