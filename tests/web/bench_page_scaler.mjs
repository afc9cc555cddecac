// Prints how long the page takes to draw the picture anew at a device size
// with the game's sharp scaler (compiled into the wasm), beside the canvases'
// own share of it (putImageData of frames of those sizes). Measures, judges
// nothing.
//
//   node bench_page_scaler.mjs SITE_DIR [WIDTH HEIGHT [FRAMES]]   (1170 878 300)

import {resolve} from "node:path";
import {address, kTime, launchBrowser} from "./page_helpers.mjs";
import {serveFolder} from "./serve.mjs";

const [siteArg, widthArg, heightArg, framesArg] = process.argv.slice(2);
const width = Number(widthArg || 1170);
const height = Number(heightArg || 878);
const frames = Number(framesArg || 300);
if (!siteArg || !(width > 0) || !(height > 0) || !(frames > 0)) {
  console.error("usage: node bench_page_scaler.mjs SITE_DIR [WIDTH HEIGHT [FRAMES]]");
  process.exit(2);
}
const {server, url} = await serveFolder(resolve(siteArg));
const browser = await launchBrowser();
try {
  const page = await browser.newPage({viewport: {width: 1280, height: 800}});
  await page.addInitScript(() => localStorage.removeItem("skelvandrium.game.record"));
  await page.goto(address(url, {time: kTime}));
  await page.waitForFunction(() => Module.skelPicture !== undefined);
  await page.keyboard.press("2");
  await page.waitForTimeout(1500);
  const figures = await page.evaluate(([w, h, n]) => {
    // The mean of n frames: the browser's clock is too coarse for one.
    const fitted = Module._skel_web_fit(w, h, 0);
    const pw = Math.floor(fitted / 65536), ph = fitted % 65536;
    let start = performance.now();
    for (let i = 0; i < n; ++i) Module._skel_web_fit(w, h, 0);
    const draw = (performance.now() - start) / n;
    const context = document.getElementById("screen").getContext("2d");
    const picture = Module.skelPicture.getContext("2d");
    const frame = new ImageData(pw, ph);
    const small = new ImageData(320, 200);
    start = performance.now();
    for (let i = 0; i < n; ++i) {
      picture.putImageData(small, 0, 0);
      context.putImageData(frame, 0, 0);
    }
    const put = (performance.now() - start) / n;
    return {pw, ph, draw, put};
  }, [width, height, frames]);
  console.log(`${frames} frames at ${figures.pw}x${figures.ph} device px (room ${width}x${height})`);
  console.log(`  a redraw (scale and put):     ${figures.draw.toFixed(3)} ms a frame`);
  console.log(`  the two putImageData alone:   ${figures.put.toFixed(3)} ms a frame`);
  console.log(`  the scaler's share:           ${(figures.draw - figures.put).toFixed(3)} ms`);
} finally {
  await browser.close();
  server.close();
}
