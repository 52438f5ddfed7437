#!/usr/bin/env python3
"""The soak run's verdict (scripts/soak.sh): reads the folder the run wrote
(stats.csv, stats.role, server-role.txt, client.log, devserver.log) and prints
the slope table, writes the plot soak.png and ends with one verdict line,
"soak: PASS ..." or "soak: FAIL: reasons"; the exit status is 0 on a pass.

The counts are judged on their samples after the first 10 minutes: the
least-squares slope, projected over an hour, must stay under 2% of the
count's mean or under 5. The verdict reads counts and log lines only."""

import argparse
import csv
import os
import re
import struct
import sys
import zlib

WARM_UP_SECONDS = 600
FLAT_SHARE = 0.02
FLAT_OBJECTS = 5.0

# Lines of the client's log that mark a fault: the gallery's missing
# resources (scripts/gallery.missing) and these.
ERROR_PATTERNS = [
    r"\berror\b",
    r"ERROR: AddressSanitizer",
    r"runtime error:",
    r"LeakSanitizer",
    r"input script (line|not finished)",
    r"cannot write",
]


def read_stats(path):
    with open(path, newline="") as f:
        rows = list(csv.reader(f))
    if len(rows) < 2:
        return [], {}
    header = rows[0]
    columns = {name: [] for name in header}
    for row in rows[1:]:
        if len(row) != len(header):
            continue
        for name, value in zip(header, row):
            columns[name].append(float(value))
    return header, columns


def slope(xs, ys):
    n = len(xs)
    mx = sum(xs) / n
    my = sum(ys) / n
    sxx = sum((x - mx) ** 2 for x in xs)
    if sxx == 0:
        return 0.0, my
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sxx, my


def judge_slopes(header, columns):
    """(table lines, failures) of every count after the warm-up."""
    seconds = columns.get("seconds", [])
    picked = [i for i, s in enumerate(seconds) if s >= WARM_UP_SECONDS]
    lines = ["%-15s %12s %12s %14s  %s" % ("count", "first", "last", "per hour", "flat")]
    failures = []
    if len(picked) < 3:
        return lines, ["fewer than 3 samples after the first 10 minutes"]
    xs = [seconds[i] for i in picked]
    for name in header[1:]:
        ys = [columns[name][i] for i in picked]
        per_second, mean = slope(xs, ys)
        per_hour = per_second * 3600.0
        flat = per_hour < FLAT_SHARE * abs(mean) or per_hour < FLAT_OBJECTS
        lines.append("%-15s %12.0f %12.0f %+14.1f  %s" % (name, ys[0], ys[-1], per_hour, "yes" if flat else "NO"))
        if not flat:
            failures.append("%s grows %+.1f an hour" % (name, per_hour))
    return lines, failures


def log_faults(path, missing_path):
    patterns = list(ERROR_PATTERNS)
    if os.path.exists(missing_path):
        with open(missing_path) as f:
            patterns += [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]
    rx = re.compile("|".join("(?:%s)" % p for p in patterns), re.IGNORECASE)
    found = []
    with open(path, errors="replace") as f:
        for line in f:
            if rx.search(line):
                found.append(line.rstrip("\n"))
    return found


def judge_reconnects(path):
    """(drops, reconnections, failures): every drop of the game connection is
    followed by the role's reconnection before the next drop, none refused,
    and the account logs in once (no return to the start-up page)."""
    drops = reconnects = logins = 0
    failures = []
    waiting = False
    with open(path, errors="replace") as f:
        for line in f:
            if re.search(r"chaos fault \d+ at game clock \d+: drop of game connection", line):
                if waiting:
                    failures.append("a drop came before the last one was reconnected")
                drops += 1
                waiting = True
            elif "reconnection of role" in line:
                reconnects += 1
                waiting = False
            elif "(refused)" in line:
                failures.append("refused: " + line.strip())
            elif re.search(r"recv game 1/7 ", line):
                logins += 1
    if waiting:
        failures.append("the last drop was not reconnected")
    if logins != 1:
        failures.append("%d game logins (a failed reconnection goes back to the start-up page)" % logins)
    return drops, reconnects, failures


def judge_state(client_path, server_path):
    def lines(p):
        if not os.path.exists(p):
            return None
        with open(p) as f:
            return [l.rstrip("\n") for l in f if l.strip()]
    client, server = lines(client_path), lines(server_path)
    if client is None or server is None or not server or server[0].startswith("usage") or not client:
        return ["no role record from %s" % ("the client" if not client else "devserver")]
    if client == server:
        return []
    only_client = sorted(set(client) - set(server))
    only_server = sorted(set(server) - set(client))
    return ["role records differ: client %s, devserver %s" % (only_client[:4], only_server[:4])]


# ---------------------------------------------------------------- the plot

FONT = {  # 3 x 5 glyphs, rows top down
    "a": "010101111101101", "b": "110101110101110", "c": "011100100100011", "d": "110101101101110",
    "e": "111100110100111", "f": "111100110100100", "g": "011100101101011", "h": "101101111101101",
    "i": "111010010010111", "j": "001001001101010", "k": "101101110101101", "l": "100100100100111",
    "m": "101111111101101", "n": "110101101101101", "o": "010101101101010", "p": "110101110100100",
    "q": "010101101011001", "r": "110101110101101", "s": "011100010001110", "t": "111010010010010",
    "u": "101101101101111", "v": "101101101101010", "w": "101101111111101", "x": "101101010101101",
    "y": "101101010010010", "z": "111001010100111", "0": "111101101101111", "1": "010110010010111",
    "2": "110001010100111", "3": "110001010001110", "4": "101101111001001", "5": "111100110001110",
    "6": "011100111101111", "7": "111001010010010", "8": "111101111101111", "9": "111101111001110",
    "_": "000000000000111", "-": "000000111000000", ".": "000000000000010", " ": "000000000000000",
    "+": "000010111010000", ":": "000010000010000", "/": "001001010100100",
}


class Canvas:
    def __init__(self, w, h, bg):
        self.w, self.h = w, h
        self.px = [bytearray(bg * w) for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][3 * x:3 * x + 3] = bytes(c)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.set(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), c)

    def text(self, x, y, s, c, scale=2):
        for ch in s.lower():
            glyph = FONT.get(ch, FONT[" "])
            for r in range(5):
                for k in range(3):
                    if glyph[r * 3 + k] == "1":
                        self.rect(x + k * scale, y + r * scale, x + (k + 1) * scale, y + (r + 1) * scale, c)
            x += 4 * scale

    def png(self, path):
        raw = b"".join(b"\0" + bytes(row) for row in self.px)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)) +
                    chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def short(v):
    v = float(v)
    if abs(v) >= 10000:
        return "%.0fk" % (v / 1000)
    return "%.0f" % v


def plot(header, columns, path):
    names = header[1:]
    cols, pw, ph = 4, 300, 150
    rows = (len(names) + cols - 1) // cols
    bg, fg, grid, ink, fit, warm = (255, 255, 255), (20, 20, 20), (200, 200, 200), (20, 70, 170), (200, 40, 40), (235, 235, 235)
    c = Canvas(cols * pw, rows * ph + 30, bg)
    c.text(8, 8, "soak counts by minute: blue the samples - red the fit after minute 10", fg)
    seconds = columns["seconds"]
    t_max = max(seconds[-1], 1.0)
    for n, name in enumerate(names):
        ox, oy = (n % cols) * pw, 30 + (n // cols) * ph
        x0, y0, x1, y1 = ox + 40, oy + 24, ox + pw - 10, oy + ph - 22
        ys = columns[name]
        lo, hi = min(ys), max(ys)
        if hi == lo:
            lo, hi = lo - 1, hi + 1
        c.rect(x0, y0, x1, y1, (250, 250, 250))
        c.rect(x0, y0, x0 + int((x1 - x0) * min(WARM_UP_SECONDS / t_max, 1.0)), y1, warm)
        c.line(x0, y0, x0, y1, grid)
        c.line(x0, y1, x1, y1, grid)
        c.text(ox + 8, oy + 6, name, fg)
        c.text(ox + 4, y0, short(hi), fg, 1)
        c.text(ox + 4, y1 - 5, short(lo), fg, 1)
        c.text(x1 - 40, y1 + 6, "%.0f min" % (t_max / 60), fg, 1)

        def at(t, v):
            y = y1 - (y1 - y0) * (v - lo) / (hi - lo)
            return x0 + (x1 - x0) * t / t_max, min(max(y, y0), y1)
        pts = [at(t, v) for t, v in zip(seconds, ys)]
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            c.line(int(ax), int(ay), int(bx), int(by), ink)
        for ax, ay in pts:
            c.rect(int(ax) - 1, int(ay) - 1, int(ax) + 2, int(ay) + 2, ink)
        picked = [i for i, s in enumerate(seconds) if s >= WARM_UP_SECONDS]
        if len(picked) >= 3:
            xs = [seconds[i] for i in picked]
            per_second, mean = slope(xs, [ys[i] for i in picked])
            mx = sum(xs) / len(xs)
            (ax, ay), (bx, by) = at(xs[0], mean + per_second * (xs[0] - mx)), at(xs[-1], mean + per_second * (xs[-1] - mx))
            c.line(int(ax), int(ay), int(bx), int(by), fit)
    c.png(path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dir", required=True)
    ap.add_argument("--status", type=int, default=0)
    ap.add_argument("--slopes", action="store_true", help="judge the counts' slopes too")
    args = ap.parse_args()
    d = args.dir
    failures = []
    if args.status != 0:
        failures.append("the client ended with status %d" % args.status)
    with open(os.path.join(d, "client.log"), errors="replace") as f:
        client_log = f.read()
    rounds = 0
    if "input script done" not in client_log:
        failures.append("the input script did not finish")

    header, columns = read_stats(os.path.join(d, "stats.csv")) if os.path.exists(os.path.join(d, "stats.csv")) else ([], {})
    if not header:
        failures.append("no counts sampled")
    else:
        with open(os.path.join(d, "slopes.txt"), "w") as f:
            lines, slope_failures = judge_slopes(header, columns)
            f.write("\n".join(lines) + "\n")
        print("\n".join(lines))
        plot(header, columns, os.path.join(d, "soak.png"))
        print("plot %s" % os.path.join(d, "soak.png"))
        if args.slopes:
            failures += slope_failures

    here = os.path.dirname(os.path.abspath(__file__))
    faults = log_faults(os.path.join(d, "client.log"), os.path.join(here, "gallery.missing"))
    for line in faults[:10]:
        print("log: " + line)
    if faults:
        failures.append("%d error or missing-resource lines in the client's log" % len(faults))

    with open(os.path.join(d, "devserver.log"), errors="replace") as f:
        server_faults = [l for l in f if re.search(r"ERROR: AddressSanitizer|runtime error:|LeakSanitizer", l)]
    if server_faults:
        failures.append("%d sanitizer lines in devserver's log" % len(server_faults))

    drops, reconnects, reconnect_failures = judge_reconnects(os.path.join(d, "devserver.log"))
    failures += reconnect_failures
    rounds = len(re.findall(r"recv game 1/63 ", open(os.path.join(d, "devserver.log"), errors="replace").read()))
    failures += judge_state(os.path.join(d, "stats.role"), os.path.join(d, "server-role.txt"))

    summary = "%d samples, %d scene requests, %d drops, %d reconnections" % (
        len(columns.get("seconds", [])), rounds, drops, reconnects)
    if failures:
        print("soak: FAIL: %s (%s)" % ("; ".join(failures), summary))
        return 1
    print("soak: PASS: %s%s, no error lines, the role's record equal on both sides" % (
        summary, ", every count flat after minute 10" if args.slopes else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
