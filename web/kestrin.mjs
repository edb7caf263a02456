// SPDX-License-Identifier: MIT
// kestrin under Node: `node kestrin.mjs FILE` runs kestrin.wasm, beside this
// file, as `kestrin FILE` runs natively: the same output, messages and
// status, and nothing of its own on either stream.
import { realpathSync, statSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import process from 'node:process';

// Node warns that its WASI is experimental: that is not the tool's to say.
const emitWarning = process.emitWarning;
process.emitWarning = (warning, ...rest) => {
    const type = typeof rest[0] === 'string' ? rest[0] : rest[0]?.type;
    if (type !== 'ExperimentalWarning') {
        emitWarning.call(process, warning, ...rest);
    }
};
const { WASI } = await import('node:wasi');

// The tool opens only the file that it is given, so the one folder opened
// to it is the file's, by the name that it is given (wasi-libc opens a name
// in the folder whose name is its longest prefix), as the host resolves it:
// through '..' and links alike. A folder that does not resolve is not
// opened, so the file is not found, as natively.
const args = process.argv.slice(2);
const preopens = {};
if (args.length === 1 && args[0] !== '') {
    // A name of a folder opens that folder, to be read as a file.
    const name = isFolder(args[0]) ? args[0] : path.posix.dirname(args[0]);
    // As the guest names it: without the trailing slashes, which it ignores.
    const folder = name.replace(/(.)\/+$/, '$1');
    try {
        const real = realpathSync.native(name);
        if (statSync(real).isDirectory()) {
            preopens[folder] = real;
        }
    } catch {
        // left unopened
    }
}

function isFolder(name) {
    try {
        return statSync(name).isDirectory();
    } catch {
        return false;
    }
}

const wasi = new WASI({
    version: 'preview1',
    args: [process.argv[1], ...args],
    env: {},
    preopens,
    returnOnExit: true,
});
const module = await WebAssembly.compile(await readFile(new URL('kestrin.wasm', import.meta.url)));
const imports = { wasi_snapshot_preview1: wasi.wasiImport };
process.exitCode = wasi.start(await WebAssembly.instantiate(module, imports));
