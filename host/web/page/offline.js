"use strict";
// Installs the service worker that keeps the site for visits without the
// network (sw.js), once the page has loaded, so that it never holds up the
// game's start. A page opened from a file or without worker support plays
// as before.
if ("serviceWorker" in navigator && window.isSecureContext) {
  window.addEventListener("load", () => {
    navigator.serviceWorker.register("sw.js").catch((error) => {
      console.warn(`the page cannot be kept for offline visits: ${error.message}`);
    });
  });
}
