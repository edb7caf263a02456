// SPDX-License-Identifier: MIT
// Runs kestrin.wasm as `kestrin ARGS...`, for the page and for Node alike.
// The host, not the module, opens the file that the tool is given, by its
// own rules (Node's open(2), the browser's File), and reads its first 256
// bytes; whatever name the module then opens is that file. The module
// writes its output through the host's `write` and `close`.
//
// The module imports eleven calls of WASI (wasi_snapshot_preview1), each
// answered here on a table of descriptors: 0 standard input, which reads
// nothing; 1 and 2 the outputs; 3 and 4 the folders '/' and '.', by which
// wasi-libc opens every absolute and relative name; then each file opened.

// WASI's numbers, as its witx gives them.
const ERRNO_BADF = 8;
const ERRNO_IO = 29;
const ERRNO_NAMETOOLONG = 37;
const ERRNO_NOENT = 44;
const ERRNO_NOSYS = 52;
const ERRNO_NOTDIR = 54;
const ERRNO_NOTSUP = 58;
const FILETYPE_UNKNOWN = 0;
const FILETYPE_DIRECTORY = 3;
const FILETYPE_REGULAR_FILE = 4;
const ALL_RIGHTS = 0xffffffffffffffffn;

// A descriptor: what it is, as fd_fdstat_get gives it, and what it does,
// each call answering WASI's errno (and its result) as the calls below
// take it. What it does not do, it does not support.
class Descriptor {
    constructor(filetype = null, rights = 0n) {
        this.filetype = filetype;
        this.rights = rights;
    }

    read() {
        return { errno: ERRNO_NOTSUP };
    }

    write() {
        return { errno: ERRNO_NOTSUP };
    }

    close() {
        return 0;
    }

    open() {
        return { errno: ERRNO_NOTDIR };
    }
}

// What the host found for the file: { bytes }, up to its first 256 bytes;
// { readError: true }, a file that opened but could not be read; or null,
// a file that could not be opened.
class HostFile extends Descriptor {
    constructor(found) {
        super(FILETYPE_REGULAR_FILE);
        this.found = found;
        this.offset = 0;
    }

    read(size) {
        if (this.found.readError) {
            return { errno: ERRNO_IO };
        }
        const data = this.found.bytes.subarray(this.offset, this.offset + size);
        this.offset += data.length;
        return { errno: 0, data };
    }
}

// The folder by which the module opens any name: relative ones by '.',
// absolute ones by '/'.
class Folder extends Descriptor {
    constructor(name, found) {
        super(FILETYPE_DIRECTORY, ALL_RIGHTS);
        this.name = new TextEncoder().encode(name);
        this.found = found;
    }

    open() {
        return this.found ? { errno: 0, file: new HostFile(this.found) } : { errno: ERRNO_NOENT };
    }
}

// Standard output or error: `write(bytes)` returns how many it wrote, or
// throws; `close()` throws if the close fails.
class Output extends Descriptor {
    constructor(stream) {
        super(FILETYPE_UNKNOWN);
        this.stream = stream;
    }

    write(data) {
        try {
            return { errno: 0, written: this.stream.write(data) };
        } catch {
            return { errno: ERRNO_IO };
        }
    }

    close() {
        try {
            this.stream.close?.();
            return 0;
        } catch {
            return ERRNO_IO;
        }
    }
}

// The run's end, by proc_exit, with its status.
class Exit {
    constructor(status) {
        this.status = status;
    }
}

// The calls that the module imports, on `memory()`, its memory's buffer as
// it is now, and `fds`, the descriptor table; the run's arguments come from
// `args()`, each as bytes.
function calls(memory, fds, args) {
    const view = () => new DataView(memory());
    const bytes = () => new Uint8Array(memory());
    // Moves bytes through each iovec of the list at `list`, in turn, by
    // `move(address, length)`, which answers { errno, moved }, until one
    // fails or moves less than its length; writes the bytes moved at
    // `movedAt` and answers the errno.
    const throughIovecs = (list, count, movedAt, move) => {
        let moved = 0;
        let errno = 0;
        for (let i = 0; i < count && errno === 0; i++) {
            const at = view().getUint32(list + 8 * i, true);
            const length = view().getUint32(list + 8 * i + 4, true);
            const part = move(at, length);
            errno = part.errno;
            moved += part.moved ?? 0;
            if (errno === 0 && part.moved !== length) {
                break;
            }
        }
        view().setUint32(movedAt, moved, true);
        return errno;
    };
    const folder = (fd) => (fds[fd] instanceof Folder ? fds[fd] : null);
    return {
        args_sizes_get(argc, size) {
            view().setUint32(argc, args().length, true);
            view().setUint32(size, args().reduce((sum, arg) => sum + arg.length + 1, 0), true);
            return 0;
        },
        args_get(argv, buf) {
            for (const [i, arg] of args().entries()) {
                view().setUint32(argv + 4 * i, buf, true);
                bytes().set(arg, buf);
                bytes()[buf + arg.length] = 0;
                buf += arg.length + 1;
            }
            return 0;
        },
        fd_prestat_get(fd, at) {
            if (!fds[fd]) {
                return ERRNO_BADF;
            }
            if (!folder(fd)) {
                return ERRNO_NOTSUP;
            }
            view().setUint32(at, 0, true); // a folder's
            view().setUint32(at + 4, folder(fd).name.length, true);
            return 0;
        },
        fd_prestat_dir_name(fd, at, size) {
            if (!fds[fd]) {
                return ERRNO_BADF;
            }
            if (!folder(fd)) {
                return ERRNO_NOTSUP;
            }
            const { name } = folder(fd);
            bytes().set(name.subarray(0, size), at);
            return name.length > size ? ERRNO_NAMETOOLONG : 0;
        },
        fd_fdstat_get(fd, at) {
            if (!fds[fd]) {
                return ERRNO_BADF;
            }
            if (fds[fd].filetype === null) {
                return ERRNO_NOTSUP;
            }
            view().setUint8(at, fds[fd].filetype);
            view().setUint16(at + 2, 0, true);
            view().setBigUint64(at + 8, fds[fd].rights, true);
            view().setBigUint64(at + 16, fds[fd].rights, true);
            return 0;
        },
        path_open(fd, _dirflags, _path, _pathLength, _oflags, _rights, _inherited, _fdflags, openedAt) {
            if (!fds[fd]) {
                return ERRNO_BADF;
            }
            const { errno, file } = fds[fd].open();
            if (errno !== 0) {
                return errno;
            }
            fds.push(file);
            view().setUint32(openedAt, fds.length - 1, true);
            return 0;
        },
        fd_read(fd, list, count, readAt) {
            if (!fds[fd]) {
                return ERRNO_BADF;
            }
            return throughIovecs(list, count, readAt, (at, length) => {
                const { errno, data } = fds[fd].read(length);
                if (errno === 0) {
                    bytes().set(data, at);
                }
                return { errno, moved: data?.length };
            });
        },
        fd_write(fd, list, count, writtenAt) {
            if (!fds[fd]) {
                return ERRNO_BADF;
            }
            // A copy: the memory is the module's, and a later run's.
            return throughIovecs(list, count, writtenAt, (at, length) => {
                const { errno, written } = fds[fd].write(bytes().slice(at, at + length));
                return { errno, moved: written };
            });
        },
        fd_seek(fd) {
            return fds[fd] ? ERRNO_NOTSUP : ERRNO_BADF;
        },
        fd_close(fd) {
            if (!fds[fd]) {
                return ERRNO_BADF;
            }
            const errno = fds[fd].close();
            fds[fd] = undefined;
            return errno;
        },
        proc_exit(status) {
            throw new Exit(status);
        },
    };
}

// Throws, saying what it lacks, unless `module` exports what a Kestrin
// module does: a module that is no Kestrin fails here, not in the host.
export function checkExports(module) {
    const exported = new Map(WebAssembly.Module.exports(module).map(({ name, kind }) => [name, kind]));
    for (const [name, kind] of [['_start', 'function'], ['memory', 'memory'], ['__stack_pointer', 'global']]) {
        if (exported.get(name) !== kind) {
            throw new Error(`no Kestrin module: it exports no ${kind} ${name}`);
        }
    }
}

// One instance of the module, compiled, to run again and again: returns
// run(args, found, stdout, stderr), with `args`, argv[0] first, each as
// bytes; `found`, as HostFile takes it; `stdout` and `stderr`, as Output
// takes them; which returns the exit status. Before each run after the
// first, the instance's memory and stack pointer are made as they were when
// it was made, so that each run starts as a fresh instance would, and no
// run leaves anything for the next: thousands of files take one memory.
// `again` false says that it runs once, with nothing kept to restore.
export function runner(module, again = true) {
    checkExports(module);
    let instance;
    let args;
    // Each run gives the calls a descriptor table of its own.
    const fds = [];
    const answers = calls(() => instance.exports.memory.buffer, fds, () => args);
    // A call of WASI that the module has no need of, should it import one, is not there.
    const wasi = {};
    for (const { name } of WebAssembly.Module.imports(module)) {
        wasi[name] = answers[name] ?? (() => ERRNO_NOSYS);
    }
    instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: wasi });
    const { memory: linear, __stack_pointer: stackPointer } = instance.exports;
    const initial = again ? new Uint8Array(linear.buffer.slice(0)) : null;
    const initialStack = stackPointer.value;
    let ran = false;
    return (runArgs, found, stdout, stderr) => {
        if (ran && !again) {
            throw new Error('a runner made to run once ran again');
        }
        if (ran) {
            const bytes = new Uint8Array(linear.buffer);
            bytes.set(initial);
            bytes.fill(0, initial.length);
            stackPointer.value = initialStack;
        }
        ran = true;
        args = runArgs;
        fds.splice(0, fds.length, new Descriptor(), new Output(stdout), new Output(stderr), new Folder('/', found),
            new Folder('.', found));
        try {
            instance.exports._start();
            return 0;
        } catch (error) {
            if (error instanceof Exit) {
                return error.status;
            }
            throw error;
        }
    };
}

// Runs the module once, as runner's run does.
export function run(module, args, found, stdout, stderr) {
    return runner(module, false)(args, found, stdout, stderr);
}
