// Saves live in the page's IndexedDB: the data folder is mounted there and
// read back before the game starts, so a reload offers the slots played.
Module.arguments = ["--data-dir", "/hammerhold"];
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/hammerhold");
  FS.mount(IDBFS, {}, "/hammerhold");
  addRunDependency("hammerhold-saves");
  FS.syncfs(true, function (error) {
    if (error) console.error("hammerhold: reading the browser's storage failed: " + error);
    removeRunDependency("hammerhold-saves");
  });
});
