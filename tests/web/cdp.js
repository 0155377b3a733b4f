// A headless Chromium driven over the DevTools protocol, and a static server for the site,
// both on 127.0.0.1 only. Needs Debian's chromium and node-ws (NODE_PATH=/usr/share/nodejs).
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const WebSocket = require('ws');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

/// Serves the files under root (nothing outside it) on a free port of 127.0.0.1.
function serve(root) {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const file = path.resolve(base, '.' + decodeURIComponent(url.pathname).replace(/\/$/, '/index.html'));
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {
        'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      res.end(body);
    });
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => resolve({ server, origin: `http://127.0.0.1:${server.address().port}` }));
  });
}

/// One DevTools connection; `session` commands go to an attached page.
class Connection {
  constructor(socket) {
    this.socket = socket;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    socket.on('message', (data) => {
      const msg = JSON.parse(data.toString());
      if (msg.id !== undefined && this.pending.has(msg.id)) {
        const { resolve, reject, method } = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        if (msg.error) reject(new Error(`${method}: ${msg.error.message}`));
        else resolve(msg.result);
      } else if (msg.method) {
        for (const listener of this.listeners) listener(msg);
      }
    });
    socket.on('close', () => {
      for (const { reject, method } of this.pending.values()) reject(new Error(`${method}: browser went away`));
      this.pending.clear();
    });
  }
  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.socket.send(JSON.stringify(msg));
    });
  }
  on(listener) {
    this.listeners.push(listener);
  }
}

/// A page (tab) of the browser.
class Page {
  constructor(connection, sessionId, targetId) {
    this.connection = connection;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.console = [];
    connection.on((msg) => {
      if (msg.sessionId !== sessionId) return;
      if (msg.method === 'Runtime.consoleAPICalled') {
        this.console.push(msg.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' '));
      } else if (msg.method === 'Runtime.exceptionThrown') {
        const d = msg.params.exceptionDetails;
        this.console.push('exception: ' + ((d.exception && d.exception.description) || d.text));
      }
    });
  }
  send(method, params = {}) {
    return this.connection.send(method, params, this.sessionId);
  }
  /// The value of a JavaScript expression (awaited when it is a promise).
  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (result.exceptionDetails) {
      const d = result.exceptionDetails;
      throw new Error(`${expression}: ${(d.exception && d.exception.description) || d.text}`);
    }
    return result.result.value;
  }
  /// Waits until the expression is truthy; its value, or an error naming what was awaited.
  async waitFor(expression, timeoutMs, what = expression) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      // A page whose program holds the main thread may not answer at all before the end.
      const left = Math.max(0, end - Date.now());
      const value = await Promise.race([this.evaluate(expression).catch(() => undefined),
        new Promise((r) => setTimeout(r, left))]);
      if (value) return value;
      if (Date.now() > end) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  async navigate(url) {
    await this.send('Page.navigate', { url });
  }
  async reload() {
    await this.send('Page.reload', { ignoreCache: true });
  }
  /// Closes the tab as a player would (its pagehide runs), without waiting for the page.
  async close() {
    await this.connection.send('Target.closeTarget', { targetId: this.targetId });
  }
  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }
  async click(x, y) {
    const at = { x, y, button: 'left', clickCount: 1 };
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...at });
    await new Promise((r) => setTimeout(r, 60));
    await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...at });
  }
  /// A finger held at (x, y) for holdMs.
  async touch(x, y, holdMs) {
    const points = [{ x, y, id: 1, radiusX: 8, radiusY: 8, force: 1 }];
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
    await new Promise((r) => setTimeout(r, holdMs));
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
}

/// A headless Chromium; close() ends it. Its profile (storage, IndexedDB) is the given folder,
/// kept, or a fresh one that close() removes.
async function launch({ width, height, profile: kept = null }) {
  const profile = kept || fs.mkdtempSync(path.join(os.tmpdir(), 'vonk-chromium-'));
  const args = [
    '--headless=new',
    '--remote-debugging-address=127.0.0.1',
    '--remote-debugging-port=0',
    `--user-data-dir=${profile}`,
    `--window-size=${width},${height}`,
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--hide-scrollbars',
    '--mute-audio',
    '--autoplay-policy=no-user-gesture-required',
    // WebGL on the CPU: a test machine has no GPU.
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    // The pages of a test never lose their timers to a hidden tab.
    '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding',
    '--disable-backgrounding-occluded-windows',
  ];
  // Chromium's sandbox refuses to run as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = childProcess.spawn(process.env.CHROMIUM || 'chromium', [...args, 'about:blank'], {
    stdio: ['ignore', 'ignore', 'pipe'],
    detached: true,  // its own process group, so close() ends its helpers too
  });
  const endpoint = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('chromium did not start: ' + text.slice(-2000))), 30000);
    browser.stderr.on('data', (chunk) => {
      text += chunk;
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (m) {
        clearTimeout(timer);
        resolve(m[1]);
      }
    });
    browser.on('exit', (code) => reject(new Error(`chromium exited with ${code}: ${text.slice(-2000)}`)));
  });
  const socket = new WebSocket(endpoint, { perMessageDeflate: false, maxPayload: 512 * 1024 * 1024 });
  await new Promise((resolve, reject) => {
    socket.on('open', resolve);
    socket.on('error', reject);
  });
  const connection = new Connection(socket);
  return {
    connection,
    async newPage() {
      const { targetId } = await connection.send('Target.createTarget', { url: 'about:blank' });
      const { sessionId } = await connection.send('Target.attachToTarget', { targetId, flatten: true });
      const page = new Page(connection, sessionId, targetId);
      await page.send('Page.enable');
      await page.send('Runtime.enable');
      await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: false });
      await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
      return page;
    },
    async close() {
      const exited = new Promise((r) => (browser.exitCode !== null ? r() : browser.on('exit', r)));
      await Promise.race([connection.send('Browser.close').catch(() => {}), new Promise((r) => setTimeout(r, 3000))]);
      socket.close();
      await Promise.race([exited, new Promise((r) => setTimeout(r, 5000))]);
      try {
        process.kill(-browser.pid, 'SIGKILL');  // helpers still writing into the profile
      } catch (e) {
        // The group is gone already.
      }
      if (!kept) fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    },
  };
}

module.exports = { serve, launch };
