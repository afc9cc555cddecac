// Prints figures for the web build: file sizes, the time from navigation to
// the menu's first frame, and games per second in the page against the
// native headless game. Not a test: it measures, it does not judge.
//
//   node bench_web.mjs SITE_DIR NATIVE_BINARY [LOADS]

import {execFileSync} from "node:child_process";
import {readFileSync, statSync} from "node:fs";
import {join, resolve} from "node:path";
import {gzipSync} from "node:zlib";
import {chromium} from "playwright-core";
import {serveFolder} from "./serve.mjs";

const [siteArg, nativeArg, loadsArg] = process.argv.slice(2);
if (!siteArg || !nativeArg) {
  console.error("usage: node bench_web.mjs SITE_DIR NATIVE_BINARY [LOADS]");
  process.exit(2);
}
const site = resolve(siteArg);
const native = resolve(nativeArg);
const loads = Number(loadsArg || 15);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

console.log("files (raw / gzip -9):");
let wasmAndJs = 0;
for (const file of ["index.html", "page.js", "skelvandrium.js", "skelvandrium.wasm",
                    "skelvandrium.data"]) {
  const bytes = readFileSync(join(site, file));
  const gzipped = gzipSync(bytes, {level: 9}).length;
  if (file === "skelvandrium.js" || file === "skelvandrium.wasm") wasmAndJs += gzipped;
  console.log(`  ${file.padEnd(18)} ${String(statSync(join(site, file)).size).padStart(7)} B` +
              ` / ${String(gzipped).padStart(6)} B`);
}
console.log(`  WASM + JS gzipped: ${(wasmAndJs / 1024).toFixed(1)} KiB`);

// The same state-free script as the native games benchmark: every burst is a
// key that any screen of the game takes or ignores.
function stateFreeScript(bursts) {
  const cycle = ["Enter", "d", "Right", "2"];
  const keys = ["2"];
  for (let i = 1; i < bursts; ++i) keys.push(cycle[i % 4]);
  return keys.join(" ");
}

function countGames(script) {
  const trace = execFileSync(native, ["--headless", "--time", "12:00:00", "--keys", script,
                                      "--trace", "-"], {encoding: "utf8", maxBuffer: 1 << 30});
  let games = 0;
  for (const line of trace.trim().split("\n")) {
    const record = JSON.parse(line);
    if (record.mode === "text" && record.key === "2") games++;
  }
  return games;
}

const {server, url} = await serveFolder(site);
const args = process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [];
const browser = await chromium.launch({executablePath: "/usr/bin/chromium", args});
try {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    window.__bench = {firstFrame: null, exited: null};
    // The end is stamped when the page shows it, not when the waiting here
    // notices it, which may be a while later.
    new MutationObserver(() => {
      const ended = document.getElementById("ended");
      if (ended && !ended.hidden && window.__bench.ended === undefined) {
        window.__bench.ended = performance.now();
      }
    }).observe(document, {subtree: true, attributes: true, attributeFilter: ["hidden"]});
    window.Module = {
      onPresent() {
        if (window.__bench.firstFrame === null) window.__bench.firstFrame = performance.now();
      },
    };
    // The page sets its own start handler; the start is stamped before it runs.
    let pageStarted = null;
    Object.defineProperty(window.Module, "onRuntimeInitialized", {
      configurable: true,
      get() {
        return () => {
          window.__bench.started = performance.now();
          if (pageStarted) pageStarted();
        };
      },
      set(handler) {
        pageStarted = handler;
      },
    });
    window.addEventListener("load", () => {
      window.__bench.loaded = performance.now();
    });
  });

  const firstFrames = [];
  const afterLoad = [];
  for (let i = 0; i < loads; ++i) {
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.__bench.firstFrame !== null &&
                                     window.__bench.loaded !== undefined);
    const figures = await page.evaluate(() => window.__bench);
    firstFrames.push(figures.firstFrame);
    afterLoad.push(figures.firstFrame - figures.loaded);
    await page.close();
  }
  console.log(`menu's first frame, median of ${loads} loads: ${median(firstFrames).toFixed(0)} ms ` +
              `after navigation, ${median(afterLoad).toFixed(0)} ms after the load event`);

  const bursts = 4000;
  const script = stateFreeScript(bursts);
  const games = countGames(script);
  const page = await context.newPage();
  await page.goto(`${url}?headless&time=12:00:00&keys=${encodeURIComponent(script)}`);
  await page.locator("#ended").waitFor({state: "visible", timeout: 120000});
  const web = await page.evaluate(() => window.__bench.ended - window.__bench.started);
  await page.close();

  const start = process.hrtime.bigint();
  execFileSync(native, ["--headless", "--time", "12:00:00", "--keys", script]);
  const nativeMs = Number(process.hrtime.bigint() - start) / 1e6;
  console.log(`${bursts}-key script, ${games} games, virtual clock:`);
  console.log(`  in the page (WASM):  ${web.toFixed(0)} ms = ${(games / (web / 1000)).toFixed(1)} ` +
              "games/s (from the runtime's start to the end of the script)");
  console.log(`  native ${native.split("/").slice(-2).join("/")}: ${nativeMs.toFixed(0)} ms = ` +
              `${(games / (nativeMs / 1000)).toFixed(1)} games/s (the whole process)`);
} finally {
  await browser.close();
  server.close();
}
