#!/usr/bin/env python3
"""Online play's figures: two headless machines on 127.0.0.1 playing one
match at 60 frames a second (VELMORAN_ONLINE_PACE), directly or through a
relay that delays each datagram by D +- J ms (and may lose some), for each
input delay asked. Prints, per run, the bytes per second each way (on the
wire, ENet's headers included), rollbacks per second, frames run again per
second and the frames that waited for the other machine.

Usage: bench/online.py BINARY [--delays 1,2] [--seconds 20]
"""
import argparse
import heapq
import os
import random
import re
import select
import socket
import subprocess
import sys
import tempfile
import threading
import time


def script(player, seed, frames):
    rnd = random.Random(seed)
    fire, thrust = ("d", "f") if player == 1 else ("F11", "F12")
    turns = ("lctrl", "lalt") if player == 1 else ("ralt", "rctrl")
    # The host: a match of 8 clock ticks (about 1000 frames a match).
    out = ["key c", "key a", "line 8", "key enter"] if player == 1 else []
    held = [False, False]
    f = 0
    while f < frames:
        step = rnd.randint(1, 6)
        out.append(f"frames {step}")
        f += step
        if rnd.randrange(5) == 0:
            out.append("key " + (fire if rnd.randrange(4) else thrust))
        if rnd.randrange(5) == 0:
            k = rnd.randrange(2)
            out.append(("release " if held[k] else "hold ") + turns[k])
            held[k] = not held[k]
        if player == 1 and rnd.randrange(40) == 0:
            out.append("key enter")
    return "\n".join(out) + "\n"


class Relay(threading.Thread):
    def __init__(self, host_port, delay_ms, jitter_ms, loss):
        super().__init__(daemon=True)
        self.outer = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.outer.bind(("127.0.0.1", 0))
        self.inner = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.inner.bind(("127.0.0.1", 0))
        self.host = ("127.0.0.1", host_port)
        self.delay, self.jitter, self.loss = delay_ms / 1000, jitter_ms / 1000, loss
        self.joiner = None
        self.queue = []
        self.stop = False
        self.rnd = random.Random(1)
        self.n = 0

    @property
    def port(self):
        return self.outer.getsockname()[1]

    def run(self):
        while not self.stop:
            ready, _, _ = select.select([self.outer, self.inner], [], [], 0.001)
            for s in ready:
                data, addr = s.recvfrom(2048)
                if s is self.outer:
                    self.joiner = addr
                if self.rnd.random() < self.loss:
                    continue
                due = time.monotonic() + self.delay + self.rnd.uniform(-self.jitter, self.jitter)
                self.n += 1
                heapq.heappush(self.queue, (due, self.n, s is self.outer, data))
            now = time.monotonic()
            while self.queue and self.queue[0][0] <= now:
                _, _, to_host, data = heapq.heappop(self.queue)
                if to_host:
                    self.inner.sendto(data, self.host)
                elif self.joiner:
                    self.outer.sendto(data, self.joiner)


def free_port():
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


STATS = re.compile(r"online: (\d+) frames, (\d+) rollbacks \((\d+) frames run again, at most (\d+) at once\), "
                   r"(\d+) waits \(\d+ ms\), \d+ frames held; sent (\d+) bytes \((\d+) B/s\), received (\d+) bytes \((\d+) B/s\)")


def one_run(binary, delay, jitter, loss, input_delay, frames):
    with tempfile.TemporaryDirectory() as d:
        for name in os.listdir(os.path.dirname(binary)):
            if name != os.path.basename(binary):
                os.symlink(os.path.join(os.path.dirname(binary), name), os.path.join(d, name))
        open(os.path.join(d, "h.txt"), "w").write(script(1, 5, frames))
        open(os.path.join(d, "j.txt"), "w").write(script(2, 6, frames))
        port = free_port()
        relay = None
        to = port
        if delay or loss:
            relay = Relay(port, delay, jitter, loss)
            relay.start()
            to = relay.port
        env = dict(os.environ, VELMORAN_ONLINE_PACE="1")
        host = subprocess.Popen([binary, "--headless", "--script", "h.txt", "--seed", "7", "--host",
                                 f"127.0.0.1:{port}", "--input-delay", str(input_delay)],
                                cwd=d, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        time.sleep(0.3)
        join = subprocess.run([binary, "--headless", "--script", "j.txt", "--join", f"127.0.0.1:{to}"],
                              cwd=d, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                              timeout=600)
        host_err = host.communicate(timeout=60)[1]
        if relay:
            relay.stop = True
        rows = []
        for who, err in (("host", host_err), ("joiner", join.stderr)):
            m = STATS.search(err)
            if not m:
                sys.exit(f"no figures from the {who}:\n{err}")
            f, rb, rerun, longest, waits, sent, sent_s, recv, recv_s = map(int, m.groups())
            seconds = f / 60
            rows.append((who, f, sent_s, recv_s, rb / seconds, rerun / seconds, longest, waits))
        return rows


def main():
    p = argparse.ArgumentParser()
    p.add_argument("binary")
    p.add_argument("--delays", default="1,2")
    p.add_argument("--frames", type=int, default=2400)
    a = p.parse_args()
    a.binary = os.path.abspath(a.binary)
    print(f"{'link':<22} {'D':>2} {'machine':<7} {'frames':>6} {'sent B/s':>9} {'recv B/s':>9} "
          f"{'rollbacks/s':>11} {'rerun/s':>8} {'longest':>7} {'waits':>6}")
    links = [("direct", 0, 0, 0.0), ("60 +- 20 ms", 60, 20, 0.0), ("60 +- 20 ms, 5% loss", 60, 20, 0.05)]
    for name, delay, jitter, loss in links:
        for d in [int(x) for x in a.delays.split(",")]:
            for who, f, s, r, rb, rr, longest, waits in one_run(a.binary, delay, jitter, loss, d, a.frames):
                print(f"{name:<22} {d:>2} {who:<7} {f:>6} {s:>9} {r:>9} {rb:>11.1f} {rr:>8.1f} {longest:>7} {waits:>6}")
            sys.stdout.flush()


if __name__ == "__main__":
    main()
