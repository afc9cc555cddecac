// Browser tests of the page's settings panel (F9, the Settings button): each
// setting survives a reload in the origin's storage, the scaling and full
// screen take effect at once, a pad button given to another's part does it, a key given to a game key
// types it and the game key's own key no longer does, the volume and mute
// reach the tones' gain, and while the panel is open nothing reaches the game,
// whose picture never holds the panel.
//
//   node settings_test.mjs SITE_DIR NATIVE_BINARY [WORK_DIR]
//
// Prints one "ok" or "not ok" line a check and exits 1 if any failed.

import {mkdirSync} from "node:fs";
import {resolve} from "node:path";
import {address, checks, forgetKeptGame, gameAsleep, kTime, launchBrowser, nativeGame,
        pressPadButton, recorder, settlesOn, standInGamepad} from "./page_helpers.mjs";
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

// The picture as shown: its device pixels' size, and how many of them have a
// colour the game's own 320 x 200 picture does not (the sharp scaling's
// blended lines).
const shownPicture = () => page.evaluate(() => {
  const canvas = document.getElementById("screen");
  const shown = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
  const own = Module.skelPicture.getContext("2d").getImageData(0, 0, 320, 200).data;
  const colour = (data, i) => (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
  const colours = new Set();
  for (let i = 0; i < own.length; i += 4) colours.add(colour(own, i));
  let blended = 0;
  for (let i = 0; i < shown.length; i += 4) blended += colours.has(colour(shown, i)) ? 0 : 1;
  return {width: canvas.width, height: canvas.height, blended};
});
// 4:3 to the device pixel.
const fourByThree = ({width, height}) => Math.abs(width * 3 - height * 4) <= 4;
const inFullScreen = () => page.evaluate(() => document.fullscreenElement !== null);

await check("the scaling and full screen take effect at once and survive a reload", async () => {
  const problems = [];
  await load();
  const sharp = await shownPicture();
  // The view's room is no whole number of the screen's lines: sharp blends.
  if (sharp.blended === 0) problems.push(`sharp, ${sharp.width}x${sharp.height} has no blended line`);
  if (!fourByThree(sharp)) problems.push(`sharp is ${sharp.width}x${sharp.height}`);
  await page.keyboard.press("F9");
  await page.locator("#set-scaling").selectOption("nearest");
  const nearest = await shownPicture();
  if (nearest.blended !== 0 || !fourByThree(nearest)) {
    problems.push(`nearest: ${JSON.stringify(nearest)}, not 4:3 without blended pixels`);
  }
  await page.locator("#set-scaling").selectOption("square");
  const square = await shownPicture();
  if (square.blended !== 0 || square.width % 320 !== 0 || square.width * 10 !== square.height * 16) {
    problems.push(`square: ${JSON.stringify(square)}, not whole blocks of 320x200`);
  }
  await page.locator("#set-full-screen").check();
  await page.waitForFunction(() => document.fullscreenElement !== null).catch(() => {});
  if (!(await inFullScreen())) problems.push("the full screen switch did not enter full screen");
  await page.keyboard.press("F9");
  await load();
  if (await inFullScreen()) problems.push("full screen without a key or click");
  const again = await shownPicture();
  if (again.width % 320 !== 0 || again.width * 10 !== again.height * 16) {
    problems.push(`after a reload the picture is ${again.width}x${again.height}, not square`);
  }
  // The first key the page is given enters the full screen kept; the game
  // takes the key as ever (the menu's Esc is not the game's).
  await page.keyboard.press("Escape");
  if (await inFullScreen()) problems.push("Escape entered full screen");
  await page.keyboard.press("Shift");
  await page.waitForFunction(() => document.fullscreenElement !== null).catch(() => {});
  if (!(await inFullScreen())) problems.push("the first key did not enter the full screen kept");
  await page.keyboard.press("F9");
  const shown = await page.evaluate(() => ({
    fullScreen: document.getElementById("set-full-screen").checked,
    scaling: document.getElementById("set-scaling").value}));
  if (!shown.fullScreen || shown.scaling !== "square") {
    problems.push(`after a reload the panel shows ${JSON.stringify(shown)}`);
  }
  // Back to the defaults for the checks after.
  await page.locator("#set-full-screen").uncheck();
  await page.waitForFunction(() => document.fullscreenElement === null).catch(() => {});
  if (await inFullScreen()) problems.push("the switch turned off did not leave full screen");
  await page.locator("#set-scaling").selectOption("sharp");
  await page.keyboard.press("F9");
  const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("skelvandrium.settings")));
  if (stored.fullScreen !== false || stored.scaling !== "sharp") {
    problems.push(`kept: ${JSON.stringify(stored)}`);
  }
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

await check("a pad button given to another's part does it after a reload, and its own no longer",
            async () => {
  // A context of its own: its storage starts empty, with a pad.
  const padContext = await browser.newContext({viewport: {width: 1280, height: 800}});
  await padContext.addInitScript(forgetKeptGame);
  await padContext.addInitScript(recorder);
  await padContext.addInitScript(standInGamepad);
  const padPage = await padContext.newPage();
  const kA = 0, kB = 1;
  async function open() {
    await padPage.goto(address(base, {time: kTime}));
    await padPage.waitForFunction(() => window.__run.presents > 0);
    await padPage.locator("#game").focus();
    await padPage.evaluate(() => window.dispatchEvent(new Event("gamepadconnected")));
    await gameAsleep(padPage);
  }
  const padRow = () => padPage.locator('#set-pad [data-name="A"]').textContent();
  await open();
  await padPage.keyboard.press("F9");
  await padPage.locator('#set-pad [data-name="A"]').click();
  await pressPadButton(padPage, {button: kB});
  const problems = [];
  if ((await padRow()) !== "B") problems.push(`the A row says ${await padRow()}, not B`);
  await padPage.keyboard.press("F9");
  await open();
  await padPage.keyboard.press("F9");
  if ((await padRow()) !== "B") problems.push(`after a reload the A row says ${await padRow()}`);
  await padPage.keyboard.press("F9");
  // B does A's part (the menu's 2, then a turn's Enter); A does nothing.
  await pressPadButton(padPage, {button: kB});
  problems.push(await settlesOn(padPage, native.screenshot(kTime, ["2"]), "pad B", work));
  await pressPadButton(padPage, {button: kA});
  await gameAsleep(padPage);
  problems.push(await settlesOn(padPage, native.screenshot(kTime, ["2"]), "pad A", work));
  await pressPadButton(padPage, {button: kB});
  problems.push(await settlesOn(padPage, native.screenshot(kTime, ["2", "Enter"]), "pad B", work));
  await padContext.close();
  return problems;
});

await context.close();
await browser.close();
server.close();
finish();
