// SPDX-License-Identifier: MIT
// kestrin under Node: `node kestrin.mjs FILE` runs kestrin.wasm, beside this
// file, as `kestrin FILE` runs natively: the same output, messages and
// status, and nothing of its own on either stream. The file is opened here,
// by open(2) itself, so that every name means what it means natively.
import { checkExports, run } from './run.mjs';

// Node's `process` is used as the global that it is: an import of
// node:process reads every property of it, standard input and output among
// them, which makes them streams and turns their pipes non-blocking, for
// every program that shares them. Node's modules come from
// process.getBuiltinModule where Node has it (20.16 and later), which
// costs less at start than an import.
const { process } = globalThis;
const [{ closeSync, constants, openSync, readFileSync, readSync, readdirSync, readlinkSync, realpathSync, writeSync }, path] =
    process.getBuiltinModule
        ? [process.getBuiltinModule('node:fs'), process.getBuiltinModule('node:path')]
        : await Promise.all([import('node:fs'), import('node:path').then((module) => module.default)]);

// All the bytes of the file `name`, as `fill` reads them: at their first
// call, Node's open and read cost less than its readFileSync, which stats
// the file and reads it by pieces of its own.
function whole(name) {
    const fd = openSync(name, 'r');
    try {
        let bytes = new Uint8Array(1 << 16);
        for (let read = fill(fd, bytes, 0); ; read = fill(fd, bytes, read.got)) {
            if (read.code !== undefined) {
                throw new Error(`${read.code}: cannot read it`);
            }
            if (read.got < bytes.length) {
                return bytes.subarray(0, read.got);
            }
            const more = new Uint8Array(bytes.length * 2);
            more.set(bytes);
            bytes = more;
        }
    } finally {
        closeSync(fd);
    }
}

// The script's name and its arguments as bytes, as the user gave them:
// Linux keeps them in /proc/self/cmdline, where a name that is no UTF-8
// stays as it is. Elsewhere they are Node's text, and the script its base
// name; a name that Node could not read as UTF-8 (it shows U+FFFD) cannot
// be opened as the user named it.
function commandLine() {
    const given = process.argv.slice(2);
    try {
        const words = [];
        const cmdline = whole('/proc/self/cmdline');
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

// Whether descriptor `fd` of this process is open non-blocking, as
// /proc/self/fdinfo gives its flags.
function nonBlocking(fd) {
    try {
        const flags = Number.parseInt(readFileSync(`/proc/self/fdinfo/${fd}`, 'latin1').match(/^flags:\s*(\d+)/m)[1], 8);
        return (flags & constants.O_NONBLOCK) !== 0;
    } catch {
        return false;
    }
}

// libuv's lock of its signal handlers is a blocking pipe of Node's own that
// holds this one byte while no one holds the lock.
const lockToken = 0x2a;

// Reads from `fd` into `bytes`, after the `got` that it holds, until it is
// full or the file ends, as the tool reads: { got }, with `code`, the error's,
// where a read failed (EAGAIN where the descriptor does not wait).
function fill(fd, bytes, got) {
    while (got < bytes.length) {
        let n;
        try {
            n = readSync(fd, bytes, got, bytes.length - got, null);
        } catch (error) {
            if (error.code === 'EINTR') {
                continue;
            }
            return { got, code: error.code };
        }
        if (n === 0) {
            break;
        }
        got += n;
    }
    return { got };
}

// Where a name such as /dev/fd/N reaches descriptor `fd`: null if Node
// opened it for itself, so that the caller did not give it and natively the
// name would reach nothing; else the caller's, and the bytes already taken
// from it to tell (none but for a blocking pipe). What Node opens at its
// start is known: its event loops' eventpolls and eventfds (and io_uring's,
// where libuv uses it); a non-blocking pipe for each loop; and the lock, a
// blocking pipe. It holds both ends of its pipes. Anything else is the
// caller's: standard input, output and error, files, the null device,
// sockets, and pipes of which this process holds one end.
function callersBytes(fd) {
    const none = new Uint8Array();
    const link = fd > 2 ? described(fd) : null;
    if (link === null || !/^(anon_inode:\[?(eventpoll|eventfd|io_uring)\]?|pipe:.*)$/.test(link)) {
        return none;
    }
    if (!link.startsWith('pipe:')) {
        return null;
    }
    // Every pipe by the ends of it that this process holds.
    const ends = new Map();
    for (const n of readdirSync('/proc/self/fd').map(Number).filter((n) => n > 2)) {
        const its = described(n);
        if (its?.startsWith('pipe:')) {
            ends.set(its, [...(ends.get(its) ?? []), n]);
        }
    }
    const mine = ends.get(link);
    if (mine.length < 2) {
        return none;
    }
    if (mine.every(nonBlocking)) {
        return null;
    }
    // A blocking pipe held whole is Node's lock, unless the caller gave
    // both ends of one too; then what it holds tells them apart. Read
    // without waiting, the lock gives its one byte, which goes back at once.
    const blocking = [...ends.values()].filter((its) => its.length > 1 && !its.some(nonBlocking));
    if (blocking.length < 2) {
        return null;
    }
    const bytes = new Uint8Array(256);
    let reader;
    try {
        reader = openSync(`/proc/self/fd/${fd}`, constants.O_RDONLY | constants.O_NONBLOCK);
    } catch {
        return none; // another user's pipe, which Node's is not: the name opens no better
    }
    let read;
    try {
        read = fill(reader, bytes, 0);
    } finally {
        closeSync(reader);
    }
    if (read.code !== undefined && read.code !== 'EAGAIN') {
        throw new Error(`cannot read ${link}: ${read.code}`);
    }
    if (read.got === 1 && bytes[0] === lockToken) {
        const writer = openSync(`/proc/self/fd/${fd}`, constants.O_WRONLY | constants.O_NONBLOCK);
        try {
            writeSync(writer, bytes, 0, 1);
        } finally {
            closeSync(writer);
        }
        return null;
    }
    return bytes.subarray(0, read.got);
}

// The first 256 bytes of the file, read until they are whole or the file
// ends, as the tool reads them; null where it cannot be opened, or where
// its name reaches a descriptor of Node's own.
function header(name) {
    const given = descriptorNamed(name);
    const taken = given >= 0 ? callersBytes(given) : new Uint8Array();
    if (taken === null) {
        return null;
    }
    let fd;
    try {
        fd = openSync(Buffer.from(name), 'r');
    } catch {
        return null;
    }
    const bytes = new Uint8Array(256);
    bytes.set(taken);
    let read;
    try {
        read = fill(fd, bytes, taken.length);
    } finally {
        closeSync(fd); // read only: its close can lose nothing
    }
    return read.code === undefined ? { bytes: bytes.subarray(0, read.got) } : { readError: true };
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

// The module beside this file, compiled; a module that is missing, broken
// or no Kestrin fails with its path and what is wrong with it.
function module() {
    const url = new URL('kestrin.wasm', import.meta.url);
    try {
        const compiled = new WebAssembly.Module(whole(url));
        checkExports(compiled);
        return compiled;
    } catch (error) {
        const name = decodeURIComponent(url.pathname);
        throw error.message.includes(name) ? error : new Error(`${name}: ${error.message}`);
    }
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
    status = run(module(), words, found, output(1), output(2));
} catch (error) {
    writeSync(2, `kestrin.mjs: ${error.message}\n`);
    status = 1;
}
// Every write was made and waited for: nothing is left for Node's event
// loop, whose turn before exiting would only cost time.
process.exit(status);
