// Browser tests of the web build as an app, in the system's Chromium: its
// manifest and icons, Chromium's install criteria, a second visit without
// the network (the address's options still read by the page), a new build
// taking the old one's place, and the compressed copies the server sends.
//
//   node app_test.mjs SITE_DIR NATIVE_BINARY [WORK_DIR]
//
// Prints one "ok" or "not ok" line a check and exits 1 if any failed.

import {execFileSync} from "node:child_process";
import {cpSync, mkdirSync, readFileSync, rmSync, writeFileSync} from "node:fs";
import {get as httpGet} from "node:http";
import {dirname, join, resolve} from "node:path";
import {fileURLToPath} from "node:url";
import {gunzipSync} from "node:zlib";
import {chromium} from "playwright-core";
import {PNG} from "pngjs";
import {comparePictures, gamePicture, kTime, nativeGame} from "./page_helpers.mjs";
import {serveFolder} from "./serve.mjs";

const [siteArg, nativeArg, workArg] = process.argv.slice(2);
if (!siteArg || !nativeArg) {
  console.error("usage: node app_test.mjs SITE_DIR NATIVE_BINARY [WORK_DIR]");
  process.exit(2);
}
const site = resolve(siteArg);
const native = resolve(nativeArg);
const work = resolve(workArg || "app-test-output");
mkdirSync(work, {recursive: true});
const here = dirname(fileURLToPath(import.meta.url));
const finishSite = join(here, "../../host/web/finish_site.mjs");
const swTemplate = join(here, "../../host/web/page/sw.js");
// Runs in the page before its own scripts: notes the end of the key script.
function recorder() {
  window.__run = {done: false};
  window.Module = {
    onBurst(key) {
      if (key === null) window.__run.done = true;
    },
  };
}

// "" when the game's picture is what the native game shows after the keys.
async function showsAsNative(page, keys, label) {
  const want = nativeGame(native, work).screenshot(kTime, keys.split(" "));
  const differs = comparePictures(await gamePicture(page), want, label, work);
  return differs ? `${label}: ${differs}` : "";
}

// Opens the page and waits until its service worker controls it (at most
// ten seconds).
async function openControlled(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  const controlled = await page.evaluate(() => Promise.race([
    (async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((resolveController) => {
          navigator.serviceWorker.addEventListener("controllerchange", resolveController,
                                                   {once: true});
        });
      }
      return true;
    })(),
    new Promise((resolveLate) => setTimeout(() => resolveLate(false), 10000)),
  ]));
  if (!controlled) throw new Error("no service worker controls the page after 10 s");
  return page;
}

// Stops the server for good, the browser's kept-alive connections too.
function stopServer(server) {
  server.close();
  server.closeAllConnections();
}

function fetchRaw(url, acceptEncoding) {
  return new Promise((resolveAnswer, reject) => {
    httpGet(url, {headers: {"Accept-Encoding": acceptEncoding}}, (answer) => {
      const chunks = [];
      answer.on("data", (chunk) => chunks.push(chunk));
      answer.on("end", () => resolveAnswer({headers: answer.headers,
                                            body: Buffer.concat(chunks)}));
    }).on("error", reject);
  });
}

const results = [];
function report(name, problems) {
  const list = problems.filter(Boolean);
  results.push(list.length === 0);
  console.log(`${list.length === 0 ? "ok" : "not ok"} - ${name}`);
  for (const problem of list) console.log(`    ${problem}`);
}
async function check(name, body) {
  try {
    report(name, await body());
  } catch (error) {
    report(name, [String(error.stack || error)]);
  }
}

const args = process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [];
const browser = await chromium.launch({executablePath: "/usr/bin/chromium", args});
try {
  await check("the manifest names the game, its icons, standalone, any orientation, black",
              async () => {
    const {server, url} = await serveFolder(site);
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(url);
    const link = await page.evaluate(() => document.querySelector("link[rel=manifest]")?.href);
    const theme = await page.evaluate(
        () => document.querySelector("meta[name=theme-color]")?.content);
    const manifest = JSON.parse(readFileSync(join(site, "manifest.webmanifest"), "utf8"));
    const problems = [
      link === `${url}manifest.webmanifest` ? "" : `manifest link ${link}`,
      theme === "#000000" ? "" : `theme-color ${theme}`,
      manifest.name === "Skelvandrium" && manifest.short_name ? "" : "name or short name",
      manifest.display === "standalone" ? "" : `display ${manifest.display}`,
      manifest.orientation === "any" ? "" : `orientation ${manifest.orientation}`,
      manifest.theme_color === "#000000" && manifest.background_color === "#000000"
          ? "" : "not the black theme",
    ];
    const wanted = [[192, "any"], [512, "any"], [512, "maskable"]];
    for (const [size, purpose] of wanted) {
      const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}` &&
                                              i.purpose === purpose);
      if (!icon) {
        problems.push(`no ${purpose} icon of ${size} px`);
        continue;
      }
      const answer = await page.request.get(url + icon.src);
      const picture = PNG.sync.read(await answer.body());
      if (picture.width !== size || picture.height !== size) {
        problems.push(`${icon.src} is ${picture.width}x${picture.height}`);
      }
      // A maskable icon is seen whole: no pixel of it may be transparent.
      const opaque = picture.data.every((value, i) => i % 4 !== 3 || value === 255);
      if (purpose === "maskable" && !opaque) problems.push(`${icon.src} has transparent pixels`);
    }
    await context.close();
    server.close();
    return problems;
  });

  await check("Chromium finds the page installable once its worker runs", async () => {
    const {server, url} = await serveFolder(site);
    // An app is installed from a profile of one's own, never from a private
    // window: a persistent context is one.
    const profile = join(work, "profile");
    rmSync(profile, {recursive: true, force: true});
    const context = await chromium.launchPersistentContext(
        profile, {executablePath: "/usr/bin/chromium", args});
    const page = await openControlled(context, url);
    const session = await context.newCDPSession(page);
    const {installabilityErrors} = await session.send("Page.getInstallabilityErrors");
    await context.close();
    server.close();
    return installabilityErrors.map((e) => `${e.errorId} ${JSON.stringify(e.errorArguments)}`);
  });

  await check("a second visit without the server plays: the menu, and the address's options",
              async () => {
    const {server, url} = await serveFolder(site);
    const context = await browser.newContext();
    await context.addInitScript(recorder);
    const first = await openControlled(context, url);
    await first.close();
    stopServer(server);
    const problems = [];
    const answer = await context.request.get(url).catch((error) => error);
    if (!(answer instanceof Error)) problems.push("the server still answers");

    // The menu, as a player opening the page again sees it.
    const menu = await context.newPage();
    await menu.goto(`${url}?time=${kTime}`);
    await menu.waitForFunction(() => document.getElementById("screen").getAttribute("aria-label")
                                          .includes("1"), null, {timeout: 10000});
    problems.push(await showsAsNative(menu, "Esc", "offline-menu"));
    await menu.close();

    // A key script and a time in the address.
    const rules = await context.newPage();
    await rules.goto(`${url}?keys=1+Space&time=${kTime}`);
    await rules.waitForFunction(() => window.__run.done, null, {timeout: 10000});
    problems.push(await showsAsNative(rules, "1+Space", "offline-rules"));
    await rules.close();

    // A headless run ends by itself; a bad option is named.
    const headless = await context.newPage();
    await headless.goto(`${url}?keys=2+d&time=${kTime}&headless`);
    await headless.locator("#ended").waitFor({state: "visible", timeout: 10000});
    const ended = await headless.locator("#ended-text").textContent();
    if (ended !== "The game has ended.") problems.push(`headless run: "${ended}"`);
    await headless.goto(`${url}?time=25:00:00`);
    await headless.locator("#ended").waitFor({state: "visible", timeout: 10000});
    const refused = await headless.locator("#ended-text").textContent();
    if (!/25:00:00/.test(refused)) problems.push(`a bad time: "${refused}"`);
    await context.close();
    return problems;
  });

  await check("a new build's worker takes over and drops the old build's files", async () => {
    const copy = join(work, "site-copy");
    rmSync(copy, {recursive: true, force: true});
    cpSync(site, copy, {recursive: true});
    const {server, url} = await serveFolder(copy);
    const port = Number(new URL(url).port);
    const context = await browser.newContext();
    const page = await openControlled(context, url);
    const before = await page.evaluate(() => caches.keys());
    await page.close();
    stopServer(server);

    // The next build: a page that differs, its worker written afresh.
    const index = join(copy, "index.html");
    writeFileSync(index, readFileSync(index, "utf8").replace("</body>", "<!-- next -->\n</body>"));
    execFileSync(process.execPath, [finishSite, copy, swTemplate]);
    const {server: next} = await serveFolder(copy, port);
    const again = await context.newPage();
    await again.goto(url);
    // The browser looks for a new worker after the navigation, in its own time.
    // Looked at again each frame until it has happened; the minute's guard
    // only stops a hang, it measures nothing.
    let after = [];
    for (const deadline = Date.now() + 60000; Date.now() < deadline;) {
      after = await again.evaluate(() => caches.keys());
      if (after.length === 1 && after[0] !== before[0]) break;
      await again.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
    }
    await again.reload();
    const shown = await again.evaluate(() => document.documentElement.outerHTML);
    await context.close();
    stopServer(next);
    return [
      before.length === 1 ? "" : `caches before: ${before.join(", ")}`,
      after.length === 1 && after[0] !== before[0]
          ? "" : `caches after: ${after.join(", ")} (before: ${before.join(", ")})`,
      shown.includes("<!-- next -->") ? "" : "the reloaded page is not the new build's",
    ];
  });

  await check("the server sends the .br or .gz copy to a client that accepts it", async () => {
    const {server, url} = await serveFolder(site);
    const plain = readFileSync(join(site, "skelvandrium.wasm"));
    const br = await fetchRaw(`${url}skelvandrium.wasm`, "gzip, deflate, br");
    const gz = await fetchRaw(`${url}skelvandrium.wasm`, "gzip");
    const none = await fetchRaw(`${url}skelvandrium.wasm`, "identity");
    const refused = await fetchRaw(`${url}skelvandrium.wasm`, "br;q=0, gzip");
    server.close();
    return [
      br.headers["content-encoding"] === "br" &&
          br.body.equals(readFileSync(join(site, "skelvandrium.wasm.br")))
          ? "" : `with br accepted: ${br.headers["content-encoding"]}`,
      gz.headers["content-encoding"] === "gzip" && gunzipSync(gz.body).equals(plain)
          ? "" : `with gzip accepted: ${gz.headers["content-encoding"]}`,
      none.headers["content-encoding"] === undefined && none.body.equals(plain)
          ? "" : `with neither: ${none.headers["content-encoding"]}`,
      refused.headers["content-encoding"] === "gzip" ? "" : "br;q=0 was not taken as a refusal",
      gz.headers["content-type"] === "application/wasm" ? "" : gz.headers["content-type"],
    ];
  });
} finally {
  await browser.close();
}

const passed = results.filter(Boolean).length;
console.log(`${passed} of ${results.length} checks passed`);
process.exit(passed === results.length ? 0 : 1);
