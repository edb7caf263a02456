// SPDX-License-Identifier: MIT
// The page's script: each file chosen or dropped is reported by kestrin.wasm
// itself, run as `kestrin NAME` on the file's first 256 bytes, into a <pre>
// of its own. Nothing leaves the machine.
import wasm from 'kestrin.wasm';

import { run } from './run.mjs';

const tool = WebAssembly.compile(wasm);
const picker = document.getElementById('files');
const drop = document.getElementById('drop');
const reports = document.getElementById('reports');

// What the tool prints for the file `name` whose first bytes are `header`;
// with no header (the browser could not read it), the tool finds no file.
async function report(name, header) {
    const out = [];
    const collect = { write: (bytes) => (out.push(bytes.slice()), bytes.length) };
    const encoder = new TextEncoder();
    const args = ['kestrin', name].map((arg) => encoder.encode(arg));
    await run(await tool, args, header ? { bytes: header } : null, collect, { write: (bytes) => bytes.length });
    return new TextDecoder().decode(await new Blob(out).arrayBuffer());
}

// Only the header is read, so a file of any size is as quick as a small one.
async function header(file) {
    try {
        return new Uint8Array(await file.slice(0, 256).arrayBuffer());
    } catch {
        return null;
    }
}

// Each file's report, in the order given; the page notes how long they took.
async function show(files) {
    const started = performance.now();
    reports.replaceChildren();
    const shown = [...files].map(async (file) => {
        const pre = document.createElement('pre');
        pre.tabIndex = 0;
        pre.setAttribute('aria-label', `Report of ${file.name}`);
        reports.append(pre);
        pre.textContent = await report(file.name, await header(file));
        pre.dataset.done = '';
    });
    await Promise.all(shown);
    reports.dataset.milliseconds = String(performance.now() - started);
}

picker.addEventListener('change', () => show(picker.files));
drop.addEventListener('click', () => picker.click());
drop.addEventListener('dragover', (event) => {
    event.preventDefault();
    drop.classList.add('over');
});
drop.addEventListener('dragleave', () => drop.classList.remove('over'));
drop.addEventListener('drop', (event) => {
    event.preventDefault();
    drop.classList.remove('over');
    show(event.dataTransfer.files);
});
