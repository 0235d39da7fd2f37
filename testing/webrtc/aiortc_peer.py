#!/usr/bin/python3
"""An outside WebRTC peer (aiortc) for the interop test.

Talks JSON lines: descriptions and candidates come on stdin and go out on stdout. In "answer"
mode it takes an offer and answers; in "offer" mode it opens the channel and offers. On the
channel "brimvale" it echoes every binary message and, once open, sends COUNT binary messages
of 16,384 bytes whose bytes are (index * 31 + position * 7) mod 256. Only the addresses given
with --address are used, and no STUN or TURN server, so nothing leaves the machine.
"""
import argparse
import asyncio
import json
import sys

import aioice.ice

MESSAGE_SIZE = 16384


def pattern(index):
    return bytes((index * 31 + position * 7) % 256 for position in range(MESSAGE_SIZE))


def emit(record):
    sys.stdout.write(json.dumps(record) + "\n")
    sys.stdout.flush()


async def run(args):
    from aiortc import RTCConfiguration, RTCPeerConnection, RTCSessionDescription
    from aiortc.sdp import candidate_from_sdp

    # An empty server list: left out, aiortc would ask a public STUN server.
    pc = RTCPeerConnection(RTCConfiguration(iceServers=[]))
    finished = asyncio.get_running_loop().create_future()

    def serve(channel):
        if channel.label != "brimvale":
            channel.close()
            return

        def opened():
            for index in range(args.count):
                channel.send(pattern(index))
            emit({"type": "sent", "count": args.count})

        @channel.on("message")
        def on_message(message):
            if isinstance(message, bytes):
                channel.send(message)
            elif message == "bye":
                if not finished.done():
                    finished.set_result(None)

        if channel.readyState == "open":
            opened()
        else:
            channel.on("open", opened)

    pc.on("datachannel", serve)

    reader = asyncio.StreamReader()
    await asyncio.get_running_loop().connect_read_pipe(
        lambda: asyncio.StreamReaderProtocol(reader), sys.stdin)

    if args.mode == "offer":
        serve(pc.createDataChannel("brimvale"))
        await pc.setLocalDescription(await pc.createOffer())
        emit({"type": "offer", "sdp": pc.localDescription.sdp})

    async def read_signals():
        while True:
            line = await reader.readline()
            if not line:
                if not finished.done():
                    finished.set_result(None)
                return
            record = json.loads(line)
            if record["type"] in ("offer", "answer"):
                await pc.setRemoteDescription(RTCSessionDescription(record["sdp"], record["type"]))
                if record["type"] == "offer":
                    await pc.setLocalDescription(await pc.createAnswer())
                    emit({"type": "answer", "sdp": pc.localDescription.sdp})
            elif record["type"] == "candidate":
                text = record["candidate"]
                if text.startswith("candidate:"):
                    text = text[len("candidate:"):]
                candidate = candidate_from_sdp(text)
                candidate.sdpMid = record.get("sdpMid")
                candidate.sdpMLineIndex = record.get("sdpMLineIndex")
                await pc.addIceCandidate(candidate)

    reading = asyncio.ensure_future(read_signals())
    await finished
    reading.cancel()
    await pc.close()
    emit({"type": "closed"})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", choices=("offer", "answer"), default="answer")
    parser.add_argument("--address", action="append", default=[])
    parser.add_argument("--count", type=int, default=8)
    args = parser.parse_args()
    addresses = args.address or ["127.0.0.1"]
    # aioice leaves loopback out of its host addresses; the test names the ones to use.
    aioice.ice.get_host_addresses = lambda use_ipv4, use_ipv6: list(addresses)
    asyncio.run(run(args))


if __name__ == "__main__":
    main()
