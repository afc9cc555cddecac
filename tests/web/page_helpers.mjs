// What the browser tests share: the native game's screenshots and traces, the
// recorder the pages run, reading and comparing pictures, addresses, the
// browser, and the "ok" / "not ok" lines of the checks.

import {execFileSync} from "node:child_process";
import {readFileSync, writeFileSync} from "node:fs";
import {join} from "node:path";
import {chromium} from "playwright-core";
import {PNG} from "pngjs";

export const kTime = "12:00:00";

// The native headless game's last screen and trace of a key script.
// A description asked for (F2, Describe) is said as one line: the screen's
// lines in order, each ending in a stop unless it ends in its own mark.
export function spokenAsOne(lines) {
  return lines.filter((line) => line !== "")
      .map((line) => (/[.!?:;]$/.test(line) ? line : `${line}.`))
      .join(" ");
}

export function nativeGame(native, work) {
  return {
    screenshot(time, bursts) {
      const file = join(work, "native.png");
      execFileSync(native, ["--headless", "--time", time, "--keys", bursts.join(" "),
                            "--screenshot", file]);
      return PNG.sync.read(readFileSync(file));
    },
    trace(time, bursts) {
      const text = execFileSync(native, ["--headless", "--time", time, "--keys",
                                         bursts.join(" "), "--trace", "-"], {encoding: "utf8"});
      return text.trim().split("\n").map((line) => JSON.parse(line));
    },
  };
}

// Runs in the page before its own scripts: records every burst's picture,
// the tones, the times, every line the live region got (heard, in order:
// narration holds them as they stood at each burst; region, the lines the
// region still holds, since a cursor line replaces the one before), the
// picture's name, the prompts and the notices, and counts the oscillators
// the speaker starts.
export function recorder() {
  const run = (window.__run = {frames: [], keys: [], times: [], tones: [[]], done: false,
                               firstPresentMs: null, presents: 0, oscillators: 0,
                               heard: [], narration: [], region: [], labels: [], prompts: []});
  const hear = (records) => {
    for (const record of records) {
      if (record.target.id !== "narration") continue;
      for (const node of record.addedNodes) {
        if (node.nodeName === "P") run.heard.push(node.textContent);
      }
    }
  };
  const regionWatch = new MutationObserver(hear);
  regionWatch.observe(document, {childList: true, subtree: true});
  window.Module = {
    onBurst(key) {
      hear(regionWatch.takeRecords());
      const canvas = document.getElementById("screen");
      // A run on the headless clock draws nothing.
      const picture = window.Module.skelPicture;
      run.frames.push(picture ? picture.toDataURL("image/png") : null);
      run.narration.push([...run.heard]);
      run.region.push([...document.querySelectorAll("#narration p")].map((p) => p.textContent));
      run.labels.push(canvas.getAttribute("aria-label"));
      run.keys.push(key);
      run.times.push(performance.now());
      run.tones.push([]);
      if (key === null) run.done = true;
    },
    onTone(frequencyHz, durationMs) {
      run.tones[run.tones.length - 1].push([frequencyHz, durationMs]);
    },
    onPresent() {
      run.presents++;
      if (run.firstPresentMs === null) run.firstPresentMs = performance.now();
    },
  };
  // Every notice and prompt the program gives, from the start: the page sets
  // its own handlers later, and each is called through the recorder's.
  run.notices = [];
  for (const [name, list] of [["onNotice", run.notices], ["onPrompt", run.prompts]]) {
    let handler = null;
    const recorded = (first, ...rest) => {
      list.push(first);
      if (handler) handler(first, ...rest);
    };
    Object.defineProperty(window.Module, name, {
      configurable: true,
      get: () => recorded,
      // The runtime may hand the module's own properties back to it.
      set(given) {
        if (given !== recorded) handler = given;
      },
    });
  }
  const start = AudioScheduledSourceNode.prototype.start;
  AudioScheduledSourceNode.prototype.start = function (...args) {
    run.oscillators++;
    return start.apply(this, args);
  };
}

// Runs in the page before its own scripts: one connected gamepad of the
// standard layout, whose buttons and left stick the test sets.
export function standInGamepad() {
  const pad = {id: "stand-in", index: 0, connected: true, mapping: "standard", timestamp: 0,
               axes: [0, 0, 0, 0],
               buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
  window.__pad = {
    reads: 0,
    hold({button, stickX = 0}) {
      pad.buttons.forEach((b, i) => {
        b.pressed = i === button;
        b.value = b.pressed ? 1 : 0;
      });
      pad.axes[0] = stickX;
      pad.timestamp = performance.now();
    },
  };
  Object.defineProperty(Navigator.prototype, "getGamepads", {
    configurable: true,
    value() {
      window.__pad.reads++;
      return [pad, null, null, null];
    },
  });
}

// Presses a button of the stand-in gamepad: held until the page has read the
// pad twice (so it saw the press), then let go until it has read it twice
// more (so it saw the release).
export async function pressPadButton(page, hold) {
  const reads = await page.evaluate(() => window.__pad.reads);
  await page.evaluate((held) => window.__pad.hold(held), hold);
  await page.waitForFunction((n) => window.__pad.reads >= n + 2, reads, {timeout: kHangGuardMs});
  const held = await page.evaluate(() => window.__pad.reads);
  await page.evaluate(() => window.__pad.hold({}));
  await page.waitForFunction((n) => window.__pad.reads >= n + 2, held, {timeout: kHangGuardMs});
}

// Runs in the page before its own scripts, for the checks that each start a
// game of their own: the game a page before it kept is dropped.
export function forgetKeptGame() {
  localStorage.removeItem("skelvandrium.game.record");
}

export function decodeDataUrl(url) {
  return PNG.sync.read(Buffer.from(url.slice(url.indexOf(",") + 1), "base64"));
}

// The 320 x 200 picture the game last drew, whatever size the page shows it at.
export async function gamePicture(page) {
  return decodeDataUrl(await page.evaluate(() => Module.skelPicture.toDataURL("image/png")));
}

// "" when equal, else what differs (and both pictures are saved in work).
export function comparePictures(web, want, label, work) {
  if (web.width !== want.width || web.height !== want.height) {
    return `size ${web.width}x${web.height}, native ${want.width}x${want.height}`;
  }
  let differing = 0;
  let first = -1;
  for (let i = 0; i < web.data.length; i += 4) {
    if (web.data[i] !== want.data[i] || web.data[i + 1] !== want.data[i + 1] ||
        web.data[i + 2] !== want.data[i + 2]) {
      if (first < 0) first = i / 4;
      differing++;
    }
  }
  if (differing === 0) return "";
  const safe = label.replace(/[^A-Za-z0-9_-]+/g, "_");
  writeFileSync(join(work, `${safe}-web.png`), PNG.sync.write(web));
  writeFileSync(join(work, `${safe}-native.png`), PNG.sync.write(want));
  return `${differing} pixels differ, the first at (${first % 320}, ${Math.floor(first / 320)}); ` +
         `pictures in ${work}/${safe}-*.png`;
}

// How long a wait for a condition goes on before the check gives up: a guard
// against a hang, far longer than any step of a slow but working run takes,
// never a measure of speed.
export const kHangGuardMs = 60000;

// The game's picture shows want, or what differs once the hang guard is out.
// The picture changes only when the game presents another, so each look
// after the first waits for the next present.
export async function settlesOn(page, want, label, work) {
  const deadline = Date.now() + kHangGuardMs;
  for (;;) {
    const presents = await page.evaluate(() => window.__run.presents);
    const difference = comparePictures(await gamePicture(page), want, label, work);
    if (!difference) return "";
    const left = deadline - Date.now();
    if (left <= 0) return `${label}: ${difference}`;
    await page.waitForFunction((seen) => window.__run.presents > seen, presents, {timeout: left})
        .catch(() => {});
  }
}

// Waits until the game sleeps again, waiting for a key or a time: whatever a
// key, tap or request before this call started (pictures, said lines,
// tones) is done by then. A key the game never took leaves it asleep.
export async function gameAsleep(page) {
  await page.waitForFunction(() => Module.skelWeb && Module.skelWeb.wake !== null, null,
                             {timeout: kHangGuardMs});
}

// Waits for the page's next frame: the events sent before it have been
// handled, and any error they raised has reached the test.
export async function nextFrame(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
}

export function address(base, params) {
  const query = Object.entries(params)
                    .map(([name, value]) => value === true ? name
                                                           : `${name}=${encodeURIComponent(value)}`)
                    .join("&");
  return query ? `${base}?${query}` : base;
}

// The system's Chromium; never a downloaded one.
export function launchBrowser() {
  const args = [];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return chromium.launch({executablePath: "/usr/bin/chromium", args});
}

// One "ok" or "not ok" line a check, its problems under it; finish() prints
// the count and exits 1 if any failed.
export function checks() {
  const results = [];
  function report(name, problems) {
    const list = problems.filter(Boolean);
    results.push(list.length === 0);
    if (list.length === 0) {
      console.log(`ok - ${name}`);
    } else {
      console.log(`not ok - ${name}`);
      for (const problem of list.slice(0, 8)) console.log(`    ${problem}`);
      if (list.length > 8) console.log(`    ... and ${list.length - 8} more`);
    }
  }
  return {
    // SKEL_WEB_ONLY=words runs only the checks whose name has them.
    async check(name, body) {
      if (process.env.SKEL_WEB_ONLY && !name.includes(process.env.SKEL_WEB_ONLY)) return;
      try {
        report(name, await body());
      } catch (error) {
        report(name, [String(error && error.stack || error)]);
      }
    },
    finish() {
      const failed = results.filter((passed) => !passed).length;
      console.log(`${results.length - failed} of ${results.length} checks passed`);
      process.exit(failed === 0 ? 0 : 1);
    },
  };
}
