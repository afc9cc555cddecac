// A small static file server for the built web folder, on 127.0.0.1 only.
// Where the build put a .br or .gz copy beside a file, a browser that
// accepts that encoding gets the copy, sent as the file with its
// Content-Encoding.
//   node serve.mjs DIR [PORT]     (PORT 0 or absent: any free port)
import {createServer} from "node:http";
import {readFile} from "node:fs/promises";
import {extname, join, normalize, resolve, sep} from "node:path";
import {fileURLToPath} from "node:url";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
  ".css": "text/css; charset=utf-8",
};

// The encodings a request accepts (a q of 0 refuses one).
function acceptedEncodings(header) {
  const accepted = new Set();
  for (const part of header.split(",")) {
    const [name, ...parameters] = part.trim().toLowerCase().split(";");
    const q = parameters.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return accepted;
}

// The .br or .gz copy beside the file that the request accepts, if any.
async function compressedCopy(file, acceptEncoding) {
  const accepted = acceptedEncodings(acceptEncoding);
  for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
    if (!accepted.has(encoding)) continue;
    try {
      return {encoding, body: await readFile(file + suffix)};
    } catch {
      // No copy in this encoding: the next one, or the file itself.
    }
  }
  return null;
}

// Resolves to {server, url} once it listens.
export function serveFolder(folder, port = 0) {
  const root = resolve(folder);
  // Long key scripts travel in the address, so the request line may be as
  // long as the browser allows an address to be.
  const server = createServer({maxHeaderSize: 1 << 22}, async (request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    } catch {
      // A malformed escape or address is the client's fault, not the end of
      // the server.
      response.writeHead(400).end("bad request\n");
      return;
    }
    const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
    if (file !== root && !file.startsWith(root + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      const headers = {
        "Content-Type": kTypes[extname(file)] || "application/octet-stream",
        "Cache-Control": "no-store",
        "Vary": "Accept-Encoding",
      };
      const packed = await compressedCopy(file, request.headers["accept-encoding"] || "");
      if (packed) headers["Content-Encoding"] = packed.encoding;
      response.writeHead(200, headers);
      response.end(packed ? packed.body : body);
    } catch {
      response.writeHead(404).end("not found\n");
    }
  });
  return new Promise((resolvePromise, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => {
      resolvePromise({server, url: `http://127.0.0.1:${server.address().port}/`});
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error("usage: node serve.mjs DIR [PORT]");
    process.exit(2);
  }
  const {url} = await serveFolder(folder, Number(port || 0));
  console.log(`serving ${resolve(folder)} at ${url}`);
}
