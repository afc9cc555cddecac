// Browser tests of the web build in the system's Chromium: the canvas after
// every key of several key scripts against the native headless screenshots,
// the tones against the native trace, the pauses' wall time against the
// native clock, the idle page, keyboard and touch input, the game's end, and
// the narration's live region, the picture's name and the captions.
//
//   node web_test.mjs SITE_DIR NATIVE_BINARY [WORK_DIR]
//
// Prints one "ok" or "not ok" line a check and exits 1 if any failed. On a
// picture mismatch both pictures are kept in WORK_DIR.

import {cpSync, mkdirSync, readFileSync, rmSync} from "node:fs";
import {request as httpRequest} from "node:http";
import {dirname, join, resolve} from "node:path";
import {PNG} from "pngjs";
import {execFileSync} from "node:child_process";
import {address, checks, comparePictures as compareIn, decodeDataUrl, forgetKeptGame, gameAsleep,
        gamePicture, kHangGuardMs, kTime, launchBrowser, nativeGame, nextFrame, recorder,
        settlesOn as settlesIn, spokenAsOne, standInGamepad} from "./page_helpers.mjs";
import {serveFolder} from "./serve.mjs";

const [siteArg, nativeArg, workArg] = process.argv.slice(2);
if (!siteArg || !nativeArg) {
  console.error("usage: node web_test.mjs SITE_DIR NATIVE_BINARY [WORK_DIR]");
  process.exit(2);
}
const site = resolve(siteArg);
const native = resolve(nativeArg);
const work = resolve(workArg || "web-test-output");
mkdirSync(work, {recursive: true});

// The PC's clock, as kTicksPerSecond in pc/services.h: the page gives a tone's
// length in milliseconds, the native trace in ticks.
const kTicksPerSecond = 18.2;
const {screenshot: nativeScreenshot, trace: nativeTrace} = nativeGame(native, work);
const comparePictures = (web, want, label) => compareIn(web, want, label, work);
const settlesOn = (page, want, label) => settlesIn(page, want, label, work);
const canvasPicture = gamePicture;

// --- checks ---------------------------------------------------------------

const {check, finish} = checks();

const kScripts = [
  {name: "the rules, page by page", keys: "1 Space Space Space Space Space"},
  {name: "a refused card and a lay", keys: "2 Enter Right Right Enter Left Enter"},
  {name: "drawing cards", keys: "2 d d d Right d Left"},
  {name: "an eight, its suit and a computer's turn",
   keys: "2 Left Enter Right Right Enter d d Enter"},
  {name: "help over the game", keys: "2 Right h Space Left Enter"},
  {name: "sound and delay", keys: "2 Enter s Enter s p 3 Right Enter d"},
  {name: "the quit dialog", keys: "2 q n Right q y 2"},
  {name: "keys typed together", keys: "2 Right+Right+Enter h+x Space"},
];

// A computer's turn of the script above: its 1 s pause between two bursts.
const kPauseScript = kScripts[3];

async function runScript(context, base, script) {
  const page = await context.newPage();
  await page.goto(address(base, {keys: script.keys, time: kTime}));
  await page.waitForFunction(() => window.__run && window.__run.done, null, {timeout: 60000});
  const run = await page.evaluate(() => window.__run);
  await page.close();
  return run;
}

async function checkScript(context, base, script, runs) {
  const bursts = script.keys.split(/\s+/);
  const run = await runScript(context, base, script);
  runs.set(script.name, run);
  const problems = [];
  const wantKeys = [...bursts, null];
  if (JSON.stringify(run.keys) !== JSON.stringify(wantKeys)) {
    problems.push(`bursts taken ${JSON.stringify(run.keys)}, want ${JSON.stringify(wantKeys)}`);
    return problems;
  }
  for (let k = 0; k <= bursts.length; ++k) {
    const label = `${script.name} after ${k} bursts`;
    const difference = comparePictures(decodeDataUrl(run.frames[k]),
                                       nativeScreenshot(kTime, bursts.slice(0, k)), label);
    if (difference) problems.push(`${label}: ${difference}`);
  }
  const trace = nativeTrace(kTime, bursts);
  for (let i = 0; i < trace.length; ++i) {
    const webTones = run.tones[i].map(([hz, ms]) => [hz, Math.round((ms * kTicksPerSecond) / 1000)]);
    if (JSON.stringify(webTones) !== JSON.stringify(trace[i].tones)) {
      problems.push(`record ${i + 1}: tones ${JSON.stringify(webTones)}, ` +
                    `native ${JSON.stringify(trace[i].tones)}`);
    }
  }
  // The live region has said, burst by burst, what the native run said.
  for (let i = 0; i < trace.length; ++i) {
    const said = run.narration[i].slice(i === 0 ? 0 : run.narration[i - 1].length);
    if (JSON.stringify(said) !== JSON.stringify(trace[i].said)) {
      problems.push(`record ${i + 1}: the live region got ${JSON.stringify(said)}, ` +
                    `native said ${JSON.stringify(trace[i].said)}`);
    }
  }
  // Time passes only in pauses and tones, as the native clock counts them.
  for (let i = 1; i < trace.length; ++i) {
    const nativeMs = trace[i].clock - trace[i - 1].clock;
    const webMs = run.times[i] - run.times[i - 1];
    if (webMs < nativeMs - 100 || webMs > nativeMs + 500) {
      problems.push(`records ${i} to ${i + 1}: ${webMs.toFixed(0)} ms on the page, ` +
                    `${nativeMs.toFixed(0)} ms on the native clock`);
    }
  }
  return problems;
}

const {server, url: base} = await serveFolder(site);
const browser = await launchBrowser();

const kPhone = {viewport: {width: 412, height: 800}, hasTouch: true, isMobile: true};

// A page of its own browser context, with the recorder, showing the game at
// kTime; closing the context closes the page.
async function openGame(contextOptions) {
  const pageContext = await browser.newContext(contextOptions);
  await pageContext.addInitScript(forgetKeptGame);
  await pageContext.addInitScript(recorder);
  const page = await pageContext.newPage();
  await page.goto(address(base, {time: kTime}));
  await page.waitForFunction(() => window.__run.presents > 0);
  return {pageContext, page};
}

try {
  const context = await browser.newContext({viewport: {width: 1024, height: 768}});
  await context.addInitScript(forgetKeptGame);
  await context.addInitScript(recorder);

  const runs = new Map();
  for (const script of kScripts) {
    await check(`script: ${script.name} (${script.keys})`,
                () => checkScript(context, base, script, runs));
  }

  await check("a computer's 1 s pause takes about 1 s", async () => {
    const run = runs.get(kPauseScript.name);
    if (!run) return ["the script did not run"];
    const trace = nativeTrace(kTime, kPauseScript.keys.split(/\s+/));
    // The computer plays between the burst that ends the suit choice and the next.
    const i = trace.findIndex((record, n) => n > 0 && record.clock - trace[n - 1].clock === 1000);
    if (i < 0) return ["the native trace has no 1000 ms step"];
    const webMs = run.times[i] - run.times[i - 1];
    console.log(`    the computer's turn took ${webMs.toFixed(0)} ms on the page`);
    return [webMs >= 950 && webMs <= 1500 ? "" : `it took ${webMs.toFixed(0)} ms`];
  });

  await check("an idle page at the menu sleeps", async () => {
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send("Performance.enable");
    await page.goto(base);
    await page.waitForFunction(() => window.__run.presents > 0);
    // The count starts once the menu is drawn and the game waits for a key.
    await gameAsleep(page);
    const before = await page.evaluate(() => Module.skelWeb.wakeups);
    const scriptBefore = (await cdp.send("Performance.getMetrics")).metrics
                             .find((m) => m.name === "ScriptDuration").value;
    await page.waitForTimeout(3000);
    const after = await page.evaluate(() => Module.skelWeb.wakeups);
    const scriptAfter = (await cdp.send("Performance.getMetrics")).metrics
                            .find((m) => m.name === "ScriptDuration").value;
    const firstPresentMs = await page.evaluate(() => window.__run.firstPresentMs);
    await page.close();
    const wakeups = after - before;
    const scriptMs = (scriptAfter - scriptBefore) * 1000;
    console.log(`    3 s at the menu: ${wakeups} wake-ups, ${scriptMs.toFixed(1)} ms of script; ` +
                `first frame ${firstPresentMs.toFixed(0)} ms after navigation`);
    return [wakeups <= 6 ? "" : `${wakeups} wake-ups in 3 s`,
            scriptMs < 100 ? "" : `${scriptMs.toFixed(1)} ms of script in 3 s`];
  });

  await check("keys from the keyboard, with sound", async () => {
    const page = await context.newPage();
    await page.goto(address(base, {time: kTime}));
    await page.waitForFunction(() => window.__run.presents > 0);
    const problems = [];
    const typed = [];
    // "Enter" on the first card is refused with two tones.
    for (const [key, burst] of [["2", "2"], ["ArrowRight", "Right"], ["ArrowLeft", "Left"],
                                ["Enter", "Enter"], ["Shift+D", "D"], ["Control+d", null]]) {
      await page.keyboard.press(key);
      if (burst) typed.push(burst);
      problems.push(await settlesOn(page, nativeScreenshot(kTime, typed), `keyboard ${key}`));
    }
    const oscillators = await page.evaluate(() => window.__run.oscillators);
    const state = await page.evaluate(() => Module.skelWeb.audio && Module.skelWeb.audio.state);
    console.log(`    speaker ${state}, ${oscillators} oscillators started`);
    problems.push(oscillators === 2 ? "" : `${oscillators} oscillators started, want 2`);
    problems.push(state === "running" ? "" : `the speaker is ${state}`);
    await page.close();
    return problems;
  });

  await check("taps and clicks on the picture are the keys a player would type", async () => {
    const problems = [];
    // Points of the 320 x 200 screen: the menu's choice 2, the hand's
    // seventh card (an eight at 12:00:00), the suit box, a blank of the table.
    // The menu's choice 2 is where the native game prints it: the middle of
    // its text, as the native click tool reckons it from the menu's place in
    // 8 x 8 cells (it sits beside the native game in the build tree).
    const kChoice2 = execFileSync(join(dirname(native), "tests/e2e/click_plan"),
                                  ["--point", "menu-2"], {encoding: "utf8"})
                         .trim().split(/\s+/).map(Number);
    const kSeventhCard = [105, 40], kSuitBox = [150, 150];
    const kTable = [60, 100];
    for (const [label, contextOptions, tap] of [
             ["touch", kPhone,
              (page, x, y) => page.touchscreen.tap(x, y)],
             ["mouse", {viewport: {width: 1024, height: 768}},
              (page, x, y) => page.mouse.click(x, y)]]) {
      const {pageContext: pointerContext, page} = await openGame(contextOptions);
      const box = await page.locator("#screen").boundingBox();
      const at = async ([x, y]) => tap(page, box.x + ((x + 0.5) * box.width) / 320,
                                       box.y + ((y + 0.5) * box.height) / 200);
      const steps = [[kChoice2, ["2"]], [kSeventhCard, ["Left+Enter"]], [kSuitBox, ["Right"]],
                     [kTable, ["Enter"]]];
      const typed = [];
      for (const [point, bursts] of steps) {
        await at(point);
        typed.push(...bursts);
        problems.push(await settlesOn(page, nativeScreenshot(kTime, typed),
                                      `${label} at (${point}) as ${typed.join(" ")}`));
      }
      await pointerContext.close();
    }
    return problems;
  });

  await check("a gamepad plays as the keys its buttons stand for", async () => {
    const pageContext = await browser.newContext({viewport: {width: 1024, height: 768}});
    await pageContext.addInitScript(recorder);
    await pageContext.addInitScript(standInGamepad);
    const page = await pageContext.newPage();
    await page.goto(address(base, {time: kTime}));
    await page.waitForFunction(() => window.__run.presents > 0);
    await page.evaluate(() => window.dispatchEvent(new Event("gamepadconnected")));
    const problems = [];
    const typed = [];
    // The standard layout's A, X and D-pad right, then the left stick.
    const kA = 0, kX = 2, kRight = 15;
    const steps = [["A", {button: kA}, "2"], ["D-pad right", {button: kRight}, "Right"],
                   ["A", {button: kA}, "Enter"], ["X", {button: kX}, "d"],
                   ["stick left", {stickX: -1}, "Left"]];
    for (const [label, hold, burst] of steps) {
      // Held until the game has read the pad twice (so it saw the press),
      // then let go until it has read it twice more (so it saw the release).
      const reads = await page.evaluate(() => window.__pad.reads);
      await page.evaluate((held) => window.__pad.hold(held), hold);
      await page.waitForFunction((n) => window.__pad.reads >= n + 2, reads, {timeout: kHangGuardMs});
      const held = await page.evaluate(() => window.__pad.reads);
      await page.evaluate(() => window.__pad.hold({}));
      await page.waitForFunction((n) => window.__pad.reads >= n + 2, held, {timeout: kHangGuardMs});
      typed.push(burst);
      problems.push(await settlesOn(page, nativeScreenshot(kTime, typed), `pad ${label}`));
    }
    // Held past the keyboard's repeat delay, a direction repeats: each
    // step of the cursor is said.
    const cursorLines = () => page.evaluate(() => window.__run.heard
        .filter((line) => /, card \d+ of \d+$/.test(line)).length);
    const before = await cursorLines();
    await page.evaluate(() => window.__pad.hold({button: 15}));
    await page.waitForTimeout(900);
    const heldReads = await page.evaluate(() => window.__pad.reads);
    await page.evaluate(() => window.__pad.hold({}));
    await page.waitForFunction((n) => window.__pad.reads >= n + 2, heldReads, {timeout: kHangGuardMs});
    await gameAsleep(page);
    const steps900 = (await cursorLines()) - before;
    const reads = await page.evaluate(() => window.__pad.reads);
    console.log(`    900 ms of D-pad right: ${steps900} steps of the cursor; ${reads} reads of the pad`);
    if (steps900 < 3 || steps900 > 20) problems.push(`held right made ${steps900} steps`);
    const moved = [...typed, ...Array(steps900).fill("Right")];
    problems.push(await settlesOn(page, nativeScreenshot(kTime, moved), "after held right"));
    await pageContext.close();
    return problems;
  });

  // At the delay question the D-pad and the wheel step a digit shown over
  // the picture, which keeps the game's own screen (the game is told
  // nothing); A, or Enter, takes the digit shown.
  await check("the delay question's digit steps over the picture until A or Enter takes it",
              async () => {
    const pageContext = await browser.newContext({viewport: {width: 1024, height: 768}});
    await pageContext.addInitScript(recorder);
    await pageContext.addInitScript(standInGamepad);
    const page = await pageContext.newPage();
    await page.goto(address(base, {time: kTime}));
    await page.waitForFunction(() => window.__run.presents > 0);
    await page.evaluate(() => window.dispatchEvent(new Event("gamepadconnected")));
    const problems = [];
    const press = async (hold) => {
      const reads = await page.evaluate(() => window.__pad.reads);
      await page.evaluate((held) => window.__pad.hold(held), hold);
      await page.waitForFunction((n) => window.__pad.reads >= n + 2, reads, {timeout: kHangGuardMs});
      const held = await page.evaluate(() => window.__pad.reads);
      await page.evaluate(() => window.__pad.hold({}));
      await page.waitForFunction((n) => window.__pad.reads >= n + 2, held, {timeout: kHangGuardMs});
    };
    const shown = () => page.evaluate(() => {
      const box = document.getElementById("shown");
      return box.hidden ? "" : box.textContent;
    });
    const waitShown = async (digit, label) => {
      try {
        await page.waitForFunction((want) => {
          const box = document.getElementById("shown");
          return (box.hidden ? "" : box.textContent) === want;
        }, digit, {timeout: kHangGuardMs});
      } catch {
        problems.push(`${label}: shows "${await shown()}", not "${digit}"`);
      }
    };
    const kA = 0, kBack = 8, kLeft = 14;
    await press({button: kA});
    await press({button: kBack});
    problems.push(await settlesOn(page, nativeScreenshot(kTime, ["2", "p"]), "the question"));
    await press({button: kLeft});
    await waitShown("3", "D-pad left");
    await press({button: kLeft});
    await waitShown("2", "D-pad left twice");
    // The box stands over the question's digit, on the picture.
    const place = await page.evaluate(() => {
      const box = document.getElementById("shown").getBoundingClientRect();
      const picture = document.getElementById("screen").getBoundingClientRect();
      return {x: ((box.left + box.width / 2 - picture.left) / picture.width) * 320,
              y: ((box.top + box.height / 2 - picture.top) / picture.height) * 200};
    });
    if (Math.abs(place.x - 212) > 2 || Math.abs(place.y - 196) > 2) {
      problems.push(`the digit stands at (${place.x.toFixed(1)}, ${place.y.toFixed(1)})`);
    }
    problems.push(await settlesOn(page, nativeScreenshot(kTime, ["2", "p"]),
                                  "the picture while the digit steps"));
    await press({button: kA});
    await waitShown("", "after A");
    problems.push(await settlesOn(page, nativeScreenshot(kTime, ["2", "p", "2"]), "A takes 2"));
    // The wheel steps it too, and Enter typed takes it.
    await page.keyboard.press("p");
    await page.mouse.move(400, 300);
    await page.mouse.wheel(0, -100);
    await waitShown("3", "wheel up");
    await page.keyboard.press("Enter");
    await waitShown("", "after Enter");
    problems.push(await settlesOn(page, nativeScreenshot(kTime, ["2", "p", "2", "p", "3"]),
                                  "Enter takes 3"));
    await pageContext.close();
    return problems;
  });

  await check("the on-screen keys are hidden for a mouse; the picture fits", async () => {
    const page = await context.newPage();
    await page.goto(base);
    const visible = await page.locator("#touch-keys").isVisible();
    const fits = await fitsTheWindow(page, "on a desktop");
    await page.close();
    return [visible ? "the on-screen keys show" : "", fits];
  });

  await check("the on-screen keys work by touch; the picture fits a phone", async () => {
    const {pageContext: touch, page} = await openGame(kPhone);
    const problems = [];
    const coarse = await page.evaluate(() => matchMedia("(pointer: coarse)").matches);
    if (!coarse) problems.push("the touch page does not report a coarse pointer");
    if (!(await page.locator("#touch-keys").isVisible())) problems.push("no on-screen keys");
    problems.push(await fitsTheWindow(page, "on a phone"));
    const typed = [];
    // The keys say what they do and which key they are: "Draw D".
    for (const [label, burst] of [["2", "2"], ["Right", "Right"], ["Draw D", "d"],
                                  ["Enter", "Enter"], ["Help H", "h"], ["Next Space", "Space"]]) {
      await page.getByRole("button", {name: label, exact: true}).tap();
      typed.push(burst);
      problems.push(await settlesOn(page, nativeScreenshot(kTime, typed), `tap ${label}`));
    }
    await touch.close();
    return problems;
  });

  await check("Save picture gives the screen as a 320 x 200 PNG", async () => {
    const page = await context.newPage();
    await page.goto(address(base, {keys: "2 d", time: kTime}));
    await page.waitForFunction(() => window.__run.done);
    const [download] = await Promise.all([page.waitForEvent("download"),
                                          page.getByRole("button", {name: "Save picture"}).click()]);
    const saved = PNG.sync.read(readFileSync(await download.path()));
    await page.close();
    return [download.suggestedFilename() === "skelvandrium.png"
                ? "" : `saved as ${download.suggestedFilename()}`,
            comparePictures(saved, nativeScreenshot(kTime, ["2", "d"]), "saved picture")];
  });

  await check("choice 3 ends the game with the page's message", async () => {
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    await page.goto(base);
    await page.waitForFunction(() => window.__run.presents > 0);
    await page.keyboard.press("3");
    await page.locator("#ended").waitFor({state: "visible", timeout: 5000});
    const text = await page.locator("#ended-text").textContent();
    const problems = [/is over/.test(text) && !/program/.test(text) ? "" : `message "${text}"`];
    // After the end the keys are the browser's again, and break nothing.
    const taken = await page.evaluate(() => {
      const event = new KeyboardEvent("keydown", {key: "2", cancelable: true});
      document.dispatchEvent(event);
      return event.defaultPrevented;
    });
    if (taken) problems.push("a key after the end is still taken from the browser");
    await page.locator("#screen").click();
    await nextFrame(page);
    for (const error of errors) problems.push(`page error ${error}`);
    await page.getByRole("button", {name: "Play again"}).click();
    await page.waitForFunction(() => window.__run.presents > 0);
    const again = await page.locator("#ended").isVisible();
    problems.push(again ? "the message stays after Play again" : "");
    problems.push(await settlesOn(page, nativeScreenshot(kTime, []), "menu after Play again"));
    await page.close();
    return problems;
  });

  await check("a bad script or time in the address is named on the page", async () => {
    const problems = [];
    for (const [params, want] of [[{keys: "2 Foo"}, /bad key script.*Foo/],
                                  [{keys: "2", time: "25:00:00"}, /--time.*25:00:00/],
                                  [{time: "noon"}, /--time.*noon/]]) {
      const page = await context.newPage();
      const errors = [];
      page.on("pageerror", (error) => errors.push(error.message));
      await page.goto(address(base, params));
      await page.locator("#ended").waitFor({state: "visible", timeout: 5000});
      const text = await page.locator("#ended-text").textContent();
      // Keys and clicks after the end reach nothing and break nothing.
      await page.keyboard.press("2");
      await page.locator("#screen").click();
      await nextFrame(page);
      await page.close();
      if (!want.test(text)) problems.push(`${JSON.stringify(params)}: message "${text}"`);
      for (const error of errors) problems.push(`${JSON.stringify(params)}: page error ${error}`);
    }
    return problems;
  });
  // Address values are checked as the command line checks its options; a
  // refused address starts nothing.
  await check("a bad address value is refused with one line on the page", async () => {
    const problems = [];
    for (const [query, want] of [["keys=2%00Bogus", /keys holds a NUL/],
                                 ["time=12:00:00%00junk", /time holds a NUL/],
                                 ["keys=2&keys=d", /gives keys twice/],
                                 ["headless=no", /headless takes no value/],
                                 ["speed=fast", /unknown address option "speed"/],
                                 ["keys=%E0%A4%A", /malformed escape/]]) {
      const page = await context.newPage();
      const errors = [];
      page.on("pageerror", (error) => errors.push(error.message));
      await page.goto(`${base}?${query}`);
      await page.locator("#ended").waitFor({state: "visible", timeout: 5000});
      const text = await page.locator("#ended-text").textContent();
      await nextFrame(page);
      const presents = await page.evaluate(() => window.__run.presents);
      await page.close();
      if (!want.test(text) || text.includes("\n")) problems.push(`${query}: message "${text}"`);
      if (presents !== 0) problems.push(`${query}: the game started anyway`);
      for (const error of errors) problems.push(`${query}: page error ${error}`);
    }
    return problems;
  });

  // The native game plays millions of bursts from a file; the page plays as
  // many as an address holds, and a headless run leaves the page its turn.
  await check("a 150,000-burst script plays and the page stays responsive", async () => {
    const page = await context.newPage();
    await page.addInitScript(() => {
      window.__gaps = {last: performance.now(), longest: 0};
      setInterval(() => {
        const now = performance.now();
        window.__gaps.longest = Math.max(window.__gaps.longest, now - window.__gaps.last);
        window.__gaps.last = now;
      }, 10);
    });
    const keys = ["2", ...Array(149999).fill("d")].join(" ");
    await page.goto(`${base}?keys=${encodeURIComponent(keys)}&time=${kTime}&headless`);
    await page.locator("#ended").waitFor({state: "visible", timeout: 120000});
    const text = await page.locator("#ended-text").textContent();
    const {bursts, longest} = await page.evaluate(
        () => ({bursts: window.__run.keys.length, longest: window.__gaps.longest}));
    await page.close();
    console.log(`    (150,000 bursts: the page's longest wait for its turn ${longest.toFixed(0)} ms)`);
    return [text === "The game has ended." ? "" : `message "${text}"`,
            bursts === 150001 ? "" : `${bursts} records for 150,000 bursts`,
            longest < 1000 ? "" : `the page waited ${longest.toFixed(0)} ms for its turn`];
  });

  // The code file is compiled by the page itself as it arrives, the data
  // file loaded by the runtime: either missing is named.
  for (const missing of ["skelvandrium.data", "skelvandrium.wasm"]) {
    await check(`a missing ${missing} is named on the page within a few seconds`, async () => {
      const broken = join(work, `site-without-${missing}`);
      rmSync(broken, {recursive: true, force: true});
      cpSync(site, broken, {recursive: true});
      rmSync(join(broken, missing));
      const {server: brokenServer, url: brokenBase} = await serveFolder(broken);
      const page = await context.newPage();
      const started = Date.now();
      await page.goto(brokenBase);
      let text = "";
      try {
        await page.locator("#ended").waitFor({state: "visible", timeout: 5000});
        text = await page.locator("#ended-text").textContent();
      } catch {
        text = "(nothing shown in 5 s)";
      }
      await page.close();
      brokenServer.close();
      return [/could not start/.test(text) && text.includes(missing)
                  ? "" : `after ${Date.now() - started} ms: "${text}"`];
    });
  }

  await check("the test server answers a malformed request with 400 and goes on", async () => {
    const status = (path) => new Promise((resolveStatus, reject) => {
      const ask = httpRequest(new URL(base), {path, method: "GET"}, (answer) => {
        answer.resume();
        resolveStatus(answer.statusCode);
      });
      ask.on("error", reject);
      ask.end();
    });
    const bad = await status("/%E0%A4%A");
    const good = await status("/index.html");
    return [bad === 400 ? "" : `a malformed escape got ${bad}`,
            good === 200 ? "" : `the next request got ${good}`];
  });

  // The picture's accessible name is the description of the screen it shows.
  // A new screen is said whole, so the native run's lines for the last screen
  // shown are the name.
  await check("the picture is an image named by the screen's description", async () => {
    const problems = [];
    const rules = kScripts[0];
    const run = runs.get(rules.name);
    if (!run) return ["the rules script did not run"];
    const trace = nativeTrace(kTime, rules.keys.split(/\s+/));
    let shown = [];
    for (let i = 0; i < trace.length; ++i) {
      if (trace[i].said.length > 0) shown = trace[i].said;
      if (run.labels[i] !== shown.join(" ")) {
        problems.push(`record ${i + 1}: named "${run.labels[i]}", ` +
                      `native said ${JSON.stringify(shown)}`);
      }
    }
    // At the table the name follows the hand: the deal, two draws, a step.
    const bursts = ["2", "d", "d", "Right"];
    const table = await runScript(context, base, {keys: bursts.join(" ")});
    const tableTrace = nativeTrace(kTime, bursts);
    const dealt = tableTrace[1].said;
    if (dealt[0] !== "Mixing the deck." || table.labels[1] !== dealt.slice(1).join(" ")) {
      problems.push(`after the deal named "${table.labels[1]}", native said ` +
                    JSON.stringify(dealt));
    }
    const last = table.labels[table.labels.length - 1];
    const drawn = tableTrace.flatMap((record) => record.said)
                      .map((line) => /^You draw (.+?)\./.exec(line))
                      .filter(Boolean)
                      .map((match) => match[1]);
    if (drawn.length !== 2) problems.push(`the native run drew ${JSON.stringify(drawn)}`);
    const cursor = tableTrace[tableTrace.length - 1].said[0];
    for (const part of [...drawn, "Your hand: ", `Cursor on ${cursor}.`]) {
      if (!last.includes(part)) problems.push(`at the end named "${last}", without "${part}"`);
    }
    // The browser's accessibility tree gives the canvas that name.
    const page = await context.newPage();
    await page.goto(address(base, {keys: bursts.join(" "), time: kTime}));
    await page.waitForFunction(() => window.__run.done);
    const named = await page.getByRole("img", {name: last, exact: true}).count();
    const snapshot = await page.locator("main").ariaSnapshot();
    await page.close();
    if (named !== 1) problems.push(`${named} images named "${last}"; the page: ${snapshot}`);
    return problems;
  });

  await check("a long game keeps the live region's last 200 lines", async () => {
    const bursts = ["2"];
    for (let i = 0; i < 130; ++i) bursts.push("s", "s");
    const run = await runScript(context, base, {keys: bursts.join(" ")});
    const said = nativeTrace(kTime, bursts).flatMap((record) => record.said);
    const kept = run.region[run.region.length - 1];
    if (said.length <= 200) return [`the native run said only ${said.length} lines`];
    return [JSON.stringify(kept) === JSON.stringify(said.slice(-200))
                ? "" : `kept ${kept.length} lines, the last "${kept[kept.length - 1]}"; ` +
                       `native said ${said.length}, the last "${said[said.length - 1]}"`];
  });

  await check("a cursor line replaces the one before it in the live region", async () => {
    const bursts = ["2"];
    for (let i = 0; i < 20; ++i) bursts.push("Right", "Left");
    const run = await runScript(context, base, {keys: bursts.join(" ")});
    const trace = nativeTrace(kTime, bursts);
    const said = trace.flatMap((record) => record.said);
    const kept = run.region[run.region.length - 1];
    // Each step was heard as it came; the region keeps the menu, the round's
    // start and the last step only.
    const problems = [];
    if (JSON.stringify(run.heard) !== JSON.stringify(said)) {
      problems.push(`the region got ${run.heard.length} lines, native said ${said.length}`);
    }
    const want = [...trace[0].said, ...trace[1].said, said[said.length - 1]];
    if (JSON.stringify(kept) !== JSON.stringify(want)) {
      problems.push(`the region keeps ${JSON.stringify(kept)}, want ${JSON.stringify(want)}`);
    }
    return problems;
  });

  await check("a refused card is captioned for about 3 s, over no text of the picture", async () => {
    const problems = [];
    const page = await context.newPage();
    await page.goto(address(base, {keys: "2 Enter", time: kTime}));
    await page.waitForFunction(() => window.__run.done);
    const shownAt = Date.now();
    const said = nativeTrace(kTime, ["2", "Enter"]).flatMap((record) => record.said);
    // The tone is captioned, not said: the reason is said first.
    const want = "Sound: refused card";
    if (said.some((line) => line.startsWith("Sound: "))) {
      problems.push(`native said ${JSON.stringify(said)}`);
    }
    const caption = await page.locator("#caption").textContent();
    if (caption !== want) problems.push(`caption "${caption}", want "${want}"`);
    // Its letters no smaller than the game's on the picture; beside the
    // picture, or over it between the hand and the line under it (the
    // screen's lines 64 to 111), where the table has no text.
    const place = await page.evaluate(() => {
      const box = document.getElementById("screen").getBoundingClientRect();
      const shown = document.querySelector("#caption span").getBoundingClientRect();
      const line = (y) => ((y - box.top) * 200) / box.height;
      return {top: line(shown.top), bottom: line(shown.bottom),
              over: shown.left < box.right && shown.right > box.left &&
                    shown.top < box.bottom && shown.bottom > box.top,
              inside: shown.left >= box.left - 0.5 && shown.right <= box.right + 0.5,
              gameLetters: (box.height * 8) / 200,
              font: parseFloat(getComputedStyle(document.getElementById("caption")).fontSize)};
    });
    console.log(`    the caption: lines ${place.top.toFixed(1)} to ${place.bottom.toFixed(1)}, ` +
                `${place.font} px letters, the game's ${place.gameLetters.toFixed(1)} px`);
    if (place.font < place.gameLetters - 0.05) problems.push(`caption letters of ${place.font} px`);
    if (place.over && (place.top < 64 || place.bottom > 112 || !place.inside)) {
      problems.push(`the caption covers the picture's lines ${place.top} to ${place.bottom}`);
    }
    await page.waitForFunction(() => document.getElementById("caption").textContent === "",
                               null, {timeout: 6000});
    const shownMs = Date.now() - shownAt;
    console.log(`    the caption went after ${shownMs} ms`);
    if (shownMs < 2000) problems.push(`the caption went after ${shownMs} ms`);
    await page.close();
    // With the sound off no tone sounds, so nothing is captioned.
    const quiet = await context.newPage();
    await quiet.goto(address(base, {keys: "2 s Enter", time: kTime}));
    await quiet.waitForFunction(() => window.__run.done);
    await gameAsleep(quiet);
    const quietCaption = await quiet.locator("#caption").textContent();
    const quietRun = await quiet.evaluate(() => window.__run);
    await quiet.close();
    if (quietCaption !== "") problems.push(`with the sound off the caption is "${quietCaption}"`);
    if (quietRun.tones.flat().length !== 0) problems.push("with the sound off tones sounded");
    const lines = quietRun.narration[quietRun.narration.length - 1];
    if (!lines.includes("Sound Off")) problems.push(`no "Sound Off" in ${JSON.stringify(lines)}`);
    return problems;
  });

  await check("a reload continues the game in progress; New game drops it", async () => {
    const problems = [];
    const own = await browser.newContext({viewport: {width: 1024, height: 768}});
    await own.addInitScript(recorder);
    const page = await own.newPage();
    const load = async (how) => {
      await how();
      await page.waitForFunction(() => window.__run.presents > 0);
    };
    await load(() => page.goto(address(base, {time: kTime})));
    const typed = [];
    const type = async (key, burst, label) => {
      await page.keyboard.press(key);
      typed.push(burst);
      problems.push(await settlesOn(page, nativeScreenshot(kTime, typed), label));
    };
    for (const [key, burst] of [["2", "2"], ["ArrowRight", "Right"], ["d", "d"]]) {
      await type(key, burst, `before the reload: ${burst}`);
    }
    const before = await canvasPicture(page);
    await load(() => page.reload());
    problems.push(await settlesOn(page, before, "after the reload"));
    await type("ArrowLeft", "Left", "a key after the reload");
    await type("Enter", "Enter", "a second key after the reload");
    // Keys typed in the page at another time of day than the record's own
    // still play on the record's deal.
    await load(() => page.goto(address(base, {time: "07:08:09"})));
    problems.push(await settlesOn(page, nativeScreenshot(kTime, typed), "at another time"));
    // In a game New game asks first: one press drops nothing, the second does.
    await page.locator("#new-game").click();
    const asked = await page.locator("#new-game").textContent();
    if (!/again/i.test(asked)) problems.push(`New game in a game says "${asked}"`);
    problems.push(await settlesOn(page, nativeScreenshot(kTime, typed), "after one New game"));
    if (await page.evaluate(() => localStorage.getItem("skelvandrium.game.record")) === null) {
      problems.push("one press of New game dropped the kept game");
    }
    await load(() => page.locator("#new-game").click());
    problems.push(await settlesOn(page, nativeScreenshot(kTime, []), "after New game twice"));
    const kept = await page.evaluate(() => localStorage.getItem("skelvandrium.game.record"));
    if (kept !== null) problems.push("New game left the kept game in the storage");
    await own.close();
    return problems;
  });

  await check("a kept game that cannot be continued is set aside and a new game starts",
              async () => {
    const problems = [];
    const own = await browser.newContext({viewport: {width: 1024, height: 768}});
    await own.addInitScript(recorder);
    const page = await own.newPage();
    await page.goto(address(base, {time: kTime}));
    await page.waitForFunction(() => window.__run.presents > 0);
    for (const key of ["2", "d"]) await page.keyboard.press(key);
    await page.waitForFunction(() => localStorage.getItem("skelvandrium.game.record") !== null);
    const good = await page.evaluate(() => localStorage.getItem("skelvandrium.game.record"));
    const rows = [
      ["not a record", () => "2 d"],
      ["cut short", (text) => text.slice(0, text.length - 5)],
      ["a changed key", (text) => text.replace("\nkeys 2", "\nkeys 1")],
    ];
    const menu = nativeScreenshot(kTime, []);
    for (const [n, [name, make]] of rows.entries()) {
      const bad = make(good);
      await page.evaluate((text) => localStorage.setItem("skelvandrium.game.record", text), bad);
      await page.reload();
      await page.waitForFunction(() => window.__run.presents > 0);
      problems.push(await settlesOn(page, menu, name));
      // Each is set aside under a name of its own, stamped with the time.
      const [asides, left] = await page.evaluate(() => [
        Object.keys(localStorage).filter((key) => key.startsWith("skelvandrium.game.record.bad-"))
            .map((key) => [key, localStorage.getItem(key)]),
        localStorage.getItem("skelvandrium.game.record")]);
      const mine = asides.filter(([, text]) => text === bad);
      if (asides.length !== n + 1) problems.push(`${name}: ${asides.length} records set aside`);
      if (mine.length !== 1 || !/\.bad-[0-9]{8}T[0-9]{6}Z(-[0-9]+)?$/.test(mine[0][0])) {
        problems.push(`${name}: set aside as ${JSON.stringify(asides.map(([key]) => key))}`);
      }
      if (left !== null) problems.push(`${name}: the menu keeps ${JSON.stringify(left)}`);
    }
    await own.close();
    return problems;
  });

  await check("an empty ?keys= is a key script: the game played after it keeps nothing", async () => {
    const own = await browser.newContext({viewport: {width: 1024, height: 768}});
    await own.addInitScript(recorder);
    const page = await own.newPage();
    await page.goto(`${base}?keys=&time=${kTime}`);
    await page.waitForFunction(() => window.__run.presents > 0);
    const problems = [];
    for (const [key, burst] of [["2", "2"], ["d", "d"]]) {
      await page.keyboard.press(key);
      problems.push(await settlesOn(page, nativeScreenshot(kTime, burst === "2" ? ["2"] : ["2", "d"]),
                                    `after ${key}`));
    }
    const kept = await page.evaluate(() => localStorage.getItem("skelvandrium.game.record"));
    if (kept !== null) problems.push(`a script of no keys kept ${JSON.stringify(kept)}`);
    await own.close();
    return problems;
  });

  await check("storage that refuses writes: the page loads once more at most, says so, keeps the record",
              async () => {
    const problems = [];
    const own = await browser.newContext({viewport: {width: 1024, height: 768}});
    await own.addInitScript(recorder);
    const page = await own.newPage();
    await page.goto(address(base, {time: kTime}));
    await page.waitForFunction(() => window.__run.presents > 0);
    for (const key of ["2", "d"]) await page.keyboard.press(key);
    await page.waitForFunction(() => localStorage.getItem("skelvandrium.game.record") !== null);
    // A record whose replay leaves the game ("3" at the menu) must be set
    // aside, which this storage refuses; its check is made as the game makes it.
    const leaving = await page.evaluate(() => {
      const good = localStorage.getItem("skelvandrium.game.record");
      const body = good.slice(0, good.indexOf("\ncheck ") + 1).replace(/\nkeys .*\n$/, "\nkeys 3\n");
      let hash = 0xcbf29ce484222325n;
      for (const byte of new TextEncoder().encode(body)) {
        hash = ((hash ^ BigInt(byte)) * 0x100000001b3n) & 0xffffffffffffffffn;
      }
      const text = body + "check " + hash.toString(16).padStart(16, "0") + "\n";
      localStorage.setItem("skelvandrium.game.record", text);
      return text;
    });
    await own.addInitScript(() => {
      const loads = Number(sessionStorage.getItem("test.loads") || 0) + 1;
      sessionStorage.setItem("test.loads", String(loads));
      for (const name of ["setItem", "removeItem"]) {
        const real = Storage.prototype[name];
        Storage.prototype[name] = function (key, ...rest) {
          if (this === localStorage && String(key).startsWith("skelvandrium.")) {
            throw new DOMException("refused", "QuotaExceededError");
          }
          return real.call(this, key, ...rest);
        };
      }
    });
    await page.evaluate(() => sessionStorage.setItem("test.loads", "0"));
    await page.reload();
    // The page loads itself once more; the game then waits at its menu.
    const deadline = Date.now() + kHangGuardMs;
    for (;;) {
      const settled = await page.evaluate(() => sessionStorage.getItem("test.loads") === "2" &&
                                                window.__run && window.__run.presents > 0)
                          .catch(() => false);
      if (settled) break;
      if (Date.now() > deadline) {
        problems.push("the page did not settle after loading itself once more");
        break;
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    problems.push(await settlesOn(page, nativeScreenshot(kTime, []), "the menu after the reload"));
    await page.keyboard.press("2");
    problems.push(await settlesOn(page, nativeScreenshot(kTime, ["2"]), "a game not kept"));
    const [loads, kept, notice] = await page.evaluate(() => [
      sessionStorage.getItem("test.loads"), localStorage.getItem("skelvandrium.game.record"),
      document.getElementById("notice").textContent]);
    if (loads !== "2") problems.push(`the page loaded ${loads} times`);
    if (kept !== leaving) problems.push(`the record became ${JSON.stringify(kept)}`);
    if (!/cannot be kept/.test(notice)) problems.push(`the page's notice is ${JSON.stringify(notice)}`);
    await own.close();
    return problems;
  });

  await check("a continued game says so on the page and in its live region", async () => {
    const own = await browser.newContext({viewport: {width: 1024, height: 768}});
    await own.addInitScript(recorder);
    const page = await own.newPage();
    await page.goto(address(base, {time: kTime}));
    await page.waitForFunction(() => window.__run.presents > 0);
    for (const key of ["2", "d"]) await page.keyboard.press(key);
    await page.waitForFunction(() => localStorage.getItem("skelvandrium.game.record") !== null);
    await page.reload();
    const notice = page.getByRole("status");
    await notice.filter({hasText: "Continuing your game"}).waitFor({timeout: kHangGuardMs});
    await own.close();
    return [];
  });

  await check("two tabs, one kept game: the second plays its own, the first one's game continues",
              async () => {
    const problems = [];
    const own = await browser.newContext({viewport: {width: 1024, height: 768}});
    await own.addInitScript(recorder);
    const kept = () => localStorage.getItem("skelvandrium.game.record");
    const first = await own.newPage();
    await first.goto(address(base, {time: kTime}));
    await first.waitForFunction(() => window.__run.presents > 0);
    for (const key of ["2", "d"]) await first.keyboard.press(key);
    await first.waitForFunction(() => /\nkeys 2 d\n/.test(localStorage.getItem("skelvandrium.game.record")));
    const record = await first.evaluate(kept);
    // The second tab, while the first stands: a game of its own, from the menu.
    const second = await own.newPage();
    await second.goto(address(base, {time: kTime}));
    await second.waitForFunction(() => window.__run.presents > 0);
    await second.getByRole("status").filter({hasText: "open in another window"})
        .waitFor({timeout: kHangGuardMs}).catch(() => problems.push("the second tab said nothing"));
    problems.push(await settlesOn(second, nativeScreenshot(kTime, []), "the second tab's menu"));
    const typed = [];
    for (const [key, burst] of [["2", "2"], ["ArrowLeft", "Left"], ["ArrowLeft", "Left"],
                                ["q", "q"], ["y", "y"]]) {
      await second.keyboard.press(key);
      typed.push(burst);
      problems.push(await settlesOn(second, nativeScreenshot(kTime, typed), `second tab ${typed}`));
      if (await second.evaluate(kept) !== record) {
        problems.push(`the second tab's ${typed} changed the first one's record`);
      }
    }
    await second.close();
    // The first plays on and keeps its game, which a later tab continues.
    await first.bringToFront();
    await first.keyboard.press("ArrowRight");
    await first.waitForFunction(() => /\nkeys 2 d %004d\n/.test(localStorage.getItem("skelvandrium.game.record")),
                                null, {timeout: kHangGuardMs})
        .catch(() => problems.push("the first tab no longer keeps its game"));
    await first.close();
    const later = await own.newPage();
    await later.goto(address(base, {time: kTime}));
    await later.waitForFunction(() => window.__run.presents > 0);
    problems.push(await settlesOn(later, nativeScreenshot(kTime, ["2", "d", "Right"]),
                                  "the first tab's game after both closed"));
    await own.close();
    return problems;
  });

  await check("a long ?keys= script plays in slices: the page has its turns while it runs", async () => {
    const own = await browser.newContext({viewport: {width: 1024, height: 768}});
    await own.addInitScript(recorder);
    // The page's own turns, as a timer sees them: their times, from the first
    // burst of the script to its end.
    await own.addInitScript(() => {
      window.__turns = [];
      const tick = () => {
        const run = window.__run;
        if (run && run.keys.length > 0 && !run.done) window.__turns.push(performance.now());
        setTimeout(tick, 0);
      };
      setTimeout(tick, 0);
    });
    const page = await own.newPage();
    const script = ["2", ...Array(1500).fill("Right")].join(" ");
    await page.goto(address(base, {keys: script, time: kTime}));
    await page.waitForFunction(() => window.__run.done, null, {timeout: kHangGuardMs * 4});
    const [turns, first, last] = await page.evaluate(() => [
      window.__turns, window.__run.times[0], window.__run.times[window.__run.times.length - 1]]);
    const marks = [first, ...turns, last];
    let longest = 0;
    for (let i = 1; i < marks.length; i++) longest = Math.max(longest, marks[i] - marks[i - 1]);
    console.log(`    1501 bursts in ${(last - first).toFixed(0)} ms, ${turns.length} turns of the page ` +
                `between them, the longest stretch without one ${longest.toFixed(1)} ms`);
    await own.close();
    return [turns.length === 0 && "the page had no turn while the script ran"];
  });

  await check("F2 and Describe repeat the description and leave the game alone", async () => {
    const problems = [];
    const page = await context.newPage();
    await page.goto(address(base, {time: kTime}));
    await page.waitForFunction(() => window.__run.presents > 0);
    const typed = [];
    for (const [key, burst] of [["2", "2"], ["ArrowRight", "Right"]]) {
      await page.keyboard.press(key);
      typed.push(burst);
      problems.push(await settlesOn(page, nativeScreenshot(kTime, typed), `keyboard ${key}`));
    }
    const log = page.getByRole("log");
    const said = () => log.locator("p").allTextContents();
    // Each request adds the description once, as the picture's name has it.
    const requests = [["F2", () => page.keyboard.press("F2")],
                      ["Describe", () => page.locator("#describe").click()]];
    for (const [label, request] of requests) {
      const before = (await said()).length;
      const name = await page.locator("#screen").getAttribute("aria-label");
      await request();
      await page.waitForFunction((n) => document.querySelectorAll("#narration p").length > n,
                                 before, {timeout: kHangGuardMs}).catch(() => {});
      await gameAsleep(page);
      const added = (await said()).slice(before);
      if (added.join(" ") !== name) {
        problems.push(`${label} said ${JSON.stringify(added)}, the picture is named "${name}"`);
      }
      if (!/^Top card \d+ of \w+\. Your hand: .* Cursor on .*, card 2 of 7\./.test(added.join(" "))) {
        problems.push(`${label} said ${JSON.stringify(added)}`);
      }
      problems.push(await settlesOn(page, nativeScreenshot(kTime, typed), `after ${label}`));
    }
    const f2Taken = await page.evaluate(() => {
      const event = new KeyboardEvent("keydown", {key: "F2", cancelable: true});
      document.dispatchEvent(event);
      return event.defaultPrevented;
    });
    if (!f2Taken) problems.push("F2 is left to the browser");
    // The game goes on as if neither had been pressed.
    await page.keyboard.press("ArrowRight");
    typed.push("Right");
    problems.push(await settlesOn(page, nativeScreenshot(kTime, typed), "a key after them"));
    const nativeSaid = nativeTrace(kTime, typed).flatMap((record) => record.said);
    await page.waitForFunction((want) => {
      const lines = document.querySelectorAll("#narration p");
      return lines.length > 0 && lines[lines.length - 1].textContent === want;
    }, nativeSaid[nativeSaid.length - 1], {timeout: 5000}).catch(() => {});
    const lastLine = (await said()).slice(-1)[0];
    if (lastLine !== nativeSaid[nativeSaid.length - 1]) {
      problems.push(`the last line "${lastLine}", native "${nativeSaid[nativeSaid.length - 1]}"`);
    }
    await page.close();
    return problems;
  });

  await check("the touch bar's Describe button says the screen", async () => {
    const {pageContext: touch, page} = await openGame(kPhone);
    const problems = [];
    const button = page.locator("#touch-keys").getByRole("button", {name: "Describe"});
    if (!(await button.isVisible())) problems.push("no Describe on the touch bar");
    const menu = nativeTrace(kTime, [])[0].said;
    await button.tap();
    await page.waitForFunction((n) => document.querySelectorAll("#narration p").length >= n,
                               menu.length + 1, {timeout: kHangGuardMs}).catch(() => {});
    await gameAsleep(page);
    const said = await page.getByRole("log").locator("p").allTextContents();
    // The menu is said as it is shown, then once more on request, in one line.
    const want = [...menu, spokenAsOne(menu)];
    if (JSON.stringify(said) !== JSON.stringify(want)) {
      problems.push(`the live region has ${JSON.stringify(said)}, want ${JSON.stringify(want)}`);
    }
    problems.push(await settlesOn(page, nativeScreenshot(kTime, []), "after Describe"));
    await touch.close();
    return problems;
  });
} finally {
  await browser.close();
  server.close();
}

// The picture is 4:3, inside the window, with the lines below it in view.
async function fitsTheWindow(page, label) {
  const layout = await page.evaluate(() => {
    const box = document.getElementById("screen").getBoundingClientRect();
    const below = document.getElementById("controls").getBoundingClientRect();
    return {width: box.width, height: box.height, left: box.left, right: box.right,
            belowBottom: below.bottom, pageWidth: document.documentElement.scrollWidth,
            windowWidth: window.innerWidth, windowHeight: window.innerHeight};
  });
  const problems = [];
  if (Math.abs(layout.width / layout.height - 4 / 3) > 0.01) {
    problems.push(`the picture is ${layout.width} x ${layout.height}`);
  }
  if (layout.left < 0 || layout.right > layout.windowWidth ||
      layout.pageWidth > layout.windowWidth || layout.belowBottom > layout.windowHeight + 1) {
    problems.push(`it does not fit: ${JSON.stringify(layout)}`);
  }
  return problems.length ? `${label}: ${problems.join("; ")}` : "";
}

finish();
