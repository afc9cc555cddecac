// Browser tests of the page's history of games: the figures of Your games are
// the native --stats's of the same kept games (a win, a loss, a draw and a
// quit), a damaged kept game is set aside alone, a game played on the page is
// kept with its share link, a kept game watched again (?watch=N) and a shared
// link (?keys=...&time=...&watch) each end on the native game's last screen
// of the same keys, and a game watched again is neither kept nor counted.
//
//   node history_test.mjs SITE_DIR NATIVE_BINARY [WORK_DIR]
//
// Prints one "ok" or "not ok" line a check and exits 1 if any failed.

import {execFileSync} from "node:child_process";
import {mkdirSync, readFileSync, rmSync, writeFileSync} from "node:fs";
import {join, resolve} from "node:path";
import {PNG} from "pngjs";
import {address, checks, forgetKeptGame, gameAsleep, gamePicture, comparePictures, kHangGuardMs,
        launchBrowser, nativeGame, recorder} from "./page_helpers.mjs";
import {serveFolder} from "./serve.mjs";

const [siteArg, nativeArg, workArg] = process.argv.slice(2);
if (!siteArg || !nativeArg) {
  console.error("usage: node history_test.mjs SITE_DIR NATIVE_BINARY [WORK_DIR]");
  process.exit(2);
}
const site = resolve(siteArg);
const nativeBinary = resolve(nativeArg);
const work = resolve(workArg || "history-test-output");
mkdirSync(work, {recursive: true});
const native = nativeGame(nativeBinary, work);

// Whole games with known ends (the native tests' finished games): each
// script plays one game at its time and stops at the menu.
function script(cycle, bursts) {
  const keys = ["2"];
  for (let i = 1; i < bursts; i++) keys.push(cycle[i % cycle.length]);
  return keys;
}
const tryEveryCard = [...Array(7).fill(["Enter", "Right"]).flat(), "d"];
const kGames = [
  {result: "win", time: "00:00:00", keys: script(tryEveryCard, 511), rounds: 3, you: 59,
   computer: 154},
  {result: "loss", time: "00:00:01", keys: script(["Enter", "d", "Right", "2"], 121), rounds: 1,
   you: 220, computer: 16},
  {result: "draw", time: "11:16:30", keys: script(tryEveryCard, 558), rounds: 3, you: 102,
   computer: 102},
  {result: "quit", time: "12:00:00", keys: script(["Enter", "d", "q", "y"], 4), rounds: 1, you: 0,
   computer: 0},
];
const seconds = (time) => time.split(":").reduce((total, part) => total * 60 + Number(part), 0);
// A kept game as the window's history file and the page's storage hold it;
// its keys came 20 ms apart.
const entries = kGames.map((game, i) => ({
  format: 1, ended: `2027-01-0${i + 1}T10:00:00Z`, rounds: game.rounds, yourTotal: game.you,
  computerTotal: game.computer, result: game.result,
  timesOfDay: [seconds(game.time)], keys: game.keys.join(" "),
  keyMs: game.keys.map((_, k) => 1000 + 20 * k), gamesBefore: 0, version: "0.1.0"}));

// The native --stats=json of the same games kept as files.
function nativeStats() {
  const data = join(work, "data");
  const folder = join(data, "skelvandrium", "history");
  rmSync(data, {recursive: true, force: true});
  mkdirSync(folder, {recursive: true});
  entries.forEach((entry, i) => {
    writeFileSync(join(folder, `game-2027010${i + 1}T100000Z-1-001.json`), JSON.stringify(entry));
  });
  return JSON.parse(execFileSync(nativeBinary, ["--stats=json"],
                                 {encoding: "utf8", env: {...process.env, XDG_DATA_HOME: data}}));
}

const {server, url: base} = await serveFolder(site);
const browser = await launchBrowser();
const {check, finish} = checks();

// A page of its own context, its storage holding the kept games given.
async function openPage(params, kept) {
  const context = await browser.newContext({viewport: {width: 1280, height: 800}});
  await context.addInitScript(forgetKeptGame);
  await context.addInitScript(recorder);
  await context.addInitScript((games) => {
    if (sessionStorage.getItem("seeded")) return;
    sessionStorage.setItem("seeded", "1");
    for (const key of Object.keys(localStorage)) {
      if (key.startsWith("skelvandrium.history.")) localStorage.removeItem(key);
    }
    for (const [key, text] of games) localStorage.setItem(key, text);
  }, kept);
  const page = await context.newPage();
  await page.goto(typeof params === "string" ? params : address(base, params));
  return {context, page};
}
const keptAs = (list) => list.map((entry, i) => [
  `skelvandrium.history.game-2027010${i + 1}T100000Z-001`, JSON.stringify(entry)]);
const historyKeys = (page) => page.evaluate(() =>
  Object.keys(localStorage).filter((key) => key.startsWith("skelvandrium.history.")).sort());

await check("Your games shows the figures --stats gives for the same kept games", async () => {
  const want = nativeStats();
  const {context, page} = await openPage({}, keptAs(entries));
  await page.waitForFunction(() => window.__run.presents > 0, null, {timeout: kHangGuardMs});
  await page.locator("#your-games").click();
  const rows = await page.locator("#games-figures tr").evaluateAll((trs) =>
    trs.map((tr) => [...tr.children].map((cell) => cell.textContent)));
  const shown = Object.fromEntries(rows);
  const percent = (rate) => `${Math.round(rate * 100)}%`;
  const expected = {
    "Games played": String(want.games), "Won": String(want.wins), "Lost": String(want.losses),
    "Drawn": String(want.draws), "Quit": String(want.quits), "Win rate": percent(want.winRate),
    "Best total": String(want.bestTotal), "Worst total": String(want.worstTotal),
    "Longest winning streak": String(want.longestWinningStreak),
    "Rounds a game": want.roundsPerGame.toFixed(1),
    "Your points a round": want.yourPointsPerRound.toFixed(1),
    "Computer's points a round": want.computerPointsPerRound.toFixed(1)};
  const problems = [];
  for (const [name, value] of Object.entries(expected)) {
    if (shown[name] !== value) problems.push(`${name}: page ${shown[name]}, --stats ${value}`);
  }
  const figures = await page.evaluate(() => skelHistory.figures(skelHistory.read()));
  for (const [name, value] of Object.entries(want)) {
    if (figures[name] !== value) problems.push(`${name}: page ${figures[name]}, --stats ${value}`);
  }
  if (want.games !== 4 || want.wins !== 1 || want.losses !== 1 || want.draws !== 1) {
    problems.push(`--stats counts ${JSON.stringify(want)}`);
  }
  const results = await page.locator("#games-list tr td:nth-child(6)").allTextContents();
  if (results.join() !== "won,lost,drawn,quit") problems.push(`the games listed: ${results}`);
  await context.close();
  return problems;
});

await check("a damaged kept game is set aside alone, the others read on", async () => {
  const kept = keptAs(entries.slice(0, 2));
  kept.splice(1, 0, ["skelvandrium.history.game-20270101T110000Z-001", "{\"format\": 1, \"keys"]);
  const {context, page} = await openPage({}, kept);
  await page.waitForFunction(() => window.__run.presents > 0, null, {timeout: kHangGuardMs});
  await page.locator("#your-games").click();
  const listed = await page.locator("#games-list tr").count();
  const keys = await historyKeys(page);
  const aside = keys.filter((key) => key.includes(".bad-"));
  const problems = [];
  if (listed !== 2) problems.push(`${listed} games listed, not 2`);
  if (aside.length !== 1 || !aside[0].startsWith("skelvandrium.history.game-20270101T110000Z-001")) {
    problems.push(`set aside: ${aside}`);
  } else {
    const text = await page.evaluate((key) => localStorage.getItem(key), aside[0]);
    if (text !== kept[1][1]) problems.push(`the set-aside text is ${text}`);
  }
  if (keys.length !== 3) problems.push(`the storage holds ${keys}`);
  await context.close();
  return problems;
});

// The player's own game: the menu's 2, then quit and yes.
await check("a game played on the page is kept, with a link that plays it back", async () => {
  const {context, page} = await openPage({time: "12:00:00"}, []);
  await page.waitForFunction(() => window.__run.presents > 0, null, {timeout: kHangGuardMs});
  await page.locator("#game").focus();
  const problems = [];
  for (const key of ["2", "q", "y"]) {
    await gameAsleep(page);
    await page.keyboard.press(key);
  }
  await page.waitForFunction(() => Object.keys(localStorage).some((key) =>
    key.startsWith("skelvandrium.history.")), null, {timeout: kHangGuardMs});
  const [key] = await historyKeys(page);
  const entry = await page.evaluate((name) => JSON.parse(localStorage.getItem(name)), key);
  if (entry.result !== "quit" || entry.keys !== "2 q y" || entry.rounds !== 1 ||
      entry.timesOfDay[0] !== seconds("12:00:00") || entry.keyMs.length !== 3) {
    problems.push(`kept ${JSON.stringify(entry)}`);
  }
  const link = await page.locator("#share-last").getAttribute("href");
  if (await page.locator("#last-game").isHidden()) problems.push("no last game shown");
  // The state at the menu the game was begun at goes with it.
  const menu = encodeURIComponent(entry.menu || "");
  if (!/^[0-9]+ 1 [0-9]+ 0 -?[0-9]+$/.test(entry.menu) ||
      link !== `${base}?keys=2%20q%20y&time=12:00:00&menu=${menu}&watch`) {
    problems.push(`share link ${link} of ${JSON.stringify(entry.menu)}`);
  }
  await context.close();
  return problems;
});

// Watches to the game's end (keys made 16 times as fast) and returns the
// picture it ends on and the storage's history keys.
async function watchToEnd(params, kept) {
  const {context, page} = await openPage(params, kept);
  await page.waitForFunction(() => window.__run.presents > 0, null, {timeout: kHangGuardMs});
  await page.locator("#game").focus();
  for (let i = 0; i < 4; i++) await page.keyboard.press("+");
  // The game ends at its last key and waits; the program never ends before.
  // The page is looked at every 100 ms rather than at its frames, and one
  // that never gets there says where it stands.
  try {
    await page.waitForFunction(() => window.__run.notices.some((text) =>
      text.startsWith("The game is over")) || !document.getElementById("ended").hidden, null,
                               {polling: 100, timeout: 2 * kHangGuardMs});
  } catch (error) {
    const state = await page.evaluate(() => ({
      notices: window.__run.notices, presents: window.__run.presents,
      label: document.getElementById("screen").getAttribute("aria-label"),
      prompt: window.__run.prompts.at(-1),
      wakeups: Module.skelWeb && Module.skelWeb.wakeups, pageMs: performance.now()}));
    await context.close();
    return {problem: `${error.message.split("\n")[0]}; the page: ${JSON.stringify(state)}`};
  }
  const notices = await page.evaluate(() => window.__run.notices);
  if (!notices.some((text) => text.startsWith("The game is over"))) {
    const ended = await page.locator("#ended-text").textContent();
    await context.close();
    return {problem: `it ended before the game's last key: ${ended}; said ${notices}`};
  }
  const picture = await gamePicture(page);
  await page.keyboard.press("x");
  await page.waitForFunction(() => !document.getElementById("ended").hidden, null,
                             {timeout: kHangGuardMs});
  const ended = await page.locator("#ended-text").textContent();
  const keys = await historyKeys(page);
  await context.close();
  return {picture, ended, keys};
}

await check("a kept game watched again (?watch=2) ends on the game's own last screen, " +
            "and nothing of it is kept", async () => {
  const loss = kGames[1];
  const watched = await watchToEnd({watch: "2"}, keptAs(entries));
  if (watched.problem) return [watched.problem];
  const problems = [comparePictures(watched.picture, native.screenshot(loss.time, loss.keys),
                                    "watch-2", work)];
  if (watched.ended !== "The game watched again has ended.") problems.push(watched.ended);
  if (watched.keys.length !== 4) problems.push(`the storage holds ${watched.keys}`);
  return problems;
});

await check("a shared link plays the game back on the page to the same end", async () => {
  const loss = kGames[1];
  const link = `${base}?keys=${encodeURIComponent(loss.keys.join(" "))}&time=${loss.time}&watch`;
  const watched = await watchToEnd(link, []);
  if (watched.problem) return [watched.problem];
  const played = native.screenshot(loss.time, loss.keys);
  const problems = [comparePictures(watched.picture, played, "shared", work)];
  if (watched.keys.length !== 0) problems.push(`the storage holds ${watched.keys}`);
  // The native game takes the same link.
  const file = join(work, "native-replay.png");
  execFileSync(nativeBinary, ["--headless", "--replay", link, "--screenshot", file],
               {env: {...process.env, XDG_DATA_HOME: join(work, "no-data")}});
  problems.push(comparePictures(PNG.sync.read(readFileSync(file)), played, "native-link", work));
  return problems;
});

await check("a bad watch address says why and starts nothing", async () => {
  const problems = [];
  for (const [params, want] of [[{watch: "9"}, "no kept game 9 here (1 to 4)"],
                                [{watch: "x"}, "watch takes a kept game's number"],
                                [{watch: true}, "watch needs the game's keys"]]) {
    const {context, page} = await openPage(params, keptAs(entries));
    await page.waitForFunction(() => !document.getElementById("ended").hidden, null,
                               {timeout: kHangGuardMs});
    const text = await page.locator("#ended-text").textContent();
    if (!text.includes(want)) problems.push(`${JSON.stringify(params)}: ${text}`);
    await context.close();
  }
  return problems;
});

await browser.close();
server.close();
finish();
