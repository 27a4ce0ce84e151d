// The gallery that `moldrake-cli gallery` writes, in Debian's chromium (headless, software WebGL)
// or firefox-esr, opened from file:// without any flag that loosens file access. Used by scripts/interop-browser.
//
//   node interop-browser.js check GALLERY SHOTS   every thumbnail shows; every model opens and is
//                                                 drawn where its thumbnail shows it; the hidden
//                                                 DUMMY plane is not drawn; the search box works;
//                                                 no console error; no request outside GALLERY.
//                                                 Screenshots go to SHOTS. Exit status 1 on any
//                                                 failure.
//   node interop-browser.js first-thumbnails GALLERY
//                                                 how long a big gallery takes to show its first
//                                                 thumbnails (printed, not judged)
//
// Environment: CHROMIUM (default /usr/bin/chromium); FIREFOX=/usr/bin/firefox-esr runs Firefox
// instead (headless, it needs an X display for WebGL: scripts/interop-browser runs it under Xvfb).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { pathToFileURL } = require('url');
const puppeteer = require('puppeteer-core');
const { PNG } = require('pngjs');

const CHROMIUM_ARGS = [
  '--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
];
const LOAD_TIMEOUT_MS = 60000;

let failures = 0, passes = 0;
function check(ok, what) {
  if (ok) ++passes; else ++failures;
  console.log(`${ok ? 'ok    ' : 'FAILED'} ${what}`);
}

// Chromium, or with FIREFOX set (the path of Debian's firefox-esr) Firefox through WebDriver BiDi.
async function launch() {
  const firefox = process.env.FIREFOX;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), firefox ? 'moldrake-firefox-' : 'moldrake-chromium-'));
  const browser = await puppeteer.launch({
    browser: firefox ? 'firefox' : 'chrome',
    executablePath: firefox || process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: firefox ? [] : CHROMIUM_ARGS,
    // Headless Firefox on a machine without a GPU blocks WebGL; Mesa's software renderer serves.
    extraPrefsFirefox: { 'webgl.force-enabled': true },
    defaultViewport: { width: 1200, height: 800 },
  });
  return { browser, profile };
}

async function close({ browser, profile }) {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}

// A screenshot or a PNG file as RGBA pixels.
function decode(buffer) {
  const png = PNG.sync.read(Buffer.from(buffer));
  return { width: png.width, height: png.height, data: png.data };
}

// Pixels that are not the page's white background (the thumbnails are drawn on white too).
function isModel(data, i) {
  return data[i + 3] > 0 && (data[i] < 235 || data[i + 1] < 235 || data[i + 2] < 235);
}

// The picture in a square of `n` x `n` cells (the centred square of a wider picture), each cell
// true when most of its pixels show the model.
function coverGrid(picture, n) {
  const side = Math.min(picture.width, picture.height);
  const x0 = Math.floor((picture.width - side) / 2), y0 = Math.floor((picture.height - side) / 2);
  const cells = [];
  for (let cy = 0; cy < n; ++cy)
    for (let cx = 0; cx < n; ++cx) {
      let model = 0, all = 0;
      for (let y = Math.floor(cy * side / n); y < Math.floor((cy + 1) * side / n); ++y)
        for (let x = Math.floor(cx * side / n); x < Math.floor((cx + 1) * side / n); ++x) {
          model += isModel(picture.data, ((y0 + y) * picture.width + x0 + x) * 4);
          ++all;
        }
      cells.push(model * 2 > all);
    }
  return cells;
}

// Pixels of the DUMMY material's pink (the demo ship's collision plane) as lit by any viewer:
// red and blue well above green.
function pinkPixels(picture) {
  let n = 0;
  for (let i = 0; i < picture.data.length; i += 4) {
    const r = picture.data[i], g = picture.data[i + 1], b = picture.data[i + 2];
    if (r > 120 && r - g > 50 && b - g > 25) ++n;
  }
  return n;
}

async function frames(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// Waits for the open viewer's `load` event (or its `loaded` state when that came first), then
// two frames. Rejects on its `error` event.
async function waitForModel(page) {
  await page.evaluate((timeout) => new Promise((resolve, reject) => {
    const viewer = document.querySelector('#stage model-viewer');
    if (!viewer) return reject(new Error('no viewer opened'));
    const timer = setTimeout(() => reject(new Error('no load event in ' + timeout + ' ms')), timeout);
    const done = () => { clearTimeout(timer); resolve(); };
    viewer.addEventListener('load', done, { once: true });
    viewer.addEventListener('error', (e) => { clearTimeout(timer); reject(new Error('viewer error: ' + JSON.stringify(e.detail))); }, { once: true });
    if (viewer.loaded) done();
  }), LOAD_TIMEOUT_MS);
  await frames(page);
}

async function checkGallery(gallery, shots) {
  fs.mkdirSync(shots, { recursive: true });
  const root = pathToFileURL(path.resolve(gallery)).href + '/';
  const outside = [], consoleErrors = [];
  const started = Date.now();
  const session = await launch();
  try {
    const page = await session.browser.newPage();
    page.on('request', (r) => {
      const url = r.url();
      if (!(url.startsWith(root) || url.startsWith('data:') || url.startsWith('blob:'))) outside.push(url);
    });
    page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(m.text()); });
    page.on('pageerror', (e) => consoleErrors.push(String(e)));
    await page.goto(root + 'index.html', { waitUntil: 'load' });

    // Every thumbnail shows (each scrolled into view, as they load lazily).
    const thumbs = await page.evaluate(async () => {
      const out = [];
      for (const img of document.querySelectorAll('#grid img')) {
        img.scrollIntoView();
        if (!img.complete) await new Promise((r) => { img.addEventListener('load', r); img.addEventListener('error', r); });
        out.push({ src: img.getAttribute('src'), shown: img.complete && img.naturalWidth > 0 });
      }
      window.scrollTo(0, 0);
      return out;
    });
    const models = fs.readdirSync(path.join(gallery, 'models')).filter((f) => f.endsWith('.glb')).length;
    check(thumbs.length === models && models > 0, `the grid has a card for each of the ${models} models`);
    for (const t of thumbs) check(t.shown, `thumbnail ${t.src} shows`);

    // The search box filters by name and by material.
    const visibleFor = async (text) => {
      await page.$eval('#search', (input, value) => {
        input.value = value;
        input.dispatchEvent(new Event('input'));
      }, text);
      return page.$$eval('#grid .card', (cards) => cards.filter((c) => !c.hidden).map((c) => c.dataset.name));
    };
    const byMaterial = await visibleFor('dummy');
    check(byMaterial.length === 1 && /SHIP/.test(byMaterial[0]), `search "dummy" shows the ship only (${byMaterial})`);
    const byName = await visibleFor('TOWER');
    check(byName.length === 1 && /TOWER/.test(byName[0]), `search "TOWER" shows the tower only (${byName})`);
    check((await visibleFor('')).length === models, 'an empty search shows every model');
    await frames(page);
    await page.screenshot({ path: path.join(shots, 'gallery-grid.png') });

    // Each model opens in the viewer and is drawn where its thumbnail shows it.
    const cards = await page.$$eval('#grid .card', (cs) => cs.map((c) => ({ file: c.dataset.file, name: c.dataset.name })));
    for (const card of cards) {
      const t0 = Date.now();
      await page.click(`#grid .card[data-file="${card.file}"]`);
      try {
        await waitForModel(page);
      } catch (e) {
        check(false, `${card.name} opens in the viewer: ${e.message}`);
        await page.keyboard.press('Escape');
        continue;
      }
      await page.screenshot({ path: path.join(shots, `gallery-viewer-${card.file}.png`) });
      const viewer = await page.$('#stage model-viewer');
      const shot = await viewer.screenshot({ path: path.join(shots, `viewer-${card.file}.png`) });
      const drawn = decode(shot);
      const thumb = decode(fs.readFileSync(path.join(gallery, 'models', card.file + '.png')));
      const n = 16, seen = coverGrid(drawn, n), expected = coverGrid(thumb, n);
      let both = 0, wanted = 0, drawnCells = 0;
      for (let i = 0; i < n * n; ++i) {
        wanted += expected[i];
        drawnCells += seen[i];
        both += expected[i] && seen[i];
      }
      const share = wanted ? both / wanted : 0;
      check(drawnCells > 0 && share >= 0.5,
        `${card.name} is drawn in ${Date.now() - t0} ms: ${Math.round(share * 100)}% of the cells its thumbnail ` +
        `shows are drawn (${both} of ${wanted}; ${drawnCells} drawn in all)`);

      const hidden = await page.evaluate(() => {
        const viewer = document.querySelector('#stage model-viewer');
        return viewer.model ? viewer.model.materials.map((m) => m.name).filter((m) => /^(DUMMY|AIRLOCKDOOR)/i.test(m)) : [];
      });
      if (hidden.includes('DUMMY')) {
        const pink = pinkPixels(drawn);
        check(pink < 20, `${card.name}: the hidden DUMMY plane is not drawn (${pink} pink pixels)`);
        // The same check sees the plane once its material is made opaque: it is not blind.
        await page.evaluate(() => {
          const material = document.querySelector('#stage model-viewer').model.getMaterialByName('DUMMY');
          const colour = material.pbrMetallicRoughness.baseColorFactor;
          material.pbrMetallicRoughness.setBaseColorFactor([colour[0], colour[1], colour[2], 1]);
          material.setAlphaMode('OPAQUE');
        });
        await frames(page);
        const shown = pinkPixels(decode(await viewer.screenshot({ path: path.join(shots, `viewer-${card.file}-dummy-opaque.png`) })));
        check(shown > 20 * pink + 500, `${card.name}: made opaque, the DUMMY plane is seen (${shown} pink pixels)`);
      }
      await page.keyboard.press('Escape');
      check(await page.$('#stage model-viewer') === null, `${card.name}: Escape closes the viewer`);
    }
    check(consoleErrors.length === 0, `no console error${consoleErrors.length ? ': ' + consoleErrors.join(' | ') : ''}`);
    check(outside.length === 0, `no request outside ${gallery}${outside.length ? ': ' + outside.join(' ') : ''}`);
  } finally {
    await close(session);
  }
  console.log(`browser check took ${((Date.now() - started) / 1000).toFixed(1)} s`);
  console.log(`${passes} passed, ${failures} failed`);
  return failures === 0;
}

// From the start of the navigation to the frame in which every thumbnail in view has loaded, for
// a few loads without the browser's cache; printed with their median.
async function firstThumbnails(gallery) {
  const root = pathToFileURL(path.resolve(gallery)).href + '/';
  const session = await launch();
  const times = [];
  try {
    const page = await session.browser.newPage();
    await page.setCacheEnabled(false);
    for (let run = 0; run < 5; ++run) {
      await page.goto('about:blank');
      await page.goto(root + 'index.html', { waitUntil: 'domcontentloaded' });
      const t = await page.evaluate(() => new Promise((resolve) => {
        function look() {
          const all = [...document.querySelectorAll('#grid img')];
          const inView = all.filter((img) => {
            const r = img.getBoundingClientRect();
            return r.top < innerHeight && r.bottom > 0;
          });
          if (inView.length && inView.every((img) => img.complete && img.naturalWidth > 0)) {
            resolve({
              ms: performance.now(), inView: inView.length, cards: all.length,
              loaded: all.filter((img) => img.complete && img.naturalWidth > 0).length,
            });
          } else {
            requestAnimationFrame(look);
          }
        }
        look();
      }));
      times.push(t.ms);
      if (run === 0) console.log(`${t.cards} cards; the ${t.inView} thumbnails in view shown, ${t.loaded} loaded in all`);
    }
  } finally {
    await close(session);
  }
  const sorted = [...times].sort((a, b) => a - b);
  console.log(`first thumbnails shown after ${times.map((t) => t.toFixed(0)).join(', ')} ms ` +
    `(median ${sorted[Math.floor(sorted.length / 2)].toFixed(0)} ms, target < 1000 ms)`);
  return true;
}

(async () => {
  const [mode, gallery, shots] = process.argv.slice(2);
  let ok;
  if (mode === 'check' && gallery && shots) ok = await checkGallery(gallery, shots);
  else if (mode === 'first-thumbnails' && gallery) ok = await firstThumbnails(gallery);
  else {
    console.error('usage: node interop-browser.js check GALLERY SHOTS | first-thumbnails GALLERY');
    process.exit(2);
  }
  process.exit(ok ? 0 : 1);
})().catch((e) => { console.error(e); process.exit(1); });
