// Loopback HTTP for the WebAssembly build under node: the scenario scripts' test server and the HTTP
// client's transfers, both served by one worker thread of node's. The game's thread runs its frames
// without ever returning to node's event loop, so sockets could not be served on it; the worker's
// own loop serves them meanwhile. The game's thread reads what the worker posts synchronously
// (receiveMessageOnPort) at its HTTP client's poll, and waits on a shared counter (Atomics.wait)
// for the few calls that need an answer at once.
// In a browser none of this starts: the page fetches with emscripten_fetch and has no test server.

mergeInto(LibraryManager.library, {
    // The worker's side, started from its source text (this function's).
    $NodeHttpWorker: function () {
        var threads = require('worker_threads');
        var net = require('net');
        var http = require('http');
        var https = require('https');
        var port = threads.workerData.port;
        var shared = threads.workerData.shared;
        var signal = new Int32Array(shared, 0, 4);
        var runTimes = new Float64Array(shared, 16, 64);
        var earliestHeld = new Float64Array(shared, 16 + 512, 64);
        var heldCounts = new Int32Array(shared, 16 + 1024, 64);
        var kMaxRequestBytes = 64 * 1024;

        function post(message) {
            port.postMessage(message);
            Atomics.add(signal, 0, 1);
            Atomics.notify(signal, 0);
        }

        // ---- the test server: answers as the socket server of the desktop build gives them ----
        var servers = {};

        function runTimeOf(server) {
            var t = runTimes[server.slot];
            return isNaN(t) ? null : t;
        }

        function publishHeld(server) {
            var earliest = Infinity;
            server.held.forEach(function (c) {
                earliest = Math.min(earliest, c.runReadyAt);
            });
            heldCounts[server.slot] = server.held.size;
            earliestHeld[server.slot] = earliest;
        }

        function forget(server, c) {
            if (c.runReadyAt === null) return;
            server.held.delete(c);
            c.runReadyAt = null;
            publishHeld(server);
        }

        function send(server, c) {
            if (c.closed || c.sending) return;
            c.sending = true;
            forget(server, c);
            if (!c.dripBytes) {
                c.socket.end(c.out);
                return;
            }
            // The first piece follows the head at once, the others one every dripSeconds.
            c.socket.write(c.out.subarray(0, c.headBytes));
            var sent = c.headBytes;
            var drip = function () {
                if (c.closed) return;
                var piece = c.out.subarray(sent, Math.min(c.out.length, sent + c.dripBytes));
                sent += piece.length;
                if (sent >= c.out.length) {
                    c.socket.end(piece);
                    return;
                }
                c.socket.write(piece);
                c.timer = setTimeout(drip, c.dripSeconds * 1000);
            };
            drip();
        }

        function answer(server, c, text) {
            var lineEnd = text.search(/[\r\n]/);
            var line = lineEnd < 0 ? text : text.slice(0, lineEnd);
            var firstSpace = line.indexOf(' ');
            var secondSpace = firstSpace < 0 ? -1 : line.indexOf(' ', firstSpace + 1);
            c.answered = true;
            c.out = server.plain[400];
            if (firstSpace < 0 || secondSpace < 0) return send(server, c);
            var method = line.slice(0, firstSpace);
            var target = line.slice(firstSpace + 1, secondSpace);
            var version = line.slice(secondSpace + 1);
            if (version !== 'HTTP/1.0' && version !== 'HTTP/1.1') return send(server, c);
            c.out = server.plain[405];
            if (method !== 'GET') return send(server, c);
            var path = target.split('?')[0];
            server.counts.set(path, (server.counts.get(path) || 0) + 1);
            var seconds = server.delays.get(path) || 0;
            var route = server.routes.get(path);
            c.out = route ? route.bytes : server.plain[404];
            c.headBytes = route ? route.headBytes : 0;
            c.dripBytes = route ? route.dripBytes : 0;
            c.dripSeconds = route ? route.dripSeconds : 0;
            if (seconds <= 0) return send(server, c);
            // Held on the run's time when the run gives one; the wall clock's delay lets it go all
            // the same, as a real server's answer would come to a run that blocks on it.
            var run = runTimeOf(server);
            if (run !== null) {
                c.runReadyAt = run + seconds;
                server.held.add(c);
                publishHeld(server);
            }
            c.timer = setTimeout(function () {
                send(server, c);
            }, seconds * 1000);
        }

        function releaseDue(server) {
            var run = runTimeOf(server);
            if (run === null) return;
            server.held.forEach(function (c) {
                if (c.runReadyAt <= run) {
                    clearTimeout(c.timer);
                    send(server, c);
                }
            });
        }

        function connect(server, socket) {
            var c = {socket: socket, input: Buffer.alloc(0), answered: false, sending: false, closed: false,
                runReadyAt: null, timer: null, out: null, headBytes: 0, dripBytes: 0, dripSeconds: 0};
            server.sockets.add(socket);
            socket.on('data', function (chunk) {
                if (c.answered) return;
                c.input = Buffer.concat([c.input, chunk]);
                var text = c.input.toString('latin1');
                if (text.indexOf('\r\n\r\n') >= 0 || text.indexOf('\n\n') >= 0) {
                    answer(server, c, text);
                } else if (c.input.length > kMaxRequestBytes) {
                    c.answered = true;
                    c.out = server.plain[431];
                    send(server, c);
                }
            });
            // A client gone while its answer was held takes the answer out of the held ones.
            socket.on('close', function () {
                c.closed = true;
                clearTimeout(c.timer);
                forget(server, c);
                server.sockets.delete(socket);
            });
            socket.on('end', function () {
                if (!c.sending) socket.destroy();
            });
            socket.on('error', function () {});
        }

        function listen(message) {
            var server = {slot: message.slot, plain: message.plain, routes: new Map(), delays: new Map(),
                counts: new Map(), held: new Set(), sockets: new Set(), listener: null};
            runTimes[server.slot] = NaN;
            publishHeld(server);
            server.listener = net.createServer(function (socket) {
                connect(server, socket);
            });
            server.listener.on('error', function (error) {
                post({reply: message.seq, value: 0, error: String(error)});
            });
            server.listener.listen(0, '127.0.0.1', function () {
                servers[server.slot] = server;
                post({reply: message.seq, value: server.listener.address().port});
            });
        }

        function close(server) {
            delete servers[server.slot];
            server.listener.close();
            server.sockets.forEach(function (socket) {
                socket.destroy();
            });
            server.held.clear();
            publishHeld(server);
        }

        function heldAnswers(server) {
            releaseDue(server);
            var run = runTimeOf(server);
            var count = 0;
            if (run !== null) {
                server.held.forEach(function (c) {
                    if (c.runReadyAt > run) ++count;
                });
            }
            return count;
        }

        // ---- the client's transfers: the caps and time limits are the game's, this only moves bytes ----
        var transfers = {};

        function fail(t, error) {
            if (t.done) return;
            t.done = true;
            delete transfers[t.id];
            post({transfer: t.id, error: error});
        }

        function overCap(t) {
            if (t.done) return;
            t.done = true;
            delete transfers[t.id];
            if (t.request) t.request.destroy();
            post({transfer: t.id, overCap: true});
        }

        function fetch(t, url, redirectsLeft) {
            var parsed;
            try {
                parsed = new URL(url);
            } catch (error) {
                return fail(t, 'URL using bad/illegal format or missing URL');
            }
            var scheme = parsed.protocol === 'http:' ? http : parsed.protocol === 'https:' ? https : null;
            if (!scheme) return fail(t, 'Protocol "' + parsed.protocol.replace(':', '') + '" not supported');
            t.request = scheme.get(parsed, {headers: {'User-Agent': t.userAgent}, agent: false}, function (response) {
                if (t.done) return response.resume();
                var location = response.headers.location;
                if (response.statusCode >= 300 && response.statusCode < 400 && location) {
                    response.resume();
                    if (redirectsLeft <= 0) return fail(t, 'Maximum (' + t.maxRedirects + ') redirects followed');
                    var next;
                    try {
                        next = new URL(location, url).href;
                    } catch (error) {
                        return fail(t, 'The redirect is not a URL');
                    }
                    return fetch(t, next, redirectsLeft - 1);
                }
                var length = response.headers['content-length'];
                var total = length === undefined ? -1 : Number(length);
                post({transfer: t.id, head: response.statusCode});
                if (total > t.cap) return overCap(t);
                var chunks = [];
                var received = 0;
                response.on('data', function (chunk) {
                    if (t.done) return;
                    received += chunk.length;
                    if (received > t.cap) return overCap(t);
                    chunks.push(chunk);
                    post({transfer: t.id, progress: received});
                });
                response.on('end', function () {
                    if (t.done) return;
                    if (!response.complete) return fail(t, 'Transfer closed with outstanding read data remaining');
                    t.done = true;
                    delete transfers[t.id];
                    post({transfer: t.id, end: new Uint8Array(Buffer.concat(chunks))});
                });
                response.on('error', function (error) {
                    fail(t, 'Transfer failed: ' + error.message);
                });
            });
            t.request.on('error', function (error) {
                fail(t, error.code === 'ECONNREFUSED' ? 'Could not connect to the server' : 'Transfer failed: ' + error.message);
            });
        }

        port.on('message', function (message) {
            var server = servers[message.slot];
            switch (message.op) {
                case 'listen': return listen(message);
                case 'route': return server && server.routes.set(message.path, message);
                case 'delay':
                    if (!server) return;
                    if (message.seconds > 0) server.delays.set(message.path, message.seconds);
                    else server.delays.delete(message.path);
                    return;
                case 'clear':
                    if (!server) return;
                    server.routes.clear();
                    server.delays.clear();
                    server.counts.clear();
                    return;
                case 'release': return server && releaseDue(server);
                case 'held': return post({reply: message.seq, value: server ? heldAnswers(server) : 0});
                case 'count': return post({reply: message.seq, value: server ? server.counts.get(message.path) || 0 : 0});
                case 'close': return server && close(server);
                case 'fetch':
                    var t = {id: message.id, cap: message.cap, maxRedirects: message.maxRedirects,
                        userAgent: message.userAgent, done: false, request: null};
                    transfers[t.id] = t;
                    return fetch(t, message.url, message.maxRedirects);
                case 'abort':
                    var running = transfers[message.id];
                    if (!running) return;
                    running.done = true;
                    delete transfers[running.id];
                    if (running.request) running.request.destroy();
                    return;
            }
        });
    },

    $NodeHttp__deps: ['$NodeHttpWorker'],
    $NodeHttp: {
        channel: null,
        transfers: {},
        replies: {},
        nextSeq: 1,
        nextTransfer: 1,
        slots: [],

        here: function () {
            return typeof process === 'object' && !!process.versions && !!process.versions.node &&
                typeof require === 'function';
        },

        open: function () {
            if (NodeHttp.channel) return NodeHttp.channel;
            var threads = require('worker_threads');
            var pair = new threads.MessageChannel();
            // A counter the worker raises with each message, the run's time of each server, and the
            // earliest answer each one holds on it and how many it holds.
            var shared = new SharedArrayBuffer(16 + 512 + 512 + 256);
            var worker = new threads.Worker('(' + NodeHttpWorker.toString() + ')()', {
                eval: true,
                workerData: {port: pair.port2, shared: shared},
                transferList: [pair.port2],
            });
            worker.unref();
            NodeHttp.channel = {
                worker: worker,
                port: pair.port1,
                signal: new Int32Array(shared, 0, 4),
                runTimes: new Float64Array(shared, 16, 64),
                earliestHeld: new Float64Array(shared, 16 + 512, 64),
                heldCounts: new Int32Array(shared, 16 + 1024, 64),
            };
            return NodeHttp.channel;
        },

        post: function (message) {
            NodeHttp.open().port.postMessage(message);
        },

        // Takes in everything the worker has posted so far.
        drain: function () {
            if (!NodeHttp.channel) return;
            var threads = require('worker_threads');
            for (var got; (got = threads.receiveMessageOnPort(NodeHttp.channel.port));) {
                var message = got.message;
                if (message.reply !== undefined) {
                    NodeHttp.replies[message.reply] = message;
                    continue;
                }
                var t = NodeHttp.transfers[message.transfer];
                if (!t) continue;
                if (message.head !== undefined) {
                    t.headersIn = true;
                    t.status = message.head;
                    t.progressed = true;
                } else if (message.progress !== undefined) {
                    t.progressed = true;
                } else if (message.end !== undefined) {
                    t.body = message.end;
                    t.ended = true;
                } else if (message.overCap) {
                    t.overCap = true;
                } else if (message.error !== undefined) {
                    t.ended = true;
                    t.failed = true;
                    t.error = message.error;
                }
            }
        },

        // Posts `message` and waits for the worker's answer to it.
        call: function (message) {
            var channel = NodeHttp.open();
            var seq = NodeHttp.nextSeq++;
            message.seq = seq;
            channel.port.postMessage(message);
            for (;;) {
                var seen = Atomics.load(channel.signal, 0);
                NodeHttp.drain();
                var reply = NodeHttp.replies[seq];
                if (reply) {
                    delete NodeHttp.replies[seq];
                    return reply;
                }
                if (Atomics.wait(channel.signal, 0, seen, 10000) === 'timed-out')
                    throw new Error('the HTTP worker thread does not answer');
            }
        },
    },

    haulage_node_http_here__deps: ['$NodeHttp'],
    haulage_node_http_here: function () {
        return NodeHttp.here() ? 1 : 0;
    },

    haulage_node_fetch_start__deps: ['$NodeHttp'],
    haulage_node_fetch_start: function (url, cap, maxRedirects, userAgent) {
        var id = NodeHttp.nextTransfer++;
        NodeHttp.transfers[id] = {headersIn: false, status: 0, progressed: false, ended: false, failed: false,
            overCap: false, body: null, error: ''};
        NodeHttp.post({op: 'fetch', id: id, url: UTF8ToString(url), cap: cap, maxRedirects: maxRedirects,
            userAgent: UTF8ToString(userAgent)});
        return id;
    },

    haulage_node_fetch_pump__deps: ['$NodeHttp'],
    haulage_node_fetch_pump: function () {
        NodeHttp.drain();
    },

    // Writes the transfer's state as seven ints: headers in, status, over the cap, ended, failed,
    // bytes came since the last look, the body's length.
    haulage_node_fetch_state__deps: ['$NodeHttp'],
    haulage_node_fetch_state: function (id, state) {
        var t = NodeHttp.transfers[id];
        var at = state >> 2;
        HEAP32[at] = t.headersIn ? 1 : 0;
        HEAP32[at + 1] = t.status;
        HEAP32[at + 2] = t.overCap ? 1 : 0;
        HEAP32[at + 3] = t.ended ? 1 : 0;
        HEAP32[at + 4] = t.failed ? 1 : 0;
        HEAP32[at + 5] = t.progressed ? 1 : 0;
        HEAP32[at + 6] = t.body ? t.body.length : 0;
        t.progressed = false;
    },

    haulage_node_fetch_body__deps: ['$NodeHttp'],
    haulage_node_fetch_body: function (id, into) {
        var t = NodeHttp.transfers[id];
        if (t.body) HEAPU8.set(t.body, into);
    },

    haulage_node_fetch_error__deps: ['$NodeHttp'],
    haulage_node_fetch_error: function (id, into, capacity) {
        stringToUTF8(NodeHttp.transfers[id].error, into, capacity);
    },

    haulage_node_fetch_close__deps: ['$NodeHttp'],
    haulage_node_fetch_close: function (id) {
        var t = NodeHttp.transfers[id];
        if (!t) return;
        delete NodeHttp.transfers[id];
        if (!t.ended && !t.overCap) NodeHttp.post({op: 'abort', id: id});
    },

    haulage_test_server_open__deps: ['$NodeHttp'],
    haulage_test_server_open: function () {
        if (!NodeHttp.here()) return -1;
        for (var slot = 0; slot < 64; ++slot) {
            if (NodeHttp.slots[slot]) continue;
            NodeHttp.slots[slot] = {plain: {}};
            NodeHttp.open().runTimes[slot] = NaN;
            return slot;
        }
        return -1;
    },

    haulage_test_server_plain__deps: ['$NodeHttp'],
    haulage_test_server_plain: function (slot, status, bytes, length) {
        NodeHttp.slots[slot].plain[status] = HEAPU8.slice(bytes, bytes + length);
    },

    haulage_test_server_listen__deps: ['$NodeHttp'],
    haulage_test_server_listen: function (slot) {
        return NodeHttp.call({op: 'listen', slot: slot, plain: NodeHttp.slots[slot].plain}).value;
    },

    haulage_test_server_route__deps: ['$NodeHttp'],
    haulage_test_server_route: function (slot, path, bytes, length, headBytes, dripBytes, dripSeconds) {
        NodeHttp.post({op: 'route', slot: slot, path: UTF8ToString(path), bytes: HEAPU8.slice(bytes, bytes + length),
            headBytes: headBytes, dripBytes: dripBytes, dripSeconds: dripSeconds});
    },

    haulage_test_server_delay__deps: ['$NodeHttp'],
    haulage_test_server_delay: function (slot, path, seconds) {
        NodeHttp.post({op: 'delay', slot: slot, path: UTF8ToString(path), seconds: seconds});
    },

    haulage_test_server_clear__deps: ['$NodeHttp'],
    haulage_test_server_clear: function (slot) {
        NodeHttp.post({op: 'clear', slot: slot});
    },

    // Every frame: the time goes into shared memory, and a message goes only when an answer held on
    // it has come due.
    haulage_test_server_run_time__deps: ['$NodeHttp'],
    haulage_test_server_run_time: function (slot, seconds) {
        var channel = NodeHttp.open();
        var previous = channel.runTimes[slot];
        var now = isNaN(previous) ? seconds : Math.max(previous, seconds);
        channel.runTimes[slot] = now;
        if (channel.earliestHeld[slot] <= now) NodeHttp.post({op: 'release', slot: slot});
    },

    haulage_test_server_held__deps: ['$NodeHttp'],
    haulage_test_server_held: function (slot) {
        var channel = NodeHttp.open();
        if (Atomics.load(channel.heldCounts, slot) === 0) return 0;
        return NodeHttp.call({op: 'held', slot: slot}).value;
    },

    haulage_test_server_count__deps: ['$NodeHttp'],
    haulage_test_server_count: function (slot, path) {
        return NodeHttp.call({op: 'count', slot: slot, path: UTF8ToString(path)}).value;
    },

    haulage_test_server_close__deps: ['$NodeHttp'],
    haulage_test_server_close: function (slot) {
        NodeHttp.post({op: 'close', slot: slot});
        NodeHttp.slots[slot] = null;
    },
});
