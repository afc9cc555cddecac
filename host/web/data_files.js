// Put before the runtime (skelvandrium.js): the game's data file is fetched
// as the page starts, beside the code, and the program starts once it is
// here (Module.skelFiles, by the path the program reads it by; see
// page_files.cpp). One that does not arrive ends the page before the
// program starts, its address in the message.
(function () {
  const kFiles = {"/data/pirnel.DAT": "skelvandrium.data"};
  const files = (Module.skelFiles = {});
  let waiting = 0;
  let held = false;
  for (const path of Object.keys(kFiles)) {
    const name = kFiles[path];
    ++waiting;
    const request = new XMLHttpRequest();
    request.open("GET", name, true);
    request.responseType = "arraybuffer";
    request.onerror = () => {
      throw new Error("NetworkError for: " + name);
    };
    request.onload = () => {
      const arrived = request.status === 200 || request.status === 304 ||
                      (request.status === 0 && request.response);
      if (!arrived) {
        throw new Error(request.statusText + " : " + request.responseURL);
      }
      files[path] = new Uint8Array(request.response);
      if (--waiting === 0 && held) Module.removeRunDependency("data files");
    };
    request.send(null);
  }
  Module.preRun = [].concat(Module.preRun || [], () => {
    if (waiting === 0) return;
    held = true;
    Module.addRunDependency("data files");
  });
})();
