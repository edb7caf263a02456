// SPDX-License-Identifier: MIT
// The page in a real browser, headless, driven by puppeteer-core, as a user
// meets it. Opened from file:// and from a server on 127.0.0.1 and given at
// once the sample, the golden cases' files that are made here, a 0-byte
// file, a 4 GiB sparse file, long names in many scripts and names with
// markup, and (in Chromium) a folder, it shows each file's exact report
// under its name and asks for nothing but itself. Then: the same file,
// changed and chosen again, is read again; files dropped anywhere are
// reported, and text dropped changes nothing; the reports copy, save and
// clear; the status announces counts; axe finds nothing to fault; at a
// phone's width no report line wraps and nothing scrolls sideways; a
// browser without WebAssembly, or without scripts, is told so; and the
// console stays silent. Last, its timing, as figures, in one page: 1, 100, 1,000 and
// 10,000 files, each run's longest pause of the page, and its memory. With
// SCREENSHOT, it also saves the page showing the sample's report there.
// Usage: node page.mjs BROWSER PAGE GOLDEN_DIR SAMPLE VERSION MODULES [SCREENSHOT]
// BROWSER is chromium or firefox; MODULES the folder of puppeteer-core and axe-core.
import { existsSync, rmSync } from 'node:fs';
import { copyFile, link, mkdir, mkdtemp, readFile, symlink, truncate, writeFile } from 'node:fs/promises';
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
const require = createRequire(path.resolve(modules, 'x.js'));
const puppeteer = require('puppeteer-core');
const axeSource = await readFile(require.resolve('axe-core/axe.min.js'), 'utf8');

const banner = `Kestrin v. ${version} by Brimwick\n\n`;
const golden = async (name) => readFile(path.join(goldenDir, name), 'utf8');
const reportOf = async (name, body) => `${banner}Filename: ${name}\n${await golden(body)}`;
const sampleReport = await golden('sample.txt');

// The files, each with the report expected; all given to the page at once.
const dir = await mkdtemp(path.join(tmpdir(), 'kestrin-page-'));
// Removed however the test ends: it holds a 4 GiB file.
process.on('exit', () => rmSync(dir, { recursive: true, force: true }));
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
// Short names, and long ones whose UTF-8 is far longer than their text.
const longNames = [
    'Die Legende von Zelda – Der Wind des Großen Meeres (Ausgabe für Österreich).dol',
    'Легенда о Зельде - Ветер (Россия).dol',
    'Ο θρύλος της Ζέλντα - Ο άνεμος (Ελλάδα).dol',
    'ゼルダの伝説 風のタクト 日本版 ディスク一.dol',
    '塞尔达传说 风之杖 中文版 第一张光盘 正式发行.dol',
    '🦅🦅🦅 Kestrel 🎮🎮🎮 GameCube 🕹️🕹️🕹️.dol',
];
// A name with a right-to-left override, which turns nothing but itself.
for (const name of ['zoë.dol', '鷹.dol', 'Кестрел.dol', '<script>alert(1)<b>&amp;.dol', 'evil\u202Elod.exe', ...longNames]) {
    await fixture(name, sample, reportOf(name, 'sample.txt'));
}
// A folder, which Chromium offers as a file but cannot read, and a dangling
// link: the browser tells neither from a file gone since it was chosen,
// which natively does not open (Firefox's driver refuses to offer them).
const unopened = ['folder.dol', 'dangling.dol'];
if (browserName === 'chromium') {
    await fixture('folder.dol', (file) => mkdir(file), `${banner}File not found: folder.dol\n`);
    await fixture('dangling.dol', (file) => symlink(path.join(dir, 'nothing-here'), file),
        `${banner}File not found: dangling.dol\n`);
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
const origins = {
    'file://': pathToFileURL(pagePath).href,
    'a server on 127.0.0.1': `http://127.0.0.1:${server.address().port}/kestrin.html`,
};

const browser = await puppeteer.launch({
    browser: browserName === 'firefox' ? 'firefox' : 'chrome',
    executablePath: executables[browserName],
    headless: true,
    args: browserName === 'chromium' && process.getuid?.() === 0 ? ['--no-sandbox'] : [],
});
let failed = 0;
const fail = (message) => {
    console.log(`FAIL: ${browserName}: ${message}`);
    failed = 1;
};
const check = (what, ok, detail = '') => (ok ? console.log(`ok: ${browserName}: ${what}`) : fail(`${what}${detail}`));

// A new page at `url`, whose console, errors and requests are kept; `before`
// runs in it before its own script.
async function open(url, { width = 860, before } = {}) {
    const page = await browser.newPage();
    const said = [];
    const requests = [];
    page.on('console', (message) => said.push(`console.${message.type()}: ${message.text()}`));
    page.on('pageerror', (error) => said.push(`error: ${error.message}`));
    page.on('request', (request) => requests.push(request.url()));
    await page.setViewport({ width, height: 900 });
    if (before) {
        await page.evaluateOnNewDocument(before);
    }
    await page.goto(url);
    const others = () => requests.filter((r) => r !== url && !r.startsWith('data:') && !r.startsWith('blob:'));
    return { page, said, others };
}

// Gives the page `paths` by its file input and waits for all their reports.
async function choose(page, paths) {
    const input = await page.$('#files');
    await input.uploadFile(...paths);
    return shown(page, paths.length);
}

// Waits, looking now and then rather than on every frame, whose work would
// slow the page, until the page has shown `count` reports.
async function shown(page, count) {
    await page.waitForFunction((count) => document.getElementById('reports').dataset.milliseconds &&
        document.querySelectorAll('#reports pre[data-done]').length === count, { timeout: 120000, polling: 100 }, count);
    return page.$$eval('#reports figure', (figures) => figures.map((figure) => ({
        caption: figure.querySelector('figcaption').textContent,
        isolated: figure.querySelector('figcaption > bdi')?.textContent,
        text: figure.querySelector('pre').textContent,
        failed: figure.classList.contains('failed'),
    })));
}

const status = (page) => page.$eval('#status', (element) => element.textContent);

for (const [where, url] of Object.entries(origins)) {
    const { page, said, others } = await open(url);
    const reports = await choose(page, files.map((f) => f.file));
    files.forEach(({ file, expected }, i) => {
        const name = path.basename(file);
        if (reports[i]?.text !== expected) {
            fail(`from ${where}, ${name}: shown\n${reports[i]?.text}\nnot\n${expected}`);
        }
        const failing = unopened.includes(name);
        const caption = failing ? `${name} (failed)` : name;
        if (reports[i]?.caption !== caption || reports[i]?.isolated !== name || reports[i]?.failed !== failing) {
            fail(`from ${where}, ${name}: captioned '${reports[i]?.caption}', the name isolated as ` +
                `'${reports[i]?.isolated}', failed: ${reports[i]?.failed}`);
        }
    });
    const heading = await page.$eval('h1', (h1) => h1.textContent);
    if (!heading.includes(version)) {
        fail(`from ${where}, the page shows no version ${version}: '${heading}'`);
    }
    if (others().length > 0) {
        fail(`from ${where}, the page asked for ${others().join(', ')}`);
    }
    if (said.length > 0) {
        fail(`from ${where}, the console got:\n${said.join('\n')}`);
    }
    console.log(`${failed ? 'FAIL' : 'ok'}: ${browserName}, from ${where}: ${files.length} files, each its exact report`);
    await page.close();
}
if (served.some((url) => url !== '/kestrin.html')) {
    fail(`the server was asked for ${served.join(', ')}`);
}

// The page's own policy holds it to its word: a fetch and an image that
// its context makes, from disk and from the server, are refused and reach
// no server.
for (const [where, url] of Object.entries(origins)) {
    const { page } = await open(url);
    const before = served.length;
    const outcome = await page.evaluate(async (base) => {
        const fetched = await fetch(`${base}/fetched`).then(() => 'reached', () => 'refused');
        const image = await new Promise((resolve) => {
            const img = new Image();
            img.onload = () => resolve('loaded');
            img.onerror = () => resolve('refused');
            img.src = `${base}/image.png`;
        });
        return { fetched, image };
    }, `http://127.0.0.1:${server.address().port}`);
    const asked = served.slice(before).filter((request) => request !== '/kestrin.html');
    check(`from ${where}, a fetch and an image are refused and reach no server`,
        outcome.fetched === 'refused' && outcome.image === 'refused' && asked.length === 0,
        `: ${JSON.stringify(outcome)}, and the server was asked for ${asked.join(', ')}`);
    await page.close();
}

// As a user goes on: the same file again, drops, the status, copy, save and
// clear, and what axe makes of it all.
{
    const { page, said } = await open(origins['file://'], {
        before: () => {
            // What the page copies and saves, kept where the test can read it.
            Object.defineProperty(navigator, 'clipboard', {
                value: { writeText: async (text) => (window.copied = text) },
            });
            const createObjectURL = URL.createObjectURL;
            URL.createObjectURL = (blob) => {
                window.saved = blob;
                return createObjectURL(blob);
            };
        },
    });
    const again = path.join(dir, 'again.dol');
    await copyFile(samplePath, again);
    await choose(page, [again]);
    await writeFile(again, everyByte);
    const changed = await choose(page, [again]);
    check('the same file, changed and chosen again, is read again',
        changed.length === 1 && changed[0].text === await reportOf('again.dol', 'every_byte.txt'),
        `: shown\n${changed[0]?.text}`);
    check('the status announces the count', await status(page) === '1 file reported.', `: '${await status(page)}'`);

    // A drop onto the page's body, outside the button.
    const drop = (kind) => page.evaluate((kind, bytes) => {
        const data = new DataTransfer();
        if (kind === 'files') {
            data.items.add(new File([new Uint8Array(bytes)], 'dropped.dol'));
        } else {
            data.setData('text/plain', 'not a file');
        }
        const over = document.body.dispatchEvent(new DragEvent('dragover', { dataTransfer: data, bubbles: true, cancelable: true }));
        document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
        return !over; // the page took the drag over, so the browser opens and saves nothing
    }, kind, [...everyByte]);
    const took = await drop('files');
    const dropped = await shown(page, 1);
    check('files dropped anywhere on the page are reported',
        took && dropped[0].text === await reportOf('dropped.dol', 'every_byte.txt'), `: shown\n${dropped[0]?.text}`);
    const tookText = await drop('text');
    const after = await shown(page, 1);
    check('text dropped changes nothing', tookText && after[0].caption === 'dropped.dol');

    // A drag given up ends with no event in Chromium: the outline goes all the same.
    const outlined = await page.evaluate(async () => {
        const data = new DataTransfer();
        data.items.add(new File(['x'], 'given-up.dol'));
        document.body.dispatchEvent(new DragEvent('dragover', { dataTransfer: data, bubbles: true, cancelable: true }));
        const during = document.body.classList.contains('over');
        await new Promise((resolve) => setTimeout(resolve, 1000));
        return [during, document.body.classList.contains('over')];
    });
    check('a drag over the page shows the outline, and a drag given up leaves none',
        outlined[0] && !outlined[1], `: ${outlined}`);

    // However many reports, a keyboard user meets a few Tab stops, none of them a report.
    await choose(page, files.map((f) => f.file));
    await page.evaluate(() => document.activeElement?.blur());
    const stops = [];
    for (let i = 0; i < 40; i++) {
        await page.keyboard.press('Tab');
        const where = await page.evaluate(() => {
            const active = document.activeElement;
            return active === document.body ? 'body' :
                `${active.tagName}#${active.id}${active.closest('#reports') ? ' in the reports' : ''}`;
        });
        if (stops.includes(where)) {
            break;
        }
        stops.push(where);
    }
    check(`with ${files.length} reports, a few Tab stops, none a report`,
        stops.length <= 12 && !stops.some((stop) => stop.includes('in the reports')), `: ${stops.join(', ')}`);
    // Each report has its name for a screen reader, in Chromium's tree.
    if (browserName === 'chromium') {
        const tree = await page.accessibility.snapshot({ interestingOnly: false });
        const figures = [];
        const walk = (node) => {
            if (node.role === 'figure') {
                figures.push(node.name);
            }
            (node.children ?? []).forEach(walk);
        };
        walk(tree);
        const names = files.map(({ file }) => path.basename(file) + (unopened.includes(path.basename(file)) ? ' (failed)' : ''));
        check('each report is named by its caption in the accessibility tree',
            figures.length === names.length && figures.every((name, i) => name === names[i]),
            `: ${figures.length} figures, of names ${JSON.stringify(figures.filter((name, i) => name !== names[i]).slice(0, 3))}`);
    }

    // A folder dropped: each of its files by its path within the drop, in the
    // order of their paths, a file that the browser cannot give not found.
    // The browser's entries are stood in for: no driver drops a real folder.
    await page.evaluate((bytes) => {
        const file = (fullPath, readable = true) => ({
            isDirectory: false, isFile: true, fullPath,
            file: (ok, failed) => (readable ? ok(new File([new Uint8Array(bytes)], fullPath.split('/').pop())) : failed(new Error('gone'))),
        });
        const folder = (fullPath, children) => ({
            isDirectory: true, isFile: false, fullPath,
            createReader: () => {
                const bunches = [children.slice(0, 2), children.slice(2), []];
                return { readEntries: (ok) => ok(bunches.shift()) };
            },
        });
        const games = folder('/games', [
            folder('/games/b', [file('/games/b/dup.dol'), file('/games/b/gone.dol', false), folder('/games/b/c', [file('/games/b/c/x.dol')])]),
            file('/games/a-b.dol'),
            folder('/games/a', [file('/games/a/dup.dol')]),
        ]);
        const event = new DragEvent('drop', { bubbles: true, cancelable: true });
        Object.defineProperty(event, 'dataTransfer', {
            value: { types: ['Files'], files: [], items: [{ kind: 'file', webkitGetAsEntry: () => games }] },
        });
        document.body.dispatchEvent(event);
    }, [...everyByte]);
    const fromFolder = await shown(page, 5);
    const paths = ['games/a/dup.dol', 'games/a-b.dol', 'games/b/c/x.dol', 'games/b/dup.dol', 'games/b/gone.dol'];
    const wanted = await Promise.all(paths.map((name) => (name.endsWith('gone.dol') ?
        `${banner}File not found: ${name}\n` : reportOf(name, 'every_byte.txt'))));
    check('a folder dropped gives its files by their paths in the drop, in order, one gone not found',
        fromFolder.map((r) => r.caption).join() === paths.map((p) => (p.endsWith('gone.dol') ? `${p} (failed)` : p)).join() &&
        fromFolder.every((r, i) => r.text === wanted[i]), `: ${fromFolder.map((r) => r.caption).join(', ')}`);

    // A folder chosen, where the driver can choose one (Chromium's).
    const tree = path.join(dir, 'tree');
    for (const name of paths.slice(0, 4)) {
        await mkdir(path.dirname(path.join(tree, name)), { recursive: true });
        await writeFile(path.join(tree, name), everyByte);
    }
    if (browserName === 'chromium') {
        const input = await page.$('#folder');
        await input.uploadFile(path.join(tree, 'games'));
        const chosen = await shown(page, 4);
        check('a folder chosen gives its files by their paths in it, in order',
            chosen.map((r) => r.caption).join() === paths.slice(0, 4).join() &&
            chosen.every((r, i) => r.text === wanted[i]), `: ${chosen.map((r) => r.caption).join(', ')}`);
        // A name that holds \, which the input's own path spells with /.
        const slashed = path.join(dir, 'slashed');
        await mkdir(path.join(slashed, 'in'), { recursive: true });
        await writeFile(path.join(slashed, 'in', 'back\\slash.dol'), everyByte);
        await input.uploadFile(path.join(slashed, 'in'));
        const named = await shown(page, 1);
        check('a folder chosen names a file by its own name, \\ and all',
            named[0]?.caption === 'in/back\\slash.dol', `: '${named[0]?.caption}'`);
    }

    // Real folders and files dropped, in Chromium, whose driver drops the
    // paths it is given as the desktop would, from disk and from a server: each
    // file by its path within the drop, in the order of their paths; an empty
    // folder said to hold no file. The same folder chosen by the folder picker,
    // which no driver answers: a stand-in gives the page the handle of a real
    // drop, and the page lists the folder, saying so, before any report.
    if (browserName === 'chromium') {
        const loose = path.join(dir, 'loose.dol');
        await writeFile(loose, everyByte);
        const empty = path.join(dir, 'empty');
        await mkdir(empty);
        const dropped = [...paths.slice(0, 4), 'loose.dol'];
        const wantedDropped = await Promise.all(dropped.map((name) => reportOf(name, 'every_byte.txt')));
        const realDrop = async (page, given) => {
            const cdp = await page.createCDPSession();
            const data = { items: [], files: given, dragOperationsMask: 1 };
            for (const type of ['dragEnter', 'dragOver', 'drop']) {
                await cdp.send('Input.dispatchDragEvent', { type, x: 200, y: 200, data });
            }
            await cdp.detach();
        };
        for (const [where, url] of Object.entries(origins)) {
            const { page: dropping, said: droppingSaid } = await open(url, {
                before: () => {
                    // The handle of the next drop taken for the folder picker to give.
                    window.addEventListener('drop', (event) => {
                        if (window.keepDrop) {
                            window.kept = event.dataTransfer.items[0].getAsFileSystemHandle();
                            window.keepDrop = false;
                            event.stopImmediatePropagation();
                            event.preventDefault();
                        }
                    }, true);
                    window.showDirectoryPicker = () => window.kept;
                    window.said = [];
                    document.addEventListener('DOMContentLoaded', () => {
                        const status = document.getElementById('status');
                        new MutationObserver(() => window.said.push(status.textContent))
                            .observe(status, { subtree: true, childList: true, characterData: true });
                    });
                },
            });
            await realDrop(dropping, [path.join(tree, 'games'), loose]);
            const reports = await shown(dropping, dropped.length);
            check(`from ${where}, a real folder and file dropped give each file by its path, in order`,
                reports.map((r) => r.caption).join() === dropped.join() && reports.every((r, i) => r.text === wantedDropped[i]),
                `: ${reports.map((r) => `${r.caption}: ${r.text.split('\n')[2]}`).join(', ')}`);
            await realDrop(dropping, [empty]);
            await dropping.waitForFunction(() => document.getElementById('status').textContent.startsWith('No file'));
            check(`from ${where}, an empty folder dropped is said to hold no file`,
                await status(dropping) === 'No file found in the drop.', `: '${await status(dropping)}'`);
            await dropping.evaluate(() => (window.keepDrop = true));
            await realDrop(dropping, [path.join(tree, 'games')]);
            await dropping.evaluate(() => (window.said = []));
            await dropping.click('#choose-folder');
            const chosen = await shown(dropping, 4);
            const statuses = await dropping.evaluate(() => window.said);
            const listing = statuses.findIndex((text) => text.startsWith('Listing'));
            const reading = statuses.findIndex((text) => text.startsWith('Reading'));
            check(`from ${where}, a folder chosen by the picker is listed, saying so, then reported by paths in order`,
                chosen.map((r) => r.caption).join() === paths.slice(0, 4).join() &&
                chosen.every((r, i) => r.text === wanted[i]) && listing >= 0 && listing < reading,
                `: ${chosen.map((r) => r.caption).join(', ')}; the status said ${JSON.stringify(statuses)}`);
            if (droppingSaid.length > 0) {
                fail(`from ${where}, the console got:\n${droppingSaid.join('\n')}`);
            }
            await dropping.close();
        }
    }


    await choose(page, [files[0].file, files[1].file]);
    const all = `${files[0].expected}\n${files[1].expected}\n`;
    await page.click('#copy');
    await page.waitForFunction(() => window.copied !== undefined);
    check('Copy all reports copies them as one text', await page.evaluate(() => window.copied) === all);
    await page.click('#save');
    await page.waitForFunction(() => window.saved !== undefined);
    check('Save all reports saves them as one text file',
        await page.evaluate(() => window.saved.text()) === all && await status(page) === 'Reports saved as kestrin-reports.txt.');

    const axe = async () => {
        await page.evaluate(axeSource);
        const { violations } = await page.evaluate(() => window.axe.run(document));
        return violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    };
    const faults = await axe();
    check('axe finds nothing to fault with reports shown', faults.length === 0, `: ${faults.join('; ')}`);
    await page.click('#clear');
    check('Clear removes every report', await page.$$eval('#reports figure', (f) => f.length) === 0 &&
        await status(page) === 'Reports cleared.');
    if (said.length > 0) {
        fail(`the console got:\n${said.join('\n')}`);
    }
    await page.close();
}

// At a phone's width: no line of a report wraps, and a long name scrolls
// nothing sideways.
for (const width of [320, 360]) {
    const { page } = await open(origins['file://'], { width });
    const longName = path.join(dir, `${'a'.repeat(245)}.dol`);
    await copyFile(samplePath, longName);
    await choose(page, [files[0].file, files[1].file, longName]);
    const wrapped = await page.$$eval('#reports pre', (pres) => pres.slice(0, 2).map((pre) => {
        const style = getComputedStyle(pre);
        const padding = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
        const lines = Math.round((pre.clientHeight - padding) / parseFloat(style.lineHeight));
        return lines - pre.textContent.split('\n').length;
    }));
    check(`at ${width} px, no report line wraps`, wrapped.every((extra) => extra === 0), `: ${wrapped}`);
    const widths = await page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
    check(`at ${width} px, a name of 249 characters scrolls nothing sideways`, widths[0] <= widths[1], `: ${widths}`);
    await page.close();
}

// A browser without WebAssembly says so.
{
    const { page } = await open(origins['file://'], { before: () => delete globalThis.WebAssembly });
    const said = await status(page);
    const disabled = await page.$eval('#files', (input) => input.disabled);
    check('a browser without WebAssembly is told so', said.includes('cannot run WebAssembly') && disabled, `: '${said}'`);
    await page.close();
}
// A browser that runs no script is told so, where the driver can say so.
{
    const page = await browser.newPage();
    try {
        await page.setJavaScriptEnabled(false);
        await page.goto(origins['file://']);
        const text = await page.evaluate(() => document.body.innerText);
        check('a browser that runs no script is told so', text.includes('allow JavaScript'));
    } catch (error) {
        console.log(`note: ${browserName}: the driver cannot turn scripts off: ${error.message.split('\n')[0]}`);
    }
    await page.close();
}

if (screenshot) {
    const { page } = await open(origins['file://']);
    await page.setViewport({ width: 860, height: 1000 });
    await choose(page, [files[0].file]);
    await page.screenshot({ path: screenshot });
    console.log(`screenshot: ${screenshot}`);
    await page.close();
}

// The page's own timing, from choosing the files to their reports shown;
// the longest the page went without answering meanwhile (a 10 ms timer's
// lateness); and the memory its scripts hold, where the browser tells.
const many = path.join(dir, 'many');
await mkdir(many);
const copies = [];
const counts = [1, 100, 1000, 10000];
for (let i = 0; i < Math.max(...counts); i++) {
    copies.push(path.join(many, `copy${String(i).padStart(5, '0')}.dol`));
    await link(samplePath, copies[i]).catch(() => copyFile(samplePath, copies[i]));
}
{
    const { page, said } = await open(origins['a server on 127.0.0.1'], {
        before: () => {
            // From the files' arrival (the browser's own work to take them
            // is not the page's) to their reports shown.
            window.longestPause = 0;
            let last = performance.now();
            let watching = false;
            document.addEventListener('change', () => {
                watching = true;
                window.longestPause = 0;
                last = performance.now();
            }, true);
            setInterval(() => {
                const now = performance.now();
                if (watching && !document.getElementById('reports').dataset.milliseconds) {
                    window.longestPause = Math.max(window.longestPause, now - last - 10);
                }
                last = now;
            }, 10);
        },
    });
    for (const count of counts) {
        const input = await page.$('#files');
        await input.uploadFile(...copies.slice(0, count));
        if (count === 10000) {
            // While they are read, the page shows how many are done.
            const counted = await page.waitForFunction(() => !document.getElementById('progress').hidden &&
                /^[1-9][\d,]* of 10,000 files read$/.test(document.getElementById('count').textContent),
            { timeout: 60000, polling: 50 }).then(() => true, () => false);
            const actions = await page.$eval('#actions', (element) => element.getBoundingClientRect().height);
            check('while 10,000 files are read, the page shows how many are done, and no action on them yet',
                counted && actions === 0);
        }
        await page.waitForFunction((count) => document.getElementById('reports').dataset.milliseconds &&
            document.querySelectorAll('#reports figure').length === count, { timeout: 120000, polling: 100 }, count);
        // Checked in the page: ten thousand reports take the driver far longer to hand over.
        const [shownCount, wrong] = await page.evaluate((banner, body) => {
            const figures = [...document.querySelectorAll('#reports figure')];
            return [figures.length, figures.filter((figure, i) => {
                const name = `copy${String(i).padStart(5, '0')}.dol`;
                return figure.querySelector('figcaption').textContent !== name ||
                    figure.querySelector('pre').textContent !== `${banner}Filename: ${name}\n${body}`;
            }).length];
        }, banner, sampleReport);
        check(`${count} files at once, each its exact report`, shownCount === count && wrong === 0 && said.length === 0,
            `: ${wrong} wrong, ${shownCount} shown; ${said.slice(0, 3).join('; ')}`);
        const milliseconds = Number(await page.$eval('#reports', (section) => section.dataset.milliseconds));
        const pause = await page.evaluate(() => window.longestPause);
        const memory = await page.evaluate(() => performance.memory?.usedJSHeapSize);
        console.log(`benchmark: ${browserName}: ${count} files in ${milliseconds.toFixed(1)} ms, from choosing them ` +
            `to their reports shown; the page's longest pause ${pause.toFixed(0)} ms; ` +
            (memory ? `script memory ${(memory / 2 ** 20).toFixed(1)} MiB` : 'script memory not told'));
    }
    await page.close();
}

// A run of 10,000 files, stopped while it reads: the reports so far stay,
// and the status says that it stopped, and how many were read.
{
    const { page, said } = await open(origins['file://']);
    const input = await page.$('#files');
    await input.uploadFile(...copies);
    await page.waitForFunction(() => document.querySelectorAll('#reports figure').length > 0,
        { timeout: 60000, polling: 20 });
    await page.click('#stop');
    const [count, text, actionsHidden] = await page.evaluate(() => [document.querySelectorAll('#reports figure').length,
        document.getElementById('status').textContent, document.getElementById('actions').hidden]);
    await new Promise((resolve) => setTimeout(resolve, 500));
    const later = await page.$$eval('#reports figure', (figures) => figures.length);
    check('a run stopped keeps its reports, offers its actions, and says how many were read',
        count > 0 && count < 10000 && later === count && !actionsHidden && said.length === 0 &&
        text === `Stopped: ${count.toLocaleString('en')} of 10,000 files read.`,
        `: ${count} shown, ${later} later, '${text}'`);
    await page.close();
}

await browser.close();
server.close();
process.exit(failed);
