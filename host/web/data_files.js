// Put before the runtime (skelvandrium.js): the program starts once the
// game's data file is here (Module.skelFiles, by the path the program reads
// it by; see page_files.cpp). The page's first script has fetched it beside
// the code already (Module.skelFetching, index.html). One that does not
// arrive ends the page before the program starts, its address in the
// message.
(function () {
  const kFiles = {"/data/pirnel.DAT": "skelvandrium.data"};
  const files = (Module.skelFiles = {});
  const fetching = Module.skelFetching || {};
  let waiting = 0;
  let held = false;
  for (const path of Object.keys(kFiles)) {
    const name = kFiles[path];
    ++waiting;
    (fetching[name] || fetch(name, {credentials: "same-origin"}))
        .then((response) => {
          if (!response.ok) throw new Error(response.statusText + " : " + response.url);
          return response.arrayBuffer();
        }, () => {
          throw new Error("NetworkError for: " + name);
        })
        .then((bytes) => {
          files[path] = new Uint8Array(bytes);
          if (--waiting === 0 && held) removeRunDependency("data files");
        }, (error) => setTimeout(() => {
          throw error;
        }));
  }
  Module.preRun = [].concat(Module.preRun || [], () => {
    if (waiting === 0) return;
    held = true;
    addRunDependency("data files");
  });
})();
