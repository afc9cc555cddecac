// Prints figures for the web build: file sizes (raw, gzip, brotli), the
// time from navigation to the menu's first frame against the native window's
// start-up to its first frame (under a private X server, in the same run, one
// after the other), and games per second in the page against the native
// headless game. Not a test: it measures, it does not judge.
//
//   node bench_web.mjs SITE_DIR NATIVE_BINARY [LOADS]

import {execFileSync, spawn} from "node:child_process";
import {existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join, resolve} from "node:path";
import {brotliCompressSync, constants as zlibConstants, gzipSync} from "node:zlib";
import {chromium} from "playwright-core";
import {serveFolder} from "./serve.mjs";

const [siteArg, nativeArg, loadsArg] = process.argv.slice(2);
if (!siteArg || !nativeArg) {
  console.error("usage: node bench_web.mjs SITE_DIR NATIVE_BINARY [LOADS]");
  process.exit(2);
}
const site = resolve(siteArg);
const native = resolve(nativeArg);
const loads = Number(loadsArg ?? 15);
if (!Number.isInteger(loads) || loads < 0) {
  console.error(`bench_web.mjs: LOADS must be a whole number, not "${loadsArg}"`);
  process.exit(2);
}
if (!existsSync(native)) {
  console.error(`bench_web.mjs: no native game at ${native}`);
  process.exit(2);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}
function spread(values, digits = 0) {
  const sorted = [...values].sort((a, b) => a - b);
  return `median ${median(values).toFixed(digits)} (${sorted[0].toFixed(digits)}-` +
         `${sorted[sorted.length - 1].toFixed(digits)})`;
}

// --- sizes -----------------------------------------------------------------

function brotli(bytes) {
  return brotliCompressSync(bytes, {params: {[zlibConstants.BROTLI_PARAM_QUALITY]: 11}}).length;
}
console.log("files (raw / gzip -9 / brotli 11; the .gz and .br beside them not counted):");
const totals = {raw: 0, gzip: 0, brotli: 0};
let wasmAndJs = {gzip: 0, brotli: 0};
function filesUnder(folder, prefix = "") {
  const found = [];
  for (const entry of readdirSync(folder, {withFileTypes: true})) {
    if (entry.isDirectory()) found.push(...filesUnder(join(folder, entry.name), `${entry.name}/`));
    else found.push(prefix + entry.name);
  }
  return found.sort();
}
for (const file of filesUnder(site)) {
  if (file.endsWith(".gz") || file.endsWith(".br")) continue;
  const bytes = readFileSync(join(site, file));
  const sizes = {raw: bytes.length, gzip: gzipSync(bytes, {level: 9}).length, brotli: brotli(bytes)};
  for (const key of Object.keys(totals)) totals[key] += sizes[key];
  if (file === "skelvandrium.js" || file === "skelvandrium.wasm") {
    wasmAndJs.gzip += sizes.gzip;
    wasmAndJs.brotli += sizes.brotli;
  }
  console.log(`  ${file.padEnd(28)} ${String(sizes.raw).padStart(7)} B / ` +
              `${String(sizes.gzip).padStart(6)} B / ${String(sizes.brotli).padStart(6)} B`);
}
console.log(`  all files: ${totals.raw} B / ${totals.gzip} B / ${totals.brotli} B`);
console.log(`  WASM + JS: ${(wasmAndJs.gzip / 1024).toFixed(1)} KiB gzipped, ` +
            `${(wasmAndJs.brotli / 1024).toFixed(1)} KiB brotli`);

// --- the native window -------------------------------------------------------

// A private X server for the native window, as tools/bench_window.sh starts.
async function startXvfb() {
  const server = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten",
                                "tcp"], {stdio: ["ignore", "ignore", "ignore", "pipe"]});
  const display = await new Promise((resolveDisplay, reject) => {
    let text = "";
    server.stdio[3].on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolveDisplay(`:${text.trim()}`);
    });
    server.once("error", reject);
    server.once("exit", () => reject(new Error("Xvfb ended before it gave its display")));
  });
  return {server, display};
}

// Milliseconds from the game's start to its first presented frame: the game
// logs each frame with the wall-clock time when SKEL_FRAME_LOG is set.
function nativeFirstFrame(display, stateDir) {
  return new Promise((resolveTime, reject) => {
    const startedMs = Date.now() + (performance.now() % 1);
    const game = spawn(native, ["--window", "--scale", "2", "--new", "--time", "12:00:00"], {
      env: {...process.env, DISPLAY: display, SKEL_FRAME_LOG: "1", XDG_STATE_HOME: stateDir},
      stdio: ["ignore", "ignore", "pipe"],
    });
    let log = "";
    let frameMs = null;
    const timer = setTimeout(() => game.kill("SIGKILL"), 20000);
    game.stderr.on("data", (chunk) => {
      log += chunk;
      const found = /^frame-log present ([0-9.]+)/m.exec(log);
      if (found && frameMs === null) {
        frameMs = Number(found[1]) * 1000 - startedMs;
        game.kill("SIGTERM");
      }
    });
    game.once("error", reject);
    game.once("exit", () => {
      clearTimeout(timer);
      if (frameMs === null) reject(new Error(`the native window presented no frame: ${log}`));
      else resolveTime(frameMs);
    });
  });
}

// --- games per second --------------------------------------------------------

// A state-free script: every burst is a key that any screen of the game
// takes or ignores.
function stateFreeScript(bursts) {
  const cycle = ["Enter", "d", "Right", "2"];
  const keys = ["2"];
  for (let i = 1; i < bursts; ++i) keys.push(cycle[i % 4]);
  return keys.join(" ");
}

// The native game takes the script from a file: a long one is more than a
// command line may hold.
function countGames(scriptFile) {
  const trace = execFileSync(native, ["--headless", "--time", "12:00:00", "--keys-file", scriptFile,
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
const xvfb = await startXvfb();
const stateDir = mkdtempSync(join(tmpdir(), "bench-web-"));
try {
  const watch = () => {
    window.__bench = {firstFrame: null};
    // The end is stamped when the page shows it, not when the waiting here
    // notices it, which may be a while later.
    new MutationObserver(() => {
      const ended = document.getElementById("ended");
      if (ended && !ended.hidden && window.__bench.ended === undefined) {
        window.__bench.ended = performance.now();
        // Told by a console message, which the driver hears without running
        // anything in the page: a wait on a locator would load the driver's
        // own script into the page while the game still runs.
        console.log("bench-ended");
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
  };
  async function newContext() {
    const context = await browser.newContext();
    await context.addInitScript(watch);
    return context;
  }
  async function firstFrame(context) {
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.__bench.firstFrame !== null &&
                                     window.__bench.loaded !== undefined);
    const figures = await page.evaluate(() => window.__bench);
    await page.close();
    return figures;
  }

  // One page load, then one native start, and so on: both see the same
  // machine at the same moment. Each first visit is a browser profile of its
  // own (nothing kept from before); the return visits share one, in which
  // the site's service worker, where it has one, keeps the files.
  // LOADS 0 leaves the first frame out, for the games per second alone.
  if (loads > 0) {
    const pageFrames = [];
    const afterLoad = [];
    const returnFrames = [];
    const nativeFrames = [];
    const returning = await newContext();
    await firstFrame(returning);
    const hasWorker = existsSync(join(site, "sw.js"));
    if (hasWorker) {
      const page = await returning.newPage();
      await page.goto(url);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.close();
    }
    for (let i = 0; i < loads; ++i) {
      const context = await newContext();
      const figures = await firstFrame(context);
      await context.close();
      pageFrames.push(figures.firstFrame);
      afterLoad.push(figures.firstFrame - figures.loaded);
      returnFrames.push((await firstFrame(returning)).firstFrame);
      nativeFrames.push(await nativeFirstFrame(xvfb.display, stateDir));
    }
    await returning.close();
    console.log(`first frame, ${loads} loads of each kind and ${loads} native starts in turn, ms:`);
    console.log(`  page, first visit, from navigation: ${spread(pageFrames)}` +
                ` (${spread(afterLoad)} after the load event)`);
    console.log(`  page, return visit${hasWorker ? " (service worker)" : ""}: ` +
                `${spread(returnFrames)}`);
    console.log(`  native window (--window --scale 2, Xvfb ${xvfb.display}), from its start: ` +
                `${spread(nativeFrames)}`);
    console.log(`  first visit / native: ${(median(pageFrames) / median(nativeFrames)).toFixed(2)}` +
                `, return visit / native: ${(median(returnFrames) / median(nativeFrames)).toFixed(2)}`);
  }

  // A short script and a long one: in the short one (a tenth of a second in
  // the page) much of the page's time goes to making the WASM code fast (the
  // browser compiles it again, better, as it runs); the long one shows the
  // games per second once it has.
  const context = await newContext();
  for (const bursts of [20000, 100000]) {
    const runs = 9;
    const script = stateFreeScript(bursts);
    const scriptFile = join(stateDir, `script-${bursts}.txt`);
    writeFileSync(scriptFile, script);
    const games = countGames(scriptFile);
    const webRates = [];
    const nativeRates = [];
    const pairRatios = [];
    for (let i = 0; i < runs; ++i) {
      const page = await context.newPage();
      const ended = page.waitForEvent("console", {
        predicate: (message) => message.text() === "bench-ended",
        timeout: 300000,
      });
      await page.goto(`${url}?headless&time=12:00:00&keys=${encodeURIComponent(script)}`);
      await ended;
      const webMs = await page.evaluate(() => window.__bench.ended - window.__bench.started);
      await page.close();
      webRates.push(games / (webMs / 1000));

      const start = process.hrtime.bigint();
      execFileSync(native, ["--headless", "--time", "12:00:00", "--keys-file", scriptFile]);
      const nativeMs = Number(process.hrtime.bigint() - start) / 1e6;
      nativeRates.push(games / (nativeMs / 1000));
      pairRatios.push(nativeMs / webMs);
    }
    console.log(`${bursts}-key script, ${games} games, virtual clock, ${runs} runs each, games/s:`);
    console.log(`  in the page (WASM, from the runtime's start to the end): ${spread(webRates, 1)}`);
    console.log(`  native ${native.split("/").slice(-2).join("/")} (the whole process):` +
                ` ${spread(nativeRates, 1)}`);
    console.log(`  page / native: ${(median(webRates) / median(nativeRates)).toFixed(2)} (of the` +
                ` medians); each page run against the native run after it: ${spread(pairRatios, 2)}`);
  }
} finally {
  await browser.close();
  server.close();
  xvfb.server.kill();
  rmSync(stateDir, {recursive: true, force: true});
}
