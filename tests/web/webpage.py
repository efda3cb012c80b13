"""The page under headless Chromium: a private static server and browser.

Used by the end-to-end test, the screenshots and the web benchmarks. Chromium
and chromedriver come from PATH unless TYREHEIGHT_CHROMIUM and
TYREHEIGHT_CHROMEDRIVER name them; each browser gets a fresh profile.
"""

import contextlib
import functools
import http.server
import json
import os
import shutil
import tempfile
import threading
import time

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

TITLE = "РАСЧЕТ ВЫСОТЫ ПОКРЫШКИ"

# Files the site serves, by extension; anything else is an octet stream.
MIME_TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".jpg": "image/jpeg",
    ".ico": "image/x-icon",
}


class Site:
    """The site directory served on 127.0.0.1 on a port the system picks.

    Every response says no-store, so after the server stops only the page's
    service worker can give the page back; with cache_control=None it is
    served as an ordinary static host serves files: Last-Modified from the
    file, 304 to a request whose If-Modified-Since it still is, and no
    Cache-Control, so that the browser keeps what it got as it sees fit.
    `requests` lists each request path.
    """

    def __init__(self, directory, cache_control="no-store"):
        self.directory = os.path.abspath(directory)
        self.requests = []
        site = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = MIME_TYPES

            def end_headers(self):
                if cache_control:
                    self.send_header("Cache-Control", cache_control)
                super().end_headers()

            def log_message(self, format, *args):  # noqa: A002 (the base class's name)
                site.requests.append(self.path)

        handler = functools.partial(Handler, directory=self.directory)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.server.daemon_threads = True
        self.origin = "http://127.0.0.1:%d" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.running = True

    def url(self, path="/"):
        return self.origin + path

    def stop(self):
        if self.running:
            self.server.shutdown()
            self.server.server_close()
            self.running = False


def _program(variable, name):
    path = os.environ.get(variable) or shutil.which(name)
    if not path:
        raise RuntimeError("%s is not installed (or set %s)" % (name, variable))
    return path


class Browser:
    """Headless Chromium through chromedriver, with a fresh profile.

    `lang` sets the browser's language (its --lang switch and its
    accept-languages setting), `size` the window's inner size,
    `min_font_size` the reader's minimum font size in CSS pixels (the
    browser's own setting, which no page style can lower).
    """

    def __init__(self, lang=None, size=(1280, 800), min_font_size=None):
        self.profile = tempfile.mkdtemp(prefix="tyreheight-web-")
        options = webdriver.ChromeOptions()
        options.binary_location = _program("TYREHEIGHT_CHROMIUM", "chromium")
        for switch in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                       "--disable-background-networking", "--disable-component-update",
                       "--disable-sync", "--user-data-dir=" + self.profile,
                       "--window-size=%d,%d" % size):
            options.add_argument(switch)
        # Chromium's sandbox refuses to start as root; any other user keeps it.
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")
        prefs = {}
        if lang:
            options.add_argument("--lang=" + lang)
            prefs["intl.accept_languages"] = lang
        if min_font_size:
            prefs["webkit"] = {"webprefs": {"minimum_font_size": min_font_size}}
        if prefs:
            options.add_experimental_option("prefs", prefs)
        # The performance log holds every request the browser makes, any origin.
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        service = Service(executable_path=_program("TYREHEIGHT_CHROMEDRIVER", "chromedriver"))
        try:
            self.driver = webdriver.Chrome(service=service, options=options)
        except WebDriverException:
            shutil.rmtree(self.profile, ignore_errors=True)
            raise
        self.driver.set_script_timeout(30)
        # Collected from the first script of every document on: CSP violations.
        self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": """
            window.__violations = [];
            document.addEventListener('securitypolicyviolation', e =>
                window.__violations.push(e.violatedDirective + ' ' + e.blockedURI));
        """})

    def cdp(self, command, parameters=None):
        return self.driver.execute_cdp_cmd(command, parameters or {})

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def js_async(self, script, *args):
        return self.driver.execute_async_script(script, *args)

    def element(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def viewport(self, width, height, scale=1, mobile=False):
        """Emulates a screen of `width` × `height` CSS pixels."""
        self.cdp("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": mobile})

    def forced_colors(self, active):
        """The reader's forced colours (a high-contrast theme), as DevTools emulates them."""
        self.cdp("Emulation.setEmulatedMedia", {
            "features": [{"name": "forced-colors", "value": "active" if active else "none"}]})

    def open(self, url, timeout=20):
        """Loads `url` and waits until the calculator answers a click."""
        self.driver.get(url)
        self.wait_ready(timeout)

    def wait_ready(self, timeout=20):
        """Clicks the button until the result box answers "0" to the boxes' "0"."""
        deadline = time.monotonic() + timeout
        while True:
            state = self.js("""
                const b = document.getElementById('Button1'), r = document.getElementById('Edit4');
                if (document.readyState !== 'complete' || !b || !r) return 'loading';
                if (window.__probed && r.value === '0') return 'ready';
                const open = document.querySelector('dialog[open]');
                if (open) open.close();
                r.value = '-';
                window.__probed = true;
                b.click();
                return r.value === '0' ? 'ready' : 'waiting';
            """)
            if state == "ready":
                return
            if time.monotonic() > deadline:
                raise AssertionError("the page did not answer a click within %d s (%s)"
                                     % (timeout, state))
            time.sleep(0.2)

    def console_errors(self):
        return [entry["message"] for entry in self.driver.get_log("browser")
                if entry["level"] == "SEVERE"]

    def requested_urls(self):
        """Every URL requested since the last call, from the DevTools network events."""
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                urls.append(message["params"]["request"]["url"])
        return urls

    def quit(self):
        with contextlib.suppress(Exception):
            self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)
