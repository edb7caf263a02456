// SPDX-License-Identifier: MIT
// kestrin under Node: `node kestrin.mjs FILE` runs kestrin.wasm, beside this
// file, as `kestrin FILE` runs natively: the same output, messages and
// status, and nothing of its own on either stream. The file is opened here,
// by open(2) itself, so that every name means what it means natively.
import { run } from './run.mjs';

// Node's `process` is used as the global that it is: an import of
// node:process reads every property of it, standard input and output among
// them, which makes them streams and turns their pipes non-blocking, for
// every program that shares them. Node's modules come from
// process.getBuiltinModule where Node has it (20.16 and later), which
// costs less at start than an import.
const { process } = globalThis;
const [{ closeSync, openSync, readFileSync, readSync, readdirSync, readlinkSync, realpathSync, writeSync }, path] =
    process.getBuiltinModule
        ? [process.getBuiltinModule('node:fs'), process.getBuiltinModule('node:path')]
        : await Promise.all([import('node:fs'), import('node:path').then((module) => module.default)]);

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

// What descriptor `fd` of this process is, as Linux names it, or null.
function described(fd) {
    try {
        return readlinkSync(`/proc/self/fd/${fd}`);
    } catch {
        return null;
    }
}

// The descriptor of this process that `name` reaches as /dev/fd/N or
// /proc/self/fd/N (by any path to that folder) does, or -1.
function descriptorNamed(name) {
    const text = Buffer.from(name).toString('latin1');
    const number = path.posix.basename(text);
    if (!/^\d+$/.test(number)) {
        return -1;
    }
    try {
        const folder = realpathSync(Buffer.from(path.posix.dirname(text), 'latin1'));
        return /^\/proc\/\d+(\/task\/\d+)?\/fd$/.test(folder) && folder.split('/')[2] === String(process.pid)
            ? Number(number)
            : -1;
    } catch {
        return -1;
    }
}

// Whether descriptor `fd` is one that Node opened for itself, which a name
// such as /dev/fd/N reaches where the caller gave no descriptor N: its event
// loops' eventpoll and eventfd, pipes whose two ends it holds itself, and
// the null device that libuv keeps among them. Standard input, output and
// error are the caller's.
function nodesOwn(fd) {
    if (fd <= 2) {
        return false;
    }
    const links = new Map(readdirSync('/proc/self/fd').map(Number).filter((n) => n > 2).map((n) => [n, described(n)]));
    const own = (n) => {
        const link = links.get(n);
        return /^anon_inode:\[(eventpoll|eventfd)\]$/.test(link) ||
            (link?.startsWith('pipe:') && [...links].some(([other, its]) => other !== n && its === link));
    };
    if (links.get(fd) === '/dev/null') {
        const numbers = [...links.keys()];
        return numbers.some((n) => n < fd && own(n)) && numbers.some((n) => n > fd && own(n));
    }
    return own(fd);
}

// The first 256 bytes of the file, read until they are whole or the file
// ends, as the tool reads them; null where it cannot be opened, or where
// its name reaches a descriptor of Node's own.
function header(name) {
    const given = descriptorNamed(name);
    if (given >= 0 && nodesOwn(given)) {
        return null;
    }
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

// A signal's default action, in place of Node's: with a handler added and
// removed, the action is the default again.
function defaultAction(signal) {
    const ignore = () => {};
    process.on(signal, ignore);
    process.off(signal, ignore);
}

// Ends the launcher by a signal, as the tool is ended natively: SIGPIPE
// when its reader has gone, SIGXFSZ past the file size limit; Node ignores
// both, so its writes fail instead.
function dieOf(signal, number) {
    defaultAction(signal);
    process.kill(process.pid, signal);
    process.exit(128 + number); // what the shell shows for it, should the signal not end it at once
}

function output(fd) {
    return {
        write(bytes) {
            try {
                return writeSync(fd, bytes);
            } catch (error) {
                if (error.code === 'EPIPE') {
                    dieOf('SIGPIPE', 13);
                }
                if (error.code === 'EFBIG') {
                    dieOf('SIGXFSZ', 25);
                }
                throw error;
            }
        },
        close() {
            closeSync(fd);
        },
    };
}

// SIGUSR1 would open Node's inspector, a port through which any local user
// could run code as this one; with its default action, it ends the
// launcher, as it ends the tool.
defaultAction('SIGUSR1');
let status;
try {
    const { words, exact } = commandLine();
    const name = words.length === 2 ? words[1] : null;
    const unreadable = name !== null && !exact && new TextDecoder().decode(name).includes('\ufffd');
    const found = name === null || unreadable ? null : header(name);
    const module = new WebAssembly.Module(readFileSync(new URL('kestrin.wasm', import.meta.url)));
    status = run(module, words, found, output(1), output(2));
} catch (error) {
    writeSync(2, `kestrin.mjs: ${error.message}\n`);
    status = 1;
}
// Every write was made and waited for: nothing is left for Node's event
// loop, whose turn before exiting would only cost time.
process.exit(status);
