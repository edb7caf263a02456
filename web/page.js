// SPDX-License-Identifier: MIT
// The page's script: each file chosen or dropped is reported by kestrin.wasm
// itself, run as `kestrin NAME` on the file's first 256 bytes, into a <pre>
// of its own, captioned with its name: a folder's files each by its path
// within the folder. Nothing leaves the machine.
import wasm from 'kestrin.wasm';

import { runner } from './run.mjs';

const element = (id) => document.getElementById(id);
const picker = element('files');
const folderPicker = element('folder');
const reports = element('reports');
const progress = element('progress');
const done = element('done');
const count = element('count');
const status = element('status');
const actions = element('actions');

// Files are read a batch at a time, the next batch while this one's reports
// are made and shown, in order; the page answers between batches.
const batch = 64;

// What the tool prints for the file `name`, and whether it failed, given
// what the browser found: { bytes }, the file's first bytes, or null; `run`
// runs the module, one instance for every file.
const decoder = new TextDecoder();
const encoder = new TextEncoder();
const discard = { write: (bytes) => bytes.length };
function report(run, name, found) {
    let text = '';
    const collect = { write: (bytes) => ((text += decoder.decode(bytes, { stream: true })), bytes.length) };
    const args = [encoder.encode('kestrin'), encoder.encode(name)];
    try {
        const code = run(args, found, collect, discard);
        return { text: text + decoder.decode(), failed: code !== 0 };
    } catch (error) {
        return { text: `The tool could not run on ${name}: ${error}`, failed: true };
    }
}

// Only the header is taken, so a file of any size is as quick as a small
// one: the first bytes of the file's stream (a Blob's slice would cost a
// round trip to the browser's own process for each file, before any read).
// A file that the browser offers but cannot read (removed since it was
// chosen, a dangling link, one that may not be read) is one that natively
// does not open: not found. So is a file of a dropped folder that the
// browser cannot give (`file` null).
async function header(file) {
    if (file?.kind === 'file') {
        // A file's handle, from a folder that the browser let the page walk.
        file = await file.getFile().catch(() => null);
    }
    if (file === null) {
        return null;
    }
    const bytes = new Uint8Array(256);
    let got = 0;
    try {
        const reader = file.stream().getReader();
        while (got < bytes.length) {
            const { value, done } = await reader.read();
            if (done) {
                break;
            }
            const taken = value.subarray(0, bytes.length - got);
            bytes.set(taken, got);
            got += taken.length;
        }
        // The rest is not wanted; a stream that fails to stop has given all we want.
        reader.cancel().catch(() => {});
    } catch {
        return null;
    }
    return { bytes: bytes.subarray(0, got) };
}

// Paths in order: folder by folder, each name by its UTF-16 code units.
function byPath(a, b) {
    const [x, y] = [a.name.split('/'), b.name.split('/')];
    for (let i = 0; i < Math.min(x.length, y.length); i++) {
        if (x[i] !== y[i]) {
            return x[i] < y[i] ? -1 : 1;
        }
    }
    return x.length - y.length;
}

// The files under an entry of a drop, each { file, name } by its path
// within the drop; a file or folder that cannot be read is a file null.
async function entryFiles(entry) {
    const name = entry.fullPath.replace(/^\//, '');
    if (!entry.isDirectory) {
        return [{ file: await new Promise((resolve) => entry.file(resolve, () => resolve(null))), name }];
    }
    const found = [];
    const reader = entry.createReader();
    try {
        // A folder gives its entries a bunch at a time, until none is left.
        for (let bunch; (bunch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject))).length;) {
            for (const child of bunch) {
                found.push(...(await entryFiles(child)));
            }
        }
    } catch {
        return [{ file: null, name }];
    }
    return found;
}

// The files under `handle`, a file's or a folder's that the browser gives
// for a drop or a folder chosen, each { file, name }, with `file` the file's
// handle, opened only when it is read, and `name` its path below `name`;
// a folder that cannot be read is a file null. `found` is told of each
// file as it is listed.
async function handleFiles(handle, name, found) {
    if (handle.kind === 'file') {
        found();
        return [{ file: handle, name }];
    }
    const files = [];
    try {
        for await (const child of handle.values()) {
            files.push(...(await handleFiles(child, `${name}/${child.name}`, found)));
        }
    } catch {
        return [{ file: null, name }];
    }
    return files;
}

// Lists the files under `handles`, each a promise of a handle, or of
// nothing where the browser gives none (for a file that it made itself, say), then
// the file in `loose` at the same place; in the order of their paths,
// saying while it lists how many it has found so far; nothing if another
// run began.
async function listed(handles, loose = []) {
    const mine = ++current;
    let count = 0;
    let said = 0;
    const found = () => {
        count++;
        if (performance.now() - said > 100) {
            said = performance.now();
            status.textContent = `Listing: ${plural(count)} found…`;
        }
    };
    status.textContent = 'Listing…';
    const files = (await Promise.all(handles.map(async (handle, i) => {
        const given = await handle.catch(() => null);
        if (!given) {
            return loose[i] ? [{ file: loose[i], name: loose[i].name }] : [];
        }
        return handleFiles(given, given.name, found);
    }))).flat().sort(byPath);
    return mine === current ? files : null;
}

// Reports `files`, or says that there is none to report.
function showFound(files, where) {
    if (files === null) {
        return; // a later run took over
    }
    if (files.length === 0) {
        current++;
        status.textContent = `No file found in ${where}.`;
        return;
    }
    show(files);
}

// Lets the page answer and paint before the next batch; a message comes
// back at once, where a timer would wait at least 4 ms.
function pause() {
    return new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = resolve;
        channel.port2.postMessage(null);
    });
}

const plural = (n) => `${n.toLocaleString('en')} file${n === 1 ? '' : 's'}`;

// Each choice of files starts a run of its own; a later one, or a clear,
// ends the one before.
let current = 0;

// A name as a caption shows it: apart from the text around it, so that its
// own direction (a right-to-left override) turns nothing else.
function isolated(name) {
    const bdi = document.createElement('bdi');
    bdi.textContent = name;
    return bdi;
}

// The reports go in groups of 64, and the groups in groups of 64, each
// rendered only near the view: a page of 100,000 reports lays out and looks
// over a few groups at a time, so that adding more costs the same however
// many are shown.
const grouped = 64;
const group = () => Object.assign(document.createElement('div'), { className: 'group' });
function append(figures) {
    for (const figure of figures) {
        let outer = reports.lastElementChild;
        let inner = outer?.lastElementChild;
        if (!inner || inner.childElementCount === grouped) {
            if (!outer || outer.childElementCount === grouped) {
                outer = reports.appendChild(group());
            }
            inner = outer.appendChild(group());
        }
        inner.append(figure);
    }
}

// Reports `files`, each { file, name }.
async function show(files) {
    const mine = ++current;
    const started = performance.now();
    reports.replaceChildren();
    delete reports.dataset.milliseconds;
    done.max = files.length;
    done.value = 0;
    count.textContent = `0 of ${plural(files.length)} read`;
    progress.hidden = false;
    actions.hidden = true;
    status.textContent = `Reading ${plural(files.length)}…`;
    let failures = 0;
    let run;
    try {
        run = await tool;
    } catch {
        return; // said when the module failed to compile
    }
    const read = (start) => Promise.all(files.slice(start, start + batch).map(({ file }) => header(file)));
    let next = read(0);
    for (let start = 0; start < files.length; start += batch) {
        const found = await next;
        if (mine !== current) {
            return;
        }
        next = read(start + batch);
        const figures = found.map((what, i) => {
            const { name } = files[start + i];
            const { text, failed } = report(run, name, what);
            const figure = document.createElement('figure');
            const caption = document.createElement('figcaption');
            const pre = document.createElement('pre');
            caption.append(isolated(name), failed ? ' (failed)' : '');
            // Named as captioned, for a screen reader, also where the figure is
            // off screen and not rendered; no Tab stop of its own.
            figure.setAttribute('aria-label', caption.textContent);
            pre.textContent = text;
            pre.dataset.done = '';
            figure.className = failed ? 'failed' : '';
            figure.append(caption, pre);
            failures += failed;
            return figure;
        });
        append(figures);
        done.value = start + found.length;
        count.textContent = `${done.value.toLocaleString('en')} of ${plural(files.length)} read`;
        await pause();
        if (mine !== current) {
            return;
        }
    }
    progress.hidden = true;
    actions.hidden = false;
    status.textContent = `${plural(files.length)} reported` + (failures ? `, ${failures.toLocaleString('en')} with an error.` : '.');
    reports.dataset.milliseconds = String(performance.now() - started);
}

// Every report as one text, each on lines of its own.
function allReports() {
    return [...reports.querySelectorAll('pre')].map((pre) => `${pre.textContent}\n`).join('');
}

// Ends the run under way: the reports so far stay, and the status says how
// many of the files were read.
function stop() {
    current++;
    progress.hidden = true;
    actions.hidden = false;
    status.textContent = `Stopped: ${done.value.toLocaleString('en')} of ${plural(done.max)} read.`;
}

function clear() {
    current++;
    reports.replaceChildren();
    progress.hidden = true;
    actions.hidden = true;
    status.textContent = 'Reports cleared.';
}

async function copy() {
    try {
        await navigator.clipboard.writeText(allReports());
        status.textContent = 'Reports copied.';
    } catch (error) {
        status.textContent = `The reports could not be copied: ${error.message}`;
    }
}

// A download of the text itself: no request leaves the page.
function save() {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([allReports()], { type: 'text/plain;charset=utf-8' }));
    link.download = 'kestrin-reports.txt';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
    status.textContent = 'Reports saved as kestrin-reports.txt.';
}

const tool = typeof WebAssembly === 'object' ? WebAssembly.compile(wasm).then(runner) : null;
if (tool === null) {
    element('choose').disabled = element('choose-folder').disabled = picker.disabled = folderPicker.disabled = true;
    status.textContent = 'This browser cannot run WebAssembly, which Kestrin needs here.';
} else {
    tool.catch((error) => {
        status.textContent = `This browser cannot run Kestrin: ${error}`;
    });
    // The files are taken, then the choice forgotten, so that the same file
    // chosen again, changed or not, is read again.
    // A folder chosen gives each file with its path within it, in the order
    // of their paths.
    // Each file by its own name, which the path that the folder input gives
    // spells with / in place of any \.
    picker.addEventListener('change', () => {
        const files = [...picker.files].map((file) => ({ file, name: file.name }));
        picker.value = '';
        if (files.length > 0) {
            show(files); // a choice cancelled leaves the reports as they are
        }
    });
    folderPicker.addEventListener('change', () => {
        const files = [...folderPicker.files].map((file) => ({
            file, name: file.webkitRelativePath.slice(0, -file.name.length) + file.name,
        }));
        folderPicker.value = '';
        showFound(files.sort(byPath), 'the folder');
    });
    element('choose').addEventListener('click', () => picker.click());
    // Where the browser lets the page walk a folder itself, it does, saying
    // as it lists how many files it has found: a folder input tells the page
    // nothing until the browser has listed it all.
    element('choose-folder').addEventListener('click', async () => {
        if (typeof window.showDirectoryPicker !== 'function') {
            folderPicker.click();
            return;
        }
        let folder;
        try {
            folder = await window.showDirectoryPicker();
        } catch {
            return; // a choice cancelled leaves the reports as they are
        }
        showFound(await listed([Promise.resolve(folder)]), 'the folder');
    });
    element('copy').addEventListener('click', copy);
    element('save').addEventListener('click', save);
    element('clear').addEventListener('click', clear);
    element('stop').addEventListener('click', stop);
    // Files dropped anywhere on the page are reported; whatever else is
    // dropped is refused, and nothing is opened or saved in the page's stead.
    // The outline shows while files are dragged over the page: a drag goes
    // on with a dragover every few hundred milliseconds at most, and one
    // given up may end with no event at all.
    const hasFiles = (event) => [...(event.dataTransfer?.types ?? [])].includes('Files');
    let outline;
    document.addEventListener('dragover', (event) => {
        event.preventDefault();
        event.dataTransfer.dropEffect = hasFiles(event) ? 'copy' : 'none';
        document.body.classList.toggle('over', hasFiles(event));
        clearTimeout(outline);
        outline = setTimeout(() => document.body.classList.remove('over'), 400);
    });
    document.addEventListener('dragleave', (event) => {
        if (event.relatedTarget === null) {
            document.body.classList.remove('over');
        }
    });
    // A dropped folder is read as a folder: its files, each by its path
    // within the drop, all in the order of their paths. The handles, where
    // the browser has them, else the entries, are taken during the drop,
    // the only time the browser gives them; Chromium's entries read nothing
    // in a page opened from disk, its handles do.
    document.addEventListener('drop', async (event) => {
        event.preventDefault();
        document.body.classList.remove('over');
        const items = [...(event.dataTransfer?.items ?? [])].filter((item) => item.kind === 'file');
        if (items.length === 0 && !event.dataTransfer?.files?.length) {
            return; // no file, nor folder: text, say
        }
        if (items.every((item) => typeof item.getAsFileSystemHandle === 'function')) {
            const handles = items.map((item) => item.getAsFileSystemHandle());
            showFound(await listed(handles, items.map((item) => item.getAsFile())), 'the drop');
            return;
        }
        const entries = items.map((item) => item.webkitGetAsEntry?.() ?? null);
        let files;
        if (entries.length > 0 && entries.every((entry) => entry !== null)) {
            files = (await Promise.all(entries.map(entryFiles))).flat().sort(byPath);
        } else {
            files = [...(event.dataTransfer?.files ?? [])].map((file) => ({ file, name: file.name }));
        }
        showFound(files, 'the drop');
    });
}
