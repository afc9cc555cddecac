// Finishes the web build's folder: writes the service worker from its
// template, named after the contents of every file it keeps, and puts a
// gzip and a brotli copy beside each file that compresses, for a server that
// sends them to the browsers that accept them.
//
//   node finish_site.mjs SITE_DIR SW_TEMPLATE

import {createHash} from "node:crypto";
import {readFileSync, readdirSync, rmSync, statSync, writeFileSync} from "node:fs";
import {join, relative} from "node:path";
import {brotliCompressSync, constants, gzipSync} from "node:zlib";

const [site, template] = process.argv.slice(2);
if (!site || !template) {
  console.error("usage: node finish_site.mjs SITE_DIR SW_TEMPLATE");
  process.exit(2);
}

function filesUnder(folder) {
  const found = [];
  for (const name of readdirSync(folder).sort()) {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) found.push(...filesUnder(path));
    else found.push(path);
  }
  return found;
}

const isCopy = (path) => path.endsWith(".gz") || path.endsWith(".br");
for (const copy of filesUnder(site).filter(isCopy)) rmSync(copy);
const kept = filesUnder(site).map((path) => relative(site, path).split("\\").join("/"))
                 .filter((name) => name !== "sw.js");

const hash = createHash("sha256");
for (const name of kept) {
  hash.update(`${name}\0`);
  hash.update(readFileSync(join(site, name)));
}
const version = hash.digest("hex").slice(0, 16);
const worker = readFileSync(template, "utf8")
                   .replace("@SITE_VERSION@", version)
                   .replace("@SITE_FILES@", kept.map((name) => JSON.stringify(name)).join(", "));
writeFileSync(join(site, "sw.js"), worker);

// PNG pictures are compressed already.
for (const name of [...kept, "sw.js"].filter((file) => !file.endsWith(".png"))) {
  const bytes = readFileSync(join(site, name));
  const copies = {
    gz: gzipSync(bytes, {level: 9}),
    br: brotliCompressSync(bytes, {params: {[constants.BROTLI_PARAM_QUALITY]: 11,
                                            [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length}}),
  };
  for (const [suffix, packed] of Object.entries(copies)) {
    if (packed.length < bytes.length) writeFileSync(join(site, `${name}.${suffix}`), packed);
  }
}
console.log(`site ${version}: ${kept.length + 1} files`);
