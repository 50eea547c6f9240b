// The page side of the browser build, run before the game starts (emcc --pre-js).
//  - One tab at a time owns the saved data (the browser's Web Locks); a second tab is told so.
//  - The data folder /data lives in IndexedDB: read in before the game starts, written back
//    after every change the game reports (Module.tbPersist) and when the page is hidden.
//  - The art and sounds come in packs (packs/index.json): the few the first screens need before
//    the start, the rest in the background afterwards, any one of them at once when the game
//    asks for a file it holds (Module.tbNeedAsset).
// index.html gives Module.tbPage: progress(what, done, total), status(text).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var page = Module.tbPage || { progress: function () {}, status: function () {} };
  var index = null;        // packs/index.json
  var where = {};          // file -> pack name
  var state = {};          // pack name -> 'waiting' | 'loading' | 'landed'
  var queue = [];          // packs still to fetch, most wanted first
  var fetching = 0;
  Module.tbPacks = state;

  function ownData() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise(function (resolve) {
      navigator.locks.request('tailorbird-data', { ifAvailable: true }, function (lock) {
        resolve(!!lock);
        // Held for as long as this page lives.
        if (lock) return new Promise(function () {});
      });
    });
  }

  function syncIn() {
    return new Promise(function (resolve) {
      FS.syncfs(true, function (err) {
        if (err) console.warn('Saved data could not be read from IndexedDB:', err);
        resolve();
      });
    });
  }

  var syncing = false, again = false;
  Module.tbSyncs = 0;
  Module.tbPersist = function () {
    if (!Module.tbOwnsData) return;
    if (syncing) { again = true; return; }
    syncing = true;
    Module.tbPersisting = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('Saved data could not be written to IndexedDB:', err);
      Module.tbSyncs++;
      if (again) { again = false; Module.tbPersist(); } else Module.tbPersisting = false;
    });
  };
  addEventListener('pagehide', function () { Module.tbPersist(); });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.tbPersist();
  });

  function put(path, bytes) {
    var full = '/assets/' + path;
    FS.mkdirTree(full.substring(0, full.lastIndexOf('/')));
    FS.writeFile(full, bytes);
  }

  // Fetches one pack, reporting its bytes as they come; writes its files; then tells the game.
  function load(name, onBytes) {
    state[name] = 'loading';
    var pack = index.packs[name];
    return fetch('packs/' + pack.file).then(function (response) {
      if (!response.ok) throw new Error('packs/' + pack.file + ': HTTP ' + response.status);
      if (!response.body || !onBytes) return response.arrayBuffer();
      var reader = response.body.getReader(), parts = [], got = 0;
      function next() {
        return reader.read().then(function (r) {
          if (r.done) {
            var all = new Uint8Array(got), at = 0;
            parts.forEach(function (p) { all.set(p, at); at += p.length; });
            return all.buffer;
          }
          parts.push(r.value); got += r.value.length; onBytes(r.value.length);
          return next();
        });
      }
      return next();
    }).then(function (buffer) {
      pack.files.forEach(function (f) { put(f[0], new Uint8Array(buffer, f[1], f[2])); });
      state[name] = 'landed';
      if (Module.tbStarted) Module.ccall('tb_pack_landed', null, ['string'], [pack.folder]);
    });
  }

  function pump() {
    while (fetching < 2 && queue.length) {
      var name = queue.shift();
      if (state[name] !== 'waiting') continue;
      fetching++;
      load(name).catch(function (e) { console.warn('Art pack failed:', e); })
        .then(function () { fetching--; pump(); });
    }
  }

  Module.tbNeedAsset = function (file) {
    var name = where[file.replace(/^\/assets\//, '')];
    if (!name || state[name] !== 'waiting') return;
    queue = [name].concat(queue.filter(function (n) { return n !== name; }));
    pump();
  };
  Module.tbGameStarted = function () {
    Module.tbStarted = true;
    pump();
  };

  addRunDependency('tb-boot');
  ownData().then(function (owned) {
    Module.tbOwnsData = owned;
    FS.mkdir('/data');
    if (!owned) return;
    FS.mount(IDBFS, {}, '/data');
    return syncIn();
  }).then(function () {
    return fetch('packs/index.json');
  }).then(function (r) {
    if (!r.ok) throw new Error('packs/index.json: HTTP ' + r.status);
    return r.json();
  }).then(function (json) {
    index = json;
    Object.keys(index.packs).forEach(function (name) {
      state[name] = 'waiting';
      index.packs[name].files.forEach(function (f) { where[f[0]] = name; });
    });
    queue = index.order.filter(function (n) { return index.boot.indexOf(n) < 0; });
    var total = 0, done = 0;
    index.boot.forEach(function (n) { total += index.packs[n].bytes; });
    page.progress('art', 0, total);
    return Promise.all(index.boot.map(function (n) {
      return load(n, function (bytes) { done += bytes; page.progress('art', done, total); });
    }));
  }).then(function () {
    removeRunDependency('tb-boot');
  }).catch(function (e) {
    page.status('The game could not be loaded: ' + e.message);
    console.error(e);
  });
});
