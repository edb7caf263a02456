// SPDX-License-Identifier: MIT
// Runs kestrin.wasm as `kestrin ARGS...`, for the page and for Node alike.
// The host, not the module, opens the file that the tool is given, by its
// own rules (Node's open(2), the browser's File), and reads its first 256
// bytes; whatever name the module then opens is that file. The module
// writes its output through the host's `write` and `close`.
import { Fd, WASI, wasi } from '@bjorn3/browser_wasi_shim';

// What the host found for the file: { bytes }, up to its first 256 bytes;
// { readError: true }, a file that opened but could not be read; or null,
// a file that could not be opened.
class HostFile extends Fd {
    constructor(found) {
        super();
        this.found = found;
        this.offset = 0;
    }

    fd_fdstat_get() {
        return { ret: 0, fdstat: new wasi.Fdstat(wasi.FILETYPE_REGULAR_FILE, 0) };
    }

    fd_read(size) {
        if (this.found.readError) {
            return { ret: wasi.ERRNO_IO, data: new Uint8Array() };
        }
        const data = this.found.bytes.slice(this.offset, this.offset + size);
        this.offset += data.length;
        return { ret: 0, data };
    }
}

// The folder by which the module opens any name: relative ones by '.',
// absolute ones by '/'.
class Folder extends Fd {
    constructor(name, found) {
        super();
        this.name = name;
        this.found = found;
    }

    fd_fdstat_get() {
        const fdstat = new wasi.Fdstat(wasi.FILETYPE_DIRECTORY, 0);
        fdstat.fs_rights_base = fdstat.fs_rights_inherited = 0xffffffffffffffffn;
        return { ret: 0, fdstat };
    }

    fd_prestat_get() {
        return { ret: 0, prestat: wasi.Prestat.dir(this.name) };
    }

    path_open() {
        return this.found ? { ret: 0, fd_obj: new HostFile(this.found) } : { ret: wasi.ERRNO_NOENT, fd_obj: null };
    }
}

// Standard output or error: `write(bytes)` returns how many it wrote, or
// throws; `close()` throws if the close fails.
class Output extends Fd {
    constructor(stream) {
        super();
        this.stream = stream;
    }

    fd_fdstat_get() {
        return { ret: 0, fdstat: new wasi.Fdstat(wasi.FILETYPE_UNKNOWN, 0) };
    }

    fd_write(data) {
        try {
            return { ret: 0, nwritten: this.stream.write(data) };
        } catch {
            return { ret: wasi.ERRNO_IO, nwritten: 0 };
        }
    }

    fd_close() {
        try {
            this.stream.close?.();
            return 0;
        } catch {
            return wasi.ERRNO_IO;
        }
    }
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
    // One host: each run gives it the descriptors of its own.
    const host = new WASI([], [], [], { debug: false });
    let args;
    const memory = () => new DataView(host.inst.exports.memory.buffer);
    const imports = {};
    for (const { name } of WebAssembly.Module.imports(module)) {
        imports[name] = (...values) => host.wasiImport[name](...values);
    }
    // The shim sizes arguments as text (in UTF-16 units) but writes them as
    // UTF-8, which overruns the module's buffer: they are bytes here.
    imports.args_sizes_get = (argc, size) => {
        memory().setUint32(argc, args.length, true);
        memory().setUint32(size, args.reduce((sum, arg) => sum + arg.length + 1, 0), true);
        return 0;
    };
    imports.args_get = (argv, buf) => {
        const bytes = new Uint8Array(host.inst.exports.memory.buffer);
        for (const [i, arg] of args.entries()) {
            memory().setUint32(argv + 4 * i, buf, true);
            bytes.set(arg, buf);
            bytes[buf + arg.length] = 0;
            buf += arg.length + 1;
        }
        return 0;
    };
    const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: imports });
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
        host.fds = [new Fd(), new Output(stdout), new Output(stderr), new Folder('/', found), new Folder('.', found)];
        return host.start(instance);
    };
}

// Runs the module once, as runner's run does.
export function run(module, args, found, stdout, stderr) {
    return runner(module, false)(args, found, stdout, stderr);
}
