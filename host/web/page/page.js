//# allFunctionsCalledOnLoad
// (The line above asks the browser to compile the whole file as it arrives,
// off the page's thread, rather than each function when first called.)
"use strict";
// The page around the game: it hands the address's options to the program,
// turns keys, clicks and taps into the machine's input, lays the picture and
// the keys out for the view and says when the game has ended.

(function () {
  const page = document.getElementById("page");
  const game = document.getElementById("game");
  const canvas = document.getElementById("screen");
  const controls = document.getElementById("controls");
  const helpLine = document.getElementById("help-line");
  const pageButtons = document.getElementById("page-buttons");
  const touchKeys = document.getElementById("touch-keys");
  const fullScreen = document.getElementById("full-screen");
  const ended = document.getElementById("ended");
  const endedText = document.getElementById("ended-text");
  const narration = document.getElementById("narration");
  const captionLine = document.getElementById("caption");
  const capsBox = document.getElementById("caps");
  const shownBox = document.getElementById("shown");
  const newGame = document.getElementById("new-game");
  // New game's question, and the mouse player's caps (their size and the
  // room between, in CSS px); set before the first prompt is shown.
  const kNewGameAskMs = 5000;
  let askTimer = 0;
  const kCapSize = 32;
  const kCapGap = 6;

  // The address's options, checked as the command line checks its own: each
  // known one at most once, no malformed escape, no NUL (a program argument
  // would end there), headless without a value. A key script keeps its "+"
  // (keys typed together): the query is decoded without the form rule that
  // turns "+" into a blank. Returns the program's arguments, or the problem.
  const kAddressOptions = ["keys", "time", "headless", "watch", "menu"];
  function addressArguments() {
    const options = new Map();
    for (const part of location.search.replace(/^\?/, "").split("&")) {
      if (part === "") continue;
      const equals = part.indexOf("=");
      let name, value;
      try {
        name = decodeURIComponent(equals < 0 ? part : part.slice(0, equals));
        value = equals < 0 ? "" : decodeURIComponent(part.slice(equals + 1));
      } catch (error) {
        return {problem: `the address has a malformed escape in "${part.slice(0, 40)}"`};
      }
      if (!kAddressOptions.includes(name)) {
        return {problem: `unknown address option "${name.slice(0, 40)}" ` +
                         "(keys, time, headless, watch, menu)"};
      }
      if (options.has(name)) return {problem: `the address gives ${name} twice`};
      if (value.includes("\0")) return {problem: `the address's ${name} holds a NUL character`};
      if (name === "headless" && value !== "") return {problem: "headless takes no value"};
      options.set(name, value);
    }
    // The key script goes over in one piece (Module.skelKeyScript) rather
    // than as an argument, which the runtime copies in a character at a time:
    // a long script would cost the start milliseconds.
    const args = [];
    if (options.has("watch")) return watchArguments(options);
    if (options.has("menu")) return {problem: "menu goes with watch, the game watched again"};
    if (options.has("time")) args.push("--time", options.get("time"));
    if (options.has("headless")) args.push("--headless");
    return {options, args, keyScript: options.get("keys")};
  }
  // ?watch plays the address's own keys and time back at an even pace, as
  // --replay takes a shared link; ?watch=N kept game N of this page's
  // history, at its own pace, numbered as Your games lists them.
  function watchArguments(options) {
    const watch = options.get("watch");
    const args = options.has("headless") ? ["--headless"] : [];
    if (watch === "") {
      if (!options.has("keys")) return {problem: "watch needs the game's keys (?keys=...)"};
      return {options, args: [...args, "--replay", location.search], watching: true};
    }
    if (!/^[1-9][0-9]{0,8}$/.test(watch)) {
      return {problem: `watch takes a kept game's number, not "${watch.slice(0, 40)}"`};
    }
    if (options.has("keys")) return {problem: "watch=N plays a kept game's own keys, not ?keys="};
    const games = window.skelHistory ? window.skelHistory.read() : [];
    const game = games[Number(watch) - 1];
    if (!game) {
      return {problem: games.length === 0 ? "no game is kept on this page yet to watch again"
                                          : `no kept game ${watch} here (1 to ${games.length})`};
    }
    return {options, args: [...args, "--replay", watch], watchEntry: game, watching: true};
  }

  const address = addressArguments();
  const options = address.options || new Map();

  let lastError = "";
  let handedOver = false;
  let over = false;

  // Once the program has ended nothing may call into it. The end is said in
  // the live region too, and Play again takes the focus.
  function showEnd(text) {
    over = true;
    shownBox.hidden = true;
    endedText.textContent = text;
    ended.hidden = false;
    say(text);
    showPromptKeys("");
    layOut();
    document.getElementById("play-again").focus();
  }

  const Module = (window.Module = window.Module || {});
  Module.arguments = address.args || [];
  // An empty ?keys= is a script of no keys, as --keys "" is; only an address
  // without it is the player's own game.
  Module.skelKeyScript = address.keyScript ?? null;
  // The kept game ?watch=N watches again.
  Module.skelWatchEntry = address.watchEntry ?? null;
  // An address the game cannot play starts nothing.
  if (address.problem) Module.noInitialRun = true;
  // One tab at a time keeps the player's game: before the program starts,
  // the page asks for the browser's lock on it, without waiting for another
  // tab to let it go, and holds it for as long as the page stands (the
  // browser lets it go when the tab closes or crashes). A tab that does not
  // get it plays a game of its own (Module.skelGameElsewhere). A script's or
  // a headless run keeps nothing and takes no lock; a browser without locks
  // keeps the game as it always did. The browser takes a while to answer: the
  // start waits only for an answer not yet come, and for the plain address,
  // which always asks, the page's first script has asked already
  // (Module.skelLockAnswer; askForTheLock is index.html's).
  if (!address.problem && !options.has("keys") && !options.has("headless") && navigator.locks) {
    let answered = false;
    let held = false;
    const asked = Module.skelLockAnswer || askForTheLock();
    asked.then((elsewhere) => {
      answered = true;
      if (elsewhere !== undefined) Module.skelGameElsewhere = elsewhere;
      if (held) Module.removeRunDependency("the kept game's lock");
    });
    Module.preRun = [].concat(Module.preRun || [], () => {
      if (answered) return;
      held = true;
      Module.addRunDependency("the kept game's lock");
    });
  }
  Module.canvas = canvas;
  Module.print = (line) => console.log(line);
  Module.printErr = (line) => {
    lastError = line;
    console.error(line);
  };
  let handedOverTo = "";
  Module.onHandOver = (program) => {
    handedOver = true;
    handedOverTo = program || "";
  };
  Module.onExit = (status) => {
    if (handedOver) {
      // Choice 3 leaves for the host program, which no page can start.
      showEnd(`Choice 3 leaves the game for ${handedOverTo || "the host"}, which a web page ` +
              "cannot start, so the game is over here. Thanks for playing!");
    } else if (status === 0) {
      showEnd(address.watching ? "The game watched again has ended." : "The game has ended.");
    } else {
      showEnd(lastError || "The game stopped (exit status " + status + ").");
    }
  };
  Module.onAbort = (what) => {
    showEnd("The game stopped: " + (lastError || what));
  };

  // The game's files that fail to arrive (the data file's loader throws
  // outside the program) end the page with what went wrong, and so does a
  // start that never comes.
  const kStartSeconds = 20;
  let machineReady = false;
  Module.onRuntimeInitialized = () => {
    machineReady = true;
    clearTimeout(startWatch);
  };
  const startWatch = setTimeout(() => {
    if (!machineReady && !over) {
      showEnd(`The game did not start within ${kStartSeconds} seconds: its files did not load.`);
    }
  }, kStartSeconds * 1000);

  // What the game says goes into the live region for screen readers; only the
  // latest lines are kept, so a long game does not grow the page.
  // A line about the cursor replaces the one before it, which is stale, so a
  // screen reader never queues a walk along the hand.
  const kNarrationLines = 200;
  function say(line, aboutCursor) {
    const said = document.createElement("p");
    said.textContent = line;
    if (aboutCursor) {
      said.dataset.cursor = "";
      for (const stale of narration.querySelectorAll("p[data-cursor]")) stale.remove();
    }
    narration.append(said);
    while (narration.childElementCount > kNarrationLines) narration.firstElementChild.remove();
  }
  Module.onNarrate = (line, aboutCursor) => say(line, aboutCursor);
  // The picture's name is the description of the screen it shows.
  Module.onDescription = (text) => {
    canvas.setAttribute("aria-label", text || "The game's screen");
  };
  // A tone sequence's meaning stands for as long as the program says
  // (kCaptionMs) in letters as tall as the game's on the picture (never
  // below the page's own), larger by the settings' caption size: in the room
  // below, left or right of the picture where its words fit, else over the
  // part of the picture the prompt leaves without text (between the hand and
  // the line under it at the table), else above the message line.
  let captionTimer = 0;
  const kPageLetters = 15;
  // A font's capitals stand about 0.7 of its size; the game's, 7 of its 8
  // rows.
  const kFontPerRow = 1.25;
  function placeCaption() {
    if (!captionLine.firstChild) return;
    const box = canvas.getBoundingClientRect();
    const room = game.getBoundingClientRect();
    const scale = Number(captionLine.dataset.scale) || 1;
    const gameLetters = (box.height * 8) / 200;
    captionLine.style.fontSize = `${Math.max(kPageLetters, gameLetters * kFontPerRow) * scale}px`;
    const left = box.left - room.left;
    const top = box.top - room.top;
    let quiet = [0, 0, 320, 192];
    if (Module.skelCaps) {
      const given = Module.skelCaps().quiet;
      if (given && given[2] > 0 && given[3] > 0) quiet = given;
    }
    const places = [
      [left, top + box.height, box.width, room.bottom - box.bottom],
      [0, top, left, box.height],
      [left + box.width, top, room.right - box.right, box.height],
    ];
    const [x, y, width, height] = quiet;
    const over = [left + (x * box.width) / 320, top + (y * box.height) / 200,
                  (width * box.width) / 320, (height * box.height) / 200];
    // Tried in turn; one whose words fit stands in the middle of its room.
    const standIn = ([placeLeft, placeTop, placeWidth, placeHeight], always) => {
      if (placeWidth <= 0 || placeHeight <= 0) return false;
      captionLine.style.left = `${placeLeft}px`;
      captionLine.style.width = `${placeWidth}px`;
      captionLine.style.top = `${placeTop}px`;
      const shown = captionLine.getBoundingClientRect();
      const fits = captionLine.scrollWidth <= Math.ceil(placeWidth) && shown.height <= placeHeight;
      if (!fits && !always) return false;
      captionLine.style.top = `${placeTop + Math.max(0, (placeHeight - shown.height) / 2)}px`;
      return true;
    };
    if (!places.some((place) => standIn(place, false))) standIn(over, true);
  }
  Module.skelPlaceCaption = placeCaption;
  Module.onCaption = (text, shownMs) => {
    const shown = document.createElement("span");
    shown.textContent = text;
    captionLine.replaceChildren(shown);
    placeCaption();
    clearTimeout(captionTimer);
    captionTimer = setTimeout(() => {
      captionLine.textContent = "";
    }, shownMs);
  };
  // A word from the program about the player's game (continued, set aside,
  // not kept) stands over the top of the picture for as long as a caption,
  // and is its own live region, so that a screen reader says it too.
  const noticeLine = document.getElementById("notice");
  let noticeTimer = 0;
  Module.onNotice = (text, shownMs) => {
    const shown = document.createElement("span");
    shown.textContent = text;
    noticeLine.replaceChildren(shown);
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(() => {
      noticeLine.textContent = "";
    }, shownMs);
  };
  // The description again, as F2 gives it in the window; the game never
  // sees the request.
  function describe() {
    if (!over && Module.skelDescribe) Module.skelDescribe();
  }

  // Leaving the program ends its run with an exception that is no fault.
  function isNormalEnd(error) {
    return error && error.name === "ExitStatus";
  }
  window.addEventListener("error", (event) => {
    if (isNormalEnd(event.error)) {
      event.preventDefault();
    } else if (!machineReady && !over) {
      showEnd("The game could not start: " + (event.message || "its files did not load"));
    }
  });
  window.addEventListener("unhandledrejection", (event) => {
    if (isNormalEnd(event.reason)) event.preventDefault();
  });

  // Keys pressed before the machine is up wait for it, like type-ahead.
  const early = [];
  function press(key, shortcut) {
    if (over) return false;
    if (Module.skelPress) return Module.skelPress(key, shortcut);
    early.push([key, shortcut]);
    return false;
  }
  // The picture is scaled by the game's own code once its machine is up.
  let scalerReady = false;
  Module.onMachineReady = () => {
    for (const [key, shortcut] of early.splice(0)) Module.skelPress(key, shortcut);
    scalerReady = true;
    layOut();
  };

  // The game's keys, taken only while the game has the focus: the printable
  // characters, Enter, Backspace and the arrows. Tab, Escape, the page keys
  // and the function keys other than F2, F3, F4, F8 and F10 stay the browser's and the screen
  // reader's, and so does every key with Ctrl, Alt or Meta.
  const kGameKeys = new Set(["Enter", "Backspace", "ArrowLeft", "ArrowRight", "ArrowUp",
                             "ArrowDown", "Left", "Right", "Up", "Down"]);
  function isGameKey(key) {
    // Esc leaves a game watched again (the game itself has no use for it).
    return key.length === 1 || kGameKeys.has(key) || (address.watching && key === "Escape");
  }
  function isShortcut(event) {
    return (event.ctrlKey || event.altKey || event.metaKey) &&
           !event.getModifierState("AltGraph");
  }
  game.addEventListener("keydown", (event) => {
    if (event.isComposing || event.key in kQuestions || event.key === "F2" || isShortcut(event)) {
      return;
    }
    if (isGameKey(event.key) && press(event.key, false)) event.preventDefault();
  });
  // F2 says the screen again wherever the focus is on the page; F3, F4, F8, F10 ask
  // the short questions: the last line again, the top card and the suit to
  // match, the computer's last move, the score.
  const kQuestions = {F3: 0, F4: 1, F8: 2, F10: 3};
  document.addEventListener("keydown", (event) => {
    if (isShortcut(event)) return;
    if (event.key === "F2") {
      event.preventDefault();
      if (!event.repeat) describe();
    } else if (event.key in kQuestions) {
      event.preventDefault();
      if (!event.repeat && !over && Module.skelAsk) Module.skelAsk(kQuestions[event.key]);
    }
  });

  // A point of the picture in the machine's 320 x 200 coordinates.
  function screenPoint(event) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor(((event.clientX - box.left) / box.width) * 320);
    const y = Math.floor(((event.clientY - box.top) / box.height) * 200);
    return [Math.min(319, Math.max(0, x)), Math.min(199, Math.max(0, y))];
  }
  const kLeft = 0, kRight = 1, kWheelUp = 2, kWheelDown = 3;
  canvas.addEventListener("pointerdown", (event) => {
    if (event.button !== 0 && event.button !== 2) return;
    event.preventDefault();
    game.focus({preventScroll: true});
    const [x, y] = screenPoint(event);
    if (Module.skelPoint && !over) Module.skelPoint(x, y, event.button === 2 ? kRight : kLeft);
  });
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());
  canvas.addEventListener("wheel", (event) => {
    if (event.deltaY === 0) return;
    event.preventDefault();
    const [x, y] = screenPoint(event);
    if (Module.skelPoint && !over) {
      Module.skelPoint(x, y, event.deltaY < 0 ? kWheelUp : kWheelDown);
    }
  }, {passive: false});

  // Gamepads of the standard layout, read every animation frame while one is
  // connected, so that a page without one does no work. The game turns their
  // buttons into keys by the table the window uses too.
  let padFrame = 0;
  function readPads() {
    padFrame = 0;
    if (over) return;
    let pressed = 0, x = 0, y = 0, connected = false;
    for (const pad of navigator.getGamepads ? navigator.getGamepads() : []) {
      if (!pad || !pad.connected || pad.mapping !== "standard") continue;
      connected = true;
      pad.buttons.forEach((button, i) => {
        if (i < 31 && button.pressed) pressed |= 1 << i;
      });
      if (Math.abs(pad.axes[0] || 0) > Math.abs(x)) x = pad.axes[0];
      if (Math.abs(pad.axes[1] || 0) > Math.abs(y)) y = pad.axes[1];
    }
    if (Module.skelPad) Module.skelPad(pressed, x, y);
    if (connected) padFrame = requestAnimationFrame(readPads);
  }
  window.addEventListener("gamepadconnected", () => {
    if (!padFrame) padFrame = requestAnimationFrame(readPads);
  });

  // The choice being made that the game has not been told (the delay
  // question's digit stepped by the wheel or a pad): over its part of the
  // picture, in the 320 x 200 picture's pixels, a cell wider on each side.
  let shownArea = null;
  Module.onShown = (text, area) => {
    shownBox.textContent = text;
    shownArea = text === "" ? null : area;
    shownBox.hidden = shownArea === null;
    placeShown();
  };
  function placeShown() {
    if (!shownArea) return;
    const box = canvas.getBoundingClientRect();
    const room = game.getBoundingClientRect();
    const [x, y, width, height] = shownArea;
    const cell = 8;
    shownBox.style.left = `${box.left - room.left + ((x - cell) * box.width) / 320}px`;
    shownBox.style.top = `${box.top - room.top + (y * box.height) / 200}px`;
    shownBox.style.width = `${((width + 2 * cell) * box.width) / 320}px`;
    shownBox.style.height = `${(height * box.height) / 200}px`;
    shownBox.style.fontSize = `${(height * box.height) / 200}px`;
  }

  // On-screen keys for touch screens, sending what the keyboard's keys send:
  // on the touch itself, so that a key does not wait for the tap to end, and
  // on a click no pointer made (Enter or Space on a focused key, a screen
  // reader's activation). The click that ends a tap is left alone: the keys
  // of the next prompt may stand where the tap began.
  // A suit's key, or a mouse player's cap, types the keys the game gives for
  // it at the moment it is pressed (the arrows from the suit shown to it, and
  // Enter), asked of the game then, since each arrow changes the suit shown.
  function pressCap(label) {
    if (over || !Module.skelCaps) return;
    const cap = Module.skelCaps().caps.find((c) => c.label === label);
    if (cap) for (const key of cap.keys) press(key, false);
  }
  for (const button of document.querySelectorAll("button[data-cap]")) {
    button.addEventListener("pointerdown", (event) => {
      event.preventDefault();
      pressCap(button.dataset.cap);
    });
    button.addEventListener("click", (event) => {
      if (event.detail === 0) pressCap(button.dataset.cap);
    });
  }
  for (const button of touchKeys.querySelectorAll("button[data-key]")) {
    button.addEventListener("pointerdown", (event) => {
      event.preventDefault();
      press(button.dataset.key, false);
    });
    button.addEventListener("click", (event) => {
      if (event.detail === 0) press(button.dataset.key, false);
    });
  }

  // The keys the game's prompt offers, as the game tells them: none before
  // it starts or once it has ended. The arrows and Enter keep their places
  // and are only hidden where the prompt has no use for them.
  function offers(prompt, button) {
    if (over || prompt === "" || !Module.skelPromptOffers) return false;
    return Module.skelPromptOffers(prompt, button.dataset.key);
  }
  let shownPrompt = "";
  function showPromptKeys(prompt) {
    shownPrompt = prompt;
    const capLabels = over || prompt === "" || !Module.skelCaps ? []
                                              : Module.skelCaps().caps.map((cap) => cap.label);
    for (const button of touchKeys.querySelectorAll("#prompt-keys button")) {
      button.hidden = button.dataset.cap !== undefined ? !capLabels.includes(button.dataset.cap)
                                                      : !offers(prompt, button);
    }
    showCaps(capLabels);
    forgetNewGameQuestion();
    for (const button of touchKeys.querySelectorAll("#thumb-keys button")) {
      const unused = !offers(prompt, button);
      button.classList.toggle("unused", unused);
      button.setAttribute("aria-hidden", unused ? "true" : "false");
      button.tabIndex = unused ? -1 : 0;
    }
  }
  Module.onPrompt = (prompt) => {
    if (!over) showPromptKeys(prompt);
  };
  showPromptKeys("");

  // A player with a mouse gets the window's key caps: the keys that no click
  // on the picture stands for, at the prompts that take them, in the band
  // right of the picture where it holds them, else over the corner of the
  // picture the game leaves clear.
  function showCaps(labels) {
    const buttons = [...capsBox.querySelectorAll("button")];
    for (const button of buttons) button.hidden = !labels.includes(button.dataset.cap);
    capsBox.hidden = labels.length === 0 || page.classList.contains("touch");
    placeCaps();
  }
  function placeCaps() {
    if (capsBox.hidden || !Module.skelCaps) return;
    const shown = [...capsBox.querySelectorAll("button")].filter((button) => !button.hidden);
    const box = canvas.getBoundingClientRect();
    const room = game.getBoundingClientRect();
    const band = room.right - box.right;
    const step = kCapSize + kCapGap;
    let left, top, columns;
    if (band >= kCapSize + 2 * kCapGap) {
      columns = Math.max(1, Math.min(shown.length, Math.floor((band - kCapGap) / step)));
      const rows = Math.ceil(shown.length / columns);
      left = box.right - room.left + (band - columns * step + kCapGap) / 2;
      top = box.top - room.top + Math.max(0, (box.height - rows * step + kCapGap) / 2);
    } else {
      const [x, y, width, height] = Module.skelCaps().clear;
      const clearLeft = box.left - room.left + (x * box.width) / 320;
      const clearTop = box.top - room.top + (y * box.height) / 200;
      const clearWidth = (width * box.width) / 320;
      const clearHeight = (height * box.height) / 200;
      const rowsThatFit = Math.max(1, Math.floor((clearHeight + kCapGap) / step));
      columns = Math.ceil(shown.length / rowsThatFit);
      const rows = Math.ceil(shown.length / columns);
      left = clearLeft + Math.max(0, (clearWidth - columns * step + kCapGap) / 2);
      top = clearTop + Math.max(0, (clearHeight - rows * step + kCapGap) / 2);
    }
    shown.forEach((button, i) => {
      button.style.left = `${left + (i % columns) * step}px`;
      button.style.top = `${top + Math.floor(i / columns) * step}px`;
    });
  }

  document.getElementById("describe").addEventListener("click", describe);
  // A click on the page's buttons leaves the focus, and so the keys, with the
  // game; Tab still reaches them.
  for (const button of pageButtons.querySelectorAll("button")) {
    button.addEventListener("mousedown", (event) => event.preventDefault());
  }

  // Touch screens get the keys; the page's own buttons join them, and the
  // key list for a keyboard goes.
  const coarse = window.matchMedia("(pointer: coarse)");
  function showTouchKeys() {
    const touch = coarse.matches || options.has("keys");
    touchKeys.hidden = !touch;
    page.classList.toggle("touch", touch);
    helpLine.hidden = touch && coarse.matches;
    (helpLine.hidden ? touchKeys : helpLine).append(pageButtons);
    fullScreen.hidden = !(coarse.matches && document.fullscreenEnabled);
    layOut();
  }
  coarse.addEventListener("change", showTouchKeys);

  // After a game watched again, Play again is the player's own game.
  document.getElementById("play-again").addEventListener("click", () => {
    if (address.watching) {
      location.assign(location.pathname);
    } else {
      location.reload();
    }
  });

  // The picture as the game drew it, 320 x 200, whatever size it is shown at.
  document.getElementById("save-picture").addEventListener("click", () => {
    const picture = Module.skelPicture;
    if (!picture) return;
    picture.toBlob((blob) => {
      const link = document.createElement("a");
      link.href = URL.createObjectURL(blob);
      link.download = "skelvandrium.png";
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    }, "image/png");
  });

  // Full screen on phones; the layout follows the new size.
  fullScreen.addEventListener("click", () => {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else {
      document.documentElement.requestFullscreen({navigationUI: "hide"}).catch(() => {});
    }
  });
  document.addEventListener("fullscreenchange", () => {
    fullScreen.textContent = document.fullscreenElement ? "Leave full screen" : "Full screen";
    layOut();
  });

  // The layout: on a phone held sideways the controls stand beside the
  // picture, which takes the full height; elsewhere below it, the picture
  // across the full width or, on a desktop, the full height less the key
  // help. The picture is the largest 4:3 rectangle of whole device pixels
  // that fits the room left (whole blocks of square pixels for the square
  // scaling), scaled by the game's own scaler as the settings choose: sharp,
  // nearest or square.
  const kSideRoom = 180;
  function layOut() {
    const view = document.documentElement;
    const width = view.clientWidth;
    const height = view.clientHeight;
    const side = page.classList.contains("touch") && width > height &&
                 width - (height * 4) / 3 >= kSideRoom;
    page.classList.toggle("side", side);
    controls.style.width = side ? `${Math.floor(width - (height * 4) / 3)}px` : "";
    // Upright, the picture takes the full width and the keys stand right
    // under it: the picture's box is as tall as the picture, not the room.
    const upright = page.classList.contains("touch") && !side;
    game.style.flex = upright
        ? `0 0 ${Math.max(0, Math.min(Math.ceil((width * 3) / 4), height - controls.offsetHeight))}px`
        : "";
    placePicture();
  }
  function placePicture() {
    const ratio = window.devicePixelRatio || 1;
    const roomWidth = Math.floor(game.clientWidth * ratio);
    const roomHeight = Math.floor(game.clientHeight * ratio);
    let pictureWidth = Math.min(roomWidth, Math.floor((roomHeight * 4) / 3));
    let pictureHeight = Math.floor((pictureWidth * 3) / 4);
    if (scalerReady && !over) {
      const fitted = Module._skel_web_fit(roomWidth, roomHeight, Module.skelScaling || 0);
      if (fitted > 0) {
        pictureWidth = Math.floor(fitted / 65536);
        pictureHeight = fitted % 65536;
      }
    }
    // On an upright phone the picture keeps to the top, the keys to the
    // bottom; elsewhere it stands in the middle of its room.
    const upright = page.classList.contains("touch") && !page.classList.contains("side");
    const left = Math.floor((roomWidth - pictureWidth) / 2);
    const top = upright ? 0 : Math.floor((roomHeight - pictureHeight) / 2);
    canvas.style.left = `${left / ratio}px`;
    canvas.style.top = `${top / ratio}px`;
    canvas.style.width = `${pictureWidth / ratio}px`;
    canvas.style.height = `${pictureHeight / ratio}px`;
    placeCaps();
    placeShown();
    placeCaption();
  }
  window.addEventListener("resize", layOut);
  // The settings panel's scaling lays the picture out again.
  Module.skelLayOut = layOut;
  // A new device pixel size (zoom, another screen) draws the picture anew.
  function watchPixelRatio() {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
    query.addEventListener("change", () => {
      layOut();
      watchPixelRatio();
    }, {once: true});
  }
  watchPixelRatio();
  if (window.ResizeObserver) new ResizeObserver(() => placePicture()).observe(game);

  // The controls change height with the keys a prompt shows; upright the
  // picture's box follows.
  if (window.ResizeObserver) new ResizeObserver(() => layOut()).observe(controls);

  // The game in progress is kept in the origin's storage and continued when
  // the page loads again; New game drops it and starts at the menu. In a game
  // it asks first: the button says what it will do, and a second press within
  // a few seconds does it; any key the game takes meanwhile forgets the
  // question.
  function forgetNewGameQuestion() {
    clearTimeout(askTimer);
    newGame.classList.remove("asking");
    newGame.textContent = "New game";
  }
  newGame.addEventListener("click", () => {
    const inGame = !over && shownPrompt !== "" && Module.skelPromptInGame &&
                   Module.skelPromptInGame(shownPrompt);
    if (inGame && !newGame.classList.contains("asking")) {
      newGame.classList.add("asking");
      newGame.textContent = "Drop this game? Press again";
      say("New game drops the game in progress. Press New game again to drop it.");
      askTimer = setTimeout(forgetNewGameQuestion, kNewGameAskMs);
      return;
    }
    try {
      localStorage.removeItem("skelvandrium.game.record");
    } catch (error) {
      // Storage refused: nothing was kept either.
    }
    location.reload();
  });
  showTouchKeys();
  // The game has the focus from the start; its ring shows once Tab brings
  // the focus back to it.
  game.focus({preventScroll: true, focusVisible: false});
  if (address.problem) {
    clearTimeout(startWatch);
    showEnd("This address cannot be played: " + address.problem + ".");
  }
})();
