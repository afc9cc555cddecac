"use strict";
// The page's history of games: every game the player finishes or quits here
// is kept in the origin's storage, one key a game, written as the window's
// history files are (a kept game of either reads in the other). "Your games"
// shows their figures, as --stats gives them, and the games themselves, each
// to watch again (?watch=N) or to share: its link (?keys=...&time=...&watch,
// with menu=... for a game begun at a later menu than the start-up's)
// plays it back on any copy of the page, and `skelvandrium --replay LINK`
// takes it too. A kept game that cannot be read is set aside under a key of
// its own, the others read on.

(function () {
  const kPrefix = "skelvandrium.history.";
  const kLatestLookedAt = 16;
  const kResults = ["win", "loss", "draw", "quit"];
  const kWords = {win: "won", loss: "lost", draw: "drawn", quit: "quit"};

  function storage() {
    try {
      return window.localStorage;
    } catch (error) {
      return null;
    }
  }

  // A key script's keys, as the program counts them (bursts, '+' joined).
  function keyCount(script) {
    return script.split(/\s+/).filter((burst) => burst !== "")
      .reduce((count, burst) => count + burst.split("+").length, 0);
  }
  const whole = (value, low) => Number.isInteger(value) && value >= low;
  function readable(entry) {
    return entry !== null && typeof entry === "object" && entry.format === 1 &&
      typeof entry.ended === "string" && whole(entry.rounds, 0) &&
      whole(entry.yourTotal, 0) && whole(entry.computerTotal, 0) &&
      kResults.includes(entry.result) && Array.isArray(entry.timesOfDay) &&
      entry.timesOfDay.every((second) => whole(second, 0) && second < 86400) &&
      typeof entry.keys === "string" && Array.isArray(entry.keyMs) &&
      entry.keyMs.every((ms) => typeof ms === "number" && Number.isFinite(ms)) &&
      keyCount(entry.keys) === entry.keyMs.length && entry.keyMs.length > 0 &&
      whole(entry.gamesBefore, 0) && typeof entry.version === "string" &&
      (entry.menu === undefined || /^[0-9]+ [01] [0-9]+ [0-9]+ -?[0-9]+$/.test(entry.menu));
  }

  function stamp() {
    return new Date().toISOString().replace(/[-:]/g, "").replace(/[.][0-9]+Z$/, "Z");
  }

  // The kept games' keys, in the order the games ended.
  function entryKeys(store) {
    const names = [];
    for (let i = 0; i < store.length; i++) {
      const name = store.key(i);
      if (name !== null && name.startsWith(kPrefix) && !name.includes(".bad-")) names.push(name);
    }
    return names.sort();
  }

  // A damaged game moves to a key of its own beside the others; never lost.
  function setAside(store, name, why) {
    const text = store.getItem(name);
    for (let n = 1;; n++) {
      const aside = name + ".bad-" + stamp() + (n === 1 ? "" : "-" + n);
      if (store.getItem(aside) !== null) continue;
      store.setItem(aside, text === null ? "" : text);
      store.removeItem(name);
      console.error(`skelvandrium: a kept game of the history cannot be read (${why}); ` +
                    `it was set aside as ${aside}`);
      return;
    }
  }

  // The kept games, oldest first (the latest `count` only, when given).
  function read(count) {
    const store = storage();
    if (!store) return [];
    const games = [];
    try {
      let names = entryKeys(store);
      if (count !== undefined) names = names.slice(-count);
      for (const name of names) {
        let entry = null;
        let why = "damaged";
        try {
          entry = JSON.parse(store.getItem(name));
        } catch (error) {
          why = "not JSON";
        }
        if (readable(entry)) {
          games.push(entry);
        } else {
          setAside(store, name, why);
        }
      }
    } catch (error) {
      console.error(`skelvandrium: the history could not be read: ${error.message}`);
    }
    return games.sort((a, b) => (a.ended < b.ended ? -1 : a.ended > b.ended ? 1 : 0));
  }

  // The figures of the games, as --stats counts them: a quit game is played
  // but neither won, lost nor drawn, and its totals count for nothing.
  function figures(games) {
    const stats = {games: 0, wins: 0, losses: 0, draws: 0, quits: 0, winRate: null,
                   bestTotal: null, worstTotal: null, longestWinningStreak: 0,
                   roundsPerGame: null, yourPointsPerRound: null, computerPointsPerRound: null};
    let streak = 0;
    let you = 0;
    let computer = 0;
    let rounds = 0;
    for (const game of games) {
      stats.games++;
      streak = game.result === "win" ? streak + 1 : 0;
      stats.longestWinningStreak = Math.max(stats.longestWinningStreak, streak);
      const counted = {win: "wins", loss: "losses", draw: "draws", quit: "quits"}[game.result];
      stats[counted]++;
      if (game.result === "quit") continue;
      stats.bestTotal = Math.min(stats.bestTotal ?? game.yourTotal, game.yourTotal);
      stats.worstTotal = Math.max(stats.worstTotal ?? game.yourTotal, game.yourTotal);
      you += game.yourTotal;
      computer += game.computerTotal;
      rounds += game.rounds;
    }
    const finished = stats.wins + stats.losses + stats.draws;
    if (finished > 0) {
      stats.winRate = stats.wins / finished;
      stats.roundsPerGame = rounds / finished;
    }
    if (rounds > 0) {
      stats.yourPointsPerRound = you / rounds;
      stats.computerPointsPerRound = computer / rounds;
    }
    return stats;
  }

  function timeOfDay(second) {
    const two = (n) => String(n).padStart(2, "0");
    return `${two(Math.floor(second / 3600))}:${two(Math.floor(second / 60) % 60)}:${two(second % 60)}`;
  }
  // The address that plays the game back on this copy of the page.
  function shareLink(game) {
    const time = game.timesOfDay.length > 0 ? "&time=" + timeOfDay(game.timesOfDay[0]) : "";
    const menu = game.menu ? "&menu=" + encodeURIComponent(game.menu) : "";
    const base = location.origin + location.pathname;
    return `${base}?keys=${encodeURIComponent(game.keys).replace(/%2B/g, "+")}${time}${menu}` +
           "&watch";
  }

  // Keeps a game just ended, once: a game the kept record's run finished
  // ends again when the record is played again.
  let failureTold = false;
  function keep(entry) {
    const store = storage();
    const keptAlready = read(kLatestLookedAt).some((old) =>
      old.keys === entry.keys && old.timesOfDay.join() === entry.timesOfDay.join() &&
      (old.menu || "") === (entry.menu || ""));
    if (!keptAlready) {
      const stem = kPrefix + "game-" + entry.ended.replace(/[-:]/g, "");
      try {
        let n = 1;
        while (store.getItem(stem + "-" + String(n).padStart(3, "0")) !== null) n++;
        store.setItem(stem + "-" + String(n).padStart(3, "0"), JSON.stringify(entry));
      } catch (error) {
        if (!failureTold) {
          failureTold = true;
          console.error("skelvandrium: cannot keep the game in the history: " +
                        "the page's storage refused it");
        }
        return;
      }
    }
    showLast(entry);
  }

  const panel = document.getElementById("games");
  const lastGame = document.getElementById("last-game");

  function showLast(game) {
    if (!lastGame) return;
    const text = document.getElementById("last-game-text");
    text.textContent = `Last game ${kWords[game.result]}, ${game.yourTotal} to ` +
                       `${game.computerTotal}.`;
    document.getElementById("share-last").href = shareLink(game);
    lastGame.hidden = false;
  }

  const percent = (rate) => (rate === null ? "-" : `${Math.round(rate * 100)}%`);
  const oneDecimal = (value) => (value === null ? "-" : value.toFixed(1));
  const number = (value) => (value === null ? "-" : String(value));

  function cell(row, text, header) {
    const made = document.createElement(header ? "th" : "td");
    if (header) made.scope = "row";
    if (text instanceof Node) made.append(text); else made.textContent = text;
    row.append(made);
  }
  function link(text, href, label) {
    const made = document.createElement("a");
    made.textContent = text;
    made.href = href;
    made.setAttribute("aria-label", label);
    return made;
  }

  function fill() {
    const games = read();
    const stats = figures(games);
    const table = document.getElementById("games-figures");
    table.replaceChildren();
    for (const [name, value] of [
      ["Games played", String(stats.games)], ["Won", String(stats.wins)],
      ["Lost", String(stats.losses)], ["Drawn", String(stats.draws)],
      ["Quit", String(stats.quits)], ["Win rate", percent(stats.winRate)],
      ["Best total", number(stats.bestTotal)], ["Worst total", number(stats.worstTotal)],
      ["Longest winning streak", String(stats.longestWinningStreak)],
      ["Rounds a game", oneDecimal(stats.roundsPerGame)],
      ["Your points a round", oneDecimal(stats.yourPointsPerRound)],
      ["Computer's points a round", oneDecimal(stats.computerPointsPerRound)]]) {
      const row = table.insertRow();
      cell(row, name, true);
      cell(row, value, false);
    }
    const list = document.getElementById("games-list");
    list.replaceChildren();
    games.forEach((game, i) => {
      const row = list.insertRow();
      const n = i + 1;
      cell(row, String(n), false);
      cell(row, game.ended.slice(0, 16).replace("T", " "), false);
      cell(row, String(game.rounds), false);
      cell(row, String(game.yourTotal), false);
      cell(row, String(game.computerTotal), false);
      cell(row, kWords[game.result], false);
      cell(row, link("Watch", `${location.pathname}?watch=${n}`, `Watch game ${n} again`), false);
      cell(row, link("Share", shareLink(game), `Link to share game ${n}`), false);
    });
    document.getElementById("games-none").hidden = games.length > 0;
    return stats;
  }

  function open() {
    fill();
    if (!panel.open) panel.showModal();
  }
  document.getElementById("your-games").addEventListener("click", open);
  document.getElementById("games-close").addEventListener("click", () => panel.close());

  const Module = (window.Module = window.Module || {});
  Module.skelKeepGame = keep;
  // For page.js (?watch=N) and the page's tests.
  window.skelHistory = {read, figures, shareLink, fill};
})();
