#!/usr/bin/python3
"""Servers the API debugger's tests talk to, all on 127.0.0.1 with ports the system picks.

Prints one line "READY <json>" naming every port and the test CA file, then serves until its
standard input closes (the test ending). Nothing here ever connects anywhere but loopback.

  http, http2nd   the echo app (two origins): /echo, /redirect/<code>, /status/<code>, /bytes/<n>,
                  /cookie/set, /graphql, /stall, /trickle
  https           the echo app behind a certificate of the test CA
  untrusted       the echo app behind a self-signed certificate
  fault           raw replies that break HTTP in one way each: /truncated, /badstatus, /nocolon,
                  /badchunk, /badchunklater, /badgzip, /gzipcut, /emptyloc, /noloc, /unknownenc, /bigheader,
                  /manyheaders (400 KB of short lines), /slowhead (a line every 0.2 s, never ending),
                  /nulheader (a NUL byte in a header line), /empty (closed without an answer),
                  /reset (the connection reset in the middle of the body)
  proxy           a forward proxy that answers itself: "proxied <request line target>"
  h2              nginx (nginx-light) serving /hello and /big (8 MiB) over HTTP/2 on TLS with the test
                  CA's certificate
  websocket       python3-websockets: /echo echoes (subprotocols chat and superchat; "big" gets
                  2,000,000 characters back, "close-me" a close with 4001 "bye"); /forbidden
                  refuses the handshake with 403, /moved answers 302
  websocket_untrusted  the same echo over TLS with the self-signed certificate
"""
import asyncio
import base64
import gzip
import http
import json
import os
import socket
import ssl
import struct
import subprocess
import sys

import logging

from aiohttp import web
from graphql import build_ast_schema, graphql, parse
import websockets

WORKDIR = sys.argv[1]
# Errors the tests provoke on purpose are not news.
logging.disable(logging.CRITICAL)

SCHEMA = build_ast_schema(parse("""
type Query {

  hello(name: String!): String
  broken: Int
  tags: [String!]!
}
type Mutation { bump(by: Int = 1): Int }
schema { query: Query mutation: Mutation }
"""))


def broken(root, info):
    raise Exception("broken on purpose")


QUERY_FIELDS = SCHEMA.get_query_type().fields
QUERY_FIELDS["hello"].resolver = lambda root, info, name: "hello " + name
QUERY_FIELDS["broken"].resolver = broken
QUERY_FIELDS["tags"].resolver = lambda root, info: ["a", "b"]


def make_certificates():
    def run(*args):
        subprocess.run(["openssl", *args], check=True, cwd=WORKDIR, capture_output=True)

    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    run("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Brimvale Test CA")
    run("req", *ec, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1")
    with open(os.path.join(WORKDIR, "san.ext"), "w") as ext:
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
        "-out", "server.pem", "-days", "2", "-extfile", "san.ext")
    run("req", "-x509", *ec, "-keyout", "self.key", "-out", "self.pem", "-days", "2", "-subj", "/CN=127.0.0.1",
        "-addext", "subjectAltName=IP:127.0.0.1")


async def echo(request):
    body = await request.read()
    return web.json_response({
        "method": request.method,
        "path": request.raw_path,
        "headers": [[k, v] for k, v in request.raw_headers and
                    [(k.decode("latin-1"), v.decode("latin-1")) for k, v in request.raw_headers]],
        "body": base64.b64encode(body).decode("ascii"),
        "host": request.host,
        "scheme": request.scheme,
        # Which connection carried the request: the client's port.
        "peerPort": request.transport.get_extra_info("peername")[1],
    })


async def redirect(request):
    code = int(request.match_info["code"])
    return web.Response(status=code, headers={"Location": request.query["to"]}, text="moving")


async def status(request):
    return web.Response(status=int(request.match_info["code"]), text="status body")


async def many_bytes(request):
    """?gzip=1 sends the bytes gzipped: a megabyte of wire for a gigabyte of body."""
    total = int(request.match_info["n"])
    if request.query.get("gzip"):
        return web.Response(body=gzip.compress(b"x" * total, 9),
                            headers={"Content-Type": "application/octet-stream", "Content-Encoding": "gzip"})
    response = web.StreamResponse(headers={"Content-Type": "application/octet-stream"})
    if request.query.get("length") != "none":
        response.content_length = total
    await response.prepare(request)
    chunk = b"x" * (1 << 20)
    sent = 0
    while sent < total:
        part = chunk[: min(len(chunk), total - sent)]
        await response.write(part)
        sent += len(part)
    await response.write_eof()
    return response


async def stall(request):
    # A head and a first part of the body, then nothing until the client goes away.
    response = web.StreamResponse(headers={"Content-Type": "application/octet-stream"})
    response.content_length = 1 << 30
    await response.prepare(request)
    await response.write(b"s" * 1024)
    await asyncio.Event().wait()


async def trickle(request):
    """?count bytes, one every ?every seconds: slow, but never idle for long."""
    response = web.StreamResponse(headers={"Content-Type": "text/plain"})
    await response.prepare(request)
    for _ in range(int(request.query.get("count", "5"))):
        await asyncio.sleep(float(request.query.get("every", "1.5")))
        await response.write(b"t")
    await response.write_eof()
    return response


async def set_cookie(request):
    response = web.Response(text="set")
    response.set_cookie("session", "s1")
    return response


async def graphql_endpoint(request):
    payload = await request.json()
    result = await asyncio.get_running_loop().run_in_executor(None, lambda: graphql(
        SCHEMA, payload.get("query", ""),
        variable_values=payload.get("variables"), operation_name=payload.get("operationName")))
    out = {"data": result.data}
    if result.errors:
        out["errors"] = [{"message": str(e), "path": getattr(e, "path", None) or [],
                          "locations": [{"line": l.line, "column": l.column} for l in (e.locations or [])]}
                         for e in result.errors]
    return web.json_response(out)


TEXT_LINES = "".join(f"line {i} of the text\n" for i in range(400)).encode()
GZIPPED_LINES = gzip.compress(TEXT_LINES)

FAULTS = {
    # gzip cut in its middle, the body's end marked only by the closed connection
    b"/gzipcut": b"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Type: text/plain\r\n\r\n" +
                 GZIPPED_LINES[:len(GZIPPED_LINES) // 2],
    b"/emptyloc": b"HTTP/1.1 302 Found\r\nLocation: \r\nContent-Length: 0\r\n\r\n",
    b"/noloc": b"HTTP/1.1 302 Found\r\nContent-Length: 0\r\n\r\n",
    b"/unknownenc": b"HTTP/1.1 200 OK\r\nContent-Encoding: snappy\r\nContent-Length: 3\r\n\r\nabc",
    b"/bigheader": b"HTTP/1.1 200 OK\r\nX-Big: " + b"a" * (1 << 20) + b"\r\nContent-Length: 2\r\n\r\nok",
    # many header lines, each of them short: 400 KB in all
    b"/manyheaders": b"HTTP/1.1 200 OK\r\n" + b"".join(b"X-Line-%d: " % i + b"h" * 1000 + b"\r\n" for i in range(400)) +
                     b"Content-Length: 2\r\n\r\nok",
    b"/truncated": b"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly part",
    b"/badstatus": b"HTTP/1.1 two hundred OK\r\nContent-Length: 2\r\n\r\nok",
    b"/nocolon": b"HTTP/1.1 200 OK\r\nThis line has no colon\r\nContent-Length: 2\r\n\r\nok",
    b"/badchunk": b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n\r\n",
    # the framing broken after a first chunk of five bytes
    b"/badchunklater": b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\nzz\r\nworld\r\n0\r\n\r\n",
    b"/badgzip": b"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 12\r\n\r\nnot gzip!!!!",
    b"/nulheader": b"HTTP/1.1 200 OK\r\nX-Name: a\x00b\r\nContent-Length: 2\r\n\r\nok",
    b"/empty": b"",
}


async def fault(reader, writer):
    try:
        head = await reader.readuntil(b"\r\n\r\n")
        path = head.split(b" ")[1]
        if path == b"/slowhead":
            # A head that never ends: a line every 0.2 s, so the connection is never idle.
            writer.write(b"HTTP/1.1 200 OK\r\n")
            for i in range(600):
                writer.write(b"X-Slow-%d: yes\r\n" % i)
                await writer.drain()
                await asyncio.sleep(0.2)
        if path == b"/reset":
            # Part of the body, then a reset (SO_LINGER of 0) where the rest would be.
            writer.write(b"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\npart")
            await writer.drain()
            await asyncio.sleep(0.05)
            writer.get_extra_info("socket").setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                                       struct.pack("ii", 1, 0))
        else:
            writer.write(FAULTS.get(path, b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"))
            await writer.drain()
    except Exception:
        pass
    writer.close()


async def proxy(reader, writer):
    try:
        head = await reader.readuntil(b"\r\n\r\n")
        target = head.split(b"\r\n")[0].split(b" ")[1]
        body = b"proxied " + target
        writer.write(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: %d\r\n\r\n%s" % (len(body), body))
        await writer.drain()
    except Exception:
        pass
    writer.close()


async def websocket_echo(socket, path):
    async for message in socket:
        if message == "big":
            await socket.send("b" * 2000000)
        elif message == "close-me":
            await socket.close(4001, "bye")
        else:
            await socket.send(message)


async def websocket_gate(path, headers):
    if path == "/forbidden":
        return (http.HTTPStatus.FORBIDDEN, [("Content-Type", "text/plain")], b"forbidden\n")
    if path == "/moved":
        return (http.HTTPStatus.FOUND, [("Location", "/echo")], b"")
    return None


def die_with_parent():
    import ctypes
    import signal
    ctypes.CDLL("libc.so.6").prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


async def start_nginx():
    """nginx takes no port 0: a port the system just handed out is given to it, again if taken."""
    import socket
    folder = os.path.join(WORKDIR, "nginx")
    os.makedirs(os.path.join(folder, "html"), exist_ok=True)
    with open(os.path.join(folder, "html", "hello"), "w") as page:
        page.write("hello over h2\n")
    with open(os.path.join(folder, "html", "big"), "wb") as big:
        big.write(bytes(i % 251 for i in range(1 << 16)) * 128)  # 8 MiB
    for _ in range(10):
        probe = socket.socket()
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
        probe.close()
        with open(os.path.join(folder, "nginx.conf"), "w") as conf:
            conf.write(f"""
daemon off; master_process off; worker_processes 1; pid {folder}/nginx.pid;
error_log stderr crit;
events {{ worker_connections 64; }}
http {{
  access_log off;
  client_body_temp_path {folder}/body; proxy_temp_path {folder}/proxy; fastcgi_temp_path {folder}/fastcgi;
  uwsgi_temp_path {folder}/uwsgi; scgi_temp_path {folder}/scgi;
  server {{
    listen 127.0.0.1:{port} ssl http2;
    ssl_certificate {WORKDIR}/server.pem; ssl_certificate_key {WORKDIR}/server.key;
    root {folder}/html;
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


def tls_context(cert, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(WORKDIR, cert), os.path.join(WORKDIR, key))
    return context


async def main():
    make_certificates()
    app = web.Application(client_max_size=1 << 30)
    app.router.add_route("*", "/echo{tail:.*}", echo)
    app.router.add_route("*", "/redirect/{code}", redirect)
    app.router.add_route("*", "/status/{code}", status)
    app.router.add_get("/bytes/{n}", many_bytes)
    app.router.add_get("/cookie/set", set_cookie)
    app.router.add_get("/stall", stall)
    app.router.add_get("/trickle", trickle)
    app.router.add_post("/graphql", graphql_endpoint)
    runner = web.AppRunner(app, access_log=None)
    await runner.setup()

    ports = {}

    async def site(name, context=None):
        s = web.TCPSite(runner, "127.0.0.1", 0, ssl_context=context)
        await s.start()
        ports[name] = s._server.sockets[0].getsockname()[1]

    await site("http")
    await site("http2nd")
    await site("https", tls_context("server.pem", "server.key"))
    await site("untrusted", tls_context("self.pem", "self.key"))
    for name, handler in (("fault", fault), ("proxy", proxy)):
        server = await asyncio.start_server(handler, "127.0.0.1", 0)
        ports[name] = server.sockets[0].getsockname()[1]
    socket_server = await websockets.serve(websocket_echo, "127.0.0.1", 0, subprotocols=["chat", "superchat"],
                                           max_size=None, process_request=websocket_gate)
    ports["websocket"] = socket_server.sockets[0].getsockname()[1]
    secure_socket_server = await websockets.serve(websocket_echo, "127.0.0.1", 0, max_size=None,
                                                  ssl=tls_context("self.pem", "self.key"))
    ports["websocket_untrusted"] = secure_socket_server.sockets[0].getsockname()[1]
    nginx, ports["h2"] = await start_nginx()
    ports["ca"] = os.path.join(WORKDIR, "ca.pem")
    ports["cert"] = os.path.join(WORKDIR, "server.pem")
    ports["key"] = os.path.join(WORKDIR, "server.key")
    print("READY " + json.dumps(ports), flush=True)

    loop = asyncio.get_running_loop()
    await loop.run_in_executor(None, sys.stdin.read)
    nginx.terminate()
    nginx.wait()


asyncio.run(main())
