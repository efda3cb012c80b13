"""The page in a desktop browser engine: a private static server and browser.

Used by the end-to-end test, the screenshots and the web benchmarks. Three
engines, each with a fresh profile, all from Debian:

- "chromium": headless Chromium through chromedriver (Selenium);
- "firefox": headless Firefox ESR over WebDriver BiDi, its own remote agent,
  through the small client below (Debian has no geckodriver);
- "webkit": WebKitGTK's MiniBrowser through WebKitWebDriver (Selenium), on an
  Xvfb of its own with openbox.

`Browser.start(engine, ...)` gives one; its methods are the same in every
engine, and what an engine does differently is in its class below, with the
reason beside it. What an engine cannot do at all is in its `cannot` table
(a feature's name and why): `Browser.need(feature)` raises `Unsupported`
with that reason, which a test turns into a skip naming the engine.

The programs come from PATH (MiniBrowser from WebKitGTK's library folder), or
from the variables TYREHEIGHT_CHROMIUM, TYREHEIGHT_CHROMEDRIVER,
TYREHEIGHT_FIREFOX, TYREHEIGHT_WEBKITWEBDRIVER, TYREHEIGHT_MINIBROWSER,
TYREHEIGHT_XVFB and TYREHEIGHT_OPENBOX.
"""

import base64
import contextlib
import functools
import glob
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import warnings

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service as ChromeService
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys  # noqa: F401 (the keys every engine takes)
from selenium.webdriver.remote.webelement import WebElement

TITLE = "РАСЧЕТ ВЫСОТЫ ПОКРЫШКИ"
ENGINES = ("chromium", "firefox", "webkit")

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

# Collected from the first script of every document on, in the engines that can
# run a script before the page's own: the page's CSP violations.
VIOLATIONS = """
    window.__violations = [];
    document.addEventListener('securitypolicyviolation', e =>
        window.__violations.push(e.violatedDirective + ' ' + e.blockedURI));
"""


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


def _program(variable, *names):
    for name in names:
        path = os.environ.get(variable) or shutil.which(name) or \
            next(iter(sorted(glob.glob(name))), None)
        if path:
            return path
    raise RuntimeError("%s is not installed (or set %s)" % (names[0], variable))


class Unsupported(Exception):
    """What this engine cannot be made to do; the message names the engine and why."""


class Browser:
    """A browser with a fresh profile. `lang` is its language, `size` the
    window's inner size in CSS pixels, `min_font_size` the reader's minimum
    font size in CSS pixels (the browser's own setting, which no page style
    can lower), `forced_colors` the reader's forced colours (a high-contrast
    theme) on."""

    engine = None
    # feature -> why this engine cannot do it
    cannot = {}

    @staticmethod
    def kind(engine):
        """The class of the engine named `engine`."""
        classes = {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}
        if engine not in classes:
            raise ValueError("no engine %r (there are: %s)" % (engine, ", ".join(ENGINES)))
        return classes[engine]

    @staticmethod
    def start(engine, **options):
        return Browser.kind(engine)(**options)

    @classmethod
    def need(cls, *features):
        reasons = [cls.cannot[f] for f in features if f in cls.cannot]
        if reasons:
            raise Unsupported("%s: %s" % (cls.engine, "; ".join(reasons)))

    # --- what each engine provides
    version = None

    def js(self, script, *args):
        """Runs `script` as a function body with `args` as its arguments."""
        raise NotImplementedError

    def js_async(self, script, *args):
        """The same, with a callback as the last argument; returns what it is called with."""
        raise NotImplementedError

    def element(self, element_id):
        return self.find("#" + element_id)

    def find(self, selector):
        """The first element `selector` matches: click(), send_keys(), get_attribute()."""
        raise NotImplementedError

    def keys(self, *keys, modifier=None):
        """Types `keys` (texts or selenium's Keys) where the focus is, with `modifier` held."""
        raise NotImplementedError

    def get(self, url):
        """Loads `url`, until its load event."""
        raise NotImplementedError

    def viewport(self, width, height, scale=1, mobile=False):
        """Emulates a screen of `width` × `height` CSS pixels, `scale` device
        pixels to one; `mobile`, a phone's (touch, the meta viewport)."""
        raise NotImplementedError

    def has_accessible(self, element, role=None, name=None):
        """Whether the accessibility tree gives `element` this role and name."""
        raise NotImplementedError

    def click_at(self, x, y):
        """A left click of the mouse at (x, y) in CSS pixels of the viewport,
        on whatever lies there."""
        raise NotImplementedError

    def tap(self, x, y):
        """A finger's tap at (x, y) in CSS pixels of the viewport."""
        self.need("touch")
        raise NotImplementedError

    def set_language(self, lang):
        """Changes the browser's language while the page stays open."""
        raise NotImplementedError

    def console_errors(self):
        """The errors on the console since the last call (failed loads among them)."""
        self.need("console")
        raise NotImplementedError

    def requested_urls(self):
        """Every URL the browser requested since the last call, any origin."""
        self.need("requests")
        raise NotImplementedError

    def violations(self):
        """The page's CSP violations since it loaded."""
        self.need("violations")
        return self.js("return window.__violations")

    def screenshot_png(self):
        raise NotImplementedError

    def quit(self):
        raise NotImplementedError

    # --- the same in every engine

    def title(self):
        return self.js("return document.title")

    def open(self, url, timeout=20):
        """Loads `url` and waits until the calculator answers a click."""
        self.get(url)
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


class _Selenium(Browser):
    """What Chromium and WebKitGTK share: a Selenium driver."""

    driver = None

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def js_async(self, script, *args):
        return self.driver.execute_async_script(script, *args)

    def find(self, selector):
        return self.driver.find_element(By.CSS_SELECTOR, selector)

    def get(self, url):
        self.driver.get(url)

    def keys(self, *keys, modifier=None):
        chain = ActionChains(self.driver)
        if modifier:
            chain.key_down(modifier)
        chain.send_keys(*keys)
        if modifier:
            chain.key_up(modifier)
        chain.perform()

    def click_at(self, x, y):
        _click_at(self.driver, x, y)

    def has_accessible(self, element, role=None, name=None):
        return ((role is None or element.aria_role == role) and
                (name is None or element.accessible_name == name))

    def screenshot_png(self):
        return self.driver.get_screenshot_as_png()

    def quit(self):
        with contextlib.suppress(Exception):
            self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)


class Chromium(_Selenium):
    """Headless Chromium through chromedriver; DevTools for the rest."""

    engine = "chromium"
    cannot = {}

    def __init__(self, lang=None, size=(1280, 800), min_font_size=None, forced_colors=False):
        self.profile = tempfile.mkdtemp(prefix="tyreheight-chromium-")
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
            prefs["webkit.webprefs.minimum_font_size"] = min_font_size
        if prefs:
            options.add_experimental_option("prefs", prefs)
        # The performance log holds every request the browser makes, any origin.
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        service = ChromeService(executable_path=_program("TYREHEIGHT_CHROMEDRIVER", "chromedriver"))
        try:
            self.driver = webdriver.Chrome(service=service, options=options)
        except WebDriverException:
            shutil.rmtree(self.profile, ignore_errors=True)
            raise
        self.version = self.driver.capabilities.get("browserVersion")
        self.driver.set_script_timeout(30)
        self.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": VIOLATIONS})
        if forced_colors:
            # As DevTools emulates them.
            self.cdp("Emulation.setEmulatedMedia",
                     {"features": [{"name": "forced-colors", "value": "active"}]})

    def cdp(self, command, parameters=None):
        return self.driver.execute_cdp_cmd(command, parameters or {})

    def viewport(self, width, height, scale=1, mobile=False):
        self.cdp("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": mobile})

    def tap(self, x, y):
        self.cdp("Input.dispatchTouchEvent",
                 {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def set_language(self, lang):
        # Chromium changes navigator.languages on DevTools' word but sends no
        # languagechange event itself, so it is sent here.
        agent = self.js("return navigator.userAgent")
        self.cdp("Emulation.setUserAgentOverride", {"userAgent": agent, "acceptLanguage": lang})
        self.js("window.dispatchEvent(new Event('languagechange'))")

    def console_errors(self):
        return [entry["message"] for entry in self.driver.get_log("browser")
                if entry["level"] == "SEVERE"]

    def requested_urls(self):
        # From the DevTools network events.
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                urls.append(message["params"]["request"]["url"])
        return urls


def _start_xvfb(width, height):
    """An Xvfb of its own on a free display; returns (process, ":N")."""
    read, write = os.pipe()
    process = subprocess.Popen(
        [_program("TYREHEIGHT_XVFB", "Xvfb"), "-displayfd", str(write), "-nolisten", "tcp",
         "-screen", "0", "%dx%dx24" % (width, height)],
        pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        number = f.readline().strip()
    if not number:
        process.kill()
        raise RuntimeError("Xvfb did not start")
    return process, ":" + number


def _click_at(driver, x, y):
    """A pointer's click at (x, y) in the page's CSS pixels, which a zoomed
    WebKit page (the driver's `zoom`) takes in the window's pixels."""
    zoom = getattr(driver, "zoom", 1)
    actions = ActionBuilder(driver)
    actions.pointer_action.move_to_location(round(x * zoom), round(y * zoom))
    actions.pointer_action.click()
    actions.perform()


class _WebKitElement(WebElement):
    """An element whose click lands on it in a zoomed page too: WebKitWebDriver
    takes the page's CSS pixels for the window's when the page is zoomed
    (a click at the middle of an element lands at the middle divided by the
    zoom), so there the click is a pointer action at the window's pixels."""

    def click(self):
        zoom = getattr(self.parent, "zoom", 1)
        if zoom == 1:
            return super().click()
        x, y = self.parent.execute_script("""
            const e = arguments[0];
            e.scrollIntoView({block: 'nearest', inline: 'nearest'});
            const r = e.getBoundingClientRect();
            return [r.left + r.width / 2, r.top + r.height / 2];""", self)
        _click_at(self.parent, x, y)
        return None


class WebKit(_Selenium):
    """WebKitGTK's MiniBrowser through WebKitWebDriver, on an Xvfb of its own
    with a window manager.

    WebKitWebDriver speaks classic WebDriver only: no device emulation, no
    logs, no script before the page's own. MiniBrowser's window has its
    toolbar above the page and cannot be narrower than the toolbar. Its
    language is its process's locale, set at start: it has no set_language
    (tests/form/behaviours.tsv names that gap for the page's tests).
    """

    engine = "webkit"
    cannot = {
        "touch": "WebKitWebDriver sends a finger's pointer actions as a mouse's, and the page"
                 " sees no touch screen",
        "console": "WebKitWebDriver keeps no console log",
        "requests": "WebKitWebDriver keeps no log of the requests",
        "violations": "WebKitWebDriver cannot run a script before the page's own",
        "minimum font size": "MiniBrowser's command line sets only WebKitSettings that are"
                             " true/false or text, and minimum-font-size is a number",
        "forced colours": "WebKitGTK has no forced colours mode, and WebKitWebDriver no"
                          " emulation of one",
    }
    # The screen: room for a phone's screen at two device pixels per CSS pixel.
    SCREEN = (2600, 2600)

    def __init__(self, lang=None, size=(1280, 800), min_font_size=None, forced_colors=False):
        if min_font_size:
            self.need("minimum font size")
        if forced_colors:
            self.need("forced colours")
        self.profile = tempfile.mkdtemp(prefix="tyreheight-webkit-")
        self.lang = lang
        self.zoom = None
        self.xvfb, self.display = _start_xvfb(*self.SCREEN)
        # A window manager, which gives MiniBrowser's window the X input
        # focus: without it, WebKitGTK 2.54 (Debian 13's) leaves the page
        # unfocused (document.hasFocus() false, no focus events at all).
        self.wm = subprocess.Popen([_program("TYREHEIGHT_OPENBOX", "openbox")],
                                   env=dict(os.environ, DISPLAY=self.display),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            self._start(1)
            self.viewport(*size)
        except Exception:
            self.quit()
            raise

    def _start(self, zoom):
        """A new MiniBrowser whose pages are drawn `zoom` times larger: GTK's
        text scale (GDK_DPI_SCALE), which WebKitGTK applies to the page's
        zoom, is the one way to make a page narrower than the window's least
        width, as a phone's screen is, since WebKitWebDriver cannot resize
        the page's viewport itself."""
        if self.driver:
            with contextlib.suppress(Exception):
                self.driver.quit()
            self.service.stop()
        env = dict(os.environ, DISPLAY=self.display, GDK_DPI_SCALE=str(zoom),
                   XDG_CACHE_HOME=self.profile, XDG_DATA_HOME=self.profile,
                   XDG_CONFIG_HOME=self.profile)
        # WebKitGTK's navigator.languages is the C library's locale (LC_MESSAGES),
        # so the locale must exist: it is compiled into the profile (a minimal
        # system has C.UTF-8 alone), from the sources of Debian's "locales".
        if self.lang:
            locale = self.lang.replace("-", "_")
            locales = os.path.join(self.profile, "locale")
            if not os.path.isdir(os.path.join(locales, locale + ".UTF-8")):
                os.makedirs(locales, exist_ok=True)
                done = subprocess.run(["localedef", "-i", locale, "-f", "UTF-8",
                                       os.path.join(locales, locale + ".UTF-8")],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                # 1: compiled, with warnings.
                if done.returncode not in (0, 1):
                    raise RuntimeError("localedef %s: %s" % (locale, done.stderr.decode()))
            env.update(LOCPATH=locales, LC_ALL=locale + ".UTF-8", LANGUAGE=locale)
        # No accessibility bus on the Xvfb: WebKitGTK's web process would wait for it.
        env["NO_AT_BRIDGE"] = "1"
        # Mesa would write its shader cache in the profile, which it fails to create there.
        env["MESA_SHADER_CACHE_DISABLE"] = "true"
        from selenium.webdriver.webkitgtk.options import Options
        from selenium.webdriver.webkitgtk.service import Service
        options = Options()
        options.binary_location = _program(
            "TYREHEIGHT_MINIBROWSER", "/usr/lib/*/webkit2gtk-4.1/MiniBrowser",
            "/usr/lib/*/webkitgtk-6.0/MiniBrowser")
        options.add_argument("--automation")
        # Selenium 4.8's own WebKitGTK capabilities still carry "platform",
        # and it says so on every start.
        warnings.filterwarnings("ignore", "platform is not a w3c capability")
        self.service = Service(_program("TYREHEIGHT_WEBKITWEBDRIVER", "WebKitWebDriver"), env=env)
        self.service.start()
        try:
            self.driver = webdriver.Remote(command_executor=self.service.service_url,
                                           options=options)
        except Exception:
            self.service.stop()
            raise
        self.version = self.driver.capabilities.get("browserVersion")
        self.driver.set_script_timeout(30)
        self.driver._web_element_cls = _WebKitElement
        self.zoom = self.driver.zoom = zoom
        if zoom == 1:
            # MiniBrowser's least window width, its toolbar's (447 px in 2.50).
            self.driver.set_window_size(1, 600)
            self.least_width = self.driver.get_window_size()["width"]

    def viewport(self, width, height, scale=1, mobile=False):
        # Zoomed only as far as the window's least width needs, in steps of a
        # half: the zoom is no device pixel ratio (devicePixelRatio stays 1);
        # text drawn at twice the size with GTK's hinting is wider than at the
        # page's size (at 360 CSS pixels and a zoom of 2 the tab strip stood
        # 3.6 px wider than the form), which no phone's screen does; and at a
        # zoom such as 447/360 a 48 px box snaps to 47.995 px. A page open
        # when the browser starts again is loaded again.
        zoom = 1
        while width * zoom < self.least_width:
            zoom += 0.5
        if zoom != self.zoom:
            url = self.driver.current_url if self.driver else None
            self._start(zoom)
            if url and url.startswith(("http:", "file:")):
                self.driver.get(url)
        # The toolbar's height is what the window has beyond the page.
        self.driver.set_window_size(round(width * zoom), round(height * zoom))
        for _ in range(2):
            inner = self.js("return [innerWidth, innerHeight]")
            window = self.driver.get_window_size()
            self.driver.set_window_size(
                round(window["width"] + (width - inner[0]) * zoom),
                round(window["height"] + (height - inner[1]) * zoom))
        inner = self.js("return [innerWidth, innerHeight]")
        if inner != [width, height]:
            raise RuntimeError("MiniBrowser's page is %d × %d, not %d × %d" % (*inner, width, height))

    def quit(self):
        super().quit()
        with contextlib.suppress(Exception):
            self.service.stop()
        for process in (self.wm, self.xvfb):
            process.kill()
            process.wait()


class _Bidi:
    """A WebDriver BiDi connection: commands in order, events to their handlers.

    Our own small client over python3-websocket rather than puppeteer-core
    from npm: the suite stays one suite in one language over one set of
    helpers, with no second runtime to start, and the protocol subset it needs
    (a few commands, two events, the values of scripts) is short."""

    def __init__(self, url, timeout=60):
        import websocket  # python3-websocket
        # The remote agent refuses a connection that says where it comes from.
        self.socket = websocket.create_connection(url, timeout=timeout, suppress_origin=True)
        self.next_id = 0
        self.handlers = {}

    def on(self, event, handler):
        self.handlers[event] = handler

    def send(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if "id" not in message:
                handler = self.handlers.get(message.get("method"))
                if handler:
                    handler(message["params"])
            elif message["id"] == self.next_id:
                if message.get("type") == "error":
                    raise WebDriverException("%s: %s: %s" % (method, message.get("error"),
                                                             message.get("message")))
                return message["result"]

    def close(self):
        with contextlib.suppress(Exception):
            self.socket.close()


class _FirefoxElement:
    """An element of the page by its shared id, as Firefox's remote agent names it."""

    def __init__(self, browser, shared_id):
        self.browser = browser
        self.shared_id = shared_id

    def click(self):
        """A mouse click in the middle of the element, scrolled into view first."""
        self.browser.js("arguments[0].scrollIntoView({block: 'nearest', inline: 'nearest'})", self)
        self.browser.actions({"type": "pointer", "id": "mouse", "actions": [
            {"type": "pointerMove", "x": 0, "y": 0,
             "origin": {"type": "element", "element": {"sharedId": self.shared_id}}},
            {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]})

    def send_keys(self, *keys):
        # As WebDriver's Element Send Keys: the element focused, the caret at
        # the end of its text unless it had the focus already.
        self.browser.js("""
            const e = arguments[0];
            if (document.activeElement !== e) {
              e.focus();
              if (typeof e.setSelectionRange === 'function')
                e.setSelectionRange(e.value.length, e.value.length);
            }""", self)
        self.browser.keys(*keys)

    def get_attribute(self, name):
        return self.browser.js("return arguments[0].getAttribute(arguments[1])", self, name)


class Firefox(Browser):
    """Headless Firefox ESR over WebDriver BiDi, its own remote agent, with a
    fresh profile whose prefs are written here."""

    engine = "firefox"
    cannot = {
        "text-size-adjust percentage": "Firefox takes text-size-adjust as auto or none only,"
                                       " so the page's 100% computes to auto",
    }

    def __init__(self, lang=None, size=(1280, 800), min_font_size=None, forced_colors=False):
        self.profile = tempfile.mkdtemp(prefix="tyreheight-firefox-")
        self.process = self.bidi = None
        prefs = {
            # A fresh profile's first-run pages, checks and background requests, off.
            "browser.shell.checkDefaultBrowser": False,
            "browser.startup.homepage_override.mstone": "ignore",
            "browser.startup.page": 0,
            "datareporting.policy.dataSubmissionEnabled": False,
            "datareporting.healthreport.uploadEnabled": False,
            "toolkit.telemetry.reportingpolicy.firstRun": False,
            "app.update.disabledForTesting": True,
            "app.normandy.enabled": False,
            "messaging-system.rsexperimentloader.enabled": False,
            "services.settings.server": "data:,",
            "browser.safebrowsing.malware.enabled": False,
            "browser.safebrowsing.phishing.enabled": False,
            "network.captive-portal-service.enabled": False,
            "network.connectivity-service.enabled": False,
            "extensions.getAddons.cache.enabled": False,
            "browser.region.network.url": "",
        }
        if lang:
            prefs["intl.accept_languages"] = lang
            prefs["intl.locale.requested"] = lang
        if forced_colors:
            # The page's colours always overridden by the reader's, which
            # makes forced-colors match (WebDriver BiDi has no emulation of it).
            prefs["browser.display.document_color_use"] = 2
        if min_font_size:
            # The minimum for each script the page's texts are in.
            for group in ("x-western", "x-cyrillic"):
                prefs["font.minimum-size." + group] = min_font_size
        with open(os.path.join(self.profile, "user.js"), "w", encoding="utf-8") as f:
            for name, value in prefs.items():
                f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        self.errors = []
        self.urls = []
        try:
            self._start(size)
        except Exception:
            self.quit()
            raise

    def _start(self, size):
        # The remote agent says where it listens on stderr; the rest of what
        # Firefox writes there is kept for a failure's message.
        self.process = subprocess.Popen(
            [_program("TYREHEIGHT_FIREFOX", "firefox-esr", "firefox"), "--headless",
             "--no-remote", "--remote-debugging-port=0", "--profile", self.profile, "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
            env=dict(os.environ, MOZ_CRASHREPORTER_DISABLE="1"))
        self.output = []
        found = threading.Event()
        url = []

        def read():
            for line in iter(self.process.stderr.readline, b""):
                text = line.decode("utf-8", "replace").rstrip()
                self.output = (self.output + [text])[-20:]
                if text.startswith("WebDriver BiDi listening on "):
                    url.append(text.split()[-1])
                    found.set()
            found.set()
        threading.Thread(target=read, daemon=True).start()
        if not found.wait(60) or not url:
            raise RuntimeError("Firefox's remote agent did not start:\n" + "\n".join(self.output))
        self.bidi = _Bidi(url[0] + "/session")
        session = self.bidi.send("session.new", capabilities={"alwaysMatch": {
            "unhandledPromptBehavior": {"default": "ignore"}}})
        self.version = session["capabilities"]["browserVersion"]
        # The window Firefox opens at start is never the focused one when
        # headless: its page gets no focus events, and Enter or Space on a
        # focused button does not press it. A window opened over BiDi is.
        first = self.bidi.send("browsingContext.getTree")["contexts"][0]["context"]
        self.context = self.bidi.send("browsingContext.create", type="window")["context"]
        self.bidi.send("browsingContext.close", context=first)
        # The console's errors, and, as Chromium puts them on its console,
        # the loads that failed.
        self.bidi.on("log.entryAdded", self._log)
        self.bidi.on("network.fetchError", lambda p: self.errors.append(
            "%s: %s" % (p["request"]["url"], p.get("errorText"))))
        self.bidi.on("network.responseCompleted", lambda p: p["response"]["status"] >= 400 and
                     self.errors.append("%s: %d" % (p["request"]["url"], p["response"]["status"])))
        self.bidi.on("network.beforeRequestSent",
                     lambda p: self.urls.append(p["request"]["url"]))
        self.bidi.send("session.subscribe", events=[
            "log.entryAdded", "network.beforeRequestSent", "network.fetchError",
            "network.responseCompleted"])
        self.bidi.send("script.addPreloadScript", functionDeclaration="() => {%s}" % VIOLATIONS)
        self.viewport(*size)

    def _log(self, entry):
        if entry.get("level") == "error":
            self.errors.append(entry.get("text"))

    # --- values between Python and the page, as WebDriver BiDi writes them

    def _local(self, value):
        if isinstance(value, _FirefoxElement):
            return {"sharedId": value.shared_id}
        if value is None:
            return {"type": "null"}
        if isinstance(value, bool):
            return {"type": "boolean", "value": value}
        if isinstance(value, (int, float)):
            return {"type": "number", "value": value}
        if isinstance(value, str):
            return {"type": "string", "value": value}
        if isinstance(value, (list, tuple)):
            return {"type": "array", "value": [self._local(v) for v in value]}
        if isinstance(value, dict):
            return {"type": "object", "value": [[str(k), self._local(v)] for k, v in value.items()]}
        raise TypeError("cannot hand %r to a script" % (value,))

    def _remote(self, value):
        kind = value["type"]
        if kind in ("undefined", "null"):
            return None
        if kind == "number":
            special = {"NaN": float("nan"), "-0": -0.0, "Infinity": float("inf"),
                       "-Infinity": float("-inf")}
            number = value["value"]
            return special.get(number, number) if isinstance(number, str) else number
        if kind in ("string", "boolean"):
            return value["value"]
        if kind == "bigint":
            return int(value["value"])
        if kind in ("array", "set", "nodelist", "htmlcollection"):
            return [self._remote(v) for v in value.get("value", [])]
        if kind in ("object", "map"):
            return {(k if isinstance(k, str) else self._remote(k)): self._remote(v)
                    for k, v in value.get("value", [])}
        if kind == "node":
            return _FirefoxElement(self, value["sharedId"])
        return "[%s]" % kind

    def _call(self, function, args, await_promise):
        result = self.bidi.send(
            "script.callFunction", functionDeclaration=function, awaitPromise=await_promise,
            target={"context": self.context}, arguments=[self._local(a) for a in args],
            serializationOptions={"maxObjectDepth": 20, "maxDomDepth": 0})
        if result["type"] == "exception":
            details = result["exceptionDetails"]
            raise WebDriverException("script failed: %s" % details.get("text"))
        return self._remote(result["result"])

    def js(self, script, *args):
        return self._call("function() {\n%s\n}" % script, args, False)

    def js_async(self, script, *args):
        # As WebDriver's Execute Async Script: the callback is the last
        # argument, and a script that never calls it fails after 30 s.
        return self._call("""function(...args) {
            return new Promise((resolve, reject) => {
              setTimeout(() => reject(new Error('the script did not answer in 30 s')), 30000);
              (function() {\n%s\n}).apply(this, [...args, resolve]);
            });
        }""" % script, args, True)

    def find(self, selector):
        element = self.js("return document.querySelector(arguments[0])", selector)
        if element is None:
            raise WebDriverException("no element matches %s" % selector)
        return element

    def actions(self, *sources):
        self.bidi.send("input.performActions", context=self.context, actions=list(sources))

    def keys(self, *keys, modifier=None):
        actions = [{"type": "keyDown", "value": modifier}] if modifier else []
        for text in keys:
            for key in text:
                actions += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        if modifier:
            actions.append({"type": "keyUp", "value": modifier})
        self.actions({"type": "key", "id": "keyboard", "actions": actions})

    def get(self, url):
        self.bidi.send("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def viewport(self, width, height, scale=1, mobile=False):
        # A desktop Firefox has no phone to be: the screen's size and pixels
        # only; taps are touch input all the same.
        self.bidi.send("browsingContext.setViewport", context=self.context,
                       viewport={"width": width, "height": height}, devicePixelRatio=scale)

    def has_accessible(self, element, role=None, name=None):
        # The remote agent has no "computed role/label", but finds nodes by them.
        value = {k: v for k, v in (("role", role), ("name", name)) if v is not None}
        nodes = self.bidi.send("browsingContext.locateNodes", context=self.context,
                               locator={"type": "accessibility", "value": value})["nodes"]
        return element.shared_id in [n.get("sharedId") for n in nodes]

    def click_at(self, x, y):
        self.actions({"type": "pointer", "id": "mouse", "actions": [
            {"type": "pointerMove", "x": round(x), "y": round(y)},
            {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]})

    def tap(self, x, y):
        self.actions({"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
                      "actions": [{"type": "pointerMove", "x": round(x), "y": round(y)},
                                  {"type": "pointerDown", "button": 0},
                                  {"type": "pointerUp", "button": 0}]})

    def set_language(self, lang):
        # WebDriver BiDi's locale override changes navigator.languages (to its
        # one language) but sends no languagechange event, so it is sent here.
        self.bidi.send("emulation.setLocaleOverride", contexts=[self.context],
                       locale=lang.split(",")[0])
        self.js("window.dispatchEvent(new Event('languagechange'))")

    def _flush(self):
        # Events come before the answer to a command sent after them.
        self.bidi.send("script.evaluate", expression="0", awaitPromise=False,
                       target={"context": self.context})

    def console_errors(self):
        self._flush()
        errors, self.errors = self.errors, []
        return errors

    def requested_urls(self):
        self._flush()
        urls, self.urls = self.urls, []
        return urls

    def screenshot_png(self):
        data = self.bidi.send("browsingContext.captureScreenshot", context=self.context)["data"]
        return base64.b64decode(data)

    def quit(self):
        if self.bidi:
            with contextlib.suppress(Exception):
                self.bidi.send("session.end")
            self.bidi.close()
        if self.process:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
