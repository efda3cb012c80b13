#!/usr/bin/env python3
"""The web page's measurements, printed (nothing is asserted):

    bench/web/web_bench.py [--site build/web/site] [--single build/web/tyreheight.html]
                           [--native build/release/bench/tyreheight_bench] [--rounds 15]

- the size of each file the site serves, of what one visit loads and of the
  single file, plain and gzip -9;
- first contentful paint of the page against a page with one label of text,
  the two loaded alternately in the same headless Chromium, with neither the
  HTTP cache nor the service worker in the way; the ratio of the medians;
- one calculation in the page's WebAssembly module (called as the page calls
  it) against the native release build's CalculateTyreHeight (Google
  Benchmark, the same three cases), and a whole click (module, Edit4 and all).
"""

import argparse
import gzip
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(top, "tests", "web"))
import webpage  # noqa: E402

# The same cases as the native benchmark's CalculateTyreHeight, comma as the separator.
CASES = [("205/55/16", "205", "55", "16"), ("205/55/16,5", "205", "55", "16,5"),
         ("1,5E15/50/0", "1,5E15", "50", "0")]

ONE_LABEL = """<!doctype html>
<html lang="ru"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>РАСЧЕТ ВЫСОТЫ ПОКРЫШКИ</title></head>
<body><label>ШИРИНА ПОКРЫШКИ</label></body></html>
"""

FCP = """
const done = arguments[arguments.length - 1];
const poll = () => {
  const e = performance.getEntriesByName('first-contentful-paint')[0];
  if (e) done(e.startTime); else setTimeout(poll, 10);
};
poll();
"""

# Times the module's own call: a fresh instance, the texts in its memory once.
IN_MODULE = """
const done = arguments[arguments.length - 1];
const [cases, calls] = [arguments[0], arguments[1]];
createTyreheightModule({locateFile: () => 'tyreheight.wasm'}).then(m => {
  const point = m._malloc(4);
  m.HEAPU16[point >>> 1] = 44;  // ","
  m._tyreheight_start(point, 1);
  const out = {};
  const encoder = new TextEncoder();
  for (const [label, ...texts] of cases) {
    const args = [];
    for (const t of texts) {
      const bytes = encoder.encode(t), at = m._malloc(bytes.length + 1);
      m.HEAPU8.set(bytes, at);
      args.push(at, bytes.length);
    }
    if (m._tyreheight_calculate(...args) !== 0) { out[label] = 'failed'; continue; }
    for (let i = 0; i < calls; ++i) m._tyreheight_calculate(...args);
    const rounds = [];
    for (let r = 0; r < 7; ++r) {
      const t0 = performance.now();
      for (let i = 0; i < calls; ++i) m._tyreheight_calculate(...args);
      rounds.push((performance.now() - t0) * 1e6 / calls);
    }
    rounds.sort((a, b) => a - b);
    out[label] = rounds[3];
  }
  done(out);
}, e => done(String(e)));
"""

# A whole click: the page's handler, the module and Edit4's new text.
CLICKS = """
const calls = arguments[0];
const b = document.getElementById('Button1');
for (const [id, t] of [['Edit1', '205'], ['Edit2', '55'], ['Edit3', '16']])
  document.getElementById(id).value = t;
for (let i = 0; i < calls; ++i) b.click();
const rounds = [];
for (let r = 0; r < 7; ++r) {
  const t0 = performance.now();
  for (let i = 0; i < calls; ++i) b.click();
  rounds.push((performance.now() - t0) * 1e6 / calls);
}
rounds.sort((a, b) => a - b);
return [rounds[3], document.getElementById('Edit4').value];
"""


def gz(data):
    return len(gzip.compress(data, 9, mtime=0))


def sizes(site, single, loaded):
    print("== sizes, bytes (plain / gzip -9)")
    total = [0, 0]
    whole = [0, 0]
    for name in sorted(os.listdir(site)):
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        plain, packed = len(data), gz(data)
        mark = "*" if name in loaded else " "
        print("  %s %-22s %8d / %7d" % (mark, name, plain, packed))
        whole[0] += plain
        whole[1] += packed
        if name in loaded:
            total[0] += plain
            total[1] += packed
    print("  what one visit loads (*): %d / %d" % tuple(total))
    print("  the whole site:           %d / %d" % tuple(whole))
    with open(single, "rb") as f:
        data = f.read()
    print("  %s: %d / %d" % (os.path.basename(single), len(data), gz(data)))


def first_paint(browser, site, rounds):
    print("== first contentful paint, ms (median of %d, alternated)" % rounds)
    browser.cdp("Network.enable")
    browser.cdp("Network.setBypassServiceWorker", {"bypass": True})
    times = {"page": [], "one label": []}
    for _ in range(rounds):
        for name, path in [("page", "/index.html"), ("one label", "/one-label.html")]:
            browser.driver.get("about:blank")
            browser.driver.get(site.url(path))
            times[name].append(browser.js_async(FCP))
    page, label = (statistics.median(times[n]) for n in ("page", "one label"))
    print("  page %.1f (%.1f…%.1f), one label %.1f (%.1f…%.1f): ratio %.2f"
          % (page, min(times["page"]), max(times["page"]), label,
             min(times["one label"]), max(times["one label"]), page / label))


def native_times(program):
    if not program or not os.path.exists(program):
        print("  (no native benchmark at %s: build the release preset)" % program)
        return {}
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run(
            [program, "--benchmark_filter=^CalculateTyreHeight\\(", "--benchmark_repetitions=5",
             "--benchmark_report_aggregates_only=true", "--benchmark_out=" + out.name,
             "--benchmark_out_format=json"],
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        report = json.load(out)
    times = {}
    for b in report["benchmarks"]:
        if b.get("aggregate_name") == "median":
            label = b["run_name"][len("CalculateTyreHeight("):-1]
            factor = {"ns": 1, "us": 1e3, "ms": 1e6}[b["time_unit"]]
            times[label] = b["real_time"] * factor
    return times


def calculation(browser, site, native):
    print("== one calculation, ns (median of 7 rounds)")
    browser.cdp("Network.setBypassServiceWorker", {"bypass": False})
    browser.open(site.url("/"))
    in_page = browser.js_async(IN_MODULE, [list(c) for c in CASES], 200000)
    if not isinstance(in_page, dict):
        print("  the module did not run: %s" % in_page)
        return
    theirs = native_times(native)
    for label, *_ in CASES:
        if label in theirs:
            print("  %-12s wasm %7.1f  native %6.1f  ratio %.1f"
                  % (label, in_page[label], theirs[label], in_page[label] / theirs[label]))
        else:
            print("  %-12s wasm %7.1f" % (label, in_page[label]))
    per_click, shown = browser.js(CLICKS, 20000)
    print("  a whole click on 205/55/16 (handler, module, Edit4 = %s): %.0f" % (shown, per_click))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", default=os.path.join(top, "build", "web", "site"))
    parser.add_argument("--single", default=os.path.join(top, "build", "web", "tyreheight.html"))
    parser.add_argument("--native",
                        default=os.path.join(top, "build", "release", "bench", "tyreheight_bench"))
    parser.add_argument("--rounds", type=int, default=15)
    args = parser.parse_args()

    served = tempfile.mkdtemp(prefix="tyreheight-bench-")
    site = browser = None
    try:
        shutil.copytree(args.site, served, dirs_exist_ok=True)
        with open(os.path.join(served, "one-label.html"), "w", encoding="utf-8") as f:
            f.write(ONE_LABEL)
        site = webpage.Site(served)
        browser = webpage.Browser.start("chromium")
        print("headless Chromium %s" % browser.version)
        # One visit with the service worker out of the way: what the page asks for.
        browser.cdp("Network.enable")
        browser.cdp("Network.setBypassServiceWorker", {"bypass": True})
        browser.open(site.url("/index.html"))
        time.sleep(0.5)
        # A file by its name, without the build the page asks for it with (?build=…).
        loaded = {url.split("?", 1)[0].rsplit("/", 1)[1] for url in browser.js(
            "return performance.getEntries().map(e => e.name).filter(n => n.startsWith('http'))")}
        sizes(args.site, args.single, loaded)
        first_paint(browser, site, args.rounds)
        calculation(browser, site, args.native)
    finally:
        if browser:
            browser.quit()
        if site:
            site.stop()
        shutil.rmtree(served, ignore_errors=True)


if __name__ == "__main__":
    main()
