// SPDX-License-Identifier: MIT
// The page in a real browser, headless, driven by puppeteer-core: opened from
// file:// and from a server on 127.0.0.1, and given at once the sample, the
// golden cases' files that are made here, a 0-byte file, a 4 GiB sparse
// file, names in other scripts and with markup, and (in Chromium) a file it
// cannot read, it
// shows each file's exact report and asks for nothing but itself. Then its
// own timing, as figures: a file, then 100 files at once. With SCREENSHOT,
// it also saves the page showing the sample's report there.
// Usage: node page.mjs BROWSER PAGE GOLDEN_DIR SAMPLE VERSION MODULES [SCREENSHOT]
// BROWSER is chromium or firefox; MODULES the folder of puppeteer-core.
import { existsSync } from 'node:fs';
import { copyFile, mkdir, mkdtemp, readFile, rm, truncate, writeFile } from 'node:fs/promises';
import { createServer } from 'node:http';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [browserName, pagePath, goldenDir, samplePath, version, modules, screenshot] = process.argv.slice(2);
const executables = { chromium: '/usr/bin/chromium', firefox: '/usr/bin/firefox-esr' };
const packages = { chromium: 'chromium', firefox: 'firefox-esr' };
if (!existsSync(executables[browserName])) {
    const why = `${executables[browserName]} is absent (Debian: apt-get install ${packages[browserName]})`;
    console.log(`SKIPPED: ${why}\n<CTestLabel>skipped: ${why}</CTestLabel>`);
    process.exit(0);
}
const puppeteer = createRequire(path.resolve(modules, 'x.js'))('puppeteer-core');

const banner = `Kestrin v. ${version} by Brimwick\n\n`;
const golden = async (name) => readFile(path.join(goldenDir, name), 'utf8');
const reportOf = async (name, body) => `${banner}Filename: ${name}\n${await golden(body)}`;

// The files, each with the report expected; all given to the page at once.
const dir = await mkdtemp(path.join(tmpdir(), 'kestrin-page-'));
const files = [];
async function fixture(name, make, expected) {
    const file = path.join(dir, name);
    await make(file);
    files.push({ file, expected: await expected });
}
const sample = (file) => copyFile(samplePath, file);
const everyByte = Uint8Array.from({ length: 256 }, (_, i) => (i % 255) + 1);
await fixture('sample.dol', sample, reportOf('sample.dol', 'sample.txt'));
await fixture('bytes.dol', (file) => writeFile(file, everyByte), reportOf('bytes.dol', 'every_byte.txt'));
await fixture('empty.dol', (file) => writeFile(file, ''), reportOf('empty.dol', 'zero.txt'));
await fixture('huge.dol', async (file) => {
    await writeFile(file, '');
    await truncate(file, 4 * 1024 ** 3);
}, reportOf('huge.dol', 'zero.txt'));
for (const name of ['zoë.dol', '鷹.dol', 'Кестрел.dol', '<script>alert(1)<b>&amp;.dol']) {
    await fixture(name, sample, reportOf(name, 'sample.txt'));
}
// A folder, which Chromium offers as a file but cannot read (Firefox's
// driver refuses to offer it at all; the page's handling is the same).
if (browserName === 'chromium') {
    await fixture('folder.dol', (file) => mkdir(file), `${banner}File not found: folder.dol\n`);
}

// Only the page itself is served; every request the server gets is kept.
const served = [];
const server = createServer(async (request, response) => {
    served.push(request.url);
    if (request.url === '/kestrin.html') {
        response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
        response.end(await readFile(pagePath));
    } else {
        response.writeHead(404).end();
    }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));

const browser = await puppeteer.launch({
    browser: browserName === 'firefox' ? 'firefox' : 'chrome',
    executablePath: executables[browserName],
    headless: true,
    args: browserName === 'chromium' ? ['--no-sandbox'] : [],
});
let failed = 0;
const fail = (message) => {
    console.log(`FAIL: ${browserName}: ${message}`);
    failed = 1;
};

// Opens the page at `url`, gives it `paths` at once and waits for their
// reports: the reports, the page's own time, and what else it asked for.
async function run(url, paths) {
    const page = await browser.newPage();
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    await page.goto(url);
    const input = await page.$('#files');
    await input.uploadFile(...paths);
    await page.waitForFunction((count) => document.querySelectorAll('pre[data-done]').length === count &&
        document.getElementById('reports').dataset.milliseconds, { timeout: 60000 }, paths.length);
    const reports = await page.$$eval('pre', (pres) => pres.map((pre) => pre.textContent));
    const milliseconds = Number(await page.$eval('#reports', (section) => section.dataset.milliseconds));
    const heading = await page.$eval('h1', (h1) => h1.textContent);
    return { page, reports, milliseconds, heading, others: requests.filter((r) => r !== url && !r.startsWith('data:')) };
}

const origins = {
    'file://': pathToFileURL(pagePath).href,
    'a server on 127.0.0.1': `http://127.0.0.1:${server.address().port}/kestrin.html`,
};
for (const [where, url] of Object.entries(origins)) {
    const { page, reports, heading, others } = await run(url, files.map((f) => f.file));
    files.forEach(({ file, expected }, i) => {
        if (reports[i] !== expected) {
            fail(`from ${where}, ${path.basename(file)}: shown\n${reports[i]}\nnot\n${expected}`);
        }
    });
    if (!heading.includes(version)) {
        fail(`from ${where}, the page shows no version ${version}: '${heading}'`);
    }
    if (others.length > 0) {
        fail(`from ${where}, the page asked for ${others.join(', ')}`);
    }
    console.log(`${failed ? 'FAIL' : 'ok'}: ${browserName}, from ${where}: ${files.length} files, each its exact report`);
    await page.close();
}
if (served.some((url) => url !== '/kestrin.html')) {
    fail(`the server was asked for ${served.join(', ')}`);
}

// The page's own timing, from choosing the files to their reports shown.
const many = path.join(dir, 'many');
await mkdir(many);
const copies = [];
for (let i = 0; i < 100; i++) {
    copies.push(path.join(many, `copy${i}.dol`));
    await copyFile(samplePath, copies[i]);
}
const one = await run(origins['a server on 127.0.0.1'], [files[0].file]);
if (screenshot) {
    await one.page.setViewport({ width: 860, height: 1000 });
    await one.page.screenshot({ path: screenshot });
    console.log(`screenshot: ${screenshot}`);
}
const hundred = await run(origins['a server on 127.0.0.1'], copies);
console.log(`benchmark: ${browserName}: a file in ${one.milliseconds.toFixed(1)} ms, ` +
    `100 files in ${hundred.milliseconds.toFixed(1)} ms, from choosing them to their reports shown`);

await browser.close();
server.close();
await rm(dir, { recursive: true });
process.exit(failed);
