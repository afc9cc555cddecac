//# allFunctionsCalledOnLoad
// (The line above asks the browser to compile the whole file as it arrives,
// off the page's thread, rather than each function when first called.)
"use strict";
// The page's settings panel (F9, the Settings button, the pad's Home button):
// the tones' volume and mute, full screen or not and the picture's scaling,
// the captions and their size, the touch keys' size, and the key and pad
// button for each of the game's keys, kept in the origin's storage. It stands beside the game and never in its picture: a
// key given to a game key types that game key, and the game key's own key no
// longer does; while the panel is open nothing reaches the game. Loaded
// before page.js and the game, so that its key layer stands in front.

(function () {
  const kStore = "skelvandrium.settings";
  const kLoudest = 10;
  const kSizes = 3;
  // As the window's, in the numbers the game's scaler takes.
  const kScalings = ["sharp", "nearest", "square"];
  const kGameKeys = ["Left", "Right", "Enter", "Space", "D", "S", "P", "H", "Q", "Y", "N",
                     "1", "2", "3", "4", "5", "6", "7", "8", "9"];
  // The standard gamepad layout's button numbers.
  const kPadButtons = {A: 0, B: 1, X: 2, Y: 3, Back: 8, Start: 9, Up: 12, Down: 13, Left: 14,
                       Right: 15};
  const kHomeButton = 16;
  const defaults = () => ({volume: kLoudest, muted: false, fullScreen: false, scaling: "sharp",
                           captions: true, captionSize: 1, touchKeySize: 1, keys: {}, pad: {}});

  // A key's name as the panel and the window's settings file give it.
  function keyName(key) {
    const named = {ArrowLeft: "Left", ArrowRight: "Right", ArrowUp: "Up", ArrowDown: "Down",
                   " ": "Space", Escape: "Esc", Enter: "Enter", Backspace: "Backspace",
                   Tab: "Tab"};
    if (named[key]) return named[key];
    if (/^F([1-9]|10)$/.test(key) && key !== "F2" && key !== "F9") return key;
    return key.length === 1 && key > " " && key < "\x7f" ? key.toUpperCase() : "";
  }
  // The key the game is given for a game key's name, in the case typed.
  function pageKey(name, typed) {
    const named = {Left: "ArrowLeft", Right: "ArrowRight", Space: " ", Enter: "Enter"};
    if (named[name]) return named[name];
    return typed.length === 1 && typed === typed.toLowerCase() ? name.toLowerCase() : name;
  }

  // Whatever the storage holds, each setting is taken only as it should be.
  function load() {
    const settings = defaults();
    let kept = {};
    try {
      kept = JSON.parse(localStorage.getItem(kStore) || "{}") || {};
    } catch (error) {
      console.error(`skelvandrium: settings not read: ${error.message}`);
    }
    const whole = (value, low, high) => Number.isInteger(value) && value >= low && value <= high;
    if (whole(kept.volume, 0, kLoudest)) settings.volume = kept.volume;
    if (typeof kept.muted === "boolean") settings.muted = kept.muted;
    if (typeof kept.fullScreen === "boolean") settings.fullScreen = kept.fullScreen;
    if (kScalings.includes(kept.scaling)) settings.scaling = kept.scaling;
    if (typeof kept.captions === "boolean") settings.captions = kept.captions;
    if (whole(kept.captionSize, 1, kSizes)) settings.captionSize = kept.captionSize;
    if (whole(kept.touchKeySize, 1, kSizes)) settings.touchKeySize = kept.touchKeySize;
    for (const [game, host] of Object.entries(kept.keys || {})) {
      if (kGameKeys.includes(game) && typeof host === "string" && keyName(host) === host) {
        settings.keys[game] = host;
      }
    }
    for (const [part, by] of Object.entries(kept.pad || {})) {
      if (part in kPadButtons && by in kPadButtons) settings.pad[part] = by;
    }
    return settings;
  }
  const settings = load();
  function save() {
    try {
      localStorage.setItem(kStore, JSON.stringify(settings));
    } catch (error) {
      console.error(`skelvandrium: settings not kept: ${error.message}`);
    }
  }

  const Module = (window.Module = window.Module || {});
  const page = document.getElementById("page");
  const game = document.getElementById("game");
  const caption = document.getElementById("caption");
  const touchKeys = document.getElementById("touch-keys");

  // Each step 3 dB below the one above, as in the window.
  function toneShare() {
    if (settings.muted || settings.volume === 0) return 0;
    return Math.pow(10, ((settings.volume - kLoudest) * 3) / 20);
  }
  function apply() {
    Module.skelToneShare = toneShare();
    const web = Module.skelWeb;
    if (web && web.volume) web.volume.gain.value = web.loudest * toneShare();
    page.classList.toggle("no-captions", !settings.captions);
    // page.js sizes the caption's letters from the picture's, this many
    // times.
    caption.dataset.scale = String(1 + (settings.captionSize - 1) * 0.5);
    if (Module.skelPlaceCaption) Module.skelPlaceCaption();
    touchKeys.style.zoom = String(1 + (settings.touchKeySize - 1) * 0.25);
    const scaling = kScalings.indexOf(settings.scaling);
    if (Module.skelScaling !== scaling) {
      Module.skelScaling = scaling;
      if (Module.skelLayOut) Module.skelLayOut();
    }
  }

  // Full screen needs the player's own click or key: the panel's switch is
  // one, and a page loaded with full screen kept enters it at the first key
  // or click the page is given (the browser's Escape, which leaves full
  // screen, does not count). A browser that allows none shows the switch
  // off and unusable.
  const canFullScreen = () => document.fullscreenEnabled === true;
  function requestFullScreen() {
    return document.documentElement.requestFullscreen({navigationUI: "hide"});
  }
  function enterKeptFullScreen(event) {
    if (!settings.fullScreen || document.fullscreenElement) {
      stopWaitingForFullScreen();
      return;
    }
    if (event.key === "Escape") return;
    if (navigator.userActivation && !navigator.userActivation.isActive) return;
    requestFullScreen().then(stopWaitingForFullScreen, () => {});
  }
  function waitForFullScreen() {
    document.addEventListener("keydown", enterKeptFullScreen, true);
    document.addEventListener("pointerdown", enterKeptFullScreen, true);
  }
  function stopWaitingForFullScreen() {
    document.removeEventListener("keydown", enterKeptFullScreen, true);
    document.removeEventListener("pointerdown", enterKeptFullScreen, true);
  }
  function setFullScreen(on) {
    if (on && !document.fullscreenElement) {
      requestFullScreen().catch((error) => {
        status.textContent = `Full screen refused: ${error.message}`;
      });
    } else if (!on && document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    }
    if (!on) stopWaitingForFullScreen();
  }

  // The panel, a modal dialog of the browser's own controls, so that screen
  // readers say each as it takes the focus.
  const dialog = document.createElement("dialog");
  dialog.id = "settings";
  dialog.setAttribute("aria-labelledby", "settings-title");
  dialog.innerHTML = `<h2 id="settings-title">Settings</h2>
    <p><label>Volume <input type="range" id="set-volume" min="0" max="${kLoudest}"></label></p>
    <p><label><input type="checkbox" id="set-mute"> Mute</label></p>
    <p><label><input type="checkbox" id="set-full-screen"> Full screen</label></p>
    <p><label>Scaling <select id="set-scaling">
      ${kScalings.map((name) => `<option value="${name}">${name}</option>`).join("")}
      </select></label></p>
    <p><label><input type="checkbox" id="set-captions"> Captions</label></p>
    <p><label>Caption size <input type="range" id="set-caption-size" min="1" max="${kSizes}">
      </label></p>
    <p><label>Touch keys' size <input type="range" id="set-touch-size" min="1" max="${kSizes}">
      </label></p>
    <table><caption>Keys: choose one, then press the new key</caption><tbody id="set-keys">
    </tbody></table>
    <table><caption>Pad buttons: choose one, then press the new button</caption>
    <tbody id="set-pad"></tbody></table>
    <p><button type="button" id="set-defaults">Default keys and buttons</button>
      <button type="button" id="set-close">Close</button></p>
    <p id="set-status" role="status"></p>`;
  document.body.append(dialog);
  const field = (id) => dialog.querySelector(`#${id}`);
  const status = field("set-status");

  // Which key or button row waits for the new one.
  let waiting = null;
  function keyRow(list, name, shown) {
    const row = document.createElement("tr");
    const head = document.createElement("th");
    head.textContent = name;
    const cell = document.createElement("td");
    const button = document.createElement("button");
    button.type = "button";
    button.dataset.name = name;
    button.textContent = shown;
    button.addEventListener("click", () => {
      waiting = {list, name, button};
      button.textContent = list === "keys" ? "press the new key" : "press the new button";
      status.textContent = `${name}: ${button.textContent}`;
    });
    cell.append(button);
    row.append(head, cell);
    return row;
  }
  function showAll() {
    field("set-volume").value = settings.volume;
    field("set-mute").checked = settings.muted;
    const fullScreenSwitch = field("set-full-screen");
    fullScreenSwitch.checked = settings.fullScreen && canFullScreen();
    fullScreenSwitch.disabled = !canFullScreen();
    fullScreenSwitch.parentElement.lastChild.textContent =
        canFullScreen() ? " Full screen" : " Full screen (not in this browser)";
    field("set-scaling").value = settings.scaling;
    field("set-captions").checked = settings.captions;
    field("set-caption-size").value = settings.captionSize;
    field("set-touch-size").value = settings.touchKeySize;
    field("set-keys").replaceChildren(
        ...kGameKeys.map((name) => keyRow("keys", name, settings.keys[name] || name)));
    field("set-pad").replaceChildren(...Object.keys(kPadButtons).map(
        (name) => keyRow("pad", name, settings.pad[name] || name)));
  }
  function changed() {
    save();
    apply();
  }
  for (const [id, read] of [["set-volume", (input) => (settings.volume = input.valueAsNumber)],
                            ["set-mute", (input) => (settings.muted = input.checked)],
                            ["set-full-screen", (input) => {
                              settings.fullScreen = input.checked;
                              setFullScreen(input.checked);
                            }],
                            ["set-scaling", (input) => (settings.scaling = input.value)],
                            ["set-captions", (input) => (settings.captions = input.checked)],
                            ["set-caption-size",
                             (input) => (settings.captionSize = input.valueAsNumber)],
                            ["set-touch-size",
                             (input) => (settings.touchKeySize = input.valueAsNumber)]]) {
    field(id).addEventListener("input", (event) => {
      read(event.target);
      changed();
    });
  }
  // One key types one game key, one button does one button's part: the row
  // that had the new one goes back to its own.
  function give(list, name, by) {
    const table = settings[list];
    for (const other of Object.keys(table)) {
      if (table[other] === by) delete table[other];
    }
    if (by === name) {
      delete table[name];
    } else {
      table[name] = by;
    }
    waiting = null;
    status.textContent = `${name}: ${by}`;
    changed();
    showAll();
    field(`set-${list}`).querySelector(`[data-name="${CSS.escape(name)}"]`).focus();
  }
  field("set-defaults").addEventListener("click", () => {
    settings.keys = {};
    settings.pad = {};
    changed();
    showAll();
    status.textContent = "Default keys and buttons";
  });
  field("set-close").addEventListener("click", () => dialog.close());
  dialog.addEventListener("keydown", (event) => {
    if (event.key === "F9") {
      event.preventDefault();
      dialog.close();
      return;
    }
    if (!waiting || waiting.list !== "keys") return;
    event.preventDefault();
    event.stopPropagation();
    if (event.key === "Escape") {
      waiting = null;
      showAll();
      return;
    }
    const name = keyName(event.key);
    if (name) give("keys", waiting.name, name);
  });
  dialog.addEventListener("cancel", (event) => {
    if (waiting) event.preventDefault();
  });
  dialog.addEventListener("close", () => {
    waiting = null;
    status.textContent = "";
    game.focus({preventScroll: true});
  });
  function open() {
    if (dialog.open) return;
    showAll();
    dialog.showModal();
    field("set-volume").focus();
  }
  function toggle() {
    if (dialog.open) {
      dialog.close();
    } else {
      open();
    }
  }

  // The way in for the pointer and touch, among the page's own buttons.
  const button = document.createElement("button");
  button.type = "button";
  button.id = "open-settings";
  // A gear, so that the one line of key help and buttons still holds it.
  button.textContent = "\u2699";
  button.setAttribute("aria-label", "Settings");
  button.title = "Settings (F9)";
  button.addEventListener("click", open);
  document.getElementById("page-buttons").append(button);

  // F9 wherever the focus is, as F2 is; the game reads no function key.
  document.addEventListener("keydown", (event) => {
    if (event.key !== "F9" || event.ctrlKey || event.altKey || event.metaKey) return;
    event.preventDefault();
    if (!event.repeat) toggle();
  }, true);

  // The key layer, in front of the game's own keys (the capture phase runs
  // before page.js's listener).
  document.addEventListener("keydown", (event) => {
    if (dialog.open || !game.contains(event.target) || event.isComposing ||
        event.ctrlKey || event.altKey || event.metaKey) {
      return;
    }
    const name = keyName(event.key);
    if (!name) return;
    const given = Object.keys(settings.keys).find((game) => settings.keys[game] === name);
    if (given === undefined && !(name in settings.keys)) return;
    event.preventDefault();
    event.stopPropagation();
    if (given !== undefined && Module.skelPress) Module.skelPress(pageKey(given, event.key), false);
  }, true);

  // The pads: the Home button opens and closes the panel; while it is open
  // the presses work it and none reaches the game; else each button does the
  // part the player gave it.
  function remapped(mask) {
    let out = 0;
    for (const [name, bit] of Object.entries(kPadButtons)) {
      const given = Object.keys(settings.pad).find((part) => settings.pad[part] === name);
      const part = given !== undefined ? given : name in settings.pad ? null : name;
      if (part !== null && mask & (1 << bit)) out |= 1 << kPadButtons[part];
    }
    return out | (mask & ~Object.values(kPadButtons).reduce((all, bit) => all | (1 << bit), 0) &
                  ~(1 << kHomeButton));
  }
  function focusStep(step) {
    const all = [...dialog.querySelectorAll("input:not(:disabled), select, button")];
    const at = all.indexOf(document.activeElement);
    all[(at + step + all.length) % all.length].focus();
  }
  function panelPad(fresh) {
    const pressed = (name) => fresh & (1 << kPadButtons[name]);
    if (waiting && waiting.list === "pad") {
      const name = Object.keys(kPadButtons).find(pressed);
      if (name) give("pad", waiting.name, name);
      return;
    }
    const focused = document.activeElement;
    if (pressed("Up")) focusStep(-1);
    if (pressed("Down")) focusStep(1);
    if ((pressed("Left") || pressed("Right")) && focused && focused.type === "range") {
      if (pressed("Left")) focused.stepDown();
      if (pressed("Right")) focused.stepUp();
      focused.dispatchEvent(new Event("input"));
    }
    if ((pressed("Left") || pressed("Right")) && focused && focused.tagName === "SELECT") {
      const count = focused.options.length;
      focused.selectedIndex = (focused.selectedIndex + (pressed("Left") ? count - 1 : 1)) % count;
      focused.dispatchEvent(new Event("input"));
    }
    if (pressed("A") && focused && dialog.contains(focused)) focused.click();
    if (pressed("B")) dialog.close();
  }
  let padInner;
  let padHeld = 0;
  Object.defineProperty(Module, "skelPad", {
    configurable: true,
    get() {
      return padInner && ((mask, x, y) => {
        const fresh = mask & ~padHeld;
        padHeld = mask;
        if (fresh & (1 << kHomeButton)) toggle();
        if (dialog.open) {
          panelPad(fresh);
          return padInner(0, 0, 0);
        }
        return padInner(remapped(mask), x, y);
      });
    },
    set(inner) {
      padInner = inner;
    },
  });

  apply();
  if (settings.fullScreen && canFullScreen()) waitForFullScreen();
})();
