"use strict";
// The page around the game: it hands the address's options to the program,
// turns keys, clicks and taps into the machine's input, fits the picture to
// the window and says when the game has ended.

(function () {
  const canvas = document.getElementById("screen");
  const below = document.getElementById("below");
  const touchKeys = document.getElementById("touch-keys");
  const ended = document.getElementById("ended");
  const endedText = document.getElementById("ended-text");
  const narration = document.getElementById("narration");
  const captionLine = document.getElementById("caption");

  // The address's options, checked as the command line checks its own: each
  // known one at most once, no malformed escape, no NUL (a program argument
  // would end there), headless without a value. A key script keeps its "+"
  // (keys typed together): the query is decoded without the form rule that
  // turns "+" into a blank. Returns the program's arguments, or the problem.
  const kAddressOptions = ["keys", "time", "headless"];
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
        return {problem: `unknown address option "${name.slice(0, 40)}" (keys, time, headless)`};
      }
      if (options.has(name)) return {problem: `the address gives ${name} twice`};
      if (value.includes("\0")) return {problem: `the address's ${name} holds a NUL character`};
      if (name === "headless" && value !== "") return {problem: "headless takes no value"};
      options.set(name, value);
    }
    const args = [];
    if (options.get("keys")) args.push("--keys", options.get("keys"));
    if (options.has("time")) args.push("--time", options.get("time"));
    if (options.has("headless")) args.push("--headless");
    return {options, args};
  }

  const address = addressArguments();
  const options = address.options || new Map();

  let lastError = "";
  let handedOver = false;
  let over = false;

  // Once the program has ended nothing may call into it.
  function showEnd(text) {
    over = true;
    endedText.textContent = text;
    ended.hidden = false;
    fit();
  }

  const Module = (window.Module = window.Module || {});
  Module.arguments = address.args || [];
  // An address the game cannot play starts nothing.
  if (address.problem) Module.noInitialRun = true;
  Module.canvas = canvas;
  Module.print = (line) => console.log(line);
  Module.printErr = (line) => {
    lastError = line;
    console.error(line);
  };
  Module.onHandOver = () => {
    handedOver = true;
  };
  Module.onExit = (status) => {
    if (handedOver) {
      showEnd("The game has ended: its menu's choice 3 starts another program, " +
              "and a web page has none to start.");
    } else if (status === 0) {
      showEnd("The game has ended.");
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
  const kNarrationLines = 200;
  Module.onNarrate = (line) => {
    const said = document.createElement("p");
    said.textContent = line;
    narration.append(said);
    while (narration.childElementCount > kNarrationLines) narration.firstElementChild.remove();
  };
  // The picture's name is the description of the screen it shows.
  Module.onDescription = (text) => {
    canvas.setAttribute("aria-label", text || "The game's screen");
  };
  // A tone sequence's meaning stands under the picture for three seconds.
  let captionTimer = 0;
  Module.onCaption = (text) => {
    captionLine.textContent = text;
    clearTimeout(captionTimer);
    captionTimer = setTimeout(() => {
      captionLine.textContent = "";
    }, 3000);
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
  Module.onMachineReady = () => {
    for (const [key, shortcut] of early.splice(0)) Module.skelPress(key, shortcut);
  };

  document.addEventListener("keydown", (event) => {
    if (event.isComposing) return;
    if (event.key === "F2") {
      event.preventDefault();
      if (!event.repeat) describe();
      return;
    }
    const shortcut = (event.ctrlKey || event.altKey || event.metaKey) &&
                     !event.getModifierState("AltGraph");
    if (press(event.key, shortcut)) event.preventDefault();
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

  // On-screen keys for touch screens, sending what the keyboard's keys send.
  for (const button of touchKeys.querySelectorAll("button[data-key]")) {
    button.addEventListener("pointerdown", (event) => {
      event.preventDefault();
      press(button.dataset.key, false);
    });
  }
  for (const id of ["describe", "describe-key"]) {
    document.getElementById(id).addEventListener("click", describe);
  }
  const coarse = window.matchMedia("(pointer: coarse)");
  function showTouchKeys() {
    touchKeys.hidden = !(coarse.matches || options.has("keys"));
    fit();
  }
  coarse.addEventListener("change", showTouchKeys);

  document.getElementById("play-again").addEventListener("click", () => location.reload());

  document.getElementById("save-picture").addEventListener("click", (event) => {
    event.preventDefault();
    canvas.toBlob((blob) => {
      const link = document.createElement("a");
      link.href = URL.createObjectURL(blob);
      link.download = "skelvandrium.png";
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    }, "image/png");
  });

  // The largest 4:3 picture that leaves room for the lines below it.
  function fit() {
    const page = document.documentElement;
    const room = Math.max(60, page.clientHeight - below.offsetHeight);
    const width = Math.max(80, Math.min(page.clientWidth, (room * 4) / 3));
    canvas.style.width = width + "px";
    canvas.style.height = (width * 3) / 4 + "px";
  }
  window.addEventListener("resize", fit);
  showTouchKeys();
  if (address.problem) {
    clearTimeout(startWatch);
    showEnd("This address cannot be played: " + address.problem + ".");
  }
})();
