#!/usr/bin/python3
"""Loopback servers for the download engine's tests, started for one test suite.

Prints one line "READY {json}" with the ports once everything listens:
  nginx    nginx-light over plain HTTP serving <workdir>/html with ranges, ETag and
           Last-Modified; /nohead/ refuses HEAD with 405; /named/ adds a Content-Disposition;
           .html is text/html and .torrent application/x-bittorrent; /slow/<name> serves
           html/<name> at 64 KiB/s, for runs that must still be going when they are stopped;
           /encoded/<name> serves html/encoded/<name> (gzip data) as a server configured to
           label .gz files "Content-Encoding: gzip" does, and as one that packs text on the way:
           with that header and the Content-Length, ranges and ETag of the packed bytes, on HEAD
           and GET alike (.gz typed as the tar it holds, .txt as text/plain)
  fault    aiohttp: a generated body of n bytes (byte i is i % 251) under routes that break one
           thing each (see the handlers); counters are kept per "key" query parameter so that
           tests running side by side never share one
  tls      the same fault routes over HTTPS with a self-signed certificate (<workdir>/tls.pem)
  raw      a socket with raw answers that break HTTP or stretch it (RAW_ANSWERS; /slowhead, a head
           that never ends; /reset, a body cut by a reset; /bomb?n=&announce=, a gzip bomb), and a
           broken status line for every
           other path; it counts the requests of each path and "key", and /counted?path=&key=
           answers how many came
"""
import asyncio
import gzip
import json
import os
import re
import socket
import struct
import subprocess
import sys
import logging
import zlib

from aiohttp import web

WORKDIR = sys.argv[1]
logging.disable(logging.CRITICAL)
COUNTERS = {}
VERSIONS = {}


def body(n, version=1):
    pattern = bytes((i * version) % 251 for i in range(251 * 4))
    reps = n // len(pattern) + 1
    return (pattern * reps)[:n]


def count(request, name):
    key = (name, request.query.get("key", ""))
    COUNTERS[key] = COUNTERS.get(key, 0) + 1
    return COUNTERS[key]


def ranged(request, data, etag, modified, honour_if_range=True, ignore_range=False):
    headers = {"Accept-Ranges": "bytes", "ETag": etag, "Last-Modified": modified,
               "Content-Type": "application/octet-stream"}
    wanted = request.headers.get("Range")
    if wanted and not ignore_range:
        validator = request.headers.get("If-Range")
        if validator is None or not honour_if_range or validator in (etag, modified):
            m = re.match(r"bytes=(\d+)-(\d*)$", wanted)
            if m:
                start = int(m[1])
                end = int(m[2]) if m[2] else len(data) - 1
                if start >= len(data):
                    return web.Response(status=416, headers={"Content-Range": f"bytes */{len(data)}"})
                end = min(end, len(data) - 1)
                headers["Content-Range"] = f"bytes {start}-{end}/{len(data)}"
                return answer(request, 206, data[start:end + 1], headers)
    return answer(request, 200, data, headers)


def answer(request, status, data, headers):
    """?slow=1 trickles the body out (16 KiB every 5 ms); ?chunked=1 sends it without a length."""
    if request.method == "HEAD" or not (request.query.get("slow") or request.query.get("chunked")):
        return web.Response(status=status, body=data, headers=headers)

    async def stream():
        response = web.StreamResponse(status=status, headers=headers)
        if request.query.get("chunked"):
            response.enable_chunked_encoding()
        else:
            response.content_length = len(data)
        await response.prepare(request)
        step = 16384
        for i in range(0, len(data), step):
            await response.write(data[i:i + step])
            if request.query.get("slow"):
                await asyncio.sleep(0.005)
        await response.write_eof()
        return response
    return stream()


async def settle(result):
    return await result if asyncio.iscoroutine(result) else result


async def plain(request):
    n = int(request.match_info["n"])
    return await settle(ranged(request, body(n), '"v1"', "Mon, 01 Jan 2024 00:00:00 GMT"))


async def versioned(request):
    """The file changes when /setversion says so; ?ignoreifrange=1 answers ranges whatever If-Range says."""
    n = int(request.match_info["n"])
    v = VERSIONS.get(request.query.get("key", ""), 1)
    return await settle(ranged(request, body(n, v), f'"v{v}"', f"Mon, 0{v} Jan 2024 00:00:00 GMT",
                               honour_if_range=request.query.get("ignoreifrange") != "1"))


async def set_version(request):
    VERSIONS[request.query.get("key", "")] = int(request.query["v"])
    return web.Response(text="ok")


async def truncated(request):
    """Announces n bytes and, on GET requests up to ?times, sends only ?after of them before it hangs up."""
    n = int(request.match_info["n"])
    after = int(request.query.get("after", "0"))
    times = int(request.query.get("times", "1000000"))
    data = body(n)
    if request.method == "HEAD" or count(request, "truncated") > times:
        return await settle(ranged(request, data, '"t1"', "Mon, 01 Jan 2024 00:00:00 GMT"))
    start = 0
    m = re.match(r"bytes=(\d+)-(\d*)$", request.headers.get("Range", ""))
    response = web.StreamResponse(status=206 if m else 200)
    response.headers["Accept-Ranges"] = "bytes"
    response.headers["ETag"] = '"t1"'
    if m:
        start = int(m[1])
        end = int(m[2]) if m[2] else n - 1
        response.headers["Content-Range"] = f"bytes {start}-{end}/{n}"
        response.content_length = end - start + 1
        chunk = data[start:min(end + 1, start + after)]
    else:
        response.content_length = n
        chunk = data[:after]
    await response.prepare(request)
    await response.write(chunk)
    await asyncio.sleep(0.05)
    request.transport.close()
    return response


async def unsized(request):
    """The generated body of n bytes with no length anywhere: sent chunked, and its HEAD says nothing of its size."""
    n = int(request.match_info["n"])
    response = web.StreamResponse(status=200, headers={"Content-Type": "application/octet-stream"})
    response.enable_chunked_encoding()
    await response.prepare(request)
    if request.method != "HEAD":
        data = body(n)
        for i in range(0, n, 65536):
            await response.write(data[i:i + 65536])
    await response.write_eof()
    return response


async def burst(request):
    """503 for the first ?count GET requests, then the file."""
    n = int(request.match_info["n"])
    if request.method != "HEAD" and count(request, "burst") <= int(request.query.get("count", "1")):
        return web.Response(status=503, text="busy")
    return await settle(ranged(request, body(n), '"b1"', "Mon, 01 Jan 2024 00:00:00 GMT"))


async def status(request):
    return web.Response(status=int(request.match_info["code"]), text="status")


async def wrong_range(request):
    """Ranges answered with a Content-Range that starts one byte later than asked."""
    n = int(request.match_info["n"])
    data = body(n)
    m = re.match(r"bytes=(\d+)-(\d*)$", request.headers.get("Range", ""))
    if not m or request.method == "HEAD":
        return await settle(ranged(request, data, '"w1"', "Mon, 01 Jan 2024 00:00:00 GMT"))
    start = int(m[1])
    end = int(m[2]) if m[2] else n - 1
    headers = {"Content-Range": f"bytes {start + 1}-{end}/{n}", "ETag": '"w1"'}
    return web.Response(status=206, body=data[start + 1:end + 1], headers=headers)


async def ignore_range(request):
    """Says it serves ranges but answers every range with the whole file (200)."""
    n = int(request.match_info["n"])
    return await settle(ranged(request, body(n), '"i1"', "Mon, 01 Jan 2024 00:00:00 GMT", ignore_range=True))


async def redirect(request):
    kind = request.match_info["kind"]
    base = f"http://127.0.0.1:{PORTS['fault']}"
    targets = {
        "loop": "/redirect/loop",
        "file": "file:///etc/passwd",
        "ftp": "ftp://127.0.0.1/file",
        "plain": f"{base}/file/1000",
        "ok": "/file/" + request.query.get("n", "1000"),
        # anywhere the test names: a refused port, a name nothing resolves
        "to": request.query.get("to", "/file/1000"),
    }
    raise web.HTTPFound(targets[kind])


async def disposition(request):
    value = request.query["value"]
    return web.Response(body=b"named", headers={"Content-Disposition": value,
                                                 "Content-Type": "application/octet-stream"})


PORTS = {}


def text_lines(count):
    return "".join(f"line {i} of the text\n" for i in range(count)).encode()


def raw_deflate(data):
    compressor = zlib.compressobj(wbits=-15)
    return compressor.compress(data) + compressor.flush()


def with_length(head, data):
    return head + b"Content-Length: %d\r\nConnection: close\r\n\r\n" % len(data) + data


GZIPPED = gzip.compress(text_lines(400))
RAW_ANSWERS = {
    # gzip cut in its middle, the end of the body marked only by the closed connection
    b"/gzipcut": b"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Type: text/plain\r\n"
                 b"Connection: close\r\n\r\n" + GZIPPED[:len(GZIPPED) // 2],
    # chunked framing wins over the Content-Length beside it: the body is "hello world"
    b"/chunkedlen": b"HTTP/1.1 200 OK\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n"
                    b"Connection: close\r\n\r\n5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n",
    b"/noloc": b"HTTP/1.1 302 Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
    b"/emptyloc": b"HTTP/1.1 302 Found\r\nLocation: \r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
    # valid bodies whose wire length is not the file's: text_lines(400) once decoded
    b"/gzipgzip": with_length(b"HTTP/1.1 200 OK\r\nContent-Encoding: gzip, gzip\r\n", gzip.compress(GZIPPED)),
    b"/rawdeflate": with_length(b"HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\n", raw_deflate(text_lines(400))),
    b"/nothttp": b"ICY 200 OK\r\nContent-Length: 3\r\n\r\nabc",
    # a body that always stops 97 bytes short of its length
    b"/cut": b"HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nabc",
    # chunked framing broken after its first chunk: "zz" is no chunk size
    b"/badchunk": b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                  b"5\r\nhello\r\nzz\r\nworld\r\n0\r\n\r\n",
    # a NUL byte in a header line
    b"/nulheader": with_length(b"HTTP/1.1 200 OK\r\nX-Name: a\x00b\r\n", b"abc"),
    # closed without a word
    b"/empty": b"",
    # redirects whose Location is too long to follow: past our bound, and past libcurl's own
    # limit on a header line
    b"/longredirect": b"HTTP/1.1 302 Found\r\nLocation: /file?" + b"a" * 70000 +
                      b"\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
    b"/hugeredirect": b"HTTP/1.1 302 Found\r\nLocation: /file?" + b"a" * 200000 +
                      b"\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
}
RAW_COUNTS = {}


BOMBS = {}


def bomb(n):
    """One gzip member of n zero bytes, about a thousandth of n on the wire. After a full flush
    the compressor starts afresh, so each further 64 MiB of zeros compresses to the same bytes:
    gigabytes are put together at once, and only their CRC takes the time of reading them."""
    if n in BOMBS:
        return BOMBS[n]
    block = 64 << 20
    compressor = zlib.compressobj(9, zlib.DEFLATED, -15)
    full, rest = divmod(n, block)
    zero = bytes(block)
    parts = []
    crc = 0
    if full:
        parts.append(compressor.compress(zero) + compressor.flush(zlib.Z_FULL_FLUSH))
        if full > 1:
            unit = compressor.compress(zero) + compressor.flush(zlib.Z_FULL_FLUSH)
            parts.extend([unit] * (full - 1))
        for _ in range(full):
            crc = zlib.crc32(zero, crc)
    parts.append(compressor.compress(bytes(rest)) + compressor.flush(zlib.Z_FINISH))
    crc = zlib.crc32(bytes(rest), crc)
    header = b"\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\xff"
    BOMBS[n] = header + b"".join(parts) + struct.pack("<II", crc, n & 0xFFFFFFFF)
    return BOMBS[n]


async def raw_dynamic(method, path, query, writer):
    """Answers that take time or size to make; False for a path that is not one of them."""
    if path == b"/counted":
        seen = RAW_COUNTS.get((query.get(b"path", b""), query.get(b"key", b"")), 0)
        writer.write(with_length(b"HTTP/1.1 200 OK\r\n", b"%d" % seen))
        return True
    if path == b"/slowhead":
        # A head that never ends: a line every 0.2 s, so the connection is never idle.
        writer.write(b"HTTP/1.1 200 OK\r\n")
        for i in range(600):
            writer.write(b"X-Slow-%d: yes\r\n" % i)
            await writer.drain()
            await asyncio.sleep(0.2)
        return True
    if path == b"/reset":
        # Part of the body, then a reset (SO_LINGER of 0) where the rest would be.
        writer.write(b"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\npart")
        await writer.drain()
        await asyncio.sleep(0.05)
        writer.get_extra_info("socket").setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        return True
    if path == b"/bomb":
        # ?n bytes of zeros gzipped whatever the request asks; with ?announce a HEAD is answered
        # as the plain file of that size would be, as a server that honours "identity" there.
        n = int(query.get(b"n", b"1000000"))
        if method == b"HEAD" and b"announce" in query:
            writer.write(b"HTTP/1.1 200 OK\r\nContent-Length: %s\r\nContent-Type: application/octet-stream\r\n"
                         b"Connection: close\r\n\r\n" % query[b"announce"])
            return True
        data = bomb(n)
        writer.write(b"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Type: application/octet-stream\r\n"
                     b"Content-Length: %d\r\nConnection: close\r\n\r\n" % len(data))
        if method != b"HEAD":
            for i in range(0, len(data), 65536):
                writer.write(data[i:i + 65536])
                await writer.drain()
        return True
    return False


async def raw_broken(reader, writer):
    """Routes of raw answers (RAW_ANSWERS and raw_dynamic), and a broken status line for every other path."""
    try:
        head = await reader.readuntil(b"\r\n\r\n")
        method, target = head.split(b" ")[:2]
        path, _, query_text = target.partition(b"?")
        query = dict(pair.partition(b"=")[::2] for pair in query_text.split(b"&") if pair)
        counter = (path, query.get(b"key", b""))
        RAW_COUNTS[counter] = RAW_COUNTS.get(counter, 0) + 1
        if not await raw_dynamic(method, path, query, writer):
            writer.write(RAW_ANSWERS.get(path, b"HTTP/1.1 two hundred OK\r\nContent-Length: 3\r\n\r\nabc"))
        await writer.drain()
        await asyncio.sleep(0.05)
    except Exception:
        pass
    writer.close()


def make_certificate():
    pem = os.path.join(WORKDIR, "tls.pem")
    key = os.path.join(WORKDIR, "tls.key")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                    "-keyout", key, "-out", pem], check=True, capture_output=True)
    import ssl
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(pem, key)
    return context


def die_with_parent():
    import ctypes
    import signal
    ctypes.CDLL("libc.so.6").prctl(1, signal.SIGKILL)


async def start_nginx():
    """nginx takes no port 0: a port the system just handed out is given to it, again if taken."""
    folder = os.path.join(WORKDIR, "nginx")
    os.makedirs(os.path.join(WORKDIR, "html", "nohead"), exist_ok=True)
    os.makedirs(os.path.join(WORKDIR, "html", "named"), exist_ok=True)
    os.makedirs(os.path.join(WORKDIR, "html", "encoded"), exist_ok=True)
    os.makedirs(folder, exist_ok=True)
    for _ in range(10):
        probe = socket.socket()
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
        probe.close()
        with open(os.path.join(folder, "nginx.conf"), "w") as conf:
            conf.write(f"""
daemon off; master_process off; worker_processes 1; pid {folder}/nginx.pid;
error_log stderr crit;
events {{ worker_connections 256; }}
http {{
  access_log off;
  sendfile on;
  types {{ text/html html; application/x-bittorrent torrent; application/dash+xml mpd; video/mp4 mp4; }}
  default_type application/octet-stream;
  client_body_temp_path {folder}/body; proxy_temp_path {folder}/proxy; fastcgi_temp_path {folder}/fastcgi;
  uwsgi_temp_path {folder}/uwsgi; scgi_temp_path {folder}/scgi;
  server {{
    listen 127.0.0.1:{port};
    root {WORKDIR}/html;
    location /nohead/ {{ if ($request_method = HEAD) {{ return 405; }} }}
    location /slow/ {{ alias {WORKDIR}/html/; limit_rate 64k; }}
    location /named/ {{ add_header Content-Disposition 'attachment; filename="from-header.bin"'; }}
    location /encoded/ {{
      types {{ application/x-tar gz; text/plain txt; }}
      add_header Content-Encoding gzip;
    }}
  }}
}}
""")
        process = subprocess.Popen(["nginx", "-c", os.path.join(folder, "nginx.conf"), "-p", folder],
                                   stdin=subprocess.DEVNULL, preexec_fn=die_with_parent)
        for _ in range(100):
            if process.poll() is not None:
                break
            try:
                socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
                return process, port
            except OSError:
                await asyncio.sleep(0.05)
        process.kill()
        process.wait()
    raise RuntimeError("nginx did not start")


async def main():
    app = web.Application()
    app.router.add_get("/file/{n}", plain)
    app.router.add_get("/versioned/{n}", versioned)
    app.router.add_get("/setversion", set_version)
    app.router.add_get("/truncated/{n}", truncated)
    app.router.add_get("/burst/{n}", burst)
    app.router.add_get("/unsized/{n}", unsized)
    app.router.add_get("/status/{code}", status)
    app.router.add_get("/wrongrange/{n}", wrong_range)
    app.router.add_get("/ignorerange/{n}", ignore_range)
    app.router.add_get("/redirect/{kind}", redirect)
    app.router.add_get("/disposition", disposition)
    runner = web.AppRunner(app, access_log=None)
    await runner.setup()
    for name, context in (("fault", None), ("tls", make_certificate())):
        site = web.TCPSite(runner, "127.0.0.1", 0, ssl_context=context)
        await site.start()
        PORTS[name] = site._server.sockets[0].getsockname()[1]
    raw = await asyncio.start_server(raw_broken, "127.0.0.1", 0)
    PORTS["raw"] = raw.sockets[0].getsockname()[1]
    nginx, PORTS["nginx"] = await start_nginx()
    PORTS["cert"] = os.path.join(WORKDIR, "tls.pem")
    print("READY " + json.dumps(PORTS), flush=True)
    try:
        # The test ends by closing our input; reading it must not block the event loop.
        await asyncio.get_running_loop().run_in_executor(None, sys.stdin.read)
    finally:
        nginx.kill()
        nginx.wait()


asyncio.run(main())
