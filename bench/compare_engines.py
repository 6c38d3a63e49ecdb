#!/usr/bin/env python3
"""Program code on two builds side by side: the same benchmarks of a BEFORE and an AFTER build
folder (say, one linked with Unicorn 2.0.1 and one with 2.1.1), run in turn, ROUNDS times, and
one table of the medians.

    bench/compare_engines.py BEFORE_BUILD AFTER_BUILD [ROUNDS]

Each round runs every benchmark binary of BEFORE and then of AFTER (the order alternates from
round to round), so a drift of the machine's speed touches both sides alike.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile

# (binary, benchmark filter)
RUNS = [
    ("vexil_bench", "IntLoop|FloatLoop|CallCost/RuntimeStub"),
    ("vexil_display_bench", "DisplayProgram"),
    ("vexil_io_bench", "IoProgram|IoStdio|BankHostCalls"),
    ("vexil_language_bench", "BM_ObjectsCreateWalkDelete"),
]

# (row label, benchmark, counter, scale to the unit shown, unit, peer (benchmark, counter) or None,
#  goal: the largest ratio after / peer, or for a row without a peer the largest figure, or None)
ROWS = [
    ("loop, no memory access", "IntLoopRegisterSink/Guest", "per_item", 1e9, "ns/iteration",
     ("IntLoopRegisterSink/Native", "per_item"), None),
    ("loop, store to the stack", "IntLoop/Guest", "per_item", 1e9, "ns/iteration", ("IntLoop/Native", "per_item"), 5),
    ("loop, store to a global", "IntLoopGlobalSink/Guest", "per_item", 1e9, "ns/iteration",
     ("IntLoopGlobalSink/Native", "per_item"), 5),
    ("x87 loop", "FloatLoop/Guest", "per_item", 1e9, "ns/iteration", ("FloatLoop/Native", "per_item"), 20),
    ("call into the runtime (stub round trip)", "CallCost/RuntimeStub", "per_item", 1e9, "ns/call", None, 40),
    ("WritePixelFast", "DisplayProgram", "WritePixelFast_ns", 1, "ns/pixel", None, None),
    ("PokeInt (peer: the command called from C++)", "IoProgram", "PokeInt_ns", 1, "ns/call",
     ("BankHostCalls", "PokeInt_ns"), None),
    ("WriteInt (peer: fwrite of one int)", "IoProgram", "WriteInt_MBps", 1, "MB/s", ("IoStdio", "fwrite_one_MBps"), None),
    ("object creation, 1,000,000 (peer: new)", "BM_ObjectsCreateWalkDelete", "create_ns", 1, "ns/object",
     ("BM_ObjectsCreateWalkDelete", "native_create_ns"), None),
    ("For Each walk, 1,000,000 (peer: a list)", "BM_ObjectsCreateWalkDelete", "walk_ns", 1, "ns/step",
     ("BM_ObjectsCreateWalkDelete", "native_walk_ns"), None),
]



def run_binary(build, binary, pattern):
    """Figures of one run: {(benchmark, counter): value}, from its JSON output."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([os.path.join(build, "bench", binary), f"--benchmark_filter={pattern}",
                        f"--benchmark_out={out.name}", "--benchmark_out_format=json"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        report = json.load(open(out.name))
    figures = {}
    for bench in report["benchmarks"]:
        if bench.get("run_type") == "aggregate" or bench.get("error_occurred"):
            continue
        # "CallCost/RuntimeStub/iterations:2/repeats:5" is "CallCost/RuntimeStub".
        name = "/".join(part for part in bench.get("run_name", bench["name"]).split("/")
                        if not part.startswith(("iterations:", "repeats:")))
        for key, value in bench.items():
            if isinstance(value, (int, float)):
                figures.setdefault((name, key), []).append(value)
    return figures


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    builds = {"before": sys.argv[1], "after": sys.argv[2]}
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    samples = {side: {} for side in builds}
    for round_ in range(rounds):
        order = ["before", "after"] if round_ % 2 == 0 else ["after", "before"]
        for binary, pattern in RUNS:
            for side in order:
                for key, values in run_binary(builds[side], binary, pattern).items():
                    samples[side].setdefault(key, []).extend(values)
        print(f"round {round_ + 1} of {rounds} done", file=sys.stderr)
    with tempfile.NamedTemporaryFile("w", prefix="compare-engines-", suffix=".json", delete=False) as raw:
        json.dump({side: {f"{name}|{counter}": values for (name, counter), values in figures.items()}
                   for side, figures in samples.items()}, raw)
        print(f"every run's figures: {raw.name}", file=sys.stderr)

    def median(side, name, counter, scale):
        values = samples[side].get((name, counter))
        return statistics.median(values) * scale if values else None

    def show(value):
        if value is None:
            return "-"
        return f"{value:.3g}" if value < 100 else f"{value:.0f}"

    print(f"medians of {rounds} interleaved rounds; before: {builds['before']}, after: {builds['after']}\n")
    print("| workload | unit | native or peer | before | after | before / peer | after / peer | speed-up | goal |")
    print("|---|---|---|---|---|---|---|---|---|")
    for label, name, counter, scale, unit, peer, goal in ROWS:
        before = median("before", name, counter, scale)
        after = median("after", name, counter, scale)
        # The peer is the same code in both builds: the median of both sides' runs.
        native = None
        if peer:
            both = samples["before"].get(peer, []) + samples["after"].get(peer, [])
            native = statistics.median(both) * scale if both else None
        higher_is_better = unit == "MB/s"

        def ratio(a, b):
            if not a or not b:
                return "-"
            return f"{b / a:.1f}x" if higher_is_better else f"{a / b:.1f}x"

        verdict = ""
        if goal is not None and after is not None:
            if native:
                verdict = f"<= {goal}x: " + ("met" if after / native <= goal else "MISSED")
            else:
                verdict = f"<= {goal} {unit}: " + ("met" if after <= goal else "MISSED")
        print(f"| {label} | {unit} | {show(native)} | {show(before)} | {show(after)} | "
              f"{ratio(before, native)} | {ratio(after, native)} | {ratio(before, after)} | {verdict} |")

if __name__ == "__main__":
    main()
