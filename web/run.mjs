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

// The module, compiled; `args`, argv[0] first, each as bytes; `found`, as
// HostFile takes it; `stdout` and `stderr`, as Output takes them. Returns
// the exit status. The instance is made and run at once, and dropped: the
// browser holds one instance's memory at a time, however many files.
export function run(module, args, found, stdout, stderr) {
    const fds = [new Fd(), new Output(stdout), new Output(stderr), new Folder('/', found), new Folder('.', found)];
    const host = new WASI([], [], fds, { debug: false });
    const memory = () => new DataView(host.inst.exports.memory.buffer);
    // The shim sizes arguments as text (in UTF-16 units) but writes them as
    // UTF-8, which overruns the module's buffer: they are bytes here.
    const imports = {
        ...host.wasiImport,
        args_sizes_get(argc, size) {
            memory().setUint32(argc, args.length, true);
            memory().setUint32(size, args.reduce((sum, arg) => sum + arg.length + 1, 0), true);
            return 0;
        },
        args_get(argv, buf) {
            const bytes = new Uint8Array(host.inst.exports.memory.buffer);
            for (const [i, arg] of args.entries()) {
                memory().setUint32(argv + 4 * i, buf, true);
                bytes.set(arg, buf);
                bytes[buf + arg.length] = 0;
                buf += arg.length + 1;
            }
            return 0;
        },
    };
    return host.start(new WebAssembly.Instance(module, { wasi_snapshot_preview1: imports }));
}
