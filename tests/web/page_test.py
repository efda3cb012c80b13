#!/usr/bin/env python3
"""The web page end to end, in one desktop browser engine.

    page_test.py --engine chromium|firefox|webkit --site build/web/site \\
                 --single build/web/tyreheight.html \\
                 --form tests/form/expected_form.tsv --behaviours tests/form/behaviours.tsv \\
                 --version 2003.1.0 --author TEXT --place TEXT --email TEXT \\
                 --make-page build/web/make_page.args [unittest options]

The site is served on 127.0.0.1 by a private server. --form is the form
every front end must show, its about lines filled from --version (the
project's, shown as 2003-1.0) and the about page's build options --author,
--place and --email; --behaviours what every front end must do: a test
test_behaviour_ID for each behaviour of it runs Behaviours.behaviour_ID, or
skips it where a gap line names the web front end or this engine, and fails
where there is no such check. --make-page is the command that wrote the site
(make_page.py and its arguments, one a line), which the update test runs
again to deploy a second build. The engines and what each cannot be made to
do are in webpage.py: a test that needs that is skipped, its reason naming
the engine.
"""

import argparse
import base64
import hashlib
import html.parser
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import form_tables  # noqa: E402
import webpage  # noqa: E402
from webpage import Keys  # noqa: E402

ENGINE = None
SITE = None
SINGLE = None
MAKE_PAGE = None
# expected_form.tsv (form_tables.ExpectedForm) and behaviours.tsv (form_tables.Behaviours).
FORM = None
BEHAVIOURS = None

# The error box's caption: the application title made from the program's name.
APP_TITLE = "tyreheight"
# The form's face, where the system has it; its characters are 11 of the form's pixels.
FORM_FACE, FORM_FONT_SIZE = "MS Sans Serif", 11
# Where the page's form controls are: each control of the table is the page's
# element of its id, which matches the selector of its class.
ELEMENT_OF = {"TForm1": "main", "TPageControl": ".tabs", "TTabSheet": "[role=tabpanel]",
              "TLabel": ".label", "TEdit": "input[type=text]", "TButton": "button", "TImage": ".image"}


def picture():
    """The about page's picture: the table's one TImage."""
    (name,) = [c.name for c in FORM.controls if c.kind == "TImage"]
    return name


def not_valid(text):
    return "'%s' is not a valid floating point value." % text


# The open error boxes, and what the first of them shows.
DIALOG_STATE = """
const open = [...document.querySelectorAll('dialog[open]')];
if (!open.length) return null;
const d = open[0];
const refs = name => (d.getAttribute(name) || '').split(/\\s+/).filter(Boolean)
    .map(id => document.getElementById(id));
const text = els => els.map(e => e ? e.textContent : null).join(' ');
const message = refs('aria-describedby')[0];
const buttons = [...d.querySelectorAll('button, input[type=button], input[type=submit], [role=button]')];
const r = d.getBoundingClientRect();
return {
  count: open.length,
  modal: d.matches(':modal'),
  role: d.getAttribute('role'),
  caption: text(refs('aria-labelledby')),
  message: text(refs('aria-describedby')),
  messageElements: message ? message.children.length : -1,
  whiteSpace: message ? getComputedStyle(message).whiteSpace : '',
  buttons: buttons.map(b => (b.textContent || b.value).trim()),
  okFocused: buttons.length === 1 && document.activeElement === buttons[0],
  icon: [...d.querySelectorAll('svg, img')].some(e => e.getBoundingClientRect().width > 0),
  rect: [r.left, r.top, r.right, r.bottom],
  viewport: [innerWidth, innerHeight],
};
"""


def axe_source():
    """axe-core's script, from the folder the set-up installs the tests' npm packages in."""
    top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = subprocess.run([os.path.join(top, "scripts", "npm.sh"), "dir"], check=True,
                            stdout=subprocess.PIPE, text=True).stdout.strip()
    path = os.path.join(folder, "node_modules", "axe-core", "axe.min.js")
    if not os.path.exists(path):
        raise AssertionError("no axe-core at %s: scripts/setup.sh web installs it" % path)
    with open(path, encoding="utf-8") as f:
        return f.read()


# axe-core's rules over the whole document; what each violation is and where.
AXE_RUN = """
const done = arguments[arguments.length - 1];
axe.run(document, {resultTypes: ['violations']}).then(
    r => done(r.violations.map(v => v.id + ' (' + v.impact + '): ' +
                               v.nodes.map(n => n.target.join(' ')).join(', '))),
    e => done('axe failed: ' + e));
"""


def wait_for(condition, timeout=5.0):
    """condition() once it is true, or its last answer after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result or time.monotonic() > deadline:
            return result
        time.sleep(0.05)


def fit_scale(rects, expected, scale=None):
    """Least-squares fit of measured = origin + scale × expected over the
    rectangles' edges, x and y with their own origins and one common scale
    (or the given one). Returns (scale, ox, oy, largest error in pixels)."""
    xs, ys = [], []
    for name, (left, top, width, height) in expected.items():
        r = rects[name]
        xs += [(left, r[0]), (left + width, r[2])]
        ys += [(top, r[1]), (top + height, r[3])]
    if scale is None:
        # Centre each axis on its own mean, then one slope for both.
        mx = sum(e for e, _ in xs) / len(xs), sum(m for _, m in xs) / len(xs)
        my = sum(e for e, _ in ys) / len(ys), sum(m for _, m in ys) / len(ys)
        num = sum((e - mx[0]) * (m - mx[1]) for e, m in xs) + \
            sum((e - my[0]) * (m - my[1]) for e, m in ys)
        den = sum((e - mx[0]) ** 2 for e, _ in xs) + sum((e - my[0]) ** 2 for e, _ in ys)
        scale = num / den
    ox = sum(m - scale * e for e, m in xs) / len(xs)
    oy = sum(m - scale * e for e, m in ys) / len(ys)
    worst = max([abs(ox + scale * e - m) for e, m in xs] + [abs(oy + scale * e - m) for e, m in ys])
    return scale, ox, oy, worst


def start_browser(**options):
    """The engine's browser; a class whose options the engine cannot take is skipped."""
    try:
        browser = webpage.Browser.start(ENGINE, **options)
    except webpage.Unsupported as e:
        raise unittest.SkipTest(str(e))
    if not getattr(start_browser, "said", False):
        print("\n%s %s" % (ENGINE, browser.version), file=sys.stderr)
        start_browser.said = True
    return browser


# The reader's text spacing of WCAG 2.2's 1.4.12, as a user style sheet adds it
# (a constructed sheet, which the page's CSP does not govern).
TEXT_SPACING = """
const sheet = new CSSStyleSheet();
sheet.replaceSync('* { line-height: 1.5 !important; letter-spacing: 0.12em !important;'
    + ' word-spacing: 0.16em !important; } p { margin-bottom: 2em !important; }');
document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
"""

# The rectangles of what an element's text draws: its characters but the
# blanks (a blank at the end of a wrapped line hangs past the box, as it should).
GLYPHS = """
const glyphs = el => {
  const rs = [];
  const walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
  for (let node; (node = walker.nextNode());)
    for (let i = 0; i < node.length; ++i) {
      if (/\\s/.test(node.data[i])) continue;
      const range = document.createRange();
      range.setStart(node, i);
      range.setEnd(node, i + 1);
      rs.push(...[...range.getClientRects()].filter(r => r.width > 0));
    }
  return rs;
};
const textOf = el => {
  const rs = glyphs(el);
  if (!rs.length) return null;
  return {left: Math.min(...rs.map(r => r.left)), top: Math.min(...rs.map(r => r.top)),
          right: Math.max(...rs.map(r => r.right)), bottom: Math.max(...rs.map(r => r.bottom))};
};
"""

# What is cut, overlapped or out of reach on the page shown: each text
# (caption, tabs, labels, button, error box) against its own box, each
# control against its page and the others, the page against the viewport's
# width. A label's text is measured, not its box, which may reach under the
# box beside it as its rectangle does on the desktop.
CUT = GLYPHS + """
const out = [];
const near = 0.75;
const rectOf = r => ({left: r.left, top: r.top, right: r.right, bottom: r.bottom});
// A glyph's box is the font's whole height, which may stand out of its line's
// by a pixel or two above and below; sideways it must stay inside.
const down = 2;
const inside = (a, b) => a.left >= b.left - near && a.top >= b.top - down
    && a.right <= b.right + near && a.bottom <= b.bottom + down;
const overlap = (a, b) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > near
    && Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > down;
const name = el => el.id || el.className;
const page = document.querySelector('[role=tabpanel]:not([hidden])');
const dialog = document.querySelector('dialog[open]');
const texts = dialog ? [...dialog.querySelectorAll('#ErrorCaption, #ErrorText, button')]
    : [document.querySelector('h1'), ...document.querySelectorAll('[role=tab]'),
       ...page.querySelectorAll('.label, .button')];
for (const el of texts) {
  const text = textOf(el), box = el.getBoundingClientRect();
  if (!text) out.push(name(el) + ' shows no text');
  else if (!inside(text, box)) out.push(name(el) + ' text ' + JSON.stringify(text) + ' outside ' + JSON.stringify(rectOf(box)));
}
// A box shows its one line of text and cuts what stands out of it: its line
// must hold the accents above capitals (Й, Å) and the tails below (j, g)
// where the font puts them, the line's half leading above and below.
const pen = document.createElement('canvas').getContext('2d');
for (const el of dialog ? [] : document.querySelectorAll('input')) {
  if (!el.checkVisibility()) continue;
  if (el.scrollWidth > el.clientWidth + 1)
    out.push(el.id + ' scrolls its text: ' + el.scrollWidth + ' > ' + el.clientWidth);
  const st = getComputedStyle(el);
  pen.font = st.fontStyle + ' ' + st.fontWeight + ' ' + st.fontSize + ' ' + st.fontFamily;
  const up = pen.measureText('ЙÅ'), low = pen.measureText('jgу');
  const line = parseFloat(st.lineHeight), lead = (line - up.fontBoundingBoxAscent - up.fontBoundingBoxDescent) / 2;
  if (lead + up.fontBoundingBoxAscent < up.actualBoundingBoxAscent
      || lead + up.fontBoundingBoxDescent < low.actualBoundingBoxDescent)
    out.push(el.id + ' cuts accents or tails: a line of ' + line + ' px for ' + st.fontSize);
}
if (!dialog) {
  const controls = [...page.querySelectorAll('.control')].map(el => [el.id,
      el.classList.contains('label') ? textOf(el) : rectOf(el.getBoundingClientRect())]);
  const frame = page.getBoundingClientRect();
  for (const [id, r] of controls)
    if (!inside(r, frame)) out.push(id + ' outside its page');
  for (let i = 0; i < controls.length; ++i)
    for (let j = i + 1; j < controls.length; ++j)
      if (overlap(controls[i][1], controls[j][1])) out.push(controls[i][0] + ' overlaps ' + controls[j][0]);
  const tabs = [document.querySelector('h1'), ...document.querySelectorAll('[role=tab]')]
      .map(el => [name(el), el.getBoundingClientRect()]);
  for (let i = 0; i < tabs.length; ++i)
    for (let j = i + 1; j < tabs.length; ++j)
      if (overlap(tabs[i][1], tabs[j][1])) out.push(tabs[i][0] + ' overlaps ' + tabs[j][0]);
}
const d = document.documentElement;
if (d.scrollWidth > d.clientWidth) out.push('scrolls sideways: ' + d.scrollWidth + ' > ' + d.clientWidth);
return out;
"""


class PageCase(unittest.TestCase):
    """One browser for the class, the site served for it, the page fresh per test."""

    lang = None
    size = (1280, 800)
    min_font_size = None
    forced_colors = False

    @classmethod
    def setUpClass(cls):
        cls.site = webpage.Site(SITE)
        try:
            cls.browser = start_browser(lang=cls.lang, size=cls.size,
                                        min_font_size=cls.min_font_size,
                                        forced_colors=cls.forced_colors)
        except Exception:
            cls.site.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.site.stop()

    def setUp(self):
        self.browser.open(self.site.url("/"))

    # --- helpers

    def need(self, *features):
        """Skips the test where this engine cannot do one of `features`, saying why."""
        try:
            webpage.Browser.kind(ENGINE).need(*features)
        except webpage.Unsupported as e:
            self.skipTest(str(e))

    def js(self, script, *args):
        return self.browser.js(script, *args)

    def el(self, element_id):
        return self.browser.element(element_id)

    def keys(self, *keys, modifier=None):
        self.browser.keys(*keys, modifier=modifier)

    def set_boxes(self, *texts):
        """Puts texts into Edit1, Edit2, Edit3 (and Edit4 if given) as typing would."""
        self.js("""
            arguments[0].forEach((t, i) => {
              const e = document.getElementById('Edit' + (i + 1));
              e.value = t;
              e.dispatchEvent(new Event('input', {bubbles: true}));
            });""", list(texts))

    def value(self, element_id):
        return self.js("return document.getElementById(arguments[0]).value", element_id)

    def dialog(self):
        return self.js(DIALOG_STATE)

    @staticmethod
    def manifest():
        with open(os.path.join(SITE, "manifest.webmanifest"), encoding="utf-8") as f:
            return json.load(f)

    def wait_for(self, condition, timeout=5.0):
        return wait_for(condition, timeout)

    def calculate(self, width, profile, diameter, before="-"):
        """Clicks the button over the three texts; returns (Edit4, the box's state)."""
        self.close_left_open()
        self.set_boxes(width, profile, diameter, before)
        self.el("Button1").click()
        self.wait_for(lambda: self.value("Edit4") != before or self.dialog())
        return self.value("Edit4"), self.dialog()

    def close_left_open(self):
        """Closes an error box a failed check left open, which would take the next click."""
        self.js("document.querySelectorAll('dialog[open]').forEach(d => d.close())")

    def close_dialog(self):
        self.keys(Keys.ESCAPE)
        self.wait_for(lambda: self.dialog() is None)

    def assert_error_box(self, state, message):
        self.assertIsNotNone(state, "no error box for " + message[:60])
        self.assertEqual(state["count"], 1)
        self.assertTrue(state["modal"], "the box is not modal (opened without showModal)")
        self.assertEqual(state["role"], "alertdialog")
        self.assertEqual(state["caption"], APP_TITLE)
        self.assertEqual(state["message"], message)
        self.assertEqual(state["messageElements"], 0, "the message holds elements")
        self.assertEqual(state["whiteSpace"], "pre-wrap")
        self.assertEqual(state["buttons"], ["OK"])
        self.assertTrue(state["okFocused"], "OK does not hold the focus")
        self.assertTrue(state["icon"], "no icon in the box")
        self.assertTrue(self.browser.has_accessible(self.browser.find("dialog[open]"),
                                                    role="alertdialog", name=APP_TITLE),
                        "the open box is not an alertdialog named " + APP_TITLE)

    def check_accessibility(self):
        """No axe-core violation on each page, nor with the error box open.
        axe-core is put into the page by the driver's script evaluation, which
        the page's CSP does not govern (it allows only the page's own scripts)."""
        if not self.js("return typeof axe === 'object'"):
            self.js(axe_source())
        self.assertEqual(self.js("return typeof axe"), "object")
        for page, _ in FORM.pages:
            with self.subTest(page=page):
                self.show_page(page)
                self.assertEqual(self.browser.js_async(AXE_RUN), [])
        self.show_page(FORM.pages[0][0])
        _, state = self.calculate("205", "55", "x" * 300)
        self.assertIsNotNone(state)
        with self.subTest(page="error box"):
            self.assertEqual(self.browser.js_async(AXE_RUN), [])
        self.close_dialog()

    def show_page(self, page):
        self.js("document.querySelector('[aria-controls=' + arguments[0] + ']').click()", page)

    def assert_nothing_cut(self, where):
        """Each page, and the error box over the first, as CUT measures them."""
        for page, _ in FORM.pages:
            self.show_page(page)
            with self.subTest(where=where, page=page):
                self.assertEqual(self.js(CUT), [])
        self.show_page(FORM.pages[0][0])
        _, state = self.calculate("205", "55", "16.5 " + "x" * 400)
        self.assertIsNotNone(state)
        with self.subTest(where=where, page="error box"):
            self.assertEqual(self.js(CUT), [])
        self.close_dialog()

    def assert_caption_bar(self):
        heading = self.js("""
            const hs = document.querySelectorAll('h1'), list = document.querySelector('[role=tablist]');
            if (hs.length !== 1) return hs.length;
            const h = hs[0].getBoundingClientRect(), t = list.getBoundingClientRect();
            return [hs[0].textContent, h.bottom <= t.top + 0.5, h.left <= t.left + 0.5 && h.right >= t.right - 0.5,
                    getComputedStyle(hs[0]).color !== getComputedStyle(document.body).color];""")
        self.assertEqual(heading, [FORM.window.text, True, True, True])

    def layout(self):
        """Where each page's controls and the tab control lie, as drawn:
        (the rectangles by name, the first page's fit as fit_scale gives it)."""
        rects = {}
        for page, _ in FORM.pages:
            self.show_page(page)
            rects.update(self.js("""
                const out = {};
                for (const id of arguments[0]) {
                  const r = document.getElementById(id).getBoundingClientRect();
                  out[id] = [r.left, r.top, r.right, r.bottom];
                }
                return out;""", list(FORM.layout(page)) + [FORM.frame.name]))
        first = FORM.pages[0][0]
        self.show_page(first)
        return rects, fit_scale(rects, FORM.layout(first))

    def check_layout(self):
        """Every control where its window rectangle puts it under one scale."""
        rects, (scale, ox, oy, worst) = self.layout()
        (first, _), *others = FORM.pages
        self.assertLessEqual(worst, 1, "%s off its layout by %.2f px" % (first, worst))
        # The other pages under the same scale, from the same origin.
        for page, _ in others:
            _, page_ox, page_oy, worst = fit_scale(rects, FORM.layout(page), scale)
            self.assertLessEqual(worst, 1, "%s off its layout by %.2f px" % (page, worst))
            self.assertAlmostEqual(page_ox, ox, delta=1)
            self.assertAlmostEqual(page_oy, oy, delta=1)
        whole = rects[FORM.frame.name]
        self.assertAlmostEqual(whole[2] - whole[0], FORM.frame.width * scale, delta=1)
        self.assertAlmostEqual(whole[3] - whole[1], FORM.frame.height * scale, delta=1)
        return scale


class DesktopPage(PageCase):

    def test_document(self):
        self.assertEqual(self.browser.title(), FORM.window.text)
        self.assertEqual(self.js("return document.documentElement.lang"), "ru")
        self.assertEqual(
            self.js("return document.querySelector('meta[name=viewport]').content"),
            "width=device-width, initial-scale=1")
        manifest = self.js("const l = document.querySelector('link[rel=manifest]');"
                           "return l ? l.href : null")
        self.assertTrue(manifest and manifest.startswith(self.site.origin), manifest)
        # What a phone installs: a name, a start and the wheel as SVG and 192 and 512 px PNGs.
        with open(os.path.join(SITE, manifest[len(self.site.origin) + 1:]), encoding="utf-8") as f:
            app = json.load(f)
        self.assertEqual(app["name"], FORM.window.text)
        self.assertEqual(app["display"], "standalone")
        self.assertTrue(app["id"])
        # Under the icon a phone shows some 12 characters.
        self.assertLessEqual(len(app["short_name"]), 12)
        self.assertTrue(app["short_name"].strip())
        # The description is the help page's lines, and the page says the same.
        help_page = FORM.pages[1][0]
        for control in FORM.on(help_page):
            self.assertIn(control.text.strip("- "), app["description"])
        self.assertEqual(self.js("return document.querySelector('meta[name=description]').content"),
                         app["description"])
        self.assertTrue(app["start_url"])
        icons = {icon["sizes"]: icon for icon in app["icons"]}
        self.assertEqual(icons["any"]["type"], "image/svg+xml")
        for size in [192, 512]:
            with self.subTest(icon=size):
                icon = icons["%dx%d" % (size, size)]
                with open(os.path.join(SITE, icon["src"]), "rb") as f:
                    header = f.read(24)
                self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n")
                self.assertEqual(struct.unpack(">II", header[16:24]), (size, size))
        # The maskable icon: the whole wheel inside the safe zone (the circle of
        # 80 % of the size), the face colour all round it.
        maskable = [icon for icon in app["icons"] if "maskable" in icon.get("purpose", "").split()]
        self.assertEqual(len(maskable), 1)
        outside = self.browser.js_async("""
            const done = arguments[arguments.length - 1], img = new Image();
            img.onload = () => {
              const n = img.naturalWidth, c = document.createElement('canvas');
              c.width = c.height = n;
              const g = c.getContext('2d');
              g.drawImage(img, 0, 0);
              const px = g.getImageData(0, 0, n, n).data, face = [...px.slice(0, 3)], colours = new Set();
              let other = 0;
              for (let y = 0; y < n; ++y)
                for (let x = 0; x < n; ++x) {
                  const i = 4 * (y * n + x), far = Math.hypot(x + 0.5 - n / 2, y + 0.5 - n / 2) > 0.4 * n;
                  if (far && [0, 1, 2].some(k => Math.abs(px[i + k] - face[k]) > 8)) ++other;
                  if (!far) colours.add(px[i] + ',' + px[i + 1] + ',' + px[i + 2]);
                }
              done([n, face, other, colours.size]);
            };
            img.onerror = () => done(null);
            img.src = arguments[0];""", maskable[0]["src"])
        self.assertIsNotNone(outside, "the maskable icon does not load")
        size, face, other, colours = outside
        self.assertEqual(maskable[0]["sizes"], "%dx%d" % (size, size))
        self.assertGreaterEqual(size, 512)
        self.assertEqual("#%02x%02x%02x" % tuple(face), app["background_color"])
        self.assertEqual(other, 0, "the wheel reaches out of the safe zone")
        self.assertGreater(colours, 4, "no wheel in the safe zone")
        # A screenshot of each layout for the install dialog, the size it says.
        shots = {shot["form_factor"]: shot for shot in app["screenshots"]}
        self.assertEqual(set(shots), {"narrow", "wide"})
        for factor, shot in shots.items():
            with self.subTest(screenshot=factor):
                with open(os.path.join(SITE, shot["src"]), "rb") as f:
                    header = f.read(24)
                self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n")
                width, height = struct.unpack(">II", header[16:24])
                self.assertEqual(shot["sizes"], "%dx%d" % (width, height))
                self.assertEqual(width < height, factor == "narrow")

        # The window's caption as the page's one heading, a bar above the tabs.
        self.assert_caption_bar()

    def test_tabs_and_page_texts(self):
        tabs = self.js("""
            const list = document.querySelectorAll('[role=tablist]');
            if (list.length !== 1) return null;
            return [...list[0].querySelectorAll('[role=tab]')].map(t => {
              const panel = document.getElementById(t.getAttribute('aria-controls'));
              return {text: t.textContent.trim(), selected: t.getAttribute('aria-selected'),
                      panel: panel && panel.getAttribute('role') === 'tabpanel' ? panel.id : null};
            });""")
        self.assertEqual(tabs, [{"text": caption, "selected": "true" if i == 0 else "false",
                                 "panel": page} for i, (page, caption) in enumerate(FORM.pages)])

        def shown():
            """The selected tab's index, the visible pages, the focused tab's index."""
            return self.js("""
                const tabs = [...document.querySelectorAll('[role=tab]')];
                return [tabs.findIndex(t => t.getAttribute('aria-selected') === 'true'),
                        arguments[0].filter(id => document.getElementById(id).checkVisibility()),
                        tabs.indexOf(document.activeElement)];""", [page for page, _ in FORM.pages])

        # (from tab, key, to tab): arrows wrap around, Home and End go to the ends.
        for start, key, end in [(0, Keys.ARROW_RIGHT, 1), (1, Keys.ARROW_RIGHT, 2),
                                (2, Keys.ARROW_RIGHT, 0), (0, Keys.ARROW_LEFT, 2),
                                (2, Keys.ARROW_LEFT, 1), (1, Keys.HOME, 0), (0, Keys.END, 2)]:
            with self.subTest(start=start, key=repr(key)):
                self.js("document.querySelectorAll('[role=tab]')[arguments[0]].click();"
                        "document.querySelectorAll('[role=tab]')[arguments[0]].focus()", start)
                self.keys(key)
                self.assertEqual(shown(), [end, [FORM.pages[end][0]], end])

        # The labels' and the button's texts, the about lines as the build sets them.
        for page, _ in FORM.pages:
            self.show_page(page)
            for control in FORM.on(page):
                if control.kind not in ("TLabel", "TButton"):
                    continue
                with self.subTest(control=control.name):
                    got = self.js("const e = document.getElementById(arguments[0]);"
                                  "return [e.textContent, getComputedStyle(e).whiteSpace]",
                                  control.name)
                    if control.kind == "TButton":
                        got[0] = got[0].strip()
                    self.assertEqual(got[0], control.text)
                    # "E-MAIL" and the address stand five blanks apart on screen too.
                    if "  " in control.text:
                        self.assertIn(got[1], ("pre", "pre-wrap", "break-spaces"))
        self.assertTrue(self.js("""
            const e = document.getElementById(arguments[0]);
            const img = e.tagName === 'IMG' ? e : e.querySelector('img');
            return !!img && img.complete && img.naturalWidth > 0;""", picture()),
            "the about picture is not loaded")

    def test_controls(self):
        """Each control of the table is the page's element of its name, of its
        class, on its parent, and the page has no other; the labels' texts and
        the picture lie where their align puts them in their rectangles."""
        for control in FORM.controls:
            with self.subTest(control=control.name):
                self.assertIn(control.kind, ELEMENT_OF)
                self.assertEqual(self.js("""
                    const [id, selector, parentId] = arguments;
                    const e = document.getElementById(id), parent = parentId && document.getElementById(parentId);
                    if (!e) return 'missing';
                    if (!e.matches(selector)) return e.outerHTML.slice(0, 100);
                    return !parent || (parent !== e && parent.contains(e)) ? 'ok' : 'not on ' + parentId;""",
                    control.name, ELEMENT_OF[control.kind], control.parent), "ok")
        self.assertEqual(self.js("return [...document.querySelectorAll('.control')].map(e => e.id)"
                                 ".filter(id => !arguments[0].includes(id))",
                                 [c.name for c in FORM.controls]), [])
        for page, _ in FORM.pages:
            self.show_page(page)
            aligned = [c for c in FORM.on(page) if c.align]
            # The room left of the text (or the picture) and right of it in the control.
            room = self.js(GLYPHS + """
                const out = {};
                for (const id of arguments[0]) {
                  const e = document.getElementById(id), box = e.getBoundingClientRect();
                  const r = e.querySelector('img') ? e.querySelector('img').getBoundingClientRect() : textOf(e);
                  out[id] = [r.left - box.left, box.right - r.right];
                }
                return out;""", [c.name for c in aligned])
            for control in aligned:
                with self.subTest(control=control.name, align=control.align):
                    left, right = room[control.name]
                    if control.align == "left":
                        self.assertLessEqual(abs(left), 1)
                    else:
                        self.assertLessEqual(abs(left - right), 2)

    def test_boxes(self):
        first = FORM.pages[0][0]
        boxes = [c for c in FORM.on(first) if c.kind == "TEdit"]
        # As loaded, before anything is clicked: the table's texts.
        self.browser.get(self.site.url("/"))
        self.assertEqual(self.js("return arguments[0].map(id => document.getElementById(id).value)",
                                 [box.name for box in boxes]), [box.text for box in boxes])
        self.browser.wait_ready()
        for box in boxes:
            with self.subTest(box=box.name):
                e = self.el(box.name)
                label = FORM.label_of(box.name)
                self.assertEqual(e.get_attribute("type"), "text")
                self.assertIsNone(e.get_attribute("maxlength"))
                # The three the button reads ask for a phone's keyboard of numbers.
                self.assertEqual(e.get_attribute("inputmode"), "decimal" if box.name != "Edit4" else None)
                self.assertEqual(self.js("return arguments[0].labels.length === 1 && "
                                         "arguments[0].labels[0].id", e), label.name)
                self.assertTrue(self.browser.has_accessible(e, name=label.text),
                                "%s is not named by its label" % box.name)

        # The table's tab order, from the tab strip on.
        self.js("document.querySelector('[role=tab][aria-selected=true]').focus()")
        order = []
        for _ in FORM.tab_order(first):
            self.keys(Keys.TAB)
            order.append(self.js("return document.activeElement.id"))
        self.assertEqual(order, FORM.tab_order(first))
        # Typed text is kept as typed, whatever it is.
        self.set_boxes("205", "55", "16", "635")
        self.el("Edit1").send_keys(Keys.END, "x;é")
        self.assertEqual(self.value("Edit1"), "205x;é")

    def test_nothing_cut(self):
        self.assert_nothing_cut("1280x800")

    def test_error_text_is_text(self):
        for entry in ["<b>x</b>", "<img src=x onerror=\"window.__injected = 1\">",
                      "  a  b   c  ", "&amp; &lt;"]:
            with self.subTest(entry=entry):
                _, state = self.calculate("205", "55", entry)
                self.assert_error_box(state, not_valid(entry))
                time.sleep(0.1)
                self.assertEqual(self.js("return [window.__injected === undefined,"
                                         " document.querySelectorAll('b, img[src=x]').length]"),
                                 [True, 0])
                self.close_dialog()

    def test_long_entries(self):
        suffix = "' is not a valid floating point value."
        # Shortened to 200 units around one "…"; a surrogate pair at a cut goes whole.
        for entry, message in [
                ("x" * 161, "'" + "x" * 161 + suffix),
                ("x" * 162, "'" + "x" * 99 + "…" + "x" * 61 + suffix),
                ("a" * 98 + "\U0001F600" + "a" * 300 + "\U0001F600" + "b" * 60,
                 "'" + "a" * 98 + "…" + "b" * 60 + suffix),
        ]:
            with self.subTest(length=len(entry)):
                _, state = self.calculate("205", "55", entry)
                self.assert_error_box(state, message)
                self.close_dialog()

        # A megabyte in the diameter box: the box is up and drawn within half a second.
        self.set_boxes("205", "55", "9" * (1 << 20), "0")
        self.js("window.addEventListener('click', e => { window.__clickAt = e.timeStamp; },"
                " {capture: true, once: true})")
        self.el("Button1").click()
        elapsed = self.browser.js_async("""
            const done = arguments[arguments.length - 1];
            const poll = () => {
              if (document.querySelector('dialog[open]'))
                requestAnimationFrame(() => done(performance.now() - window.__clickAt));
              else requestAnimationFrame(poll);
            };
            poll();""")
        print("\n1 MB entry: error box drawn %.0f ms after the click" % elapsed, file=sys.stderr)
        self.assertLess(elapsed, 500)
        self.assert_error_box(self.dialog(), "'" + "9" * 99 + "…" + "9" * 61 + suffix)
        self.assertEqual(self.value("Edit4"), "0")

    def test_layout(self):
        scale = self.check_layout()
        print("\nlayout scale at %dx%d: %.3f" % (self.size + (scale,)), file=sys.stderr)

    def test_accessibility(self):
        self.check_accessibility()

    def test_nothing_from_elsewhere(self):
        self.need("requests", "console", "violations")
        self.browser.requested_urls()
        self.browser.console_errors()
        self.browser.open(self.site.url("/"))
        self.calculate("abc", "55", "16")
        self.close_dialog()
        urls = self.browser.requested_urls()
        urls += self.js("return performance.getEntries().map(e => e.name)"
                        ".filter(n => /^[a-z]+:/.test(n))")
        self.assertTrue(urls)
        for url in urls:
            self.assertTrue(url.startswith((self.site.origin + "/", "data:",
                                            "blob:" + self.site.origin + "/")), url[:100])
        self.assertEqual(self.browser.violations(), [])
        self.assertEqual(self.browser.console_errors(), [])

    def test_content_security_policy(self):
        csp = self.js("const m = document.querySelector("
                      "'meta[http-equiv=\"Content-Security-Policy\" i]'); return m && m.content")
        self.assertIsNotNone(csp, "no Content-Security-Policy meta")
        directives = {d.split()[0]: d.split()[1:] for d in csp.split(";") if d.strip()}
        # Only the page's own origin, and WebAssembly compiled from its own bytes.
        self.assertEqual(directives.get("default-src", [])[:1], ["'self'"])
        for directive, sources in directives.items():
            self.assertLessEqual(set(sources), {"'self'", "'wasm-unsafe-eval'", "'none'"},
                                 directive)
        self.assertIn("'wasm-unsafe-eval'", directives.get("script-src", directives["default-src"]))
        self.assertEqual(self.js("return [...document.scripts].filter(s => !s.src).length"), 0)
        self.assertEqual(self.js("return [...document.querySelectorAll('*')].filter(e =>"
                                 " [...e.attributes].some(a => a.name.startsWith('on'))).length"), 0)


# The font of each control named (and of the tabs, if the first argument says
# so), as its style says: the stack of faces, the first of them this browser
# has (a face it has draws its sample otherwise than the generic faces do),
# size, weight and style; and the width its text is drawn, against the width
# the canvas draws the same text in that face alone.
FONTS = """
const pen = document.createElement('canvas').getContext('2d');
const generic = ['serif', 'sans-serif', 'monospace', 'cursive', 'fantasy', 'system-ui'];
const named = face => generic.includes(face) ? face : '"' + face + '"';
const sample = 'ШИРИНА ПОКРЫШКИ mmmWWWiiil 0123';
const width = font => { pen.font = font; return pen.measureText(sample).width; };
const has = face => generic.includes(face) ||
    ['monospace', 'serif'].some(g => width('40px ' + named(face) + ', ' + g) !== width('40px ' + g));
const [tabs, ids] = arguments;
return [...(tabs ? document.querySelectorAll('[role=tab]') : []), ...ids.map(id => document.getElementById(id))].map(e => {
  const st = getComputedStyle(e);
  const stack = st.fontFamily.split(',').map(f => f.trim().replace(/^["']|["']$/g, ''));
  const face = stack.find(has);
  let drawn = null, inFace = null;
  if (e.tagName !== 'INPUT') {
    const range = document.createRange();
    range.selectNodeContents(e);
    drawn = range.getBoundingClientRect().width;
    pen.font = [st.fontStyle, st.fontWeight, st.fontSize, named(face)].join(' ');
    inFace = pen.measureText(e.textContent).width;
  }
  return {id: e.id, stack, face, size: parseFloat(st.fontSize), weight: st.fontWeight,
          style: st.fontStyle, drawn, inFace};
});
"""


class Behaviours(PageCase):
    """What every front end must do (behaviours.tsv), on the page at
    1280 × 800: main() adds test_behaviour_ID for each behaviour of the table,
    which runs behaviour_ID below. Where the page on a narrow screen does it
    its own way (a finger's taps), the check does it there too."""

    BOXES = ("Edit1", "Edit2", "Edit3", "Edit4")

    @classmethod
    def add_tests(cls, table):
        for behaviour in table.behaviours:
            def test(self, behaviour=behaviour.id):
                self.check_behaviour(behaviour)
            test.__name__ = "test_behaviour_" + behaviour.id
            test.__doc__ = behaviour.text
            setattr(cls, test.__name__, test)

    def check_behaviour(self, behaviour):
        """behaviour_ID, or the skip the table's gap for the web or this engine names."""
        gap = BEHAVIOURS.gap(behaviour, "web", ENGINE)
        if gap:
            self.skipTest("%s: %s" % (gap.where, gap.why))
        check = getattr(self, "behaviour_" + behaviour, None)
        if check is None:
            self.fail("the behaviour %s of behaviours.tsv has no check here: no %s.behaviour_%s"
                      % (behaviour, type(self).__name__, behaviour))
        check()

    # --- helpers

    def focus_by_tab(self, name):
        """The focus moved to `name` by Tab, from the control before it in the
        tab order (the first control's from the tab strip)."""
        order = FORM.tab_order(FORM.pages[0][0])
        at = order.index(name)
        if at:
            self.js("document.getElementById(arguments[0]).focus()", order[at - 1])
        else:
            self.js("document.querySelector('[role=tab][aria-selected=true]').focus()")
        self.keys(Keys.TAB)
        self.assertEqual(self.focused()[0], name)

    def focused(self):
        """The focused element's id and its selection."""
        return self.js("const e = document.activeElement; return [e.id, e.selectionStart, e.selectionEnd]")

    def boxes(self):
        return self.js("return arguments[0].map(id => document.getElementById(id).value)", self.BOXES)

    def on_narrow_screen(self):
        """The page again on a phone's screen held upright, two device pixels
        to a CSS pixel, with touch, until the test ends."""
        self.browser.viewport(*PHONES[0], scale=2, mobile=True)
        self.addCleanup(self.browser.viewport, *self.size)
        self.browser.open(self.site.url("/"))

    def tap(self, element_id):
        """A finger's tap on the middle of the element, as the touch screen sends it."""
        x, y = self.middle(element_id)
        self.browser.tap(x, y)

    def middle(self, element_id):
        return self.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                       "return [r.left + r.width / 2, r.top + r.height / 2]", element_id)

    # --- the checks, one a behaviour

    def behaviour_click_selects_nothing(self):
        # A click in the middle of a box, right of its text: the caret after
        # the text and nothing selected, whether the focus was elsewhere or
        # in the box with its whole text selected.
        self.set_boxes("205", "55", "16", "635")
        for box in self.BOXES:
            for focus in ["on a tab", "in the box, its text selected"]:
                with self.subTest(click=box, focus=focus):
                    if focus == "on a tab":
                        self.js("document.querySelector('[role=tab][aria-selected=true]').focus()")
                    else:
                        self.focus_by_tab(box)
                    self.el(box).click()
                    length = len(self.value(box))
                    self.assertEqual(self.focused(), [box, length, length])
        # A finger's tap into a box on a phone's screen: the same.
        with self.subTest(screen="narrow", click="taps"):
            self.need("touch")
            self.on_narrow_screen()
            self.set_boxes("205", "55", "16", "635")
            for box in self.BOXES:
                with self.subTest(tap=box):
                    self.tap(box)
                    self.wait_for(lambda: self.focused()[0] == box)
                    self.assertEqual(self.js("const e = document.activeElement;"
                                             "return [e.id, e.selectionStart === e.selectionEnd]"),
                                     [box, True])

    def behaviour_focus_selects_all(self):
        self.set_boxes("205", "55", "16", "635")
        # A caret in each box beforehand, which a focus must not bring back.
        self.js("arguments[0].forEach(id => document.getElementById(id).setSelectionRange(1, 1))",
                self.BOXES)

        def selected(name):
            return [name, 0, len(self.value(name))] if name in self.BOXES else [name, None, None]

        order = FORM.tab_order(FORM.pages[0][0])
        self.js("document.querySelector('[role=tab][aria-selected=true]').focus()")
        for name in order:
            self.keys(Keys.TAB)
            with self.subTest(key="Tab", to=name):
                self.assertEqual(self.focused(), selected(name))
        for name in reversed(order[:-1]):
            self.keys(Keys.TAB, modifier=Keys.SHIFT)
            with self.subTest(key="Shift+Tab", to=name):
                self.assertEqual(self.focused(), selected(name))

    def behaviour_enter_in_a_box(self):
        # With a width that calculates and one that opens the error box.
        for box in self.BOXES:
            for width in ["205", "bad"]:
                with self.subTest(box=box, width=width):
                    self.close_left_open()
                    texts = [width, "55", "16", "0"]
                    self.set_boxes(*texts)
                    self.focus_by_tab(box)
                    self.keys(Keys.ENTER)
                    time.sleep(0.2)
                    self.assertIsNone(self.dialog())
                    self.assertEqual(self.boxes(), texts)
                    self.assertEqual(self.focused()[0], box)

    def behaviour_button_keys(self):
        # (how, key, modifier held, whether it calculates), each with a width
        # that calculates and one that opens the error box.
        for how, key, modifier, calculates in [
                ("click", None, None, True), ("Space", Keys.SPACE, None, True),
                ("Enter", Keys.ENTER, None, True), ("Shift+Enter", Keys.ENTER, Keys.SHIFT, False),
                ("Ctrl+Enter", Keys.ENTER, Keys.CONTROL, False), ("Alt+Enter", Keys.ENTER, Keys.ALT, False)]:
            for width, expected in [("205", "635"), ("bad", None)]:
                with self.subTest(how=how, width=width):
                    self.close_left_open()
                    self.set_boxes(width, "55", "16", "0")
                    if key is None:
                        self.el("Button1").click()
                    else:
                        self.focus_by_tab("Button1")
                        self.keys(key, modifier=modifier)
                    time.sleep(0.2)
                    state = self.dialog()
                    if not calculates:
                        self.assertIsNone(state)
                        self.assertEqual(self.value("Edit4"), "0")
                    elif expected:
                        self.assertIsNone(state)
                        self.assertEqual(self.value("Edit4"), expected)
                    else:
                        # The key's release must not reach the box's OK and close it.
                        self.assert_error_box(state, not_valid("bad"))
                        self.close_dialog()
        # A finger's tap on the button on a phone's screen.
        with self.subTest(screen="narrow", how="tap"):
            self.need("touch")
            self.on_narrow_screen()
            self.set_boxes("205", "55", "16", "0")
            self.tap("Button1")
            self.assertEqual(self.wait_for(lambda: self.value("Edit4") == "635"), True)

    def behaviour_wiring(self):
        for width, profile, diameter, height in [
                ("0", "0", "0", "0"), ("205", "55", "16", "635"), ("185", "65", "10", "496"),
                ("195", "65", "15", "638"), (" 205 ", "55", "16", "635"),
                ("-205", "55", "16", "184"), ("1E15", "50", "0", "1E15"),
                ("205", "55", "16.5", "648")]:
            with self.subTest(entries=(width, profile, diameter)):
                self.assertEqual(self.calculate(width, profile, diameter), (height, None))
        # The width and the profile give the same height either way round:
        # which box is which shows in the order the calculation reads them,
        # the diameter, the width, the profile, as the first bad text it
        # reads is the one the box names.
        for width, profile, diameter, named in [
                ("abc", "xyz", "16", "abc"), ("abc", "55", "qq", "qq"), ("205", "xyz", "16", "xyz")]:
            with self.subTest(entries=(width, profile, diameter)):
                _, state = self.calculate(width, profile, diameter)
                self.assert_error_box(state, not_valid(named))
                self.close_dialog()

    def behaviour_result_kept_on_error(self):
        # Each kind of error, after a result of the button and after a text
        # typed into Edit4: what it showed, while the box is up and after it.
        for entries in [("abc", "55", "16"), ("205", "55", "1E4931"), ("1E20", "100", "0")]:
            for before in ["a result", "a text typed"]:
                with self.subTest(entries=entries, before=before):
                    self.close_left_open()
                    if before == "a result":
                        shown, _ = self.calculate("205", "55", "16")
                        self.assertEqual(shown, "635")
                        self.set_boxes(*entries)
                    else:
                        shown = "typed here"
                        self.set_boxes(*entries, shown)
                    self.el("Button1").click()
                    self.assertTrue(self.wait_for(self.dialog), "no error box")
                    self.assertEqual(self.value("Edit4"), shown)
                    self.close_dialog()
                    self.assertEqual(self.value("Edit4"), shown)

    def behaviour_error_box(self):
        # Each kind of error; the box closed by Enter, Escape or OK in turn,
        # and then the focus back on the button, which had it.
        closings = ["Enter", "Escape", "OK"]
        for i, (width, profile, diameter, message) in enumerate([
                ("205", "55", "", not_valid("")),
                ("1 5", "55", "16", not_valid("1 5")),
                ("abc", "55", "1E4931", "Floating point overflow."),
                ("1E20", "100", "0", "Invalid floating point operation."),
        ]):
            closing = closings[i % len(closings)]
            with self.subTest(entries=(width, profile, diameter), closing=closing):
                result, state = self.calculate(width, profile, diameter, before="typed here")
                self.assert_error_box(state, message)
                self.assertEqual(result, "typed here")
                if closing == "OK":
                    self.browser.find("dialog[open] button").click()
                else:
                    self.keys(Keys.ENTER if closing == "Enter" else Keys.ESCAPE)
                self.wait_for(lambda: self.dialog() is None)
                self.assertIsNone(self.dialog())
                self.assertEqual(self.js("return document.activeElement.id"), "Button1")
                self.assertEqual(self.value("Edit4"), "typed here")

        # Opened by Space on the button, OK pressed by Enter: the focus back on the button.
        with self.subTest(opened="Space on the button", closing="Enter on OK"):
            self.close_left_open()
            self.set_boxes("bad", "55", "16", "0")
            self.focus_by_tab("Button1")
            self.keys(Keys.SPACE)
            self.assertTrue(self.wait_for(self.dialog), "no error box")
            self.assertEqual(self.focused()[0], "ErrorOk")
            self.keys(Keys.ENTER)
            self.wait_for(lambda: self.dialog() is None)
            self.assertIsNone(self.dialog())
            self.assertEqual(self.focused()[0], "Button1")

        # A click that leaves the focus where it was (as WebKit's does): the
        # page moves it to the button before the box opens, so the box hands
        # it back there; a browser that hands it back nowhere leaves it to
        # the page's close handler (emulated: close() leaves it on the body).
        for closing in ["Escape", "OK", "OK, focus left nowhere"]:
            with self.subTest(focus_before="Edit1", closing=closing):
                self.close_left_open()
                self.set_boxes("bad", "55", "16", "0")
                self.js("""
                    window.__focused = [];
                    document.getElementById('Button1').addEventListener('focus',
                        () => window.__focused.push(!!document.querySelector('dialog[open]')), {once: true});
                    document.getElementById('Edit1').focus();
                    document.getElementById('Button1').click();""")
                self.assertTrue(self.wait_for(self.dialog))
                self.assertEqual(self.js("return [window.__focused, document.activeElement.id]"),
                                 [[False], "ErrorOk"], "the button had no focus before the box opened")
                if closing == "Escape":
                    self.keys(Keys.ESCAPE)
                else:
                    if closing.endswith("nowhere"):
                        self.js("""
                            const box = document.getElementById('ErrorBox');
                            box.close = () => { HTMLDialogElement.prototype.close.call(box); document.activeElement.blur(); };""")
                        self.addCleanup(self.js, "delete document.getElementById('ErrorBox').close")
                    self.el("ErrorOk").click()
                self.wait_for(lambda: self.dialog() is None)
                self.assertEqual(self.wait_for(lambda: self.js("return document.activeElement.id") == "Button1",
                                               timeout=1), True, "the focus is not back on the button")
                self.assertEqual(self.value("Edit4"), "0")

        # While the box is up the form takes no input: clicks on a box, on
        # the button and on a tab, and keys typed, reach none of its controls,
        # change nothing and leave the box up; none of its controls takes the
        # focus. (Not by Tab: from the box's OK that goes on to the browser's
        # own controls, after which headless Firefox gives the page no focus
        # events for the rest of its run.)
        with self.subTest(while_up="clicks and keys"):
            self.close_left_open()
            self.set_boxes("bad", "55", "16", "0")
            self.el("Button1").click()
            self.assertTrue(self.wait_for(self.dialog), "no error box")
            shown = self.dialog()
            before = self.boxes()
            self.js("""
                window.__reached = [];
                for (const type of ['pointerdown', 'mousedown', 'click', 'keydown', 'input', 'focusin'])
                  document.getElementById(arguments[0]).addEventListener(type,
                      e => window.__reached.push(type + ' ' + (e.target.id || e.target.tagName)), true);""",
                    FORM.window.name)
            # Boxes that would calculate, had a click on the button reached it.
            self.js("document.getElementById('Edit1').value = '205'")
            for target in ["Edit1", "Button1", "tab-" + FORM.pages[1][0], "ErrorCaption"]:
                self.browser.click_at(*self.middle(target))
            self.keys("12", Keys.BACKSPACE)
            self.assertEqual(self.js("""
                return [...document.getElementById(arguments[0]).querySelectorAll('input, button')]
                    .filter(e => { e.focus(); return document.activeElement === e; }).map(e => e.id);""",
                FORM.window.name), [])
            self.assertEqual(self.js("return window.__reached"), [])
            # The same box up, the focus still on its OK.
            self.assertEqual(self.dialog(), shown)
            self.assertEqual(self.focused()[0], "ErrorOk")
            self.assertEqual(self.boxes(), ["205"] + before[1:])
            self.assertEqual(self.js("return document.querySelector('[role=tab][aria-selected=true]')"
                                     ".getAttribute('aria-controls')"), FORM.pages[0][0])
            self.assertEqual(self.js("return document.getElementById(arguments[0])"
                                     ".contains(document.activeElement)", FORM.window.name), False)
            self.keys(Keys.ENTER)
            self.wait_for(lambda: self.dialog() is None)
            self.assertIsNone(self.dialog())

    def behaviour_form_font(self):
        # 11 of the form's pixels: its layout's scale, as the layout test
        # measures it (at 1280 × 800 one form pixel is 1.5 CSS pixels).
        _, (scale, _, _, _) = self.layout()
        widths = []
        # As the browser has the faces; then with a face of the form's name
        # added to the page, as a system with the form's face gives it (drawn
        # from DejaVu Sans Mono, which Debian's fonts-dejavu-core installs
        # and no face of the stack draws like).
        for added in [False, True]:
            if added:
                loaded = self.browser.js_async("""
                    const done = arguments[arguments.length - 1];
                    const face = new FontFace(arguments[0], 'local("DejaVu Sans Mono")');
                    face.load().then(() => { document.fonts.add(face); done(true); }, e => done(String(e)));""",
                    FORM_FACE)
                self.assertEqual(loaded, True, "no DejaVu Sans Mono to stand for " + FORM_FACE)
            fonts = []
            for i, (page, _) in enumerate(FORM.pages):
                self.show_page(page)
                fonts += self.js(FONTS, i == 0, [c.name for c in FORM.on(page)
                                                 if c.kind in ("TLabel", "TEdit", "TButton")])
            first = fonts[0]
            print("\nthe form's font%s: %s at %.2f px, %.3f of the form's pixels"
                  % (" with %s added" % FORM_FACE if added else "", first["face"], first["size"],
                     first["size"] / scale), file=sys.stderr)
            for font in fonts:
                with self.subTest(control=font["id"], face_added=added):
                    self.assertEqual(font["stack"][0], FORM_FACE)
                    self.assertEqual(font["stack"], first["stack"])
                    if added:
                        self.assertEqual(font["face"], FORM_FACE)
                    self.assertAlmostEqual(font["size"] / scale, FORM_FONT_SIZE, delta=0.1)
                    self.assertEqual((font["weight"], font["style"]), ("400", "normal"))
                    if font["drawn"] is not None:
                        self.assertAlmostEqual(font["drawn"], font["inFace"], delta=0.5,
                                               msg="not drawn in " + font["face"])
            widths.append(sum(font["drawn"] or 0 for font in fonts))
        # The added face drawn instead of the one before it.
        self.assertGreater(abs(widths[1] - widths[0]), 10, "the texts as wide with %s added" % FORM_FACE)

    def behaviour_separator_follows_settings(self):
        self.assertEqual(self.js("return navigator.languages[0]").split("-")[0], "en")
        self.assertEqual(self.calculate("205", "55", "16.5"), ("648", None))
        _, state = self.calculate("205", "55", "16,5")
        self.assert_error_box(state, not_valid("16,5"))
        self.close_dialog()
        # The language changes while the page is open.
        self.browser.set_language("ru-RU,ru")
        self.addCleanup(self.browser.set_language, "en-US,en")
        self.assertEqual(self.js("return navigator.languages[0]"), "ru-RU")
        self.assertEqual(self.calculate("205", "55", "16,5"), ("648", None))
        _, state = self.calculate("205", "55", "16.5")
        self.assert_error_box(state, not_valid("16.5"))


# Narrow screens (width, height in CSS pixels): a phone held upright, Lighthouse's phone, the narrowest.
PHONES = [(360, 640), (412, 823), (320, 568)]
# Every text is the page's own font at least this size (CSS pixels).
BOX_TEXT, OTHER_TEXT, TARGET = 16, 14, 48


class PhonePage(PageCase):
    """A 360 × 640 screen with touch, at two device pixels per CSS pixel."""

    def setUp(self):
        self.browser.viewport(360, 640, scale=2, mobile=True)
        super().setUp()

    def test_held_sideways_keeps_the_form(self):
        self.browser.viewport(640, 360, scale=2, mobile=True)
        self.browser.open(self.site.url("/"))
        scale = self.check_layout()
        self.assertGreater(scale * FORM.frame.width, 580, "the page does not use the screen's width")

    def test_one_column(self):
        # The first page's controls in the table's order, each label above its box.
        (first, _), *others = FORM.pages
        column = [c.name for c in FORM.on(first)]
        targets = FORM.tab_order(first)
        for width, height in PHONES:
            with self.subTest(screen="%dx%d" % (width, height)):
                self.browser.viewport(width, height, scale=2, mobile=True)
                self.browser.open(self.site.url("/"))
                got = self.js("""
                    const rect = id => { const r = document.getElementById(id).getBoundingClientRect();
                                         return [r.left, r.top, r.right, r.bottom]; };
                    const size = el => parseFloat(getComputedStyle(el).fontSize);
                    const texts = [...document.querySelectorAll('h1, [role=tab], .label, .button, dialog, dialog *')];
                    const style = getComputedStyle(document.documentElement);
                    const adjust = 'textSizeAdjust' in style ? style.textSizeAdjust : style.webkitTextSizeAdjust;
                    const d = document.documentElement;
                    return {rects: Object.fromEntries(arguments[0].map(id => [id, rect(id)])),
                            tabs: [...document.querySelectorAll('[role=tab]')].map(t => rect(t.id)),
                            caption: rect(document.querySelector('h1').id || 'Form1'),
                            h1: (r => [r.left, r.top, r.right, r.bottom])(document.querySelector('h1').getBoundingClientRect()),
                            boxText: Math.min(...[...document.querySelectorAll('input')].map(size)),
                            otherText: Math.min(...texts.map(size)),
                            adjust: adjust === undefined ? null : adjust,
                            sideways: d.scrollWidth > d.clientWidth,
                            width: d.clientWidth};""", column)
                self.assertGreaterEqual(got["boxText"], BOX_TEXT)
                self.assertGreaterEqual(got["otherText"], OTHER_TEXT)
                if got["adjust"] is not None:
                    with self.subTest(check="text-size-adjust"):
                        self.need("text-size-adjust percentage")
                        self.assertEqual(got["adjust"], "100%")
                self.assertFalse(got["sideways"], "the page scrolls sideways")
                rects = got["rects"]
                # In order, each below the one before, at the same left edge.
                for above, below in zip(column, column[1:]):
                    self.assertLessEqual(rects[above][3], rects[below][1] + 0.5, (above, below))
                    self.assertAlmostEqual(rects[above][0], rects[below][0], delta=1, msg=(above, below))
                # Boxes and button as wide as the column, and most of the screen.
                for name in targets:
                    left, top, right, bottom = rects[name]
                    self.assertAlmostEqual(right - left, rects[targets[0]][2] - rects[targets[0]][0], delta=1)
                    self.assertGreater(right - left, 0.8 * got["width"])
                    self.assertGreaterEqual(bottom - top, TARGET, name)
                # Room between the targets: a label between boxes, 16 px above the button.
                for above, below in zip(targets, targets[1:]):
                    self.assertGreaterEqual(rects[below][1] - rects[above][3], 8, (above, below))
                # The tab strip across the top, under the caption bar, above the page.
                for left, top, right, bottom in got["tabs"]:
                    self.assertGreaterEqual(right - left, TARGET)
                    self.assertGreaterEqual(bottom - top, TARGET)
                    self.assertGreaterEqual(top, got["h1"][3] - 0.5)
                    self.assertLessEqual(bottom, rects[column[0]][1])
                self.assert_caption_bar()
                # The same tab order as the desktop window's.
                self.js("document.querySelector('[role=tab][aria-selected=true]').focus()")
                order = []
                for _ in targets:
                    self.keys(Keys.TAB)
                    order.append(self.js("return document.activeElement.id"))
                self.assertEqual(order, targets)

                # Help and about: centred lines that wrap, the picture at its own size.
                for page, _ in others:
                    self.show_page(page)
                    lines = self.js(GLYPHS + """
                        const page = document.getElementById(arguments[0]).getBoundingClientRect();
                        const lines = new Map();
                        for (const el of document.querySelectorAll('#' + arguments[0] + ' .label'))
                          for (const r of glyphs(el)) {
                            const key = el.id + ' ' + Math.round(r.top);
                            const line = lines.get(key) || [Infinity, -Infinity];
                            lines.set(key, [Math.min(line[0], r.left), Math.max(line[1], r.right)]);
                          }
                        return [...lines.values()].map(([left, right]) =>
                            Math.abs((left - page.left) - (page.right - right)));""", page)
                    self.assertTrue(lines)
                    self.assertLessEqual(max(lines), 2, page + ": a line off the centre")
                    self.assertEqual(self.js("const d = document.documentElement; return d.scrollWidth > d.clientWidth"),
                                     False, page)
                sizes = self.js("""
                    const img = document.querySelector('#' + arguments[0] + ' img'), r = img.getBoundingClientRect();
                    return [img.naturalWidth, img.naturalHeight, r.width, r.height]""", picture())
                self.assertEqual(sizes[2:], sizes[:2])

    def test_accessibility(self):
        self.check_accessibility()

    def test_error_box_fits(self):
        for (width, height), entry in [((360, 640), "x" * 100000), ((360, 640), "x" * 300 + " " + "y" * 300),
                                       ((320, 568), "x" * 100000)]:
            with self.subTest(screen="%dx%d" % (width, height), length=len(entry)):
                self.browser.viewport(width, height, scale=2, mobile=True)
                _, state = self.calculate("205", "55", entry)
                self.assertIsNotNone(state)
                left, top, right, bottom = state["rect"]
                self.assertGreaterEqual(left, 0)
                self.assertGreaterEqual(top, 0)
                self.assertLessEqual(right, width)
                self.assertLessEqual(bottom, height)
                self.assertEqual(self.js("const d = document.documentElement;"
                                         "return d.scrollWidth <= d.clientWidth"), True)
                ok = self.js("const r = document.getElementById('ErrorOk').getBoundingClientRect();"
                             "return [r.width, r.height]")
                self.assertGreaterEqual(min(ok), TARGET)
                self.close_dialog()


class ReaderSettings(PageCase):
    """Nothing cut or overlapped, nothing out of reach sideways, at the
    screens below: (name, width, height in CSS pixels, touch). A zoom leaves
    the page a smaller CSS viewport: 1280 × 800 at 200 % is 640 × 400."""

    screens = [("1280x800", 1280, 800, False), ("1280x800 at 200%", 640, 400, False),
               ("1280x800 at 400%", 320, 200, False), ("360x640", 360, 640, True), ("320x568", 320, 568, True)]
    text_spacing = False

    def setUp(self):
        pass

    def test_nothing_cut(self):
        for name, width, height, touch in self.screens:
            self.browser.viewport(width, height, scale=1, mobile=touch)
            self.browser.open(self.site.url("/"))
            if self.text_spacing:
                self.js(TEXT_SPACING)
            self.assert_nothing_cut(name)


class TextSpacing(ReaderSettings):
    """WCAG 2.2's 1.4.12 text spacing."""
    text_spacing = True


class MinimumFont16(ReaderSettings):
    min_font_size = 16


class MinimumFont24(ReaderSettings):
    min_font_size = 24


class ForcedColours(ReaderSettings):
    """A high-contrast theme: nothing cut either, and the caption bars keep an edge."""
    screens = [("1280x800", 1280, 800, False), ("360x640", 360, 640, True)]

    forced_colors = True

    def test_caption_edges(self):
        for name, width, height, touch in self.screens:
            with self.subTest(screen=name):
                self.browser.viewport(width, height, scale=1, mobile=touch)
                self.browser.open(self.site.url("/"))
                self.calculate("bad", "55", "16")
                edges = self.js("""
                    return ['h1', '#ErrorCaption'].map(s => {
                      const st = getComputedStyle(document.querySelector(s));
                      return st.borderBottomStyle !== 'none' && parseFloat(st.borderBottomWidth) >= 1
                          && st.borderBottomColor !== st.backgroundColor;
                    });""")
                self.assertEqual(edges, [True, True])
                self.close_dialog()


class RussianBrowser(PageCase):
    lang = "ru-RU"

    def test_separator_is_the_comma(self):
        self.assertEqual(self.js("return navigator.languages[0]").split("-")[0], "ru")
        self.assertEqual(self.calculate("205", "55", "16,5"), ("648", None))
        self.assertEqual(self.calculate("1,5E15", "50", "0"), ("1,5E15", None))
        _, state = self.calculate("205", "55", "16.5")
        self.assert_error_box(state, not_valid("16.5"))


class Offline(PageCase):
    """After one visit the service worker gives the whole site back without the server."""

    def setUp(self):
        pass

    def test_offline_after_one_visit(self):
        self.browser.open(self.site.url("/"))
        worker = self.browser.js_async("""
            const done = arguments[arguments.length - 1];
            navigator.serviceWorker.ready.then(async r => {
              const cached = [];
              for (const name of await caches.keys())
                for (const request of await (await caches.open(name)).keys())
                  cached.push(new URL(request.url).pathname);
              done([r.active.scriptURL, cached]);
            }, e => done(String(e)));""")
        self.assertIsInstance(worker, list, worker)
        script, cached = worker
        files = {"/" + os.path.relpath(os.path.join(d, f), self.site.directory).replace(os.sep, "/")
                 for d, _, names in os.walk(self.site.directory) for f in names}
        files.discard(urllib.parse.urlsplit(script).path)
        # The install dialog's screenshots are not for offline use.
        files -= {"/" + shot["src"] for shot in self.manifest()["screenshots"]}
        self.assertEqual(files - set(cached) - ({"/index.html"} if "/" in cached else set()), set())
        self.site.stop()
        for path in ["/", "/index.html"]:
            with self.subTest(path=path):
                self.browser.open(self.site.url(path))
                self.assertEqual(self.browser.title(), FORM.window.text)
                self.assertEqual(self.calculate("205", "55", "16"), ("635", None))
                _, state = self.calculate("205", "55", "qq")
                self.assert_error_box(state, not_valid("qq"))


class UpdateOnAStaticHost(unittest.TestCase):
    """A new build reaches a returning visitor on an ordinary static host
    (Last-Modified, 304s, no Cache-Control; files a month old, so that the
    browser keeps them as fresh), by the second load after it is deployed,
    and no load ever mixes the files of two builds."""

    def setUp(self):
        self.directory = tempfile.mkdtemp(prefix="tyreheight-host-")
        self.addCleanup(shutil.rmtree, self.directory, True)
        self.root = os.path.join(self.directory, "site")
        shutil.copytree(SITE, self.root)
        month_ago = time.time() - 30 * 86400
        for name in os.listdir(self.root):
            os.utime(os.path.join(self.root, name), (month_ago, month_ago))
        self.site = webpage.Site(self.root, cache_control=None)
        self.addCleanup(self.site.stop)
        self.browser = start_browser()
        self.addCleanup(self.browser.quit)

    def deploy(self, version_line):
        """make_page.py run again into the served folder, the about page's first line changed."""
        with open(MAKE_PAGE, encoding="utf-8") as f:
            command = f.read().splitlines()
        args = command[1:]
        args[args.index("--site") + 1] = self.root
        args[args.index("--single") + 1] = os.path.join(self.directory, "single.html")
        at = next(i for i, a in enumerate(args) if a.startswith("Label5="))
        args[at] = "Label5=" + version_line
        subprocess.run([sys.executable, command[0]] + args, check=True)

    def load(self):
        """Loads the page; returns its about line, its build and the builds of the files it got."""
        self.browser.open(self.site.url("/"))
        return self.js("""
            const build = src => new URL(src, location.href).searchParams.get('build');
            return [document.getElementById('Label5').textContent,
                    build(document.querySelector('script[src]').src),
                    [...new Set(performance.getEntriesByType('resource').map(e => e.name)
                        .filter(n => /tyreheight\\.(css|js|wasm)|tyre\\.jpg/.test(n)).map(build))]];""")

    def js(self, script):
        return self.browser.js(script)

    def worker(self):
        """The active worker's cache once no worker is installing or waiting, and all caches."""
        return self.browser.js_async("""
            const done = arguments[arguments.length - 1];
            navigator.serviceWorker.getRegistration().then(async r => done(
                r && r.active && !r.installing && !r.waiting && r.active.state === 'activated'
                    ? await caches.keys() : null), e => done(String(e)));""")

    def test_second_build_by_the_second_load(self):
        first = FORM.by_name["Label5"].text
        second = first + " ОБНОВЛЁННАЯ"
        text, old, files = self.load()
        self.assertEqual((text, files), (first, [old]))
        self.assertTrue(wait_for(lambda: self.worker(), 15), "no service worker took the site")
        self.load()

        self.deploy(second)
        with open(os.path.join(self.root, "index.html"), encoding="utf-8") as f:
            new = re.search(r"build=(\w+)", f.read()).group(1)
        self.assertNotEqual(new, old)
        builds = {first: old, second: new}
        loads = []
        for _ in range(2):
            text, build, files = self.load()
            loads.append(text)
            # Never two builds at once: the page's files are all of its build.
            self.assertEqual(files, [build], "files of two builds in one load")
            self.assertEqual(builds.get(text), build, "the about line of one build with the files of another")
            # Time for the browser to find the new worker, as a visitor gives it.
            wait_for(lambda: "tyreheight-" + new in (self.worker() or []), 15)
        self.assertEqual(loads[-1], second, "still the old build on the second load after the update")
        # The old build's cache is gone once no page of it is open.
        self.assertEqual(wait_for(lambda: self.worker() == ["tyreheight-" + new], 15), True, self.worker())


class SingleFile(PageCase):
    """tyreheight.html alone in a directory, opened from file://."""

    @classmethod
    def setUpClass(cls):
        cls.directory = tempfile.mkdtemp(prefix="tyreheight-single-")
        shutil.copy(SINGLE, cls.directory)
        cls.browser = start_browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        shutil.rmtree(cls.directory, ignore_errors=True)

    def setUp(self):
        self.url = "file://" + os.path.join(self.directory, os.path.basename(SINGLE))
        self.browser.open(self.url)

    def test_from_the_disk(self):
        self.assertEqual(self.browser.title(), FORM.window.text)
        self.assertEqual(self.calculate("205", "55", "16"), ("635", None))
        _, state = self.calculate("abc", "55", "16")
        self.assert_error_box(state, not_valid("abc"))
        self.close_dialog()

    def test_nothing_from_elsewhere(self):
        self.need("requests", "violations")
        self.browser.requested_urls()
        self.browser.open(self.url)
        self.calculate("abc", "55", "16")
        self.close_dialog()
        for url in self.browser.requested_urls():
            self.assertTrue(url == self.url or url.startswith(("data:", "blob:")), url[:100])
        self.assertEqual(self.browser.violations(), [])

    def test_content_security_policy(self):
        # Its script is allowed by its hash, and nothing else inline is.
        class Scripts(html.parser.HTMLParser):
            def __init__(self):
                super().__init__(convert_charrefs=False)
                self.inline, self.csp, self._in = [], None, None

            def handle_starttag(self, tag, attrs):
                attrs = dict(attrs)
                if tag == "script" and "src" not in attrs:
                    self._in = []
                if tag == "meta" and (attrs.get("http-equiv") or "").lower() == "content-security-policy":
                    self.csp = attrs.get("content")

            def handle_data(self, data):
                if self._in is not None:
                    self._in.append(data)

            def handle_endtag(self, tag):
                if tag == "script" and self._in is not None:
                    self.inline.append("".join(self._in))
                    self._in = None

        with open(SINGLE, encoding="utf-8") as f:
            parsed = Scripts()
            parsed.feed(f.read())
        self.assertIsNotNone(parsed.csp)
        self.assertIn("default-src 'self'", parsed.csp)
        self.assertIn("'wasm-unsafe-eval'", parsed.csp)
        self.assertNotIn("'unsafe-inline'", parsed.csp)
        self.assertTrue(parsed.inline)
        for script in parsed.inline:
            digest = base64.b64encode(hashlib.sha256(script.encode("utf-8")).digest()).decode()
            self.assertIn("'sha256-%s'" % digest, parsed.csp)


def main():
    global ENGINE, SITE, SINGLE, MAKE_PAGE, FORM, BEHAVIOURS
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--engine", choices=webpage.ENGINES, required=True)
    for option in ("site", "single", "form", "behaviours", "version", "author", "place", "email",
                   "make-page"):
        parser.add_argument("--" + option, required=True)
    args, rest = parser.parse_known_args()
    version = args.version.split(".")
    if len(version) != 3:
        parser.error("--version takes the project's version, MAJOR.MINOR.PATCH")
    ENGINE, SITE, SINGLE, MAKE_PAGE = args.engine, args.site, args.single, args.make_page
    try:
        FORM = form_tables.ExpectedForm(args.form, {
            "version": "%s-%s.%s" % tuple(version),
            "author": args.author, "place": args.place, "email": args.email})
        BEHAVIOURS = form_tables.Behaviours(args.behaviours)
    except (OSError, form_tables.TableError) as e:
        parser.error(str(e))
    # A gap for an engine there is not would skip nothing.
    for gap in BEHAVIOURS.gaps:
        front_end, _, platform = gap.where.partition(".")
        if front_end == "web" and platform and platform not in webpage.ENGINES:
            parser.error("%s: a gap for %s, which is no engine (%s)"
                         % (args.behaviours, gap.where, ", ".join(webpage.ENGINES)))
    Behaviours.add_tests(BEHAVIOURS)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
