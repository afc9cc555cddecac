// The page plays whole games as the native game does: random key scripts
// (fixed seeds) run headless in the page and in the native game, and every
// burst's record (the key, what the game waits for, the clock, the mode,
// what was said and the screen's text) must be the same in both.
//
//   node random_games_test.mjs SITE_DIR NATIVE_BINARY [SCRIPTS] [BURSTS]
//
// Prints one "ok" or "not ok" line a script and exits 1 if any differed.

import {execFileSync} from "node:child_process";
import {resolve} from "node:path";
import {chromium} from "playwright-core";
import {serveFolder} from "./serve.mjs";

const [siteArg, nativeArg, scriptsArg, burstsArg] = process.argv.slice(2);
if (!siteArg || !nativeArg) {
  console.error("usage: node random_games_test.mjs SITE_DIR NATIVE_BINARY [SCRIPTS] [BURSTS]");
  process.exit(2);
}
const site = resolve(siteArg);
const native = resolve(nativeArg);
const scripts = Number(scriptsArg || 40);
const bursts = Number(burstsArg || 300);
if (!Number.isInteger(scripts) || scripts < 1 || !Number.isInteger(bursts) || bursts < 1) {
  console.error("random_games_test.mjs: SCRIPTS and BURSTS are whole numbers above 0");
  process.exit(2);
}

// mulberry32: a small seeded generator, the same scripts on every run.
function generator(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6D2B79F5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Keys of every screen, the turn's most often: the rules and help pages,
// sound and delay, the quit question's answers, the suit choice, keys typed
// together and keys no screen takes.
const kKeys = [
  ["2", 6], ["Enter", 14], ["d", 10], ["Left", 8], ["Right", 10], ["Space", 4], ["1", 2],
  ["s", 2], ["p", 2], ["h", 2], ["q", 2], ["y", 2], ["n", 3], ["3", 1], ["5", 1], ["9", 1],
  ["Esc", 1], ["Right+Enter", 3], ["x", 1], ["Q", 1],
];
const kTotal = kKeys.reduce((sum, [, weight]) => sum + weight, 0);

function randomScript(seed) {
  const random = generator(seed);
  const keys = [];
  for (let i = 0; i < bursts; ++i) {
    let pick = random() * kTotal;
    for (const [key, weight] of kKeys) {
      pick -= weight;
      if (pick < 0) {
        keys.push(key);
        break;
      }
    }
  }
  const second = Math.floor(random() * 86400);
  const time = [second / 3600, (second / 60) % 60, second % 60]
                   .map((n) => String(Math.floor(n)).padStart(2, "0")).join(":");
  return {keys: keys.join(" "), time};
}

function nativeRecords({keys, time}) {
  const text = execFileSync(native, ["--headless", "--time", time, "--keys", keys, "--trace", "-"],
                            {encoding: "utf8", maxBuffer: 1 << 28,
                             stdio: ["ignore", "pipe", "ignore"]});
  return text.trim().split("\n").map((line) => JSON.parse(line));
}

const kFields = ["key", "prompt", "clock", "mode", "said", "screen"];

function firstDifference(web, want) {
  for (let i = 0; i < Math.max(web.length, want.length); ++i) {
    if (!web[i] || !want[i]) {
      return `the page has ${web.length} records, the native game ${want.length}`;
    }
    for (const field of kFields) {
      const a = JSON.stringify(web[i][field]);
      const b = JSON.stringify(want[i][field]);
      if (a !== b) return `record ${i + 1}, ${field}: page ${a.slice(0, 200)}, native ${b.slice(0, 200)}`;
    }
  }
  return "";
}

const {server, url} = await serveFolder(site);
const args = process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : [];
const browser = await chromium.launch({executablePath: "/usr/bin/chromium", args});
let failed = 0;
try {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    window.__records = [];
    window.Module = {onBurstRecord: (record) => window.__records.push(record)};
  });
  for (let seed = 1; seed <= scripts; ++seed) {
    const script = randomScript(seed);
    const page = await context.newPage();
    await page.goto(`${url}?headless&time=${script.time}&keys=${encodeURIComponent(script.keys)}`);
    await page.locator("#ended").waitFor({state: "visible", timeout: 60000});
    const web = await page.evaluate(() => window.__records);
    await page.close();
    const difference = firstDifference(web, nativeRecords(script));
    if (difference) {
      failed++;
      console.log(`not ok - seed ${seed} (${bursts} bursts at ${script.time})\n    ${difference}`);
    } else {
      console.log(`ok - seed ${seed} (${web.length} records at ${script.time})`);
    }
  }
} finally {
  await browser.close();
  server.close();
}
console.log(`${scripts - failed} of ${scripts} scripts played alike`);
process.exit(failed === 0 ? 0 : 1);
