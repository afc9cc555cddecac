// Browser tests of the page around the game: the keyboard path (the game's
// focus, Tab order, the page's buttons by Enter and Space), the end said in
// the live region, the layout at desktop and phone views, the touch keys each
// prompt shows, the picture's sharp pixels at the device's pixel size, and
// axe-core's accessibility rules.
//
//   node page_test.mjs SITE_DIR NATIVE_BINARY [WORK_DIR]
//
// Prints one "ok" or "not ok" line a check and exits 1 if any failed.

import {mkdirSync} from "node:fs";
import {createRequire} from "node:module";
import {resolve} from "node:path";
import {PNG} from "pngjs";
import {address, checks, forgetKeptGame, gameAsleep, kHangGuardMs, kTime, launchBrowser,
        nativeGame, recorder, settlesOn, spokenAsOne} from "./page_helpers.mjs";
import {serveFolder} from "./serve.mjs";

const [siteArg, nativeArg, workArg] = process.argv.slice(2);
if (!siteArg || !nativeArg) {
  console.error("usage: node page_test.mjs SITE_DIR NATIVE_BINARY [WORK_DIR]");
  process.exit(2);
}
const site = resolve(siteArg);
const work = resolve(workArg || "page-test-output");
mkdirSync(work, {recursive: true});
const native = nativeGame(resolve(nativeArg), work);
const axePath = createRequire(import.meta.url).resolve("axe-core/axe.min.js");

const kDesktop = {viewport: {width: 1280, height: 800}};
const kViews = [
  {name: "desktop 1280x800", kind: "desktop", options: kDesktop},
  {name: "desktop 1920x1080", kind: "desktop", options: {viewport: {width: 1920, height: 1080}}},
  {name: "phone upright 390x844", kind: "upright",
   options: {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, hasTouch: true,
             isMobile: true}},
  {name: "phone sideways 844x390", kind: "sideways",
   options: {viewport: {width: 844, height: 390}, deviceScaleFactor: 3, hasTouch: true,
             isMobile: true}},
];
const kPhone = kViews[2].options;

// Key scripts that bring the game to each prompt at kTime: the touch keys
// that prompt shows, by name, Enter and the arrows always in their places.
// "2 p 1" sets the shortest pause so that the computer's turns go quickly.
const kToContinue = ["2", "p", "1", ...Array(36).fill("d")];
const kPromptCases = [
  {name: "menu", keys: [], want: ["1", "2", "3"]},
  {name: "rules", keys: ["1"], want: ["Next Space"]},
  {name: "turn", keys: ["2"],
   want: ["Draw D", "Sound S", "Delay P", "Help H", "Quit Q", "Left", "Enter", "Right"]},
  {name: "help", keys: ["2", "h"], want: ["Next Space"]},
  {name: "suit", keys: ["2", "Left", "Enter"],
   want: ["Left", "Enter", "Right", "Spades", "Hearts", "Diamonds", "Clubs"]},
  {name: "quit", keys: ["2", "q"], want: ["Yes Y", "No N"]},
  {name: "delay", keys: ["2", "p"], want: ["1", "2", "3", "4", "5", "6", "7", "8", "9"]},
  {name: "continue", keys: kToContinue, want: ["Next Space"]},
];

const {server, url: base} = await serveFolder(site);
const browser = await launchBrowser();
const {check, finish} = checks();

// A page of its own context showing the game at kTime after the key script
// (if any), the script used up; closing the context closes the page. A key
// script in the address shows the touch keys on any screen; typed keys go to
// the focused game as a player's would.
async function openGame(contextOptions, bursts = [], typed = []) {
  const context = await browser.newContext(contextOptions);
  await context.addInitScript(forgetKeptGame);
  await context.addInitScript(recorder);
  const page = await context.newPage();
  const params = bursts.length ? {keys: bursts.join(" "), time: kTime} : {time: kTime};
  await page.goto(address(base, params));
  if (bursts.length) {
    await page.waitForFunction(() => window.__run.done, null, {timeout: 60000});
  } else {
    await page.waitForFunction(() => window.__run.presents > 0);
  }
  for (const key of typed) await page.keyboard.press(key);
  if (typed.length) {
    const problem = await settlesOn(page, native.screenshot(kTime, typed), "typed keys", work);
    if (problem) throw new Error(problem);
  }
  await gameAsleep(page);
  return {context, page};
}

const focused = (page) => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
const saidLines = (page) => page.locator("#narration p").allTextContents();

// The visible touch keys, by the name a screen reader gives them, and their
// boxes.
function touchKeyBoxes(page) {
  return page.evaluate(() => [...document.querySelectorAll("#touch-keys button")]
      .filter((button) => button.checkVisibility({visibilityProperty: true}))
      .map((button) => {
        const box = button.getBoundingClientRect();
        return {name: button.getAttribute("aria-label") || button.textContent.trim(),
                left: box.left, top: box.top, right: box.right, bottom: box.bottom,
                width: box.width, height: box.height};
      }));
}
const kPageButtons = ["Describe", "Save picture", "New game", "Your games", "Full screen",
                      "Settings"];

try {
  await check("Tab goes from the game to Describe, Save picture and New game, Shift+Tab back",
              async () => {
    const {context, page} = await openGame(kDesktop);
    const problems = [];
    const order = ["game", "describe", "save-picture", "new-game"];
    if (await focused(page) !== "game") problems.push(`on load ${await focused(page)} has the focus`);
    for (const want of order.slice(1)) {
      await page.keyboard.press("Tab");
      if (await focused(page) !== want) problems.push(`Tab to ${await focused(page)}, want ${want}`);
    }
    for (const want of order.slice(0, -1).reverse()) {
      await page.keyboard.press("Shift+Tab");
      if (await focused(page) !== want) {
        problems.push(`Shift+Tab to ${await focused(page)}, want ${want}`);
      }
    }
    const name = await page.getByRole("application").getAttribute("aria-label");
    if (!name) problems.push("the game's element has no name");
    const headings = await page.getByRole("heading", {level: 1}).count();
    if (headings !== 1) problems.push(`${headings} top-level headings`);
    await context.close();
    return problems;
  });

  // Each row: a page button, the key that works it, what it must do.
  const kButtonCases = [
    {name: "Enter on Describe", button: "Describe", key: "Enter", does: "describe"},
    {name: "Space on Describe", button: "Describe", key: " ", does: "describe"},
    {name: "Enter on Save picture", button: "Save picture", key: "Enter", does: "save"},
    {name: "Space on Save picture", button: "Save picture", key: " ", does: "save"},
  ];
  for (const row of kButtonCases) {
    await check(`${row.name} works it and leaves the game alone`, async () => {
      const {context, page} = await openGame(kDesktop);
      const problems = [];
      const button = page.getByRole("button", {name: row.button, exact: true});
      await button.focus();
      const before = (await saidLines(page)).length;
      const label = await page.locator("#screen").getAttribute("aria-label");
      if (row.does === "save") {
        const [download] = await Promise.all([page.waitForEvent("download", {timeout: 5000}),
                                              page.keyboard.press(row.key)]);
        if (download.suggestedFilename() !== "skelvandrium.png") {
          problems.push(`saved as ${download.suggestedFilename()}`);
        }
      } else {
        await page.keyboard.press(row.key);
        await page.waitForFunction((n) => document.querySelectorAll("#narration p").length > n,
                                   before, {timeout: kHangGuardMs}).catch(() => {});
        await gameAsleep(page);
        // The description of the menu, said in one line.
        const added = (await saidLines(page)).slice(before).join(" ");
        const menu = native.trace(kTime, [])[0].said;
        const want = spokenAsOne(menu);
        if (added !== want) problems.push(`said "${added}", want "${want}"`);
        if (label !== menu.join(" ")) problems.push(`the picture is named "${label}"`);
      }
      await gameAsleep(page);
      // The key went to the button, not to the game: still the menu.
      problems.push(await settlesOn(page, native.screenshot(kTime, []), "the menu", work));
      const taken = await page.evaluate(() => window.__run.oscillators);
      if (taken !== 0) problems.push(`${taken} tones: the game took the key`);
      await context.close();
      return problems;
    });
  }

  await check("keys reach the game only while it has the focus", async () => {
    const {context, page} = await openGame(kDesktop);
    const problems = [];
    await page.getByRole("button", {name: "New game"}).focus();
    await page.keyboard.press("2");
    await gameAsleep(page);
    problems.push(await settlesOn(page, native.screenshot(kTime, []), "2 on New game", work));
    await page.getByRole("application").focus();
    await page.keyboard.press("2");
    problems.push(await settlesOn(page, native.screenshot(kTime, ["2"]), "2 on the game", work));
    // Which keys the focused game keeps from the browser.
    const kKeys = [["d", true], ["Enter", true], ["ArrowLeft", true], [" ", true],
                   ["Tab", false], ["Escape", false], ["F1", false], ["F5", false],
                   ["F6", false], ["F7", false], ["F12", false], ["Home", false],
                   ["PageDown", false]];
    const taken = await page.evaluate((keys) => keys.map(([key]) => {
      const event = new KeyboardEvent("keydown", {key, bubbles: true, cancelable: true});
      document.getElementById("game").dispatchEvent(event);
      return event.defaultPrevented;
    }), kKeys);
    kKeys.forEach(([key, want], i) => {
      if (taken[i] !== want) problems.push(`"${key}" ${taken[i] ? "taken" : "left"} by the game`);
    });
    const shortcut = await page.evaluate(() => {
      const event = new KeyboardEvent("keydown", {key: "r", ctrlKey: true, bubbles: true,
                                                  cancelable: true});
      document.getElementById("game").dispatchEvent(event);
      return event.defaultPrevented;
    });
    if (shortcut) problems.push("Ctrl+R is taken by the game");
    await context.close();
    return problems;
  });

  await check("choice 3 says in the live region that the game is over; Play again has the focus",
              async () => {
    const {context, page} = await openGame(kDesktop);
    await page.keyboard.press("3");
    await page.locator("#ended").waitFor({state: "visible", timeout: 5000});
    const text = await page.locator("#ended-text").textContent();
    const problems = [];
    if (!/over/.test(text) || /program/.test(text)) problems.push(`the page says "${text}"`);
    const last = (await saidLines(page)).slice(-1)[0];
    if (last !== text) problems.push(`the live region's last line is "${last}"`);
    const where = await focused(page);
    if (where !== "play-again") problems.push(`${where} has the focus`);
    // A headless run that leaves by choice 3 ends as a quit does.
    await page.goto(address(base, {keys: "3", headless: true}));
    await page.locator("#ended").waitFor({state: "visible", timeout: 5000});
    const headless = await page.locator("#ended-text").textContent();
    if (headless !== "The game has ended.") problems.push(`headless, the page says "${headless}"`);
    await context.close();
    return problems;
  });

  // At 320 CSS px, and at 200 % zoom of a 1280 x 800 window, the lines wrap
  // and nothing is wider than the view.
  const kNarrow = [{name: "320 CSS px", options: {viewport: {width: 320, height: 640}}},
                   {name: "200 % zoom", options: {viewport: {width: 640, height: 400},
                                                  deviceScaleFactor: 2}}];
  for (const row of kNarrow) {
    await check(`at ${row.name} the key list wraps and nothing overflows`, async () => {
      const {context, page} = await openGame(row.options);
      const layout = await page.evaluate(() => {
        const list = document.getElementById("key-list");
        const lineHeight = parseFloat(getComputedStyle(list).lineHeight);
        const widest = Math.max(...[...document.querySelectorAll("#controls *")]
            .filter((element) => element.checkVisibility())
            .map((element) => element.getBoundingClientRect().right));
        return {scrollWidth: document.documentElement.scrollWidth,
                width: document.documentElement.clientWidth, widest,
                lines: Math.round(list.getBoundingClientRect().height / lineHeight)};
      });
      await context.close();
      return [layout.scrollWidth <= layout.width ? "" : `scroll width ${layout.scrollWidth}`,
              layout.widest <= layout.width + 0.5 ? "" : `an element reaches ${layout.widest}`,
              layout.lines >= 2 ? "" : `the key list is ${layout.lines} line`];
    });
  }

  for (const view of kViews) {
    await check(`${view.name}: the picture at its largest, nothing scrolls, keys for thumbs`,
                async () => {
      const {context, page} = await openGame(view.options, [], ["2"]);
      const problems = [];
      const layout = await page.evaluate(() => {
        const canvas = document.getElementById("screen");
        const box = canvas.getBoundingClientRect();
        const game = document.getElementById("game").getBoundingClientRect();
        const controls = document.getElementById("controls").getBoundingClientRect();
        return {box: {left: box.left, top: box.top, right: box.right, bottom: box.bottom,
                      width: box.width, height: box.height},
                game: {width: game.width, height: game.height},
                controls: {width: controls.width, height: controls.height,
                           left: controls.left, top: controls.top},
                device: [canvas.width, canvas.height], ratio: devicePixelRatio,
                view: [innerWidth, innerHeight],
                scroll: [document.documentElement.scrollWidth,
                         document.documentElement.scrollHeight]};
      });
      const {box, view: [width, height], ratio} = layout;
      const slack = 1 / ratio + 0.01;
      if (box.left < 0 || box.top < 0 || box.right > width + 0.01 || box.bottom > height + 0.01) {
        problems.push(`the picture is not inside the view: ${JSON.stringify(box)}`);
      }
      if (layout.scroll[0] > width || layout.scroll[1] > height) {
        problems.push(`the page scrolls: ${layout.scroll} in ${width}x${height}`);
      }
      // Sharp at the device's pixel size: the canvas's pixels are the
      // device's.
      if (Math.abs(layout.device[0] - box.width * ratio) > 0.5 ||
          Math.abs(layout.device[1] - box.height * ratio) > 0.5) {
        problems.push(`canvas ${layout.device} shown at ${box.width}x${box.height} CSS px`);
      }
      // The largest 4:3 picture of the picture's room, and the room as the
      // view's kind wants it.
      const fillsWidth = box.width >= layout.game.width - slack * 2;
      const fillsHeight = box.height >= layout.game.height - slack * 2;
      if (!fillsWidth && !fillsHeight) {
        problems.push(`${box.width}x${box.height} in a room of ${layout.game.width}x` +
                      `${layout.game.height}`);
      }
      if (view.kind === "upright" && box.width < width - slack * 2) {
        problems.push(`upright the picture is ${box.width} of ${width} px wide`);
      }
      if (view.kind === "sideways") {
        if (box.height < height - slack * 2) {
          problems.push(`sideways the picture is ${box.height} of ${height} px tall`);
        }
        if (layout.controls.left < box.right - 0.5) problems.push("the keys are not beside it");
      }
      if (view.kind === "upright" && layout.controls.top < box.bottom - 0.5) {
        problems.push("the keys are not below it");
      }
      // Upright, the keys stand right under the picture: no empty band.
      if (view.kind === "upright" && layout.controls.top > box.bottom + 1) {
        problems.push(`${layout.controls.top - box.bottom} px between the picture and the keys`);
      }
      if (view.kind === "desktop") {
        if (box.height < height - layout.controls.height - slack * 2) {
          problems.push(`${box.height} px tall under ${layout.controls.height} px of controls`);
        }
        // One line of key help.
        if (layout.controls.height > 48) problems.push(`${layout.controls.height} px of controls`);
      }
      const keys = view.kind === "desktop" ? [] : await touchKeyBoxes(page);
      if (view.kind !== "desktop" && keys.length < 8) {
        problems.push(`${keys.length} touch keys shown`);
      }
      for (const key of keys) {
        if (key.width < 44 || key.height < 44) {
          problems.push(`"${key.name}" is ${key.width}x${key.height}`);
        }
        if (key.left < 0 || key.top < 0 || key.right > width || key.bottom > height) {
          problems.push(`"${key.name}" is outside the view`);
        }
      }
      // Room between: no two keys closer than 4 CSS px.
      for (const [i, a] of keys.entries()) {
        for (const b of keys.slice(i + 1)) {
          const apart = Math.max(b.left - a.right, a.left - b.right, b.top - a.bottom,
                                 a.top - b.bottom);
          if (apart < 4) problems.push(`"${a.name}" and "${b.name}" are ${apart} px apart`);
        }
      }
      console.log(`    ${view.name}: picture ${box.width.toFixed(1)}x${box.height.toFixed(1)} ` +
                  `CSS px (${layout.device.join("x")} device px), ${keys.length} touch keys`);
      await context.close();
      return problems;
    });
  }

  await check("the touch keys shown match each prompt; Enter and the arrows keep their places",
              async () => {
    const problems = [];
    for (const view of [kViews[2], kViews[3]]) {
      problems.push(...await promptKeys(view));
    }
    return problems;
  });
  // The keys of each prompt on one view, and the places of the arrows and
  // Enter, the same at every prompt.
  async function promptKeys(view) {
    const problems = [];
    let thumbPlaces = null;
    for (const row of kPromptCases) {
      const {context, page} = await openGame(view.options, row.keys);
      const trace = native.trace(kTime, row.keys.length ? row.keys : ["Space"]);
      const prompt = row.keys.length ? trace[trace.length - 1].prompt : trace[0].prompt;
      if (prompt !== row.name) problems.push(`${row.name}: the native game is at ${prompt}`);
      const shown = (await touchKeyBoxes(page)).filter((key) => !kPageButtons.includes(key.name) &&
                                                               !/full screen/i.test(key.name));
      const names = shown.map((key) => key.name).sort();
      if (JSON.stringify(names) !== JSON.stringify([...row.want].sort())) {
        problems.push(`${view.name}, ${row.name}: shows ${JSON.stringify(names)}, ` +
                      `want ${JSON.stringify(row.want)}`);
      }
      // The arrows and Enter stand in one place whether shown or not.
      const places = await page.evaluate(() => [...document.querySelectorAll("#thumb-keys button")]
          .map((button) => {
            const box = button.getBoundingClientRect();
            return `${button.dataset.key}@${Math.round(box.left)},${Math.round(box.top)}`;
          }).join(" "));
      if (thumbPlaces === null) thumbPlaces = places;
      if (places !== thumbPlaces) {
        problems.push(`${view.name}, ${row.name}: ${places}, before ${thumbPlaces}`);
      }
      await context.close();
    }
    return problems;
  }

  await check("turning the phone lays the picture out anew and draws it at the new size",
              async () => {
    const {context, page} = await openGame(kPhone, [], ["2"]);
    const problems = [];
    const sizes = [];
    for (const [width, height] of [[844, 390], [390, 844]]) {
      const want = width > height ? [Math.floor((height * 3 * 4) / 3), height * 3]
                                  : [width * 3, Math.floor((width * 3 * 3) / 4)];
      await page.setViewportSize({width, height});
      // Laid out anew once the canvas takes the new size; drawn once the
      // game that drew it sleeps again.
      await page.waitForFunction(([w, h]) => {
        const canvas = document.getElementById("screen");
        return Math.abs(canvas.width - w) <= 1 && Math.abs(canvas.height - h) <= 1;
      }, want, {timeout: kHangGuardMs}).catch(() => {});
      await gameAsleep(page);
      const shown = await page.evaluate(() => {
        const canvas = document.getElementById("screen");
        const box = canvas.getBoundingClientRect();
        // The canvas is drawn, not left blank.
        const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
        let lit = 0;
        for (let i = 0; i < data.length; i += 4) if (data[i] || data[i + 1] || data[i + 2]) lit++;
        return {device: [canvas.width, canvas.height], css: [box.width, box.height], lit};
      });
      sizes.push(shown.device.join("x"));
      if (Math.abs(shown.device[0] - want[0]) > 1 || Math.abs(shown.device[1] - want[1]) > 1) {
        problems.push(`${width}x${height}: canvas ${shown.device}, want about ${want}`);
      }
      if (shown.lit < 1000) problems.push(`${width}x${height}: ${shown.lit} pixels drawn`);
    }
    console.log(`    sideways then upright: ${sizes.join(", ")} device px`);
    await context.close();
    return problems;
  });

  // A mouse player's caps: at each prompt that takes keys no click on the
  // picture gives, in the band right of the picture where it has room, else
  // over the clear corner of the picture; a click on one is its keys.
  await check("a mouse player's key caps stand beside or on the picture and type their keys",
              async () => {
    const problems = [];
    const capBoxes = (page) => page.evaluate(() => [...document.querySelectorAll("#caps button")]
        .filter((button) => button.checkVisibility())
        .map((button) => {
          const box = button.getBoundingClientRect();
          return {label: button.dataset.cap, x: box.left + box.width / 2,
                  y: box.top + box.height / 2, left: box.left, right: box.right,
                  top: box.top, bottom: box.bottom};
        }));
    const cases = [
      {keys: ["2"], labels: "D S P H", click: "P", then: ["p"]},
      {keys: ["2", "p"], labels: "1 2 3 4 5 6 7 8 9", click: "1", then: ["1"]},
      {keys: ["2", "Left", "Enter"], labels: "Spades Hearts Diamonds Clubs", click: "Clubs"},
      {keys: [], labels: ""},
      {keys: ["2", "q"], labels: ""},
    ];
    for (const [view, side] of [[kDesktop, true], [{viewport: {width: 1024, height: 768}}, false]]) {
      for (const row of cases) {
        const {context, page} = await openGame(view);
        for (const key of row.keys) await page.keyboard.press(key === "Left" ? "ArrowLeft" : key);
        problems.push(await settlesOn(page, native.screenshot(kTime, row.keys), "the keys", work));
        await gameAsleep(page);
        const caps = await capBoxes(page);
        const labels = caps.map((cap) => cap.label).join(" ");
        const where = `${view.viewport.width}x${view.viewport.height} after "${row.keys.join(" ")}"`;
        if (labels !== row.labels) problems.push(`${where}: caps "${labels}", want "${row.labels}"`);
        const picture = await page.locator("#screen").boundingBox();
        for (const cap of caps) {
          const beside = cap.left >= picture.x + picture.width - 0.5;
          const inCorner = cap.left >= picture.x + (288 * picture.width) / 320 &&
                           cap.top >= picture.y + (120 * picture.height) / 200 &&
                           cap.bottom <= picture.y + (192 * picture.height) / 200 + 0.5;
          if (side ? !beside : !inCorner) problems.push(`${where}: cap ${cap.label} covers the game`);
        }
        if (row.click) {
          const cap = caps.find((c) => c.label === row.click);
          const keys = await page.evaluate((label) =>
            Module.skelCaps().caps.find((c) => c.label === label).keys, row.click);
          if (cap) {
            await page.mouse.click(cap.x, cap.y);
            await gameAsleep(page);
            const typed = [...row.keys, ...(row.then || keys.map((key) =>
              ({ArrowLeft: "Left", ArrowRight: "Right"})[key] || key))];
            problems.push(await settlesOn(page, native.screenshot(kTime, typed),
                                          `${where}: cap ${row.click}`, work));
          }
        }
        await context.close();
      }
    }
    return problems;
  });

  await check("the suit choice's four suit keys each take that suit", async () => {
    const problems = [];
    for (const [suit, name] of [["Spades", "spades"], ["Hearts", "hearts"],
                                ["Diamonds", "diamonds"], ["Clubs", "clubs"]]) {
      const {context, page} = await openGame(kPhone, ["2", "Left", "Enter"]);
      await page.getByRole("button", {name: suit, exact: true}).tap();
      await page.waitForFunction((n) => [...document.querySelectorAll("#narration p")]
          .some((p) => p.textContent === `You choose ${n}.`), name, {timeout: kHangGuardMs})
          .catch(() => problems.push(`${suit}: the game never said "You choose ${name}."`));
      await context.close();
    }
    return problems;
  });

  await check("a full-screen button on phones, none on a desktop", async () => {
    const problems = [];
    for (const [label, options, want] of [["phone", kPhone, true], ["desktop", kDesktop, false]]) {
      const {context, page} = await openGame(options);
      const button = page.getByRole("button", {name: "Full screen"});
      const shown = await button.isVisible();
      if (shown !== want) problems.push(`${label}: the button is ${shown ? "shown" : "missing"}`);
      if (want && shown) {
        await button.tap();
        await page.waitForFunction(() => document.fullscreenElement !== null, null,
                                   {timeout: 3000}).catch(() => {});
        const full = await page.evaluate(() => document.fullscreenElement !== null);
        if (!full) problems.push(`${label}: the tap did not go full screen`);
        // The button is renamed on the fullscreenchange event, which comes a
        // frame after the element is set.
        await page.waitForFunction(
            () => document.getElementById("full-screen").textContent === "Leave full screen", null,
            {timeout: 3000}).catch(() => {});
        const name = await page.locator("#full-screen").textContent();
        if (full && name !== "Leave full screen") problems.push(`${label}: the button says "${name}"`);
      }
      await context.close();
    }
    return problems;
  });

  // Down the columns of the shown table, in device pixels: with the sharp
  // scaler every screen pixel is the same whole number of device rows, so a
  // line of the table one screen pixel tall is exactly that many rows; a
  // blended row between two lines is one row of a colour the screen has not.
  await check("one-pixel lines of the table are drawn the same number of device rows tall",
              async () => {
    const problems = [];
    for (const view of [kViews[0], kViews[2]]) {
      const {context, page} = await openGame(view.options, [], ["2"]);
      const box = await page.locator("#screen").boundingBox();
      const ratio = view.options.deviceScaleFactor || 1;
      const shot = PNG.sync.read(await page.screenshot({clip: box, scale: "device"}));
      const palette = new Set(await page.evaluate(() => {
        const data = Module.skelPicture.getContext("2d").getImageData(0, 0, 320, 200).data;
        const colours = new Set();
        for (let i = 0; i < data.length; i += 4) {
          colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
        }
        return [...colours];
      }));
      const block = Math.floor(Math.round(box.height * ratio) / 200);
      const runs = new Map();
      let blendRuns = 0;
      const pixel = (x, y) => {
        const i = (y * shot.width + x) * 4;
        return (shot.data[i] << 16) | (shot.data[i + 1] << 8) | shot.data[i + 2];
      };
      const sameColumns = (a, b) => {
        for (let y = 0; y < shot.height; ++y) if (pixel(a, y) !== pixel(b, y)) return false;
        return true;
      };
      // Columns across the hand and the table, clear of the picture's edges;
      // a blended column (unlike both its neighbours) is left out.
      for (let x = Math.floor(shot.width * 0.05); x < shot.width * 0.95; x += 7) {
        if (!sameColumns(x, x - 1) && !sameColumns(x, x + 1)) continue;
        let start = Math.floor(shot.height * 0.03);
        const colourAt = (y) => pixel(x, y);
        for (let y = start + 1; y <= Math.floor(shot.height * 0.97); ++y) {
          if (colourAt(y) === colourAt(start)) continue;
          const length = y - start;
          if (!palette.has(colourAt(start))) {
            if (length > 1) blendRuns++;
          } else if (start > Math.floor(shot.height * 0.03)) {
            runs.set(length, (runs.get(length) || 0) + 1);
          }
          start = y;
        }
      }
      const thin = [...runs.entries()].filter(([length]) => length < 2 * block);
      const count = thin.reduce((sum, [, n]) => sum + n, 0);
      console.log(`    ${view.name}: ${block} device rows a screen pixel; runs under ` +
                  `${2 * block} rows: ${JSON.stringify(Object.fromEntries(thin))}`);
      if (count < 20) problems.push(`${view.name}: only ${count} one-pixel lines found`);
      for (const [length, n] of thin) {
        if (length !== block) {
          problems.push(`${view.name}: ${n} lines ${length} device rows tall, want ${block}`);
        }
      }
      if (blendRuns > 0) problems.push(`${view.name}: ${blendRuns} blended runs over one row`);
      await context.close();
    }
    return problems;
  });

  // axe-core's rules at the menu, the table, the tally and the ended page.
  const kAxeCases = [
    {name: "the menu", keys: []},
    {name: "the table", keys: ["2"]},
    {name: "the tally", keys: kToContinue},
    {name: "the ended page", keys: [], then: async (page) => {
      await page.keyboard.press("3");
      await page.locator("#ended").waitFor({state: "visible", timeout: 5000});
    }},
  ];
  for (const row of kAxeCases) {
    for (const [label, options] of [["desktop", kDesktop], ["phone", kPhone]]) {
      await check(`axe-core finds no violation on ${row.name} (${label})`, async () => {
        const {context, page} = await openGame(options, row.keys);
        if (row.then) await row.then(page);
        await page.addScriptTag({path: axePath});
        const violations = await page.evaluate(async () => {
          const result = await window.axe.run(document);
          return result.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target)
                                                                      .join(", ")})`);
        });
        await context.close();
        return violations;
      });
    }
  }
} finally {
  await browser.close();
  server.close();
}
finish();
