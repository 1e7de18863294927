#!/usr/bin/env python3
"""Measures Zeznik side by side with its peers and prints the medians and the ratios.

    peers.py --build build-release --peers ../shared/perf [--pairs 10]

Each pair runs the two programs one after the other as whole processes, the order
alternating from pair to pair, so that a machine that slows down or speeds up during
the run weighs on both alike. Printed for each measure: the median of each program
and the median of the pair-by-pair ratios (Zeznik / peer).

  start-up     zeznik to its first page painted (ZEZNIK_BENCH_FIRST_PAGE=1) against
               bare-window to its first paint, on the same platform plugin
  memory       the peak resident memory both report at that point
  statements   zeznik-tool run on arith.pit against lua5.4 arith.lua; the CHK lines
               must be equal
  pdf/page     zeznik-tool pdf of a saved declaration (replay included), per PDF page,
               against rsvg-convert of one form-like page

and, from replay_bench, the replay of a saved 40-step declaration against the cold
start measured above.
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

DEMO_DECLARATION = "content/demo-2016/examples/07-darowizny-ponad-limit.dpit"  # 5 pages


class Failure(Exception):
    pass


def run(command, env=None, cwd=None):
    """Runs a command; returns (wall seconds, stdout text)."""
    start = time.perf_counter()
    done = subprocess.run(command, env=env, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        raise Failure(f"{' '.join(command)} ended with {done.returncode}:\n{done.stderr.decode(errors='replace')}")
    return elapsed, done.stdout.decode("utf-8", errors="replace")


def pairs(count, ours, peer):
    """Runs ours() and peer() count times, alternating which goes first."""
    results = []
    for i in range(count):
        if i % 2 == 0:
            a = ours()
            b = peer()
        else:
            b = peer()
            a = ours()
        results.append((a, b))
    return results


def report(name, unit, results, scale=1.0):
    ours = [a * scale for a, _ in results]
    peer = [b * scale for _, b in results]
    ratios = [a / b for a, b in results if b > 0]
    print(f"{name:<12} zeznik {statistics.median(ours):9.1f} {unit:<3}  peer {statistics.median(peer):9.1f} {unit:<3}"
          f"  ratio {statistics.median(ratios):5.2f}x  (pairs {len(results)}, ratios {min(ratios):.2f}-{max(ratios):.2f})")
    return statistics.median(ratios)


def rss_kib(output):
    found = re.search(r"^peak_rss_kib (\d+)$", output, re.MULTILINE)
    if not found:
        raise Failure(f"no peak_rss_kib line in:\n{output}")
    return int(found.group(1))


def build_peers(peers, work):
    bare_build = os.path.join(work, "bare-window-build")
    subprocess.run(["cmake", "-S", os.path.join(peers, "bare-window"), "-B", bare_build, "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=Release"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", bare_build], check=True, stdout=subprocess.DEVNULL)
    return os.path.join(bare_build, "bare-window")


def fresh_user(work):
    """A user of their own for the wizard: no earlier settings, and the usage ping
    aimed at a closed port of this machine, so that no measure reaches a network."""
    home = os.path.join(work, "home")
    config = os.path.join(home, ".config", "Zeznik2016")
    os.makedirs(config, exist_ok=True)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
    with open(os.path.join(config, "Launcher.conf"), "w", encoding="utf-8") as f:
        f.write("[General]\nUpdateServer=http://127.0.0.1:9\n")
    return env


def measure_start(args, bare_window, env):
    program = os.path.join(args.build, "zeznik-2016")
    ours_env = dict(env, ZEZNIK_BENCH_FIRST_PAGE="1", ZEZNIK_FOLDER=program)
    command = [os.path.join(program, "zeznik")]
    peer_command = [bare_window, "--print-rss"]
    times = []
    memory_pairs = []
    for i in range(args.pairs):
        if i % 2 == 0:
            a, out_a = run(command, env=ours_env)
            b, out_b = run(peer_command, env=env)
        else:
            b, out_b = run(peer_command, env=env)
            a, out_a = run(command, env=ours_env)
        times.append((a, b))
        memory_pairs.append((rss_kib(out_a), rss_kib(out_b)))
    report("start-up", "ms", times, 1000.0)
    report("memory", "MiB", memory_pairs, 1.0 / 1024)
    return statistics.median([a for a, _ in times])


def measure_replay(args, cold_start):
    """The replay of a saved 40-step declaration (replay_bench) against the cold start."""
    replay = os.path.join(args.build, "bench", "replay_bench")
    if not os.access(replay, os.X_OK):
        print(f"{'replay':<12} (no {replay}: not measured)")
        return
    _, out = run([replay, "--benchmark_format=json", "--benchmark_repetitions=5",
                  "--benchmark_report_aggregates_only=true"])
    found = [b for b in json.loads(out)["benchmarks"] if b.get("aggregate_name") == "median"]
    if not found:
        raise Failure("replay_bench printed no median")
    bench = found[0]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[bench.get("time_unit", "ns")]
    replay_s = bench["real_time"] * scale
    print(f"{'replay':<12} 40 saved steps {replay_s * 1000:9.1f} ms  cold start {cold_start * 1000:9.1f} ms"
          f"  ratio {replay_s / cold_start:5.2f}x  (goal below 0.10x)")


def measure_statements(args, work):
    folder = os.path.join(work, "arith")
    os.makedirs(os.path.join(folder, "Dane"), exist_ok=True)
    subprocess.run([sys.executable, os.path.join(args.peers, "lua", "gen_pit.py"), "-o",
                    os.path.join(folder, "Dane", "arith.pit")], check=True)
    tool = os.path.join(args.build, "zeznik-2016", "zeznik-tool")
    lua = os.path.join(args.peers, "lua", "arith.lua")
    checks = set()

    def check(output):
        found = re.search(r"^CHK = (.*)$", output, re.MULTILINE)
        if not found:
            raise Failure(f"no CHK line in:\n{output[-500:]}")
        checks.add(found.group(1).strip())

    def ours():
        elapsed, out = run([tool, "run", folder, "arith"])
        check(out)
        return elapsed

    def peer():
        elapsed, out = run(["lua5.4", lua])
        check(out)
        return elapsed

    results = pairs(args.pairs, ours, peer)
    if len(checks) != 1:
        raise Failure(f"CHK differs between the two: {sorted(checks)}")
    print(f"{'':<12} CHK = {checks.pop()} on both")
    return report("statements", "ms", results, 1000.0)


def pdf_pages(folder):
    total = 0
    for name in sorted(os.listdir(folder)):
        _, info = run(["pdfinfo", os.path.join(folder, name)])
        total += int(re.search(r"^Pages:\s+(\d+)$", info, re.MULTILINE).group(1))
    return total


def measure_pdf(args, work, env):
    tool = os.path.join(args.build, "zeznik-2016", "zeznik-tool")
    program = os.path.join(args.build, "zeznik-2016")
    svg = os.path.join(work, "page.svg")
    subprocess.run([sys.executable, os.path.join(args.peers, "svg-page", "make_svg.py"), "-o", svg], check=True)
    out_dir = os.path.join(work, "pdf")
    tool_env = dict(env, QT_QPA_PLATFORM="offscreen")
    pages = []

    def ours():
        shutil.rmtree(out_dir, ignore_errors=True)
        os.makedirs(out_dir)
        elapsed, _ = run([tool, "pdf", program, DEMO_DECLARATION, out_dir], env=tool_env)
        if not pages:
            pages.append(pdf_pages(out_dir))
        return elapsed / pages[0]

    def peer():
        elapsed, _ = run(["rsvg-convert", "-f", "pdf", "-o", os.path.join(work, "page.pdf"), svg])
        return elapsed

    results = pairs(args.pairs, ours, peer)
    print(f"{'':<12} zeznik-tool pdf writes {pages[0]} pages a run; the peer 1")
    return report("pdf/page", "ms", results, 1000.0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the optimised build folder (holding zeznik-2016/)")
    parser.add_argument("--peers", required=True, help="the folder of the peers")
    parser.add_argument("--pairs", type=int, default=10)
    args = parser.parse_args()
    if args.pairs < 1:
        parser.error("--pairs must be at least 1")
    for program in ("lua5.4", "rsvg-convert", "pdfinfo"):
        if not shutil.which(program):
            print(f"peers.py: {program} is missing (scripts/setup installs it)", file=sys.stderr)
            return 1

    platform = os.environ.get("QT_QPA_PLATFORM", "offscreen")
    print(f"Zeznik against its peers: {args.pairs} pairs each, alternating; platform plugin {platform}")
    with tempfile.TemporaryDirectory(prefix="zeznik-peers-") as work:
        env = fresh_user(work)
        env["QT_QPA_PLATFORM"] = platform
        try:
            bare_window = build_peers(args.peers, work)
            cold_start = measure_start(args, bare_window, env)
            measure_statements(args, work)
            measure_pdf(args, work, env)
            measure_replay(args, cold_start)
        except Failure as failure:
            print(f"peers.py: {failure}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
