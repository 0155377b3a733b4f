#!/usr/bin/env node
// Writes the list of functions the program may be suspended in (web/asyncify_waits.txt):
//   node tests/web/asyncify_waits.js --site DIR [--out web/asyncify_waits.txt] [--jobs 3]
//     [--only REGEX --merge]   (only the runs whose names match, added to the list as it is)
//     [--native build/src/game/vonk]   (where the runs that tap find their buttons)
// DIR must hold a build that instruments every function and keeps their names
// (make web-waits builds it). Each of a set of runs (the menus and their popups, every level's
// replay, its end screens) is played in headless Chromium; at every call that may suspend the
// program (the next frame, the decode of art) the page records the call stack. The functions
// on those stacks, and only those, are the ones the shipped build instruments.
// A replay's clicks reach a button from within the frame; a player's taps come with the
// browser's events, read before the frame, through other functions: the runs with `taps`
// press the buttons as a player does (their places read from the native program's
// --dump-ui in the same state).
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const cdp = require('./cdp');

const kFixed = ['--now', '2026-12-23T10:00:00', '--seed', '7'];
const kMenuUp = 'wait scene Main Menu\n0.50 click MainMenuCanvas/PopupDailyReward/Panel/BtnClose\n';
// A touch on the screen brings the on-screen controls up.
const kByTouch = '0.50 press right on touch\n0.60 release right on touch\n';

function parseArgs(argv) {
  const args = { site: null, out: path.join(__dirname, '..', '..', 'web', 'asyncify_waits.txt'), jobs: 3, only: null,
    merge: false, native: path.join(__dirname, '..', '..', 'build', 'src', 'game', 'vonk') };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--site') args.site = argv[++i];
    else if (argv[i] === '--native') args.native = argv[++i];
    else if (argv[i] === '--out') args.out = argv[++i];
    else if (argv[i] === '--jobs') args.jobs = Number(argv[++i]);
    else if (argv[i] === '--only') args.only = new RegExp(argv[++i]);
    else if (argv[i] === '--merge') args.merge = true;
    else throw new Error(`unknown argument ${argv[i]}`);
  }
  if (!args.site || !(args.jobs > 0)) throw new Error('usage: asyncify_waits.js --site DIR [--out FILE] [--jobs N]');
  return args;
}

function levelMoves(n) {
  const file = path.join(__dirname, '..', '..', 'assets', 'levels', `level${String(n).padStart(2, '0')}.replay`);
  return fs.readFileSync(file, 'utf8');
}

/// Level n's moves, then clicks on the popups that follow its end ([seconds after the last
/// move, object path]).
function levelThen(n, clicks) {
  const moves = levelMoves(n);
  const times = moves.split('\n').filter((l) => /^[0-9.]+ /.test(l)).map((l) => Number(l.split(' ')[0]));
  const last = Math.max(0, ...times);
  return moves + clicks.map(([after, button]) => `${(last + after).toFixed(2)} click ${button}\n`).join('');
}

const kTapEverySeconds = 2;

/// Where a player taps each of the run's buttons, in CSS pixels of the 1920x1080 page: the
/// centre of the button as the native program lays it out once the taps before it are done.
function tapPlaces(native, run) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vonk-waits-'));
  try {
    return run.taps.map((button, k) => {
      const replay = path.join(scratch, 'taps.replay');
      fs.writeFileSync(replay, `wait scene ${run.tapsIn}\n` +
        run.taps.slice(0, k).map((b, j) => `${(1 + j * kTapEverySeconds).toFixed(2)} click ${b}\n`).join('') +
        `${(1 + k * kTapEverySeconds).toFixed(2)} release jump\n`);
      const dump = path.join(scratch, 'ui.json');
      const result = childProcess.spawnSync(native, ['--headless', ...kFixed, ...(run.args.filter((a, i, all) =>
        a === '--level' || all[i - 1] === '--level')), '--resolution', '1920x1080', '--replay', replay,
      '--dump-ui', dump, '--data-dir', path.join(scratch, `data${k}`)], { encoding: 'utf8' });
      if (result.error) throw new Error(`${native}: ${result.error.message} (make build, or --native)`);
      if (result.status !== 0) throw new Error(`${run.name}: the native run for ${button} failed: ${result.stderr}`);
      const widget = JSON.parse(fs.readFileSync(dump, 'utf8')).widgets.find((w) => w.path === button);
      if (!widget) throw new Error(`${run.name}: the native program shows no ${button} after the taps before it`);
      return { button, x: widget.x + widget.width / 2, y: widget.y + widget.height / 2 };
    });
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

/// Each run: its arguments, its replay, how long it goes on and the window's shape.
function runs() {
  const menu = (name, replay) => ({ name, args: ['--seconds', '8'], replay: kMenuUp + replay });
  const list = [
    { name: 'first visit: the day\'s reward claimed', args: ['--seconds', '6'],
      replay: 'wait scene Main Menu\n1.00 click MainMenuCanvas/PopupDailyReward/Panel/BtnClaim\n' },
    menu('level selection', '1.50 click MainMenuCanvas/BtnSelectLevels\n3.00 click MainMenuCanvas/PopupSelectLevel/Panel/BtnClose\n'),
    menu('wardrobe', '1.50 click MainMenuCanvas/BtnSkin\n2.50 click MainMenuCanvas/PopupSkin/Panel/Tabs/TglCoin\n' +
      '3.50 click MainMenuCanvas/PopupSkin/Panel/Tabs/TglVideo\n4.50 click MainMenuCanvas/PopupSkin/Panel/Tabs/TglWeapon\n'),
    menu('fortune wheel', '1.50 click MainMenuCanvas/BtnSpin\n2.50 click MainMenuCanvas/PopupSpinWheel/Panel/BtnSpin\n'),
    menu('gifts', '1.50 click MainMenuCanvas/BtnGift\n'),
    menu('settings', '1.50 click MainMenuCanvas/BtnSetting\n'),
    { name: 'pause', args: ['--seconds', '5', '--level', '1'],
      replay: 'wait scene Game Play\n' + kByTouch + '1.00 click GamePlayCanvas/BtnPause\n' },
    { name: 'game over', args: ['--seconds', '12', '--level', '2'], replay: 'wait scene Game Play\n0.50 press right\n' },
    { name: 'upright main menu', args: ['--seconds', '5', '--resolution', '390x844'], replay: 'wait scene Main Menu\n' },
    // The wheel's prize (seed 6: two hearts) doubled by a video.
    { name: 'wheel prize', args: ['--seconds', '12', '--seed', '6'], replay: kMenuUp +
      '2.00 click MainMenuCanvas/BtnSpin\n3.00 click MainMenuCanvas/PopupSpinWheel/Panel/BtnSpin\n' +
      '8.50 click MainMenuCanvas/PopupCongratulation/Panel/NoBoxReward/BtnX2Reward\n' },
    menu('gift videos and the heart offer', '1.50 click MainMenuCanvas/BtnGift\n' +
      '2.50 click MainMenuCanvas/PopupGift/Panel/Cards/GiftItem2/BtnWatchAds\n' +
      '3.50 click MainMenuCanvas/PopupGift/Panel/Cards/GiftItem1/BtnWatchAds\n' +
      '4.50 click MainMenuCanvas/PopupGift/Panel/Cards/GiftItem2/BtnUnLock\n' +
      '6.00 click MainMenuCanvas/PopupGift/Panel/BtnClose\n6.50 click MainMenuCanvas/BtnAdsHeart\n'),
    menu('wardrobe cells', '1.50 click MainMenuCanvas/BtnSkin\n2.50 click MainMenuCanvas/PopupSkin/Panel/Tabs/TglCoin\n' +
      '3.00 click MainMenuCanvas/PopupSkin/Panel/Grid/Content/Row0/Cell1\n' +
      '4.00 click MainMenuCanvas/PopupSkin/Panel/Tabs/TglWeapon\n4.50 click MainMenuCanvas/PopupSkin/Panel/Grid/Content/Row0/Cell1\n' +
      '5.00 click MainMenuCanvas/PopupSkin/Panel/Info/Weapon/BtnTry\n5.50 click MainMenuCanvas/PopupSkin/Panel/Info/Weapon/BtnSelect\n6.50 click MainMenuCanvas/PopupSkin/Panel/BtnClose\n'),
    menu('a level from level selection', '1.50 click MainMenuCanvas/BtnSelectLevels\n' +
      '2.50 click MainMenuCanvas/PopupSelectLevel/Panel/BtnNextPage\n' +
      '3.50 click MainMenuCanvas/PopupSelectLevel/Panel/ListLevels/Content/LevelTab1/BtnLevel1\n'),
    // Died, revived by a video, then paused, replayed and sent home.
    { name: 'revive, replay, home', args: ['--seconds', '22', '--level', '2'], replay: 'wait scene Game Play\n0.50 press right\n' +
      '9.00 click GamePlayCanvas/PopupContinue/Panel/BtnRevive\n9.50 release right\n' +
      '12.00 click GamePlayCanvas/BtnPause\n13.00 click GamePlayCanvas/PopupPause/Panel/BtnReplay\n' +
      '17.00 click GamePlayCanvas/BtnPause\n18.00 click GamePlayCanvas/PopupPause/Panel/BtnHome\n' },
    // Three skips unlock level 4: the next main menu asks for a rating.
    { name: 'skips and the rating', args: ['--seconds', '30', '--level', '1'], replay: 'wait scene Game Play\n' +
      [1, 7, 13].map((t) => `${t} click GamePlayCanvas/BtnPause\n${t + 1} click GamePlayCanvas/PopupPause/Panel/BtnSkip\n`).join('') +
      '19 click GamePlayCanvas/BtnPause\n20 click GamePlayCanvas/PopupPause/Panel/BtnHome\n' +
      'wait scene Main Menu\n3.00 click MainMenuCanvas/PopupRating/Panel/BtnLater\n' },
    { name: 'level 2 chests', args: ['--seconds', '50', '--level', '2'], replay: levelThen(2,
      [[5, 'GamePlayCanvas/PopupLotery/Panel/Slot1/BtnOpen'], [5.5, 'GamePlayCanvas/PopupLotery/Panel/Slot3/BtnOpen'],
        [6.5, 'GamePlayCanvas/PopupLotery/Panel/Slot2/BtnOpen'], [8, 'GamePlayCanvas/PopupLotery/Panel/BtnBack']]) },
    { name: 'level 3 rescued skin', args: ['--seconds', '60', '--level', '3'], replay: levelThen(3,
      [3, 6, 9, 12].map((t) => [t, 'GamePlayCanvas/PopupSkinReward/Panel/BtnClaim'])) },
  ];
  // A player's taps, kTapEverySeconds apart from a second after the scene shows.
  const taps = (name, tapsIn, seconds, buttons, args = []) => ({ name, tapsIn, taps: buttons,
    args: ['--seconds', String(seconds), ...args] });
  const skins = 'MainMenuCanvas/PopupSkin/Panel/';
  const close = 'MainMenuCanvas/PopupDailyReward/Panel/BtnClose';
  list.push(
    taps('tapped wardrobe', 'Main Menu', 24, [close, 'MainMenuCanvas/BtnSkin', skins + 'Tabs/TglCoin',
      skins + 'Grid/Content/Row0/Cell1', skins + 'Tabs/TglWeapon', skins + 'Grid/Content/Row0/Cell1',
      skins + 'Tabs/TglRescue', skins + 'BtnClose']),
    taps('tapped menu popups', 'Main Menu', 26, [close, 'MainMenuCanvas/BtnSelectLevels',
      'MainMenuCanvas/PopupSelectLevel/Panel/BtnNextPage', 'MainMenuCanvas/PopupSelectLevel/Panel/BtnClose',
      'MainMenuCanvas/BtnSpin', 'MainMenuCanvas/PopupSpinWheel/Panel/BtnClose', 'MainMenuCanvas/BtnGift',
      'MainMenuCanvas/PopupGift/Panel/BtnClose', 'MainMenuCanvas/BtnSetting', 'MainMenuCanvas/PopupSetting/Panel/BtnClose',
      'MainMenuCanvas/BtnDailyReward']),
    taps('tapped pause', 'Game Play', 12, ['GamePlayCanvas/BtnPause', 'GamePlayCanvas/PopupPause/Panel/TglMusic',
      'GamePlayCanvas/PopupPause/Panel/BtnReplay'], ['--level', '1']));
  for (let n = 1; n <= 12; ++n) {
    list.push({ name: `level ${n}`, args: ['--level', String(n)], replay: levelMoves(n) });
  }
  return list;
}

/// A function's line in the list: its name with any parameters ("f(*)*", a wildcard the
/// instrumenting pass matches), so that a function whose parameters change stays listed. The
/// runtime's trampolines for calls that may throw are named by their signature: any of them
/// may lie beneath a wait, so all are listed.
function listed(name) {
  const trampoline = /^(dynCall_|legalstub\$dynCall_|legalfunc\$invoke_)/.exec(name);
  if (trampoline) return trampoline[1] + '*';
  const hidden = name.replace(/\(anonymous namespace\)/g, '\u0000');
  const open = hidden.indexOf('(');
  if (open < 0) return name;
  // The pass refuses a line whose brackets do not pair: a cut template argument list is closed.
  const stem = hidden.slice(0, open);
  const unclosed = (stem.match(/</g) || []).length - (stem.match(/>/g) || []).length;
  return (stem + '(*)*' + '>*'.repeat(Math.max(0, unclosed))).replace(/\u0000/g, '(anonymous namespace)');
}

/// The function names of a wasm module, by index (its "name" section).
function functionNames(wasm) {
  let at = 8;
  const u32 = () => {
    let value = 0, shift = 0, byte;
    do {
      byte = wasm[at++];
      value += (byte & 0x7f) * 2 ** shift;
      shift += 7;
    } while (byte & 0x80);
    return value;
  };
  const names = new Map();
  while (at < wasm.length) {
    const id = wasm[at++];
    const size = u32();
    const end = at + size;
    if (id === 0) {
      const nameLength = u32();
      const name = wasm.toString('utf8', at, at + nameLength);
      at += nameLength;
      while (name === 'name' && at < end) {
        const sub = wasm[at++];
        const subSize = u32();
        const subEnd = at + subSize;
        if (sub === 1) {
          for (let count = u32(); count > 0; --count) {
            const index = u32();
            const length = u32();
            names.set(index, wasm.toString('utf8', at, at + length));
            at += length;
          }
        }
        at = subEnd;
      }
    }
    at = end;
  }
  if (names.size === 0) throw new Error('the site\'s vonk.wasm keeps no function names: build it with make web-waits');
  return names;
}

async function play(origin, run, places) {
  const browser = await cdp.launch({ width: 1920, height: 1080 });
  try {
    const page = await browser.newPage();
    const files = { '/tmp/run.replay': run.replay || '' };
    await page.send('Page.addScriptToEvaluateOnNewDocument', {
      source: `window.vonkFiles = ${JSON.stringify(files)}; window.vonkWaitStacks = new Set(); Error.stackTraceLimit = Infinity;`,
    });
    // A run's own seed replaces the fixed one (the program takes each option once).
    const fixed = run.args.includes('--seed') ? kFixed.slice(0, kFixed.indexOf('--seed')) : kFixed;
    const args = [...fixed, '--trace', ...run.args, ...(run.replay ? ['--replay', '/tmp/run.replay'] : []),
      '--data-dir', '/tmp/waits'];
    const query = args.map((a) => 'arg=' + encodeURIComponent(a)).join('&');
    await page.navigate(`${origin}/index.html?${query}`);
    if (places) {
      await page.waitFor(`window.vonkPage && window.vonkPage.log.includes('scene ${run.tapsIn}')`, 60000, `scene ${run.tapsIn}`);
      for (const place of places) {
        await new Promise((r) => setTimeout(r, (place === places[0] ? 1 : kTapEverySeconds) * 1000));
        await page.click(place.x, place.y);
      }
    }
    const end = await page.waitFor(`(() => { const p = window.vonkPage; if (p && p.failed) return { failed: p.failed };
      if (p && p.exitStatus !== null && !p.log.some((l) => /^state /.test(l))) {
        return { failed: 'the program ended with ' + p.exitStatus + ': ' + p.log.slice(-3).join(' / ') };
      }
      return p && p.log.some((l) => /^state [0-9a-f]{16}$/.test(l)); })()`, 900000, `the end of ${run.name}`);
    if (end.failed) throw new Error(`${run.name}: ${end.failed}`);
    return await page.evaluate('[...window.vonkWaitStacks]');
  } finally {
    await browser.close();
  }
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  const names = functionNames(fs.readFileSync(path.join(args.site, 'vonk.wasm')));
  const { server, origin } = await cdp.serve(args.site);
  const found = new Set();
  // After each run, so a run that fails leaves what the others found (and says so).
  // One name a line and nothing else: emcc reads every line as a name.
  const write = () => fs.writeFileSync(args.out, [...found].sort().join('\n') + '\n');
  if (args.merge) fs.readFileSync(args.out, 'utf8').split('\n').filter((l) => l).forEach((l) => found.add(l));
  try {
    const queue = runs().filter((run) => !args.only || args.only.test(run.name));
    const worker = async () => {
      for (let run = queue.shift(); run; run = queue.shift()) {
        const stacks = await play(origin, run, run.taps ? tapPlaces(args.native, run) : null);
        let before = found.size;
        for (const stack of stacks) {
          for (const m of stack.matchAll(/wasm-function\[(\d+)\]/g)) {
            const name = names.get(Number(m[1]));
            if (name === undefined) throw new Error(`function ${m[1]} has no name`);
            found.add(listed(name));
          }
        }
        console.log(`${run.name}: ${stacks.length} stacks, ${found.size - before} new functions`);
        write();
      }
    };
    await Promise.all(Array.from({ length: args.jobs }, worker));
  } catch (e) {
    throw new Error(`${e.message}; ${args.out} holds what the runs before found`);
  } finally {
    server.close();
  }
  console.log(`${found.size} functions written to ${args.out}`);
}

main().catch((e) => {
  console.error(`asyncify_waits: ${e.message}`);
  process.exit(2);
});
