#!/usr/bin/env node
// The browser build in headless Chromium, held against the native program:
//   node tests/web/browser_test.js --site build-web/web --native build/src/game/vonk [--shots DIR]
//   node tests/web/browser_test.js --probe --site build-web-probe/web
// Each check prints "ok" or "FAILED" with its reason; the exit code is 1 when any failed.
// --shots keeps the page's screenshots (1920x1080 and phone-sized) for a person to look at.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const cdp = require('./cdp');
const png = require('./png');

const kFixed = ['--now', '2026-12-23T10:00:00', '--seed', '7'];
// A fresh player's first main menu opens the day's reward; this closes it unclaimed.
const kCloseDailyReward = '2.00 click MainMenuCanvas/PopupDailyReward/Panel/BtnClose\n';
// Reference-screen positions (1920x1080): the menu's Play button sits 336 px from the right
// edge and 180 px up; the level's right arrow is the second 180 px button, 72 px in from the
// bottom-left corner.
const kPlayButton = { x: 1920 - 336, y: 1080 - 180 };
const kRightArrow = { x: 72 + 180 + 36 + 90, y: 1080 - 72 - 90 };
// A browser frame and a native one may differ by the rasterizers' antialiasing along edges.
const kChannelTolerance = 24;
const kMostPixelsOff = 0.01;

function parseArgs(argv) {
  const args = { site: null, native: null, probe: false, shots: null, only: null };
  for (let i = 0; i < argv.length; ++i) {
    const a = argv[i];
    if (a === '--probe') args.probe = true;
    else if (['--site', '--native', '--shots', '--only'].includes(a) && i + 1 < argv.length) args[a.slice(2)] = argv[++i];
    else throw new Error(`unknown argument ${a}`);
  }
  if (!args.site) throw new Error('--site DIR is needed');
  if (!args.probe && !args.native) throw new Error('--native VONK is needed (or --probe)');
  return args;
}

function pageUrl(origin, programArgs) {
  const query = new URLSearchParams();
  for (const a of programArgs) query.append('arg', a);
  return `${origin}/index.html?${query}`;
}

/// Loads the page with the program's arguments and the files it should find in place.
async function open(page, origin, programArgs, files = {}) {
  await page.send('Page.addScriptToEvaluateOnNewDocument', {
    source: `window.vonkFiles = ${JSON.stringify(files)};`,
  });
  await page.navigate(pageUrl(origin, programArgs));
}

function logOf(page) {
  return page.evaluate('window.vonkPage ? window.vonkPage.log : []');
}

async function waitForLine(page, pattern, timeoutMs) {
  const source = pattern.source.replace(/\\/g, '\\\\').replace(/'/g, "\\'");
  const expr = `window.vonkPage && window.vonkPage.log.find((l) => new RegExp('${source}').test(l))`;
  // A page that stopped (its program aborted) ends the wait at once with its reason.
  const found = await page.waitFor(`(window.vonkPage && window.vonkPage.failed) ? { failed: window.vonkPage.failed } : ${expr}`,
    timeoutMs, `a line like ${pattern}`);
  if (typeof found === 'object') throw new Error(found.failed);
  return found;
}

/// The bytes of a file in the program's file system.
async function readProgramFile(page, name) {
  const b64 = await page.evaluate(`(() => {
    const bytes = Module.FS.readFile(${JSON.stringify(name)});
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  })()`);
  return Buffer.from(b64, 'base64');
}

/// Copies the saves the browser keeps for the program's folder (its IndexedDB store, read in
/// one transaction: what a new visit would find) into a native folder; the number of files.
/// Reading the program's own files instead would show what it holds in memory, not what lasts,
/// and DevTools evaluates while the program runs, so they may be half written.
async function copyKeptSaves(page, folder, to) {
  const files = await page.evaluate(`new Promise((resolve, reject) => {
    const open = indexedDB.open(${JSON.stringify(folder)});
    open.onerror = () => reject(new Error('cannot open IndexedDB: ' + open.error));
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve({}); return; }
      const out = {};
      const request = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').openCursor();
      request.onerror = () => reject(new Error('cannot read IndexedDB: ' + request.error));
      request.onsuccess = () => {
        const cursor = request.result;
        if (!cursor) { db.close(); resolve(out); return; }
        const contents = cursor.value.contents;
        if (contents) {
          let s = '';
          for (let i = 0; i < contents.length; i += 0x8000) s += String.fromCharCode.apply(null, contents.subarray(i, i + 0x8000));
          out[cursor.key] = btoa(s);
        }
        cursor.continue();
      };
    };
  })`);
  for (const [name, b64] of Object.entries(files)) {
    const target = path.join(to, path.relative(folder, name));
    fs.mkdirSync(path.dirname(target), { recursive: true });
    fs.writeFileSync(target, Buffer.from(b64, 'base64'));
  }
  return Object.keys(files).length;
}

/// The coins a new visit finds: the kept saves read back by the native program.
async function keptCoins(page, ctx, name) {
  const folder = path.join(ctx.scratch, name);
  if ((await copyKeptSaves(page, '/data', folder)) === 0) throw new Error('the browser kept no saves');
  return coinsIn(ctx.native, folder);
}

function runNative(vonk, args) {
  const run = childProcess.spawnSync(vonk, args, { encoding: 'utf8', maxBuffer: 64 * 1024 * 1024 });
  if (run.error) throw run.error;
  return { code: run.status, out: run.stdout.split('\n'), err: run.stderr };
}

function stateLine(lines) {
  return lines.find((l) => /^state [0-9a-f]{16}$/.test(l));
}

function coinsIn(vonk, dataDir) {
  const dump = runNative(vonk, ['prefs', 'dump', '--data-dir', dataDir]);
  if (dump.code !== 0) throw new Error(`prefs dump failed: ${dump.err}`);
  const player = JSON.parse(dump.out.join('\n')).PlayerData;
  const record = typeof player === 'string' ? JSON.parse(player) : player || {};
  return record.coin;
}

function heroXs(lines) {
  return lines.filter((l) => l.startsWith('hero ')).map((l) => Number(l.split(' ')[2]));
}

// Each check: a name and a body that throws with the reason when it fails.
function gameChecks(ctx) {
  const scratch = ctx.scratch;
  return [
    {
      name: 'the main menu draws as the native program draws it',
      async run(page) {
        const replay = kCloseDailyReward + '4.00 release jump\n';  // holds the run to 4 s
        const nativeReplay = path.join(scratch, 'menu.replay');
        fs.writeFileSync(nativeReplay, replay);
        const nativeShot = path.join(scratch, 'menu-native.png');
        const native = runNative(ctx.native, ['--headless', ...kFixed, '--resolution', '1920x1080', '--replay', nativeReplay,
          '--screenshot', nativeShot, '--data-dir', path.join(scratch, 'menu-data')]);
        if (native.code !== 0) throw new Error(`native run failed: ${native.err}`);
        await open(page, ctx.origin, [...kFixed, '--trace', '--resolution', '1920x1080', '--replay', '/tmp/menu.replay',
          '--screenshot', '/tmp/menu.png', '--data-dir', '/tmp/menu-data'], { '/tmp/menu.replay': replay });
        await waitForLine(page, /^state [0-9a-f]{16}$/, 60000);
        const web = png.decode(await readProgramFile(page, '/tmp/menu.png'));
        const diff = png.compare(web, png.decode(fs.readFileSync(nativeShot)), kChannelTolerance);
        ctx.note(`menu frame: ${(diff.offShare * 100).toFixed(2)} % of pixels off by more than ${kChannelTolerance}, mean difference ${diff.meanDiff.toFixed(2)}`);
        if (ctx.shots) {
          fs.copyFileSync(nativeShot, path.join(ctx.shots, 'menu-native.png'));
          fs.writeFileSync(path.join(ctx.shots, 'menu-web-frame.png'), await readProgramFile(page, '/tmp/menu.png'));
        }
        if (diff.offShare > kMostPixelsOff) throw new Error('the browser frame differs from the native one');
      },
    },
    {
      name: 'a click on Play starts level 1',
      async run(page) {
        // --seconds: the run outlasts its replay, which would otherwise end it 10 s after the
        // close, before the click when the page runs the menu's frames fast.
        await open(page, ctx.origin, [...kFixed, '--trace', '--verbose', '--data-dir', '/tmp/play-data', '--replay', '/tmp/close.replay',
          '--seconds', '600'],
          { '/tmp/close.replay': kCloseDailyReward });
        await waitForLine(page, /main menu interactive/, 30000);
        // The sound device opens once the first screen is up, not while the start-up draws it.
        const sound = await waitForLine(page, /^debug: audio through |no sound device/, 10000);
        const lines = await logOf(page);
        if (lines.indexOf(sound) < lines.indexOf('scene Main Menu')) throw new Error(`"${sound}" before the main menu`);
        await new Promise((r) => setTimeout(r, 3000));  // past the replay's close of the day's reward
        if ((await logOf(page)).includes('scene Game Play')) throw new Error('the level started before the click');
        if (ctx.shots) fs.writeFileSync(path.join(ctx.shots, 'menu-web-page-1920x1080.png'), await page.screenshot());
        await page.click(kPlayButton.x, kPlayButton.y);
        await waitForLine(page, /^scene Game Play$/, 15000);
        await waitForLine(page, /^analytics LevelStart CurrentLevel=0\b/, 15000);
      },
    },
    {
      name: 'level 1 replayed ends in the native state',
      async run(page) {
        const args = [...kFixed, '--trace', '--level', '1', '--replay'];
        const native = runNative(ctx.native, ['--headless', ...args, path.join(ctx.assets, 'levels/level01.replay'),
          '--data-dir', path.join(scratch, 'level1-data')]);
        const expected = stateLine(native.out);
        if (!expected) throw new Error(`native run printed no state: ${native.err}`);
        await open(page, ctx.origin, [...args, '/assets/levels/level01.replay', '--data-dir', '/tmp/level1-data']);
        const got = await waitForLine(page, /^state [0-9a-f]{16}$/, 120000);
        if (got !== expected) throw new Error(`browser ${got}, native ${expected}`);
      },
    },
    {
      name: 'coins banked in the browser are there after a reload',
      async run(page, viewport, browser) {
        const args = [...kFixed, '--trace', '--level', '1', '--replay'];
        const native = path.join(scratch, 'bank-native');
        runNative(ctx.native, ['--headless', ...args, path.join(ctx.assets, 'levels/level01.replay'), '--data-dir', native]);
        const banked = coinsIn(ctx.native, native);
        if (!(banked > 0)) throw new Error(`natively level 1 banked no coins (coin = ${banked})`);
        // Level 1 played to its end into the saves the page keeps in IndexedDB, and the page
        // reloaded as soon as the run is over (the program still shutting down). The reloaded
        // run passes the main menu before it starts the level again.
        await open(page, ctx.origin, [...args, '/assets/levels/level01.replay']);
        await waitForLine(page, /^state [0-9a-f]{16}$/, 120000);
        await page.evaluate('window.vonkLeft = true');
        await page.reload();
        await page.waitFor('!window.vonkLeft && window.vonkPage', 30000, 'the reloaded page');
        await waitForLine(page, /^scene Main Menu$/, 30000);
        const kept = await keptCoins(page, ctx, 'after-reload');
        if (kept !== banked) throw new Error(`${banked} coins banked, ${kept} kept over the reload`);
        ctx.note(`coins kept over the reload: ${kept}`);
      },
    },
    {
      name: 'a save made just before the tab is closed is kept',
      async run(page, viewport, browser) {
        // The day's reward claimed as the run's last act: the page is closed at once, while the
        // program shuts down and before it returns to the browser.
        const replay = '1.00 click MainMenuCanvas/PopupDailyReward/Panel/BtnClaim\n';
        const nativeReplay = path.join(scratch, 'claim.replay');
        fs.writeFileSync(nativeReplay, replay);
        const native = path.join(scratch, 'claim-native');
        runNative(ctx.native, ['--headless', ...kFixed, '--replay', nativeReplay, '--data-dir', native]);
        const claimed = coinsIn(ctx.native, native);
        if (!(claimed > 0)) throw new Error(`natively the claim gave no coins (coin = ${claimed})`);
        await open(page, ctx.origin, [...kFixed, '--trace', '--replay', '/tmp/claim.replay'], { '/tmp/claim.replay': replay });
        await waitForLine(page, /^state [0-9a-f]{16}$/, 60000);
        await page.close();
        const next = await browser.newPage();
        await open(next, ctx.origin, [...kFixed, '--trace']);
        await waitForLine(next, /^scene Main Menu$/, 30000);
        const kept = await keptCoins(next, ctx, 'after-close');
        if (kept !== claimed) throw new Error(`${claimed} coins after the claim, ${kept} kept when the tab closed`);
        ctx.note(`coins kept when the tab closed: ${kept}`);
      },
    },
    {
      name: 'a touch on the right arrow moves the hero',
      async run(page) {
        await open(page, ctx.origin, [...kFixed, '--trace', '--trace-hero', '0.25', '--level', '1', '--data-dir', '/tmp/touch-data']);
        await waitForLine(page, /^scene Game Play$/, 30000);
        await new Promise((r) => setTimeout(r, 1500));  // the hero lands
        const still = heroXs(await logOf(page));
        await page.touch(kRightArrow.x, kRightArrow.y, 1500);
        await new Promise((r) => setTimeout(r, 500));
        const moved = heroXs(await logOf(page));
        if (still.length === 0 || moved.length <= still.length) throw new Error('no hero positions traced');
        const gained = moved[moved.length - 1] - still[still.length - 1];
        ctx.note(`hero moved ${gained.toFixed(2)} units right under the touch`);
        if (!(gained > 1)) throw new Error(`the hero moved ${gained} units`);
      },
    },
    {
      name: 'the page fills phone-sized screens',
      viewports: [{ width: 844, height: 390 }, { width: 390, height: 844 }],
      async run(page, viewport) {
        await open(page, ctx.origin, [...kFixed, '--trace', '--verbose', '--data-dir', '/tmp/phone-data']);
        await waitForLine(page, /first frame on screen/, 30000);
        await waitForLine(page, /^scene Main Menu$/, 30000);
        await new Promise((r) => setTimeout(r, 2000));  // the day's reward popup zooms in
        const box = await page.evaluate(`(() => { const r = document.getElementById('canvas').getBoundingClientRect();
          return [r.width, r.height]; })()`);
        if (box[0] !== viewport.width || box[1] !== viewport.height) throw new Error(`canvas is ${box[0]}x${box[1]}`);
        const drawn = await page.evaluate('[Module.canvas.width, Module.canvas.height]');
        if (drawn[0] !== viewport.width || drawn[1] !== viewport.height) throw new Error(`the game draws ${drawn[0]}x${drawn[1]}`);
        if (ctx.shots) fs.writeFileSync(path.join(ctx.shots, `menu-web-page-${viewport.width}x${viewport.height}.png`), await page.screenshot());
      },
    },
  ];
}

function probeChecks(ctx) {
  return [
    {
      name: 'every WebAssembly library answers and frames run',
      async run(page) {
        await open(page, ctx.origin, ['--greeting', 'probe']);
        const verdict = await waitForLine(page, /^probe (ok|FAILED)$/, 30000);
        await waitForLine(page, /^probe: frames running$/, 10000);
        if (verdict !== 'probe ok') throw new Error((await logOf(page)).filter((l) => l.includes('FAILED')).join('; '));
        const shot = png.decode(await page.screenshot());
        const centre = (shot.height / 2 * shot.width + shot.width / 2) * 4;
        const rgb = [...shot.data.subarray(centre, centre + 3)];
        if (Math.abs(rgb[0] - 40) > 4 || Math.abs(rgb[1] - 120) > 4 || Math.abs(rgb[2] - 200) > 4) {
          throw new Error(`the canvas shows ${rgb}, not the probe's blue`);
        }
        await page.touch(100, 100, 100);
        await waitForLine(page, /^probe: pointer down$/, 5000);
      },
    },
  ];
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vonk-web-test-'));
  if (args.shots) fs.mkdirSync(args.shots, { recursive: true });
  const { server, origin } = await cdp.serve(args.site);
  const ctx = {
    origin, scratch, shots: args.shots, native: args.native && path.resolve(args.native),
    assets: path.resolve(__dirname, '../../assets'),
    note: (text) => console.log(`  ${text}`),
  };
  const checks = (args.probe ? probeChecks : gameChecks)(ctx).filter((c) => !args.only || c.name.includes(args.only));
  let failed = 0;
  try {
    for (const check of checks) {
      for (const viewport of check.viewports || [{ width: 1920, height: 1080 }]) {
        const label = check.viewports ? `${check.name} (${viewport.width}x${viewport.height})` : check.name;
        // A browser of its own per check: nothing one leaves behind reaches the next.
        const browser = await cdp.launch(viewport);
        const page = await browser.newPage();
        const started = Date.now();
        try {
          await check.run(page, viewport, browser);
          console.log(`ok      ${label} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
        } catch (e) {
          ++failed;
          console.log(`FAILED  ${label}: ${e.message}`);
          const lines = (await logOf(page).catch(() => [])).slice(-15).concat(page.console.filter((l) => l.startsWith('exception')).slice(-3));
          for (const l of lines) console.log(`        | ${l}`);
        } finally {
          await browser.close();
        }
      }
    }
  } finally {
    server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  console.log(failed ? `${failed} browser check(s) FAILED` : 'browser checks passed');
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(`browser_test: ${e.message}`);
  process.exit(2);
});
