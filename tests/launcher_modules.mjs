// SPDX-License-Identifier: MIT
// node launcher_modules.mjs LAUNCHER MODULE: the launcher, copied beside a
// kestrin.wasm that is missing, no WebAssembly, cut short, or WebAssembly
// but no Kestrin, prints one line on standard error that names the module
// and says what is wrong with it, nothing on standard output, and ends
// with status 1; beside a copy of the real MODULE, it prints the usage.
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [launcher, real] = process.argv.slice(2);
const folder = mkdtempSync(join(tmpdir(), 'kestrin-modules-'));
const module = join(folder, 'kestrin.wasm');
copyFileSync(launcher, join(folder, 'kestrin.mjs'));
const magic = [0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00];
// One memory of one page, exported as "memory", and nothing else.
const memoryOnly = [...magic, 0x05, 0x03, 0x01, 0x00, 0x01,
    0x07, 0x0a, 0x01, 0x06, ...Buffer.from('memory'), 0x02, 0x00];
// A function exported as "_start", which does nothing, and that memory: a
// WASI command's exports, less the stack pointer that Kestrin's has.
const command = [...magic, 0x01, 0x04, 0x01, 0x60, 0x00, 0x00, 0x03, 0x02, 0x01, 0x00,
    0x05, 0x03, 0x01, 0x00, 0x01,
    0x07, 0x13, 0x02, 0x06, ...Buffer.from('_start'), 0x00, 0x00, 0x06, ...Buffer.from('memory'), 0x02, 0x00,
    0x0a, 0x04, 0x01, 0x02, 0x00, 0x0b];
const cases = [
    ['missing', null, /no such file or directory/],
    ['no WebAssembly', Buffer.from('not a module'), /expected magic word/],
    ['cut short', readFileSync(real).subarray(0, 100), /WebAssembly\.Module\(\): ./],
    ['an empty module', Buffer.from(magic), /no Kestrin module: it exports no function _start/],
    ['a module of one memory', Buffer.from(memoryOnly), /no Kestrin module: it exports no function _start/],
    ['a command of another program', Buffer.from(command), /no Kestrin module: it exports no global __stack_pointer/],
];
let failed = 0;
try {
    for (const [what, bytes, said] of cases) {
        rmSync(module, { force: true });
        if (bytes !== null) {
            writeFileSync(module, bytes);
        }
        const run = spawnSync(process.execPath, ['kestrin.mjs', 'sample.dol'], { cwd: folder, encoding: 'latin1' });
        const line = new RegExp(`^kestrin\\.mjs: [^\\n]*${module.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}[^\\n]*\\n$`);
        if (run.status === 1 && run.stdout === '' && line.test(run.stderr) && said.test(run.stderr)) {
            console.log(`ok: ${what}: ${run.stderr.trimEnd()}`);
        } else {
            console.log(`FAIL: ${what}: status ${run.status}, standard output '${run.stdout}', error '${run.stderr}'`);
            failed = 1;
        }
    }
    copyFileSync(real, module);
    const usage = spawnSync(process.execPath, ['kestrin.mjs'], { cwd: folder, encoding: 'latin1' });
    if (usage.status !== 1 || !usage.stdout.endsWith('\nUsage: kestrin.mjs [filename]\n')) {
        console.log(`FAIL: beside the real module: status ${usage.status}, '${usage.stdout}'`);
        failed = 1;
    }
} finally {
    rmSync(folder, { recursive: true, force: true });
}
process.exit(failed);
