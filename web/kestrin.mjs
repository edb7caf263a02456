// SPDX-License-Identifier: MIT
// kestrin under Node: `node kestrin.mjs FILE` runs kestrin.wasm, beside this
// file, as `kestrin FILE` runs natively: the same output, messages and
// status, and nothing of its own on either stream. The file is opened here,
// by open(2) itself, so that every name means what it means natively.
import { closeSync, openSync, readFileSync, readSync, writeSync } from 'node:fs';
import path from 'node:path';
import process from 'node:process';

import { run } from './run.mjs';

// The script's name and its arguments as bytes, as the user gave them:
// Linux keeps them in /proc/self/cmdline, where a name that is no UTF-8
// stays as it is. Elsewhere they are Node's text, and the script its base
// name; a name that Node could not read as UTF-8 (it shows U+FFFD) cannot
// be opened as the user named it.
function commandLine() {
    const given = process.argv.slice(2);
    try {
        const words = [];
        const cmdline = readFileSync('/proc/self/cmdline');
        for (let start = 0; start < cmdline.length; ) {
            const end = cmdline.indexOf(0, start);
            words.push(cmdline.subarray(start, end));
            start = end + 1;
        }
        const ours = words.slice(-(given.length + 1));
        const decoder = new TextDecoder();
        if (ours.length === given.length + 1 && ours.slice(1).every((word, i) => decoder.decode(word) === given[i])) {
            return { words: ours, exact: true };
        }
    } catch {
        // no /proc: Node's text
    }
    const encoder = new TextEncoder();
    return { words: [path.basename(process.argv[1]), ...given].map((word) => encoder.encode(word)), exact: false };
}

// The first 256 bytes of the file, read until they are whole or the file
// ends, as the tool reads them; null where it cannot be opened.
function header(name) {
    let fd;
    try {
        fd = openSync(Buffer.from(name), 'r');
    } catch {
        return null;
    }
    const bytes = new Uint8Array(256);
    let got = 0;
    try {
        while (got < bytes.length) {
            let n;
            try {
                n = readSync(fd, bytes, got, bytes.length - got, null);
            } catch (error) {
                if (error.code === 'EINTR') {
                    continue;
                }
                return { readError: true };
            }
            if (n === 0) {
                break;
            }
            got += n;
        }
    } finally {
        closeSync(fd); // read only: its close can lose nothing
    }
    return { bytes: bytes.subarray(0, got) };
}

// A reader that has gone ends the tool by SIGPIPE, natively. Node ignores
// the signal; with a handler added and removed, its default action is back.
function dieOfSigpipe() {
    const ignore = () => {};
    process.on('SIGPIPE', ignore);
    process.off('SIGPIPE', ignore);
    process.kill(process.pid, 'SIGPIPE');
    process.exit(128 + 13); // what the shell shows for it, should the signal not end it at once
}

function output(fd) {
    return {
        write(bytes) {
            try {
                return writeSync(fd, bytes);
            } catch (error) {
                if (error.code === 'EPIPE') {
                    dieOfSigpipe();
                }
                throw error;
            }
        },
        close() {
            closeSync(fd);
        },
    };
}

try {
    const { words, exact } = commandLine();
    const name = words.length === 2 ? words[1] : null;
    const unreadable = name !== null && !exact && new TextDecoder().decode(name).includes('\ufffd');
    const found = name === null || unreadable ? null : header(name);
    const module = new WebAssembly.Module(readFileSync(new URL('kestrin.wasm', import.meta.url)));
    process.exitCode = run(module, words, found, output(1), output(2));
} catch (error) {
    writeSync(2, `kestrin.mjs: ${error.message}\n`);
    process.exitCode = 1;
}
