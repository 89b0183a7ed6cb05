// Drives Debian's headless Chromium for the web build's end-to-end checks (e2e/web_session.py):
// serves the build folder on localhost, opens the page, and answers one JSON command a line on
// stdin with one JSON line on stdout. Every request for anything outside localhost is refused
// and counted.
//   node driver.mjs BUILD_DIR
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, normalize } from 'node:path';
import { createInterface } from 'node:readline';
import { chromium } from 'playwright-core';

const buildDir = process.argv[2];
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.zip': 'application/zip',
};
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, 'http://localhost').pathname));
  const file = join(buildDir, path.endsWith('/') ? path + 'index.html' : path);
  if (!file.startsWith(buildDir) || !existsSync(file)) {
    response.writeHead(404);
    response.end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
  response.end(readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const profile = mkdtempSync(join(tmpdir(), 'mirelock-chromium-'));
const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--enable-unsafe-swiftshader',
  '--use-angle=swiftshader'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
// A browser without WebGL, for the page's message.
if (process.env.MIRELOCK_WEB_NO_WEBGL === '1') args.push('--disable-webgl', '--disable-3d-apis');
const width = Number(process.env.MIRELOCK_WEB_WIDTH || 1280);
const height = Number(process.env.MIRELOCK_WEB_HEIGHT || 720);
// Device pixels per CSS pixel, as a high-density screen has two or more.
const deviceScaleFactor = Number(process.env.MIRELOCK_WEB_PIXEL_RATIO || 1);
const context = await chromium.launchPersistentContext(profile, {
  executablePath: process.env.MIRELOCK_CHROMIUM || '/usr/bin/chromium',
  headless: true, args, viewport: { width, height }, deviceScaleFactor,
  acceptDownloads: true,
});
let outside = 0;
await context.route('**/*', (route) => {
  const url = new URL(route.request().url());
  if (url.hostname === '127.0.0.1' || url.hostname === 'localhost' || url.protocol === 'blob:' ||
      url.protocol === 'data:') {
    return route.continue();
  }
  outside++;
  return route.abort();
});
const consoleLines = [];
let page = context.pages()[0] || await context.newPage();
page.on('console', (message) => consoleLines.push(message.text()));
page.on('pageerror', (error) => consoleLines.push('pageerror: ' + error.message));

async function answer(command) {
  switch (command.op) {
  case 'open':
    if (command.files) {
      await page.addInitScript((files) => { window.mirelockFiles = files; }, command.files);
    }
    await page.goto(origin + '/' + (command.path || ''));
    return { origin };
  case 'init':
    // A script run in the page before its own, in every page loaded from now on.
    await page.addInitScript(command.script);
    return {};
  case 'reload':
    await page.reload();
    return {};
  case 'screenshot':
    await page.screenshot({ path: command.path, type: 'png' });
    return {};
  case 'click':
    await page.mouse.move(command.x, command.y);
    await page.mouse.down();
    await page.waitForTimeout(1000 * (command.hold ?? 0.3));
    await page.mouse.up();
    return {};
  case 'viewport':
    // The browser's window resized, as a player resizes it.
    await page.setViewportSize({ width: command.width, height: command.height });
    return {};
  case 'move':
    await page.mouse.move(command.x, command.y);
    return {};
  case 'keydown':
    await page.keyboard.down(command.key);
    return {};
  case 'keyup':
    await page.keyboard.up(command.key);
    return {};
  case 'hold':
    // Keys held together for a time, timed here rather than across the pipe. They go down (and
    // up) at once, not one answer after another: a slow frame must not see one key alone.
    await Promise.all(command.keys.map((key) => page.keyboard.down(key)));
    await page.waitForTimeout(1000 * command.seconds);
    await Promise.all(command.keys.map((key) => page.keyboard.up(key)));
    return {};
  case 'eval':
    return { value: await page.evaluate(`(${command.expression})()`) };
  case 'drop': {
    // A file dropped on the page, as the desktop's file manager drops one.
    // The page starts again with the replay: the navigation is awaited before what follows.
    const bytes = [...readFileSync(command.file)];
    const navigated = page.waitForNavigation({ waitUntil: 'load' });
    await page.evaluate(({ bytes, name }) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(bytes)], name));
      window.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
    }, { bytes, name: command.name || 'dropped.replay' });
    await navigated;
    return {};
  }
  case 'download': {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click(command.selector)]);
    await download.saveAs(command.path);
    return {};
  }
  case 'console':
    return { lines: consoleLines.splice(0) };
  case 'outside':
    return { count: outside };
  default:
    throw new Error('unknown command ' + command.op);
  }
}

const lines = createInterface({ input: process.stdin });
for await (const line of lines) {
  const command = JSON.parse(line);
  if (command.op === 'close') break;
  try {
    process.stdout.write(JSON.stringify({ ok: true, ...(await answer(command)) }) + '\n');
  } catch (error) {
    process.stdout.write(JSON.stringify({ ok: false, error: String(error) }) + '\n');
  }
}
await context.close();
server.close();
rmSync(profile, { recursive: true, force: true });
process.stdout.write(JSON.stringify({ ok: true, closed: true }) + '\n');
