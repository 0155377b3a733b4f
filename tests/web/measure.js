#!/usr/bin/env node
// Measures the browser build (make bench-web):
//   node tests/web/measure.js --site build-web/web [--runs 5] [--probe]
// the download (raw and gzipped sizes of vonk.wasm, vonk.js, vonk.data), the page load to an
// interactive main menu in headless Chromium (median over the runs, a fresh browser each), and
// a level frame's time (median and 95th percentile of --trace-frames over level 1's replay).
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const cdp = require('./cdp');

const kWasmGzipTarget = 2.5 * 1024 * 1024;
const kLoadTargetMs = 1000;
const kFixed = ['--now', '2026-12-23T10:00:00', '--seed', '7'];

function parseArgs(argv) {
  const args = { site: null, runs: 5, probe: false };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--site') args.site = argv[++i];
    else if (argv[i] === '--runs') args.runs = Number(argv[++i]);
    else if (argv[i] === '--probe') args.probe = true;
    else throw new Error(`unknown argument ${argv[i]}`);
  }
  if (!args.site || !(args.runs > 0)) throw new Error('usage: measure.js --site DIR [--runs N] [--probe]');
  return args;
}

function mb(bytes) {
  return (bytes / (1024 * 1024)).toFixed(2) + ' MB';
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor((sorted.length - 1) / 2)];
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

/// Milliseconds from navigation to the first log line matching pattern, in a browser started
/// for it (on the given profile, or a fresh one), and on the way there: the runtime ready (the
/// data and the code in, main about to run) and the first frame on the canvas.
async function loadTime(origin, query, pattern, profile = null) {
  const browser = await cdp.launch({ width: 1920, height: 1080, profile });
  try {
    const page = await browser.newPage();
    await page.navigate(`${origin}/index.html?${query}`);
    const source = JSON.stringify(pattern.source);
    return await page.waitFor(`(() => { const p = window.vonkPage; if (!p) return 0;
      const i = p.log.findIndex((l) => new RegExp(${source}).test(l));
      return i < 0 ? 0 : { total: p.logTimes[i], runtime: p.loadedAt, firstFrame: p.firstFrameAt }; })()`,
    30000, `a line like ${pattern}`);
  } finally {
    await browser.close();
  }
}

/// The first visit on the profile: today's reward claimed and saved.
async function firstVisit(origin, query, profile) {
  const browser = await cdp.launch({ width: 1920, height: 1080, profile });
  try {
    const page = await browser.newPage();
    const replay = '1.00 click MainMenuCanvas/PopupDailyReward/Panel/BtnClaim\n';
    await page.send('Page.addScriptToEvaluateOnNewDocument', {
      source: `window.vonkFiles = ${JSON.stringify({ '/tmp/claim.replay': replay })};`,
    });
    await page.navigate(`${origin}/index.html?${query}&arg=--replay&arg=/tmp/claim.replay`);
    await page.waitFor('window.vonkPage && window.vonkPage.log.some((l) => /main menu interactive/.test(l))', 30000,
      'the menu after the claim');
    await new Promise((r) => setTimeout(r, 2000));  // the saves reach IndexedDB
  } finally {
    await browser.close();
  }
}

async function levelFrames(origin) {
  const browser = await cdp.launch({ width: 1920, height: 1080 });
  try {
    const page = await browser.newPage();
    const query = ['--trace', '--trace-frames', '--now', '2026-12-23T10:00:00', '--seed', '7', '--level', '1',
      '--replay', '/assets/levels/level01.replay', '--data-dir', '/tmp/frames']
      .map((a) => 'arg=' + encodeURIComponent(a)).join('&');
    await page.navigate(`${origin}/index.html?${query}`);
    const log = await page.waitFor(`(() => { const p = window.vonkPage;
      return p && p.log.some((l) => /^state [0-9a-f]{16}$/.test(l)) ? p.log : null; })()`, 180000, 'the end of level 1');
    // frame <index> <wall ms> <cpu ms> <scene>
    return log.filter((l) => l.startsWith('frame ') && l.endsWith(' Game Play')).map((l) => Number(l.split(' ')[2]));
  } finally {
    await browser.close();
  }
}

async function main() {
  const args = parseArgs(process.argv.slice(2));
  for (const name of ['vonk.wasm', 'vonk.js', 'vonk.data']) {
    const body = fs.readFileSync(path.join(args.site, name));
    const gz = zlib.gzipSync(body, { level: 9 }).length;
    const target = name === 'vonk.wasm' ? ` (target under ${mb(kWasmGzipTarget)}: ${gz < kWasmGzipTarget ? 'met' : 'MISSED'})` : '';
    console.log(`${name}: ${mb(body.length)}, gzipped ${mb(gz)}${target}`);
  }
  // Timings move with the machine's load: they are read against it.
  console.log(`machine load (1, 5, 15 min): ${os.loadavg().map((l) => l.toFixed(1)).join(', ')} on ${os.cpus().length} cores`);
  const { server, origin } = await cdp.serve(args.site);
  try {
    const query = args.probe ? 'arg=--greeting&arg=probe' : kFixed.map((a) => 'arg=' + encodeURIComponent(a)).join('&') + '&arg=--verbose';
    const pattern = args.probe ? /^probe: frames running$/ : /main menu interactive/;
    // A returning player who took today's reward: no popup covers the menu.
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vonk-measure-'));
    const times = [];
    try {
      if (!args.probe) {
        await firstVisit(origin, query, profile);
      }
      for (let i = 0; i < args.runs; ++i) times.push(await loadTime(origin, query, pattern, profile));
    } finally {
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    }
    const totals = times.map((t) => t.total);
    const m = median(totals);
    console.log(`page load to ${args.probe ? "the probe's frames" : 'an interactive main menu'}: median ${m.toFixed(0)} ms ` +
      `over ${times.length} runs (${totals.map((t) => t.toFixed(0)).join(', ')}; target under ${kLoadTargetMs} ms: ` +
      `${m < kLoadTargetMs ? 'met' : 'MISSED'})`);
    const part = (name) => median(times.map((t) => (t[name] === null ? NaN : t[name]))).toFixed(0);
    console.log(`  of it (medians): runtime ready at ${part('runtime')} ms, first frame at ${part('firstFrame')} ms`);
    if (!args.probe) {
      const frames = await levelFrames(origin);
      if (frames.length === 0) throw new Error('no level frames traced');
      console.log(`level 1 frame: median ${median(frames).toFixed(2)} ms, 95th percentile ` +
        `${percentile(frames, 0.95).toFixed(2)} ms over ${frames.length} frames`);
    }
  } finally {
    server.close();
  }
}

main().catch((e) => {
  console.error(`measure: ${e.message}`);
  process.exit(2);
});
