// The page's side of the game: the canvas, the keyboard, the beep,
// fullscreen, the farewell, and what the tests read. The program calls
// these through Module.velmoranPage (src/platform/backends/web_*.cpp).
'use strict';

(() => {
  const WIDTH = 640, HEIGHT = 480;
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const consolePane = document.getElementById('console');
  const consoleText = document.getElementById('console-text');
  const againButton = document.getElementById('again');
  const fullscreenButton = document.getElementById('fullscreen');
  const statusLine = document.getElementById('status');

  const context = canvas.getContext('2d', { alpha: false });
  const image = context.createImageData(WIDTH, HEIGHT);
  const imagePixels = new Uint32Array(image.data.buffer);
  const palette = new Uint32Array(16);

  // The address: ?seed=N seeds the generator as --seed does, ?script=TEXT
  // runs a runner script (the headless runner's format) instead of the
  // keyboard, ?keys=standard plays with the standard keys (as --keys),
  // ?cpu=1|2|both and ?level=easy|normal|hard put the computer pilot on a
  // ship as --cpu and --cpu-level do.
  const address = new URLSearchParams(location.search);
  const scriptText = address.get('script');
  const args = [];
  if (address.has('seed')) args.push('--seed', address.get('seed'));
  if (scriptText !== null) args.push('--replay', '/page-script.txt');
  if (address.has('keys')) args.push('--keys', address.get('keys'));

  // The help table shows the keys in use: the arrows layout unless the
  // address asks for the standard one (a script keeps the standard keys).
  const LAYOUTS = {
    arrows: [['z', 'Left arrow'], ['x', 'Right arrow'], ['d', 'Down arrow'], ['f', 'Up arrow']],
    standard: [['left Ctrl', 'right Alt'], ['left Alt', 'right Ctrl'], ['d', 'F11'], ['f', 'F12']],
  };
  const layoutName = (address.get('keys') || (scriptText !== null ? 'standard' : 'arrows')).toLowerCase();
  const layout = LAYOUTS[layoutName] || LAYOUTS.arrows;
  document.querySelectorAll('#keys tr[data-row]').forEach(row => {
    const [left, right] = layout[Number(row.dataset.row)];
    row.cells[1].firstChild.textContent = left;
    row.cells[2].firstChild.textContent = right;
  });
  document.getElementById('chords').hidden = layoutName !== 'standard';

  const cpuChoice = document.getElementById('cpu');
  const levelChoice = document.getElementById('level');
  const cpu = address.get('cpu');
  const level = address.get('level');
  if (cpu === '1' || cpu === '2' || cpu === 'both') {
    args.push('--cpu', cpu);
    cpuChoice.value = cpu;
  }
  if (level === 'easy' || level === 'normal' || level === 'hard') {
    args.push('--cpu-level', level);
    levelChoice.value = level;
  }
  // A new choice starts the game again with it.
  function choosePilot() {
    const next = new URLSearchParams(location.search);
    next.delete('cpu');
    next.delete('level');
    if (cpuChoice.value) next.set('cpu', cpuChoice.value);
    next.set('level', levelChoice.value);
    location.search = next.toString();
  }
  cpuChoice.addEventListener('change', choosePilot);
  levelChoice.addEventListener('change', choosePilot);
  // The help table says "computer" for a ship the computer flies.
  document.querySelectorAll('#keys tr[data-row]').forEach(row => {
    if (cpu === '1' || cpu === 'both') row.cells[1].firstChild.textContent = 'computer';
    if (cpu === '2' || cpu === 'both') row.cells[2].firstChild.textContent = 'computer';
  });

  // ---- the screen -------------------------------------------------------

  // Whole device pixels per screen pixel, as many as fit.
  function fitScreen() {
    const ratio = window.devicePixelRatio || 1;
    const full = document.fullscreenElement === stage;
    const bar = full ? 0 : document.getElementById('bar').offsetHeight;
    const width = full ? stage.clientWidth : document.documentElement.clientWidth - 16;
    const height = full ? stage.clientHeight : window.innerHeight - bar - 16;
    const scale = Math.max(1, Math.floor(Math.min(width * ratio / WIDTH, height * ratio / HEIGHT)));
    canvas.style.width = `${WIDTH * scale / ratio}px`;
    canvas.style.height = `${HEIGHT * scale / ratio}px`;
  }
  window.addEventListener('resize', fitScreen);
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement) {
      if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
      keyboardLocked = false;
    }
    fitScreen();
    showStatus();
  });

  // ---- the keyboard -----------------------------------------------------

  const keyIndex = new Map();   // KeyboardEvent.code -> the program's key number
  const held = new Set();
  const events = [];            // [kind, key, locks], see nextEvent
  let wakeWaiter = null;
  let running = false;
  let keyboardLocked = false;

  function lockBits(e) {
    return (e.getModifierState('CapsLock') ? 1 : 0) | (e.getModifierState('NumLock') ? 2 : 0) |
      (e.getModifierState('ScrollLock') ? 4 : 0);
  }

  function queue(kind, key, locks) {
    events.push([kind, key, locks]);
    if (wakeWaiter) wakeWaiter();
  }

  function onKey(e) {
    startSound();
    const key = keyIndex.get(e.code);
    if (!running || key === undefined) return;
    // Every PC key is the game's while it runs: Ctrl+D, Ctrl+F, F11, F12,
    // Alt and Tab stay in the page. The browser keeps a few (see the page).
    e.preventDefault();
    if (e.type === 'keydown') {
      // The system's own repeat is ignored: the program repeats as a PC keyboard does.
      if (e.repeat || held.has(e.code)) return;
      held.add(e.code);
      queue(1, key, lockBits(e));
    } else {
      held.delete(e.code);
      queue(2, key, lockBits(e));
    }
  }
  window.addEventListener('keydown', onKey, true);
  window.addEventListener('keyup', onKey, true);

  // Keys held when the page loses the keyboard would never see their release.
  function focusLost() {
    held.clear();
    queue(3, 0, 0);
  }
  window.addEventListener('blur', focusLost);
  document.addEventListener('visibilitychange', () => { if (document.hidden) focusLost(); });

  // ---- the beep ---------------------------------------------------------

  // Browsers allow sound only after a click or key on the page.
  let audio = null;
  function startSound() {
    if (!window.AudioContext) return;
    if (!audio) audio = new AudioContext();
    if (audio.state === 'suspended') audio.resume();
  }
  window.addEventListener('pointerdown', startSound, true);

  // A square wave of 880 Hz for 90 ms, as in the window.
  function beep() {
    if (!audio || audio.state !== 'running') return;
    const tone = audio.createOscillator();
    const volume = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = 880;
    volume.gain.value = 0.06;
    tone.connect(volume).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + 0.09);
  }

  // ---- fullscreen -------------------------------------------------------

  async function playFullscreen() {
    fullscreenButton.blur();
    try {
      await stage.requestFullscreen({ navigationUI: 'hide' });
      // Where the browser can, the game gets Ctrl+W, Ctrl+T, Ctrl+N, Ctrl+Tab and Esc too.
      if (navigator.keyboard && navigator.keyboard.lock) {
        await navigator.keyboard.lock();
        keyboardLocked = true;
      }
    } catch (error) {
      keyboardLocked = false;
    }
    showStatus();
    canvas.focus();
  }
  fullscreenButton.addEventListener('click', playFullscreen);

  function showStatus(text) {
    if (text) statusLine.textContent = text;
    else if (keyboardLocked) statusLine.textContent = 'Keyboard locked: hold Esc to leave fullscreen.';
    else if (document.fullscreenElement) {
      statusLine.textContent = 'Fullscreen, but this browser cannot lock the keyboard: Esc leaves fullscreen, ' +
        'and Ctrl+W, Ctrl+T, Ctrl+N and Ctrl+Tab stay with the browser.';
    }
    else if (running) statusLine.textContent = '';
  }

  // ---- the console: the farewell and errors ----------------------------

  const SGR_COLOURS = ['#000', '#a00', '#0a0', '#a50', '#00a', '#a0a', '#0aa', '#aaa'];
  const SGR_BRIGHT = ['#555', '#f55', '#5f5', '#ff5', '#55f', '#f5f', '#5ff', '#fff'];
  let sgrBright = false, sgrColour = 7;

  // Text with ANSI select-graphic-rendition sequences, as a DOS console shows it.
  function printConsole(text, isError) {
    const parts = text.replace(/\x07/g, '').split(/\x1b\[([0-9;]*)m/);
    parts.forEach((part, i) => {
      if (i % 2 === 1) {
        for (const code of part.split(';').map(Number)) {
          if (code === 0) { sgrBright = false; sgrColour = 7; }
          else if (code === 1) sgrBright = true;
          else if (code >= 30 && code <= 37) sgrColour = code - 30;
        }
        return;
      }
      if (!part) return;
      const span = document.createElement('span');
      span.textContent = part;
      span.style.color = isError ? '#f55' : (sgrBright ? SGR_BRIGHT : SGR_COLOURS)[sgrColour];
      consoleText.appendChild(span);
    });
    consoleText.appendChild(document.createTextNode('\n'));
  }

  // Standard output is shown once the game is back in text mode (before
  // that it carries only the bell); errors always.
  let textMode = false;
  function output(text, isError) {
    if (isError) console.warn(text);
    if (textMode || isError) printConsole(text, isError);
  }

  // A bad address (status 2) would only fail again: play from the plain page.
  againButton.addEventListener('click', () => {
    if (velmoran.status === 2) location.assign(location.pathname);
    else location.reload();
  });

  // ---- what the program calls -------------------------------------------

  const page = {
    openScreen(rgb, names) {
      rgb.forEach((c, i) => { palette[i] = 0xff000000 | (c & 0xff) << 16 | (c & 0xff00) | (c >> 16 & 0xff); });
      keyIndex.clear();
      names.forEach((name, i) => { if (name) keyIndex.set(name, i); });
      textMode = false;
      running = true;
      consolePane.hidden = true;
      canvas.hidden = false;
      fitScreen();
      showStatus();
      canvas.focus();
    },

    // Back to text mode: the console takes the screen's place.
    closeScreen() {
      textMode = true;
      consolePane.style.width = canvas.style.width;
      consolePane.style.minHeight = canvas.style.height;
      canvas.hidden = true;
      consolePane.hidden = false;
    },

    present(heap, pixels, x1, y1, x2, y2) {
      for (let y = y1; y <= y2; ++y) {
        let from = pixels + y * WIDTH + x1, to = y * WIDTH + x1;
        for (let x = x1; x <= x2; ++x) imagePixels[to++] = palette[heap[from++] & 15];
      }
      context.putImageData(image, 0, 0, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
      velmoran.presents++;
    },

    waitFrame(from) {
      return new Promise(resolve => {
        const step = time => (time >= from ? resolve(time) : requestAnimationFrame(step));
        requestAnimationFrame(step);
      });
    },

    waitEvent(timeout) {
      if (events.length) return Promise.resolve();
      if (velmoran.firstWaitAt === null) velmoran.firstWaitAt = performance.now();
      velmoran.waiting = true;
      return new Promise(resolve => {
        let timer = null;
        wakeWaiter = () => {
          wakeWaiter = null;
          if (timer !== null) clearTimeout(timer);
          velmoran.waiting = false;
          resolve();
        };
        if (timeout >= 0) timer = setTimeout(wakeWaiter, timeout);
      });
    },

    nextEvent() {
      const event = events.shift();
      return event ? event[0] << 16 | event[2] << 8 | event[1] : -1;
    },

    beep,

    gameOver(status) {
      running = false;
      page.closeScreen();
      againButton.hidden = false;
      againButton.focus();
      velmoran.ended = true;
      velmoran.status = status;
      showStatus(status === 0 ? 'The game has ended.' : 'The game stopped: see the message above.');
    },
  };

  // ---- for the tests ----------------------------------------------------

  // What the Playwright test reads: the match state JSON, files the script
  // wrote, and when the program first waited for a key (the title screen).
  const velmoran = {
    firstWaitAt: null,
    waiting: false,
    presents: 0,
    ended: false,
    status: null,
    state() { return JSON.parse(Module.UTF8ToString(Module._velmoran_state_json())); },
    readFile(path) { return Array.from(Module.FS.readFile(path)); },
  };
  window.velmoran = velmoran;

  window.Module = {
    arguments: args,
    print: text => output(text, false),
    printErr: text => output(text, true),
    preRun: [() => { if (scriptText !== null) Module.FS.writeFile('/page-script.txt', scriptText); }],
    velmoranPage: page,
  };

  fitScreen();
})();
